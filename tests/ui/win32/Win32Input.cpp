/*
 * Drives windows of the test's own thread the way a person and the system would. Key, character
 * and click messages are posted to a window's queue, so they take effect only when the thread's
 * message loop later runs them. HeldModifiers changes the thread's keyboard state for as long as
 * it lives. Each clipboard helper opens, changes and closes the clipboard within the one call.
 * PrintClient and SaveClientAsPng both draw into a MemoryCanvas, a top-down 32-bit DIB section,
 * and then read or save its bits; the other functions read menus, controls, dialogs and accessible
 * names back for the tests to compare.
 */
#include "tests/ui/win32/Win32Input.h"

#include "demo/GdiplusImages.h"
#include "win32/Prompts.h"
#include "win32/WideText.h"

#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pagetap::test {
namespace {

// Builds a key message's lParam: repeat count 1 in bits 0-15, the scan code in bits 16-23, bit 24
// for an extended key, and for a release bits 30 (was down) and 31 (going up). A scan code of 0x1C
// gives 0x001C0001 for the press and 0xC01C0001 for the release; extended adds 0x01000000.
LPARAM KeyData(UINT virtual_key, bool extended, bool released) {
  const UINT scan = MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC);
  LPARAM data = 1 | static_cast<LPARAM>(scan) << 16;
  if (extended) data |= LPARAM{1} << 24;
  if (released) data |= LPARAM{3} << 30;
  return data;
}

LPARAM PointData(POINT point) { return MAKELPARAM(point.x, point.y); }

// A 32-bit device-independent bitmap, rows from the top, selected into a memory DC.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height) : m_width(width), m_height(height) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top, so row y of the bits is row y of the
    // picture.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &format, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    m_previous = SelectObject(m_dc, m_bitmap);
  }
  ~MemoryCanvas() {
    // Selects the original bitmap back first, because GDI will not delete a bitmap that is still
    // selected into a DC.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  HDC Dc() const { return m_dc; }
  HBITMAP Bitmap() const { return m_bitmap; }

  Pixels Read() const {
    // Drawing calls may still be batched; GdiFlush makes them land in the bits before those are
    // copied.
    GdiFlush();
    Pixels pixels{m_width, m_height, {}};
    pixels.m_rgb.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    if (m_bits != nullptr) {
      std::memcpy(pixels.m_rgb.data(), m_bits, pixels.m_rgb.size() * sizeof(std::uint32_t));
    }
    // The top byte of a 32-bit BI_RGB pixel is not colour, so it is cleared and pixels compare by
    // colour alone.
    for (std::uint32_t& pixel : pixels.m_rgb) pixel &= 0xFFFFFF;
    return pixels;
  }

 private:
  int m_width;
  int m_height;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_previous = nullptr;
  void* m_bits = nullptr;
};

SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

}  // namespace

std::u16string WindowText(HWND window) {
  // GetWindowTextLengthW counts without the terminator, hence the extra unit; the string is then
  // cut to the count actually copied, which also drops the terminator.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return FromWide(text);
}

void PostKey(HWND window, UINT virtual_key, bool extended) {
  // Posted, not sent: the messages wait in the thread's queue and reach the window only when a
  // message loop runs them, through whatever translation and dialog handling that loop does.
  PostMessageW(window, WM_KEYDOWN, virtual_key, KeyData(virtual_key, extended, false));
  PostMessageW(window, WM_KEYUP, virtual_key, KeyData(virtual_key, extended, true));
}

// Each character's key is released after it, as typing does; a character no key of the layout
// types comes as the keyboard's VK_PACKET.
void PostCharacters(HWND window, std::u16string_view text) {
  for (char16_t unit : text) {
    // VkKeyScanW gives -1 when no key of the current layout types the unit; its high byte, the
    // shift state, is not used here.
    const SHORT key = VkKeyScanW(static_cast<wchar_t>(unit));
    const UINT virtual_key = LOBYTE(key) == 0xFF ? VK_PACKET : LOBYTE(key);
    // lParam 1 is a repeat count of 1 with no scan code; no WM_KEYDOWN goes first, because the
    // WM_CHAR stands for the press already translated.
    PostMessageW(window, WM_CHAR, unit, 1);
    PostMessageW(window, WM_KEYUP, virtual_key, KeyData(virtual_key, false, true));
  }
}

