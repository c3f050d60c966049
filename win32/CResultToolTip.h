#pragma once

// The result box's tooltip: a tooltip control with one tool, the whole box, whose text may run
// over several lines. While it has no text the box has no tool, so nothing shows.

#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

#include <string>
#include <string_view>

class CResultToolTip {
 public:
  CResultToolTip() = default;
  CResultToolTip(const CResultToolTip&) = delete;
  CResultToolTip& operator=(const CResultToolTip&) = delete;

  // Makes the tooltip control, owned by `dialog`, which destroys it with itself.
  void Create(HWND dialog, HWND box);

  void SetText(std::u16string_view text);

  // The tooltip control; its one tool is the box's window, on the dialog.
  HWND Handle() const { return m_tip; }

 private:
  TTTOOLINFOW Tool() const;

  HWND m_tip = nullptr;
  HWND m_dialog = nullptr;
  HWND m_box = nullptr;
  bool m_has_tool = false;
};
