#pragma once

// What the Win32 dialog driver does to windows, as a person's input and the system's own
// services reach them: keys and mouse clicks posted into the thread's queue, the clipboard,
// a window's text, and the pixels a window paints.

#include "tests/ui/DialogDriver.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace pagetap::test {

// What kind of control a child window is, from its class and style.
ControlKind KindOf(HWND control);
PixelRect ToPixelRect(const RECT& rect);

struct KeyCode {
  UINT m_virtual_key;
  bool m_extended;
};
KeyCode CodeOf(Key key);

// The middle of a list view row's first cell, the row scrolled into view first.
POINT ListRowCentre(HWND list, int row);

std::u16string WindowText(HWND window);

// A key pressed and released, as the keyboard posts it to the window with the focus.
void PostKey(HWND window, UINT virtual_key, bool extended);
// Typed characters, one UTF-16 unit at a time, each with its key's release.
void PostCharacters(HWND window, std::u16string_view text);
// Ctrl and Shift (kControl, kShift) held while it lives, as GetKeyState and TranslateMessage
// see the keyboard.
class HeldModifiers {
 public:
  explicit HeldModifiers(unsigned modifiers);
  ~HeldModifiers();
  HeldModifiers(const HeldModifiers&) = delete;
  HeldModifiers& operator=(const HeldModifiers&) = delete;

 private:
  BYTE m_before[256] = {};
};
// A left-button click at `point` of the window's client area, with the MK_ flags of the keys
// held; a double click is a click followed by the second press and its release.
void PostClick(HWND window, POINT point, WPARAM keys);
void PostDoubleClick(HWND window, POINT point);

// A menu's entries in order, an entry of a submenu as "Submenu/Entry", a separator as "-",
// each text without '&' and shortcut and a disabled one in brackets, with its command.
struct MenuEntry {
  std::u16string m_text;
  UINT m_command;
  bool m_enabled;
};
std::vector<MenuEntry> MenuEntries(HMENU menu);

// A modal question up over `dialog`: a visible, enabled dialog window of the thread other than
// `dialog`; null when none is up. AnswerQuestion types `answer` into the Find question or a
// Save As dialog and presses OK, or presses Cancel when it is empty; false when `question` is
// neither.
HWND FindQuestion(HWND dialog);
bool AnswerQuestion(HWND question, std::u16string_view answer);

// The window's name as a screen reader asks for it (Active Accessibility); empty for none.
std::u16string AccessibleNameOf(HWND window);

// The clipboard's Unicode text, owned by `owner` while it is set; empty when it holds none.
void SetClipboardUnicodeText(HWND owner, std::u16string_view text);
void SetClipboardBitmap(HWND owner);
void EmptyClipboardOf(HWND owner);
std::u16string ClipboardUnicodeText(HWND owner);

// The window's client area as it paints itself into a memory device context.
Pixels PrintClient(HWND window);
// The window's client area as the screen shows it, saved as a PNG file.
bool SaveClientAsPng(HWND window, const std::wstring& path);

}  // namespace pagetap::test