HeldModifiers::HeldModifiers(unsigned modifiers) {
  GetKeyboardState(m_before);
  BYTE held[256];
  std::memcpy(held, m_before, sizeof(held));
  // Bit 0x80 of a key's entry marks it as down; both the generic key and its left-hand key are
  // set, so a check of either sees it held.
  const auto hold = [&held](BYTE key) { held[key] |= 0x80; };
  if (modifiers & kControl) {
    hold(VK_CONTROL);
    hold(VK_LCONTROL);
  }
  if (modifiers & kShift) {
    hold(VK_SHIFT);
    hold(VK_LSHIFT);
  }
  // This changes only this thread's view of the keyboard, which the posted messages are read
  // against; the destructor restores the whole saved state.
  SetKeyboardState(held);
}

HeldModifiers::~HeldModifiers() { SetKeyboardState(m_before); }

void PostClick(HWND window, POINT point, WPARAM keys) {
  // The press carries MK_LBUTTON because the button is down while it is handled; the release
  // carries only the other keys' flags.
  PostMessageW(window, WM_LBUTTONDOWN, keys | MK_LBUTTON, PointData(point));
  PostMessageW(window, WM_LBUTTONUP, keys, PointData(point));
}

void PostDoubleClick(HWND window, POINT point) {
  // Follows the system's order for a double click: press, release, WM_LBUTTONDBLCLK in place of
  // the second press, then release.
  PostClick(window, point, 0);
  PostMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, PointData(point));
  PostMessageW(window, WM_LBUTTONUP, 0, PointData(point));
}

void SetClipboardUnicodeText(HWND owner, std::u16string_view text) {
  // On failure ASSERT_TRUE returns from this function; otherwise EmptyClipboard makes `owner` the
  // clipboard's owner.
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // Leaves room for the terminator; wchar_t and char16_t are both 2-byte units on Windows, so the
  // text is copied unit for unit. For example, "ab" takes 6 bytes.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (block != nullptr) {
    auto* units = static_cast<wchar_t*>(GlobalLock(block));
    std::memcpy(units, text.data(), text.size() * sizeof(wchar_t));
    units[text.size()] = L'\0';
    GlobalUnlock(block);
    // Once SetClipboardData succeeds, the block belongs to the system, so it is not freed here.
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
  }
  CloseClipboard();
}

void SetClipboardBitmap(HWND owner) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // Uses a 4 x 4, one-plane, 32-bit bitmap of zeros, so the clipboard holds data but this call
  // sets no CF_UNICODETEXT.
  const std::uint32_t pixels[16] = {};
  EXPECT_NE(SetClipboardData(CF_BITMAP, CreateBitmap(4, 4, 1, 32, pixels)), nullptr);
  CloseClipboard();
}

void EmptyClipboardOf(HWND owner) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  CloseClipboard();
}

std::u16string ClipboardUnicodeText(HWND owner) {
  std::u16string text;
  if (!OpenClipboard(owner)) {
    // A busy clipboard fails the test without stopping it, and the caller gets an empty text.
    ADD_FAILURE() << "the clipboard is busy";
    return text;
  }
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = FromWide(units);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

Pixels PrintClient(HWND window) {
  const SIZE size = ClientSize(window);
  const MemoryCanvas canvas(size.cx, size.cy);
  // WM_PRINTCLIENT asks the window to paint its client area, background included, into the memory
  // DC, so the result does not depend on what the screen shows.
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()),
               PRF_CLIENT | PRF_ERASEBKGND);
  return canvas.Read();
}

