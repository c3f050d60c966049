# Cross-compiles for 64-bit Windows with Debian's mingw-w64 compilers; scripts/windows passes it
# as CMAKE_TOOLCHAIN_FILE, for the project and for the static dependencies it builds first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model: the default win32 model of GCC 12 has no std::mutex or std::thread.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The static libcurl, JsonCpp, cpp-httplib and GoogleTest that `scripts/windows deps` builds.
get_filename_component(_pagetap_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(PAGETAP_WINDOWS_DEPS "${_pagetap_source_dir}/build/windows/deps/prefix"
  CACHE PATH "Prefix of the static Windows dependencies")
# try_compile projects read this file again and need the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PAGETAP_WINDOWS_DEPS)

# Libraries, headers and packages only from the mingw-w64 tree and the dependencies; programs
# (pkg-config, Python) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${PAGETAP_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR}
  "${PAGETAP_WINDOWS_DEPS}/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})
# FindZLIB picks the import library libz.dll.a otherwise, and the program would need zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

# The C and C++ runtimes and winpthread linked in: the .exe files need only system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest, gtest_discover_tests and try_run start the .exe files under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${_pagetap_source_dir}/scripts/wine")
