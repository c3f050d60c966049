// The dialog's modal questions: the text to find, asked in a small dialog of its own, and
// where to save, asked with the system's Save As dialog. Both are owned by the main dialog,
// which they disable while they are up.

#include "win32/Prompts.h"

#include "platform/Limits.h"
#include "win32/CWin32Dialog.h"
#include "win32/WideText.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

// A DLGTEMPLATE and its items as the dialog manager reads them: WORDs, each item on a DWORD
// boundary, strings as NUL-ended UTF-16.
class TemplateWriter {
 public:
  void Dialog(DWORD style, short cx, short cy, std::wstring_view title, WORD items) {
    Dword(style);
    Dword(0);
    Word(items);
    Rect(0, 0, cx, cy);
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(title);
    Word(8);  // DS_SETFONT: the point size, then the face
    Text(L"MS Shell Dlg");
  }

  void Item(WORD window_class, DWORD style, short x, short y, short cx, short cy, WORD id,
            std::wstring_view text) {
    if (m_words.size() % 2 != 0) Word(0);
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Rect(x, y, cx, cy);
    Word(id);
    Word(0xFFFF);
    Word(window_class);
    Text(text);
    Word(0);  // no creation data
  }

  const DLGTEMPLATE* Template() const {
    return reinterpret_cast<const DLGTEMPLATE*>(m_words.data());
  }

 private:
  void Word(WORD value) { m_words.push_back(value); }
  void Dword(DWORD value) {
    Word(LOWORD(value));
    Word(HIWORD(value));
  }
  void Rect(short x, short y, short cx, short cy) {
    for (short value : {x, y, cx, cy}) Word(static_cast<WORD>(value));
  }
  void Text(std::wstring_view text) {
    m_words.insert(m_words.end(), text.begin(), text.end());
    Word(0);
  }

  std::vector<WORD> m_words;  // a vector's storage is aligned for a DWORD
};

struct FindQuestion {
  std::u16string& m_text;
};

void OfferText(HWND dialog, const std::u16string& text) {
  const HWND edit = GetDlgItem(dialog, kFindTextEditId);
  SendMessageW(edit, EM_LIMITTEXT, kTypedTextLimit, 0);
  SetWindowTextW(edit, ToWide(text).c_str());
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
}

// The edit offers the last text, selected so that typing replaces it. OK with an empty text is
// a cancel.
INT_PTR CALLBACK FindQuestionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    if (message == WM_INITDIALOG) {
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      OfferText(dialog, reinterpret_cast<FindQuestion*>(lParam)->m_text);
      return FALSE;  // the focus is set
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK) {
      auto& question = *reinterpret_cast<FindQuestion*>(GetWindowLongPtrW(dialog, DWLP_USER));
      std::u16string text;
      const bool accepted =
          ReadWindowText(GetDlgItem(dialog, kFindTextEditId), text) && !text.empty();
      if (accepted) question.m_text = std::move(text);
      EndDialog(dialog, accepted ? IDOK : IDCANCEL);
      return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    }
  } catch (const std::bad_alloc&) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

bool CWin32Dialog::AskFindText(std::u16string& text) {
  try {
    TemplateWriter writer;
    writer.Dialog(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 200,
                  48, L"Find", 4);
    writer.Item(kStaticClass, SS_LEFT, 7, 9, 40, 8, static_cast<WORD>(IDC_STATIC), L"Find what:");
    writer.Item(kEditClass, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 7, 143, 14,
                kFindTextEditId, L"");
    writer.Item(kButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP, 89, 28, 50, 14, IDOK, L"OK");
    writer.Item(kButtonClass, BS_PUSHBUTTON | WS_TABSTOP, 143, 28, 50, 14, IDCANCEL, L"Cancel");
    FindQuestion question{text};
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), writer.Template(), m_hwnd,
                                   &FindQuestionProc, reinterpret_cast<LPARAM>(&question)) == IDOK;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The name offered is the file's name in the folder the dialog opens in; a file that exists is
// replaced only once the person agrees.
bool CWin32Dialog::AskSavePath(std::u16string_view name, std::u16string& path) {
  try {
    // Room for as long a path as Windows takes.
    std::wstring file = ToWide(name);
    file.resize(std::max<std::size_t>(file.size() + 1, 32768), L'\0');
    OPENFILENAMEW question{};
    question.lStructSize = sizeof(question);
    question.hwndOwner = m_hwnd;
    question.lpstrFilter = L"All files (*.*)\0*.*\0";
    question.lpstrFile = file.data();
    question.nMaxFile = static_cast<DWORD>(file.size());
    question.lpstrTitle = L"Save as";
    question.Flags =
        OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&question)) return false;
    path = FromWide(file.c_str());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