bool SaveClientAsPng(HWND window, const std::wstring& path) {
  // Paints the window and its children now, so the screen is current before it is copied.
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const SIZE size = ClientSize(window);
  const MemoryCanvas canvas(size.cx, size.cy);
  HDC screen = GetDC(window);
  // Copies what the screen shows in the client area, so anything covering the window ends up in
  // the picture too.
  BitBlt(canvas.Dc(), 0, 0, size.cx, size.cy, screen, 0, 0, SRCCOPY);
  ReleaseDC(window, screen);

  const Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  bool saved = false;
  {
    // The inner scope destroys the GDI+ bitmap before GdiplusShutdown, since GDI+ objects must not
    // outlive it.
    CLSID encoder;
    Gdiplus::Bitmap shot(canvas.Bitmap(), nullptr);
    saved = demo::FindEncoder(L"image/png", encoder) &&
            shot.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
  }
  Gdiplus::GdiplusShutdown(token);
  return saved;
}

ControlKind KindOf(HWND control) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  const std::wstring_view window_class(name);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
  // Class names are compared exactly as the system reports them.
  if (window_class == WC_LISTVIEWW) return ControlKind::ListView;
  if (window_class == L"Button") {
    // Only BS_AUTOCHECKBOX counts as a check box; every other button type, the default push button
    // included, is a push button.
    return (style & BS_TYPEMASK) == BS_AUTOCHECKBOX ? ControlKind::CheckBox
                                                    : ControlKind::PushButton;
  }
  if (window_class == L"Edit") {
    return (style & ES_MULTILINE) != 0 ? ControlKind::TextBox : ControlKind::LineEdit;
  }
  // Any other class records a failure naming the control's id, and the control is still classed as
  // a Label or a Picture by its static style.
  EXPECT_EQ(window_class, L"Static") << "control " << GetDlgCtrlID(control);
  return (style & SS_TYPEMASK) == SS_OWNERDRAW ? ControlKind::Picture : ControlKind::Label;
}

