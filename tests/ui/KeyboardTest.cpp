// The dialog's keyboard rules: Enter presses the focused push button and is "ReturnList"
// anywhere else, Ctrl+Enter breaks a multi-line edit's line, releasing Up or Down in the list
// asks for the details of its row, and so does any other key that moved its selection. Esc is
// in RunTest.cpp, as it ends the event loop.

#include "tests/ui/DialogFixture.h"
#include "ui/CDialogFace.h"
#include "ui/ControlIds.h"
#include "ui/DialogShared.h"

#include <string>
#include <vector>

namespace {

using pagetap::test::Key;
using pagetap::test::ShownDialog;

}  // namespace

// ReturnList shows the user view, wherever the list was.
TEST_F(ShownDialog, EnterPressesTheFocusedButtonAndElsewhereReturnList) {
  Driver().SetText(IDC_POSTDATA, u"a=1");
  Driver().SetText(IDC_URL, u"http://127.0.0.1/");

  for (int id : {IDC_URL, IDC_POSTDATA, IDC_RESULT, IDC_DEBUG, IDC_LIST}) {
    for (Key key : {Key::Return, Key::Enter}) {
      SCOPED_TRACE("control " + std::to_string(id));
      ViewMode = kVideosView;
      Driver().PressKey(id, key);
      EXPECT_EQ(ViewMode, kUsersView);
    }
  }
  EXPECT_EQ(Driver().Text(IDC_POSTDATA), u"a=1") << "no line break goes into the edit";
  EXPECT_EQ(Driver().Text(IDC_URL), u"http://127.0.0.1/");

  ViewMode = kVideosView;
  Driver().PressKey(IDC_UCLEAR, Key::Return);
  EXPECT_TRUE(Driver().Text(IDC_URL).empty()) << "uClear was pressed";
  EXPECT_EQ(ViewMode, kVideosView) << "ReturnList was not";

  // Ctrl+Enter breaks the line where the caret is; in a single-line edit it is plain Enter.
  Driver().SetText(IDC_POSTDATA, {});
  Driver().Type(IDC_POSTDATA, u"a=1");
  Driver().PressKey(IDC_POSTDATA, Key::Return, pagetap::test::kControl);
  Driver().Type(IDC_POSTDATA, u"b=2");
  EXPECT_EQ(Driver().Text(IDC_POSTDATA), u"a=1\r\nb=2");
  EXPECT_EQ(ViewMode, kVideosView);
  Driver().PressKey(IDC_REFERER, Key::Return, pagetap::test::kControl);
  EXPECT_EQ(ViewMode, kUsersView);
}

TEST_F(ShownDialog, ReleasingUpOrDownInTheListAsksForTheDetails) {
  UserList* catalogue = CMainDlgProbe::Catalogue(Driver().Dialog());
  ASSERT_NE(catalogue, nullptr);
  for (int user = 0; user < 3; ++user) pagetap::test::AddUser(*catalogue, {1});
  Driver().Press(IDOK);
  ASSERT_EQ(Driver().ListRowCount(), 3);
  Driver().ClickRow(0);
  ASSERT_EQ(Driver().Caption(), u"video_desc of user 0");

  Driver().PressKey(IDC_LIST, Key::Down);
  EXPECT_EQ(Driver().Caption(), u"video_desc of user 1");
  EXPECT_EQ(Driver().SelectedRows(), std::vector<int>{1}) << "the key still moves the selection";
  Driver().PressKey(IDC_LIST, Key::Up);
  EXPECT_EQ(Driver().Caption(), u"video_desc of user 0");
  EXPECT_EQ(Driver().SelectedRows(), std::vector<int>{0});

  // Any other key that moves the selection shows the row it moved to, as typing a name's
  // first letters does.
  Driver().PressKey(IDC_LIST, Key::End);
  EXPECT_EQ(Driver().Caption(), u"video_desc of user 2");
  Driver().PressKey(IDC_LIST, Key::Home);
  EXPECT_EQ(Driver().Caption(), u"video_desc of user 0");
  Driver().PressKey(IDC_LIST, Key::PageDown);
  EXPECT_EQ(Driver().Caption(), u"video_desc of user 2");

  // Keys that move nothing, and keys on other controls, ask for nothing.
  Driver().Face().SetCaption(u"unchanged");
  Driver().PressKey(IDC_LIST, Key::Right);
  for (int id : {IDC_URL, IDC_RESULT, IDC_POSTDATA, IDOK}) {
    Driver().PressKey(id, Key::Down);
    Driver().PressKey(id, Key::Up);
    Driver().PressKey(id, Key::End);
  }
  EXPECT_EQ(Driver().Caption(), u"unchanged");
}
