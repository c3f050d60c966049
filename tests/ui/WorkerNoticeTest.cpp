// Notices from workers as the dialog handles them: through the face's real notice sink and
// its event queue, with a real catalogue behind the list.

#include "catalogue/Records.h"
#include "http/Workbench.h"
#include "platform/Notices.h"
#include "platform/Workers.h"
#include "tests/ui/DialogFixture.h"
#include "ui/CDialogFace.h"
#include "ui/ControlIds.h"
#include "ui/DialogShared.h"
#include "ui/ListColumns.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Cells = std::vector<std::u16string>;

// Fixture for the notice tests: users go into the dialog's own catalogue, list rows go into the
// face directly, and each notice is posted and then drained on the UI thread, so a test sees its
// effect as soon as Deliver returns.
class Notices : public pagetap::test::ShownDialog {
 protected:
  // Appends a user with one video per size; a size of 0 leaves that picture not downloaded.
  void AddUser(const std::vector<std::size_t>& picture_sizes) {
    pagetap::test::AddUser(Catalogue(), picture_sizes);
  }

  // Only column 0 gets a label, so column 1 starts empty in each row and shows exactly what the
  // notices wrote.
  void AddRows(int count) {
    std::vector<ListRow> rows;
    for (int row = 0; row < count; ++row) {
      rows.push_back({u"row " + pagetap::test::U16(std::to_string(row))});
    }
    Driver().Face().AddListRows(std::move(rows));
  }

  Cells Column(int column) { return pagetap::test::ListColumn(Driver(), column); }

  // Posts as a worker does and lets the UI thread handle what is queued.
  void Deliver(std::uintptr_t wParam, int code) {
    PostNotice(wParam, code);
    Driver().DeliverNotices();
  }

  // This is the catalogue the dialog reads when it handles a notice, so users added here are the
  // ones the notices look up.
  UserList& Catalogue() { return *CMainDlgProbe::Catalogue(Driver().Dialog()); }
};

}  // namespace

// Bytes become kilobytes by integer division: 100 gives 0K, 1024 gives 1K, 13311 gives 12K. For
// the third user only the first picture counts, so its 50000 is ignored.
TEST_F(Notices, UserPictureReadyWritesTheFirstPicturesSizeInKilobytes) {
  AddUser({100});
  AddUser({1024});
  AddUser({13311, 50000});
  AddUser({12288});
  AddRows(4);

  // wParam picks both the user and the row, so only row 3 changes.
  Deliver(3, UserPictureReady);
  EXPECT_EQ(Column(1), Cells({u"", u"", u"", u"12K"}));
  Deliver(2, UserPictureReady);
  Deliver(1, UserPictureReady);
  Deliver(0, UserPictureReady);
  EXPECT_EQ(Column(1), Cells({u"0K", u"1K", u"12K", u"12K"}));
  EXPECT_EQ(Column(0), Cells({u"row 0", u"row 1", u"row 2", u"row 3"}));
}

// The row index names a video of the current user, and its size is divided by 1024 as for users
// but shown without a K: 1023 gives 0 and 2048 gives 2.
TEST_F(Notices, VideoPictureReadyWritesThePlainNumberForTheCurrentUsersVideo) {
  AddUser({5000});
  AddUser({1023, 2048, 0});
  AddRows(3);
  CMainDlgProbe::SetCurrentUser(Driver().Dialog(), 1);

  Deliver(0, VideoPictureReady);
  Deliver(1, VideoPictureReady);
  Deliver(2, VideoPictureReady);  // not downloaded: size 0
  EXPECT_EQ(Column(1), Cells({u"0", u"2", u"0"}));
}

TEST_F(Notices, IndicesThatNameNoRecordWriteNothing) {
  AddUser({4096});
  AddUser({4096});
  AddRows(6);

  Deliver(2, UserPictureReady);  // rows beyond the catalogue's users
  Deliver(5, UserPictureReady);
  // Cut to 32 bits this value would be 0 and name user 0, so the row stays empty only if the whole
  // wParam is compared.
  Deliver(std::uintptr_t{1} << 32, UserPictureReady);
  Deliver(0, VideoPictureReady);  // no current user yet
  CMainDlgProbe::SetCurrentUser(Driver().Dialog(), 0);
  Deliver(1, VideoPictureReady);                        // user 0 has one video
  CMainDlgProbe::SetCurrentUser(Driver().Dialog(), 7);  // no such user
  Deliver(0, VideoPictureReady);
  EXPECT_EQ(Column(1), Cells(6, u""));

  // A row the list does not have is left alone too.
  Driver().Face().ResetList(ListColumnCaptions(ListColumnSet::UserView));
  AddRows(1);
  Deliver(1, UserPictureReady);
  EXPECT_EQ(Driver().ListRowCount(), 1);
  EXPECT_EQ(Column(1), Cells({u""}));
}

