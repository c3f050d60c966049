// The dialog's own keys, as the dialog manager and the edit control give them: Enter presses
// the focused push button or else "ReturnList", Ctrl+Enter breaks the line of a multi-line
// edit, Esc is Cancel, and the find keys reach the result box's Find. A key that moves the
// list's selection shows the details of the row it moved to.

#include "ui/CDialogFace.h"
#include "ui/CMainDlg.h"
#include "ui/ControlIds.h"
#include "ui/DialogTemplate.h"

#include <algorithm>

namespace {

const ControlTemplate* TemplateOf(int id) {
  const auto found =
      std::find_if(kDialogControls.begin(), kDialogControls.end(),
                   [id](const ControlTemplate& control) { return control.m_id == id; });
  return found == kDialogControls.end() ? nullptr : &*found;
}

}  // namespace

bool CMainDlg::IsPushButton(int id) const {
  const ControlTemplate* control = TemplateOf(id);
  return control != nullptr && control->m_class == ControlClass::Button &&
         !(control->m_style & AutoCheckBox);
}

bool CMainDlg::IsMultiLineEdit(int id) const {
  const ControlTemplate* control = TemplateOf(id);
  return control != nullptr && control->m_class == ControlClass::Edit &&
         (control->m_style & MultiLine) != 0;
}

bool CMainDlg::OnKeyDown(int id, DialogKey key, KeyModifiers modifiers) {
  switch (key) {
    case DialogKey::Return:
      if (modifiers.m_control && IsMultiLineEdit(id)) {
        m_face.InsertLineBreak(id);
      } else {
        OnCommand(IsPushButton(id) ? id : IDOK);
      }
      return true;
    case DialogKey::Escape:
      OnCommand(IDCANCEL);
      return true;
    case DialogKey::F:
      if (!modifiers.m_control || modifiers.m_shift) return false;
      OnResultCommand(ResultCommand::Find);
      return true;
    case DialogKey::F3:
      if (modifiers.m_control) return false;
      OnResultCommand(modifiers.m_shift ? ResultCommand::FindPrevious : ResultCommand::FindNext);
      return true;
    default:
      return false;
  }
}

// Releasing Up or Down in the list always asks for the details of the selected row; any other
// key does when it moved the selection (Home, End, the page keys, a name's first letters).
void CMainDlg::OnKeyUp(int id, DialogKey key) {
  if (id != IDC_LIST) return;
  if (key == DialogKey::Up || key == DialogKey::Down || SelectedRow() != m_details_row) {
    ShowDetails();
  }
}
