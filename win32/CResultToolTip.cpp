/*
 * Keeps the result box's one tooltip tool in step with its text: Create makes the control, Tool
 * rebuilds the same dialog-and-box identity each call so the control matches it, and SetText adds,
 * updates or deletes that tool, with m_has_tool recording whether it is registered.
 */
#include "win32/CResultToolTip.h"

#include "win32/WideText.h"

#include <string>

namespace {

// Wide enough for a line of the transfer's facts; a longer line wraps.
constexpr int kMaxTipWidth = 600;

}  // namespace

void CResultToolTip::Create(HWND dialog, HWND box) {
  m_dialog = dialog;
  m_box = box;
  m_tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, GetModuleHandleW(nullptr),
                          nullptr);
  if (m_tip != nullptr) SendMessageW(m_tip, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
}

TTTOOLINFOW CResultToolTip::Tool() const {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // TTF_IDISHWND makes uId the box's window instead of a rectangle; TTF_SUBCLASS lets the control
  // watch the box's mouse itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = m_dialog;
  tool.uId = reinterpret_cast<UINT_PTR>(m_box);
  return tool;
}

// The tooltip control keeps a copy of the text.
void CResultToolTip::SetText(std::u16string_view text) {
  if (m_tip == nullptr) return;
  TTTOOLINFOW tool = Tool();
  if (text.empty()) {
    if (m_has_tool) SendMessageW(m_tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    m_has_tool = false;
    return;
  }
  std::wstring wide = ToWide(text);
  tool.lpszText = wide.data();
  if (m_has_tool) {
    SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    // A failed add leaves m_has_tool false, so the next non-empty text tries adding again.
    m_has_tool = SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
  }
}