TEST_F(Notices, CodesOutsideTheTableChangeNothing) {
  AddUser({8192});
  AddRows(1);
  CMainDlgProbe::SetCurrentUser(Driver().Dialog(), 0);
  // ResultText is filled so that any of these codes handled as ShowResult would show up in the
  // box.
  ResultText = u"must not appear";
  const std::u16string text = Driver().Text(IDC_RESULT);

  for (int code : {-1, 3, 4, 5, 6, 11, 1124}) Deliver(0, code);
  EXPECT_EQ(Driver().Text(IDC_RESULT), text);
  EXPECT_EQ(Column(1), Cells({u""}));
  EXPECT_FALSE(Driver().IsEnabled(IDC_GET));
  EXPECT_FALSE(Driver().IsEnabled(IDC_POST));
  EXPECT_EQ(Driver().Caption(), u"pagetap");
}

// ShowResult adds CR LF, the text and CR LF at the end of the box, and leaves ResultText empty
// afterwards.
TEST_F(Notices, ShowResultAppendsTheResultTextFramedByLineBreaks) {
  const std::u16string usage = Driver().Text(IDC_RESULT);
  ResultText.clear();
  Deliver(0, ShowResult);
  EXPECT_EQ(Driver().Text(IDC_RESULT), usage + u"\r\n\r\n")
      << "an empty text still brings CR LF CR LF";

  ResultText = u"HTTP/1.1 200 OK\r\n\r\n未收到任何信息!";
  Deliver(0, ShowResult);
  EXPECT_EQ(Driver().Text(IDC_RESULT),
            usage + u"\r\n\r\n" + u"\r\nHTTP/1.1 200 OK\r\n\r\n未收到任何信息!\r\n");
  EXPECT_TRUE(ResultText.empty()) << "the text went into the box, not into a copy";
  EXPECT_TRUE(Driver().ResultCaretAtEnd()) << "the caret ends behind the new text";
}

// ClearResult is sent with an arbitrary wParam and still empties the box, so its wParam plays no
// part.
TEST_F(Notices, EnableSendEnablesGetAndPostAndClearResultEmptiesTheBox) {
  Deliver(1, EnableSend);
  EXPECT_TRUE(Driver().IsEnabled(IDC_GET));
  EXPECT_TRUE(Driver().IsEnabled(IDC_POST));
  EXPECT_FALSE(Driver().IsEnabled(IDC_DEBUG)) << "the switches stay as they were";

  Deliver(12345, ClearResult);
  EXPECT_TRUE(Driver().Text(IDC_RESULT).empty());
}

// The append goes after the last character even though a selection is active. It also drops the
// selection and cannot be undone.
TEST_F(Notices, AppendedTextGoesToTheEndWhilePartOfTheBoxIsSelected) {
  Driver().SetText(IDC_RESULT, u"first line\r\nsecond line");
  Driver().SelectResult(2, 8);
  ASSERT_TRUE(Driver().ResultHasSelection());

  const auto started = std::chrono::steady_clock::now();
  Driver().Dialog().AppendToResult(u"appended");
  EXPECT_GE(std::chrono::steady_clock::now() - started, 5ms) << "each append pauses 5 ms";
  EXPECT_EQ(Driver().Text(IDC_RESULT), u"first line\r\nsecond line\r\nappended\r\n");
  EXPECT_FALSE(Driver().ResultHasSelection());
  EXPECT_FALSE(Driver().ResultCanUndo()) << "an append cannot be undone";
}

TEST_F(Notices, NoticesFromWorkerThreadsArriveAfterWhatTheyAnnounce) {
  if (ShutdownRequested()) GTEST_SKIP() << "shutdown was already requested in this process";
  AddUser({0});
  AddUser({0});
  AddRows(2);
  UserList* catalogue = &Catalogue();
  const std::u16string usage = Driver().Text(IDC_RESULT);

  // As the picture and workbench workers do: write first, then post.
  ASSERT_TRUE(StartWorker([catalogue] {
    for (std::size_t user = 0; user < 2; ++user) {
      // User 0 gets 3072 bytes, shown as 3K, and user 1 gets 6144 bytes, shown as 6K.
      catalogue->StorePicture(user, 0, std::vector<unsigned char>(3 * 1024 * (user + 1), 1));
      PostNotice(user, UserPictureReady);
    }
    ResultText = u"from a worker";
    PostNotice(0, ShowResult);
    PostNotice(1, EnableSend);
  }));
  ASSERT_TRUE(WaitForWorkers(10s));
  Driver().DeliverNotices();

  EXPECT_EQ(Column(1), Cells({u"3K", u"6K"}));
  EXPECT_EQ(Driver().Text(IDC_RESULT), usage + u"\r\nfrom a worker\r\n");
  EXPECT_TRUE(Driver().IsEnabled(IDC_POST));
}

// One notice is queued before Close and one after it; neither may change a control.
TEST_F(Notices, NoneReachTheDialogOnceItsWindowIsDestroyed) {
  AddUser({4096});
  AddRows(1);
  PostNotice(0, UserPictureReady);  // queued while the window is alive
  Driver().Close();
  PostNotice(0, ClearResult);  // posted after it is gone
  Driver().DeliverNotices();
  EXPECT_FALSE(Driver().IsShown());
  // The controls can be read only where they outlive the window.
  if (Driver().ControlsOutliveTheWindow()) {
    EXPECT_EQ(Column(1), Cells({u""}));
    EXPECT_FALSE(Driver().Text(IDC_RESULT).empty());
  }
}
