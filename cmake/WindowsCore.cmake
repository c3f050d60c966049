# The Windows build's own needs, read by the top level after libcurl is found. The core and its
# tests build here; the benchmarks, the fuzz targets and the sanitizers stay on Linux.
include_guard(GLOBAL)

if(PAGETAP_BENCH OR PAGETAP_FUZZ OR NOT PAGETAP_SANITIZE STREQUAL "")
  message(FATAL_ERROR "PAGETAP_BENCH, PAGETAP_FUZZ and PAGETAP_SANITIZE are for Linux builds only")
endif()

# libcurl is linked statically; without this its header would ask for it from a DLL.
set_property(TARGET CURL::libcurl APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB)