PixelRect ToPixelRect(const RECT& rect) {
  // Right and bottom become width and height: {10, 20, 110, 70} gives x 10, y 20, width 100,
  // height 50.
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

KeyCode CodeOf(Key key) {
  switch (key) {
    // The arrows, Home, End, Page Down and the keypad's Enter carry the extended-key bit; a value
    // the switch does not name gives virtual key 0.
    case Key::Return:
      return {VK_RETURN, false};
    case Key::Enter:
      return {VK_RETURN, true};  // the keypad's
    case Key::Escape:
      return {VK_ESCAPE, false};
    case Key::Tab:
      return {VK_TAB, false};
    case Key::Up:
      return {VK_UP, true};
    case Key::Down:
      return {VK_DOWN, true};
    case Key::Right:
      return {VK_RIGHT, true};
    case Key::Home:
      return {VK_HOME, true};
    case Key::End:
      return {VK_END, true};
    case Key::PageDown:
      return {VK_NEXT, true};
    case Key::F:
      return {'F', false};
    case Key::V:
      return {'V', false};
    case Key::F3:
      return {VK_F3, false};
  }
  return {0, false};
}

namespace {

// An entry's text as a person reads it: no access key mark, no shortcut, disabled in brackets.
std::u16string EntryText(std::wstring text, bool enabled) {
  // find gives npos when there is no tab, and min turns that into size, so erase then removes
  // nothing. For example, "&Save\tCtrl+S" when disabled gives "[Save]".
  text.erase(std::min(text.find(L'\t'), text.size()));
  std::erase(text, L'&');
  const std::u16string shown = FromWide(text);
  return enabled ? shown : u"[" + shown + u"]";
}

void CollectEntries(HMENU menu, const std::u16string& prefix, std::vector<MenuEntry>& entries) {
  const int count = GetMenuItemCount(menu);
  for (int index = 0; index < count; ++index) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_ID | MIIM_STRING;
    // The first call has no buffer and only fills cch with the text's length, without its
    // terminator; on failure ASSERT_TRUE leaves this level of the walk and keeps the entries found
    // so far.
    ASSERT_TRUE(GetMenuItemInfoW(menu, index, TRUE, &info)) << "entry " << index;
    if (info.fType & MFT_SEPARATOR) {
      // A separator keeps its place in the list, with command 0, and counts as disabled.
      entries.push_back({prefix + u"-", 0, false});
      continue;
    }
    // The second call fills a buffer one unit longer than that length, and the string is then cut
    // at the terminator.
    std::wstring text(info.cch + 1, L'\0');
    info.dwTypeData = text.data();
    info.cch = static_cast<UINT>(text.size());
    ASSERT_TRUE(GetMenuItemInfoW(menu, index, TRUE, &info)) << "entry " << index;
    text.resize(wcslen(text.c_str()));
    const bool enabled = (info.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
    const std::u16string shown = prefix + EntryText(text, enabled);
    if (info.hSubMenu != nullptr) {
      // A submenu adds no entry of its own; its entries carry its shown text, brackets included
      // when it is disabled, for example "[Edit]/Copy".
      CollectEntries(info.hSubMenu, shown + u"/", entries);
    } else {
      entries.push_back({shown, info.wID, enabled});
    }
  }
}

// State shared with the enumeration callback through its LPARAM: the window to skip, and the first
// match.
struct QuestionSearch {
  HWND m_dialog;
  HWND m_found = nullptr;
};

}  // namespace

std::vector<MenuEntry> MenuEntries(HMENU menu) {
  std::vector<MenuEntry> entries;
  CollectEntries(menu, {}, entries);
  return entries;
}

HWND FindQuestion(HWND dialog) {
  QuestionSearch search{dialog};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto& found = *reinterpret_cast<QuestionSearch*>(data);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        // #32770 is the system's dialog class. A dialog that is disabled while it owns a modal one
        // of its own is passed over, so the one taking input is found; returning FALSE stops the
        // walk.
        if (window == found.m_dialog || std::wstring_view(name) != L"#32770" ||
            !IsWindowVisible(window) || !IsWindowEnabled(window)) {
          return TRUE;
        }
        found.m_found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.m_found;
}

// The Find question's edit, or the Save As dialog's file name box (a combo box in the dialogs
// of today, an edit in older ones).
bool AnswerQuestion(HWND question, std::u16string_view answer) {
  // The ids are tried in this order and the first one present is the field.
  HWND field = GetDlgItem(question, kFindTextEditId);
  if (field == nullptr) field = GetDlgItem(question, cmb13);
  if (field == nullptr) field = GetDlgItem(question, edt1);
  if (field == nullptr) return false;
  if (answer.empty()) {
    // An empty answer clicks Cancel instead; true means only that a field was found.
    SendMessageW(GetDlgItem(question, IDCANCEL), BM_CLICK, 0, 0);
    return true;
  }
  SetWindowTextW(field, ToWide(answer).c_str());
  SendMessageW(GetDlgItem(question, IDOK), BM_CLICK, 0, 0);
  return true;
}

std::u16string AccessibleNameOf(HWND window) {
  // __uuidof, not IID_IAccessible: mingw-w64's oleacc import library links that name to an
  // import thunk rather than the interface id.
  IAccessible* accessible = nullptr;
  // Asks for the window's client object, the one a screen reader names; a failure gives an empty
  // name.
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&accessible)))) {
    return {};
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::u16string text;
  // get_accName may succeed with S_FALSE and no name, which leaves the text empty; SysFreeString
  // below accepts null.
  if (accessible->get_accName(self, &name) == S_OK && name != nullptr) {
    text = FromWide(std::wstring_view(name, SysStringLen(name)));
  }
  SysFreeString(name);
  accessible->Release();
  return text;
}

POINT ListRowCentre(HWND list, int row) {
  SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
  RECT label{};
  // LVM_GETITEMRECT reads which part to measure from the rectangle's left field; LVIR_LABEL is the
  // label of the row's first cell.
  label.left = LVIR_LABEL;
  SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&label));
  // Takes the integer centre: a label with left 10, top 20, right 90 and bottom 36 gives (50, 28).
  return {(label.left + label.right) / 2, (label.top + label.bottom) / 2};
}

}  // namespace pagetap::test
