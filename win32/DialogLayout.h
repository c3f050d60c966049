#pragma once

// Dialog template 129 as the window is made from it. Its font comes from the resource and its
// sizes are in dialog units of that font: on a monitor whose work area is too small for the
// window at the template's point size, a copy of the template names the largest smaller size
// at which the window, frame included, fits (ui/DialogFit.h).

#include <windows.h>

#include <vector>

// The template to make the dialog from, DWORD-aligned as CreateDialogIndirectParamW needs it.
// Empty when the resource is missing, is no extended template with a font, or memory ran out.
std::vector<unsigned char> FittingDialogTemplate(HINSTANCE instance, int id);
