// The keyboard as the dialog sees it: a key pressed on the dialog or one of its controls goes to
// the dialog's own keys before the control sees it, a released one once the control has had
// it; the dialog manager then gives every key its usual meaning (Tab, the arrows between
// buttons, access keys).

#include "win32/CWin32Dialog.h"

namespace {

DialogKey DialogKeyOf(WPARAM virtual_key) {
  switch (virtual_key) {
    case VK_UP:
      return DialogKey::Up;
    case VK_DOWN:
      return DialogKey::Down;
    case VK_HOME:
      return DialogKey::Home;
    case VK_END:
      return DialogKey::End;
    case VK_PRIOR:
      return DialogKey::PageUp;
    case VK_NEXT:
      return DialogKey::PageDown;
    case VK_RETURN:
      return DialogKey::Return;
    case VK_ESCAPE:
      return DialogKey::Escape;
    case 'F':
      return DialogKey::F;
    case VK_F3:
      return DialogKey::F3;
    default:
      return DialogKey::Other;
  }
}

bool Held(int virtual_key) { return (GetKeyState(virtual_key) & 0x8000) != 0; }

// The dialog's control that holds `window`, a control's own child (a list's header) included;
// 0 for the dialog itself and windows outside it.
int ControlIdOf(HWND dialog, HWND window) {
  for (; window != nullptr && window != dialog; window = GetParent(window)) {
    if (GetParent(window) == dialog) return GetDlgCtrlID(window);
  }
  return 0;
}

}  // namespace

bool CWin32Dialog::PreTranslateMessage(MSG& message) {
  const bool ours = message.hwnd == m_hwnd || IsChild(m_hwnd, message.hwnd);
  if (ours && message.message == WM_KEYDOWN) {
    const KeyModifiers modifiers{Held(VK_CONTROL), Held(VK_SHIFT)};
    if (m_dialog.OnKeyDown(ControlIdOf(m_hwnd, message.hwnd), DialogKeyOf(message.wParam),
                           modifiers)) {
      return true;
    }
  }
  if (ours && message.message == WM_KEYUP) {
    m_dialog.OnKeyUp(ControlIdOf(m_hwnd, message.hwnd), DialogKeyOf(message.wParam));
  }
  return IsDialogMessageW(m_hwnd, &message) != FALSE;
}
