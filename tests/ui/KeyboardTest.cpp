// The dialog's keyboard rules: Enter is "ReturnList" wherever the focus is, and releasing Up
// or Down in the list asks for the details of its row. Esc is in RunTest.cpp, as it ends the
// event loop.

#include "tests/ui/DialogFixture.h"
#include "ui/ControlIds.h"
#include "ui/DialogShared.h"

#include <string>
#include <vector>

namespace {

using pagetap::test::Key;
using pagetap::test::ShownDialog;

}  // namespace

// ReturnList shows the user view, wherever the list was.
TEST_F(ShownDialog, EnterPressesReturnListFromEveryKindOfControl) {
  Driver().SetText(IDC_POSTDATA, u"a=1");
  Driver().SetText(IDC_URL, u"http://127.0.0.1/");

  for (int id : {IDC_URL, IDC_POSTDATA, IDC_RESULT, IDCANCEL, IDC_LIST}) {
    for (Key key : {Key::Return, Key::Enter}) {
      SCOPED_TRACE("control " + std::to_string(id));
      ViewMode = kVideosView;
      Driver().PressKey(id, key);
      EXPECT_EQ(ViewMode, kUsersView);
    }
  }
  EXPECT_TRUE(Driver().IsShown()) << "Enter on a focused button is still ReturnList";
  EXPECT_EQ(Driver().Text(IDC_POSTDATA), u"a=1") << "no line break goes into the edit";
  EXPECT_EQ(Driver().Text(IDC_URL), u"http://127.0.0.1/");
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

  // Other keys and other controls ask for nothing.
  Driver().PressKey(IDC_LIST, Key::Right);
  Driver().PressKey(IDC_LIST, Key::End);
  for (int id : {IDC_URL, IDC_RESULT, IDC_POSTDATA, IDOK}) {
    Driver().PressKey(id, Key::Down);
    Driver().PressKey(id, Key::Up);
  }
  EXPECT_EQ(Driver().Caption(), u"video_desc of user 0");
}
