#pragma once

// Comes first in every file of the Win32 face's UI tests (the build includes it before each):
// Windows' headers, which other headers pull in at any point, made to fit the face-neutral
// test code.

// Declares IDOK and IDCANCEL, which <windows.h> then defines as macros of the same values.
#include "ui/ControlIds.h"

#include <winsock2.h>
// After <winsock2.h>, as libcurl's and cpp-httplib's headers need it.
#include <windows.h>

// Windows makes CreateDialog a macro; in the tests it is the driver's function.
#undef CreateDialog
