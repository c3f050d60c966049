#pragma once

// A name for a control that a screen reader cannot take from a label: Windows names an edit
// after the static text right before it in the dialog, and a static after its own text. The
// control answers a client asking for its accessible object (WM_GETOBJECT) with the system's
// standard object for it, under the name given. (Dynamic annotation, IAccPropServices, would
// say the same in fewer lines, but Wine does not implement it.)

#include <windows.h>

// `name` is UTF-8. False when the control could not be taken over (out of memory).
bool SetAccessibleName(HWND control, const char* name);
