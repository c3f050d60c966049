// The video browser end to end: the real dialog against a local video service, driven by
// clicks on the top-list button, the list's rows and "ReturnList".

#include "catalogue/Records.h"
#include "catalogue/UserList.h"
#include "platform/Limits.h"
#include "platform/Workers.h"
#include "tests/ui/CatalogueService.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogFixture.h"
#include "ui/ControlIds.h"
#include "ui/DialogShared.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using pagetap::test::CatalogueService;
using pagetap::test::Key;
using pagetap::test::Near;
using pagetap::test::Pixels;
using pagetap::test::RecordedRequest;
using pagetap::test::ScopedEnvironment;
using pagetap::test::U16;
using Cells = std::vector<std::u16string>;

constexpr int kUsers = CatalogueService::kUsers;
constexpr const char* kSiteBase = "http://www.site.test";
// A download thread's own start-up shifts its request's arrival a little; the pacing's lower
// bounds allow this much of it.
constexpr auto kStartSlack = 50ms;

// The result box after a details text went in: the append frames it with a line break on each
// side.
std::u16string InResultBox(const std::u16string& details) { return u"\r\n" + details + u"\r\n"; }

// The cells from `from` to the end.
Cells From(const Cells& cells, int from) {
  return {cells.begin() + std::min<std::ptrdiff_t>(from, std::ssize(cells)), cells.end()};
}

class CatalogueViews : public pagetap::test::ShownDialog {
 protected:
  void SetUp() override {
    if (ShutdownRequested()) GTEST_SKIP() << "shutdown was already requested in this process";
    ShownDialog::SetUp();
  }

  void TearDown() override {
    m_service.OpenGates();
    EXPECT_TRUE(WaitForWorkers(30s));
  }

  bool ListShows(int columns, int rows) {
    return std::ssize(Driver().ListHeaders()) == columns && Driver().ListRowCount() == rows;
  }

  void ShowTopList() {
    Driver().Press(IDC_USERINFO);
    ASSERT_TRUE(Driver().WaitFor([&] { return ListShows(4, kUsers); }, 10000));
  }

  // Lets the sweeps and every download end, then handles the notices they posted.
  void FinishWorkers() {
    ASSERT_TRUE(WaitForWorkers(30s));
    Driver().DeliverNotices();
  }

  Cells Column(int column) { return pagetap::test::ListColumn(Driver(), column); }

  // The user view's size column: each top video's picture in K, `broken` for the broken user's.
  Cells UserSizes(const std::u16string& broken) const {
    Cells sizes;
    for (int user = 0; user < kUsers; ++user) {
      sizes.push_back(user == CatalogueService::kBrokenUser
                          ? broken
                          : U16(std::to_string(Kilobytes(user, 0)) + "K"));
    }
    return sizes;
  }

  // The details text as the dialog keeps it and as the result box shows it.
  void ExpectDetails(const std::u16string& details) {
    EXPECT_EQ(DisplayText, details);
    EXPECT_EQ(Driver().Text(IDC_RESULT), InResultBox(details));
  }

  // The picture's two halves, stretched over the whole control.
  void ExpectPicture(int user, int video) {
    const Pixels shown = Driver().PicturePixels();
    const auto& served = m_service.Picture(user, video);
    EXPECT_TRUE(Near(shown.At(shown.m_width / 4, shown.m_height / 2), served.m_left));
    EXPECT_TRUE(Near(shown.At(shown.m_width * 3 / 4, shown.m_height / 2), served.m_right));
  }

  int Kilobytes(int user, int video) const {
    return static_cast<int>(m_service.Picture(user, video).m_bytes.size() / 1024);
  }

  UserList& Catalogue() { return *CMainDlgProbe::Catalogue(Driver().Dialog()); }

  CatalogueService m_service;
  ScopedEnvironment m_api_base{"PAGETAP_API_BASE", m_service.BaseUrl()};
  ScopedEnvironment m_site_base{"PAGETAP_SITE_BASE", kSiteBase};
};

}  // namespace

TEST_F(CatalogueViews, TheTopListFillsTheUserViewAndPictureSizesFollowAtTheSweepsPace) {
  m_service.TopListGate().Shut();
  m_service.PicturesGate().Shut();
  Driver().Press(IDC_USERINFO);
  EXPECT_EQ(Driver().ListHeaders(), (Cells{u"  video_intro", U16("大小")}));
  EXPECT_EQ(Driver().ListRowCount(), 0);
  EXPECT_EQ(ViewMode, 0) << "the fetch has started";

  m_service.TopListGate().Open();
  ASSERT_TRUE(Driver().WaitFor([&] { return ListShows(4, kUsers); }, 10000));
  EXPECT_EQ(Driver().ListHeaders(),
            (Cells{u"  name        ", U16("大小"), U16("查看   "), u"desc              "}));
  Cells nicknames;
  Cells descriptions;
  for (int user = 0; user < kUsers; ++user) {
    nicknames.push_back(U16(CatalogueService::Nickname(user)));
    descriptions.push_back(U16("video_desc of " + CatalogueService::Nickname(user)));
    EXPECT_EQ(U16(Catalogue().User(user)->m_nickname), nicknames.back()) << "row = user index";
  }
  EXPECT_EQ(Column(0), nicknames);
  EXPECT_EQ(Column(1), Cells(kUsers)) << "no picture is there yet";
  EXPECT_EQ(Column(2), Cells(kUsers));
  EXPECT_EQ(Column(3), descriptions);

  m_service.PicturesGate().Open();
  FinishWorkers();
  EXPECT_EQ(Column(1), UserSizes(u""));

  std::vector<RecordedRequest> downloads = m_service.Requests("/shots/");
  for (const auto& broken : m_service.Requests("/broken/")) downloads.push_back(broken);
  ASSERT_EQ(downloads.size(), static_cast<std::size_t>(kUsers));
  std::sort(downloads.begin(), downloads.end(),
            [](const auto& a, const auto& b) { return a.received < b.received; });
  for (std::size_t i = 1; i < downloads.size(); ++i) {
    // 100 ms after each download the sweep starts, 300 ms more after every 15.
    EXPECT_GE(downloads[i].received - downloads[i - 1].received,
              (i % 15 == 0 ? 400ms : 100ms) - kStartSlack)
        << "before download " << i;
  }
}

TEST_F(CatalogueViews, AClickShowsTheUsersDetailsCaptionAndPicture) {
  ShowTopList();
  FinishWorkers();
  Driver().ClickRow(1);
  const std::string base = m_service.BaseUrl();
  const std::u16string details =
      U16("\r\nm_nickname-----\r\n小明 & co"
          "\r\nm_video_blog_id-----\r\nb1"
          "\r\nm_video_screenshot-----\r\n" +
          base +
          "/shots/b1."
          "\r\nm_video_download_address-----\r\n" +
          base +
          "/shots/b1.mov"
          "\r\nm_video_desc-----\r\nvideo_desc of 小明 & co");
  ExpectDetails(details);
  EXPECT_EQ(Driver().Caption(), U16("video_desc of 小明 & co"));
  ExpectPicture(1, 0);
  Driver().SaveScreenshot("catalogue-user-view.png");

  // Empty space below the rows: nothing is selected, nothing changes.
  const Pixels picture = Driver().PicturePixels();
  Driver().ClickBelowRows();
  EXPECT_TRUE(Driver().SelectedRows().empty());
  EXPECT_EQ(Driver().Text(IDC_RESULT), InResultBox(details));
  EXPECT_EQ(Driver().Caption(), U16("video_desc of 小明 & co"));
  EXPECT_TRUE(Driver().PicturePixels() == picture);

  // Of several selected rows the highest counts, whichever was clicked last.
  Driver().ClickRow(2);
  Driver().ClickRow(9, true);
  Driver().ClickRow(4, true);
  EXPECT_EQ(Driver().SelectedRows().size(), 3u);
  EXPECT_EQ(Driver().Caption(), u"video_desc of user 09");
  ExpectPicture(9, 0);

  // Up from the current row 4 selects row 3 alone.
  Driver().PressKey(IDC_LIST, Key::Up);
  EXPECT_EQ(Driver().Caption(), u"video_desc of user 03");
  ExpectPicture(3, 0);
}

TEST_F(CatalogueViews, ADoubleClickGreysTheListUntilTheUsersVideosAreShown) {
  ShowTopList();
  FinishWorkers();
  m_service.UserPagesGate().Shut();
  Driver().DoubleClickRow(3);
  EXPECT_FALSE(Driver().IsEnabled(IDC_LIST));
  ASSERT_TRUE(Driver().WaitFor([&] { return m_service.UserPagesGate().Waiting() == 1; }, 10000));
  // What the fetch posted before its request, and what the click left queued, is handled now.
  Driver().ProcessEvents();
  EXPECT_FALSE(Driver().IsEnabled(IDC_LIST));
  EXPECT_TRUE(ListShows(4, kUsers));
  EXPECT_EQ(ViewMode, 0);

  m_service.UserPagesGate().Open();
  ASSERT_TRUE(Driver().WaitFor([&] { return Driver().IsEnabled(IDC_LIST); }, 10000));
  EXPECT_EQ(ViewMode, 1);
  EXPECT_EQ(Driver().ListHeaders(), (Cells{u"  video_intro", U16("大小"), U16("查看   ")}));
  Cells intros = {u"video_intro of user 03"};
  for (int video = 1; video < 5; ++video)
    intros.push_back(U16("intro of " + CatalogueService::BlogId(3, video)));
  EXPECT_EQ(Column(0), intros);
  EXPECT_EQ(m_service.Requests("/home_user").size(), 2u) << "two pages";

  FinishWorkers();
  Cells sizes;
  for (int video = 0; video < 5; ++video) sizes.push_back(U16(std::to_string(Kilobytes(3, video))));
  EXPECT_EQ(Column(1), sizes);

  Driver().ClickRow(2);
  const std::u16string details = U16(std::string("\r\nm_video_blog_id-----\r\n") + kSiteBase +
                                     "/video/b3-2"
                                     "\r\nm_video_download_address-----\r\n" +
                                     m_service.BaseUrl() +
                                     "/shots/b3-2.mov"
                                     "\r\nm_video_desc-----\r\nintro of b3-2");
  ExpectDetails(details);
  EXPECT_EQ(Driver().Caption(), u"intro of b3-2");
  ExpectPicture(3, 2);
  Driver().SaveScreenshot("catalogue-video-view.png");

  // In the video view a double-click starts nothing: once what it queued is handled and any
  // worker it started has ended, there is no new request.
  Driver().DoubleClickRow(1);
  EXPECT_TRUE(Driver().IsEnabled(IDC_LIST));
  Driver().ProcessEvents();
  FinishWorkers();
  EXPECT_TRUE(Driver().IsEnabled(IDC_LIST));
  EXPECT_EQ(m_service.Requests("/home_user").size(), 2u);
  EXPECT_EQ(Column(0), intros);
}

TEST_F(CatalogueViews, ADoubleClickWhoseFetchCannotStartLeavesTheListEnabled) {
  ShowTopList();
  FinishWorkers();
  RequestShutdown();  // from here on no worker starts
  Driver().DoubleClickRow(3);
  EXPECT_TRUE(Driver().IsEnabled(IDC_LIST));
  EXPECT_TRUE(ListShows(4, kUsers));
  EXPECT_TRUE(m_service.Requests("/home_user").empty());
}

TEST_F(CatalogueViews, ReturnListRebuildsTheUserViewWithEverySizeInK) {
  ShowTopList();
  FinishWorkers();
  EXPECT_EQ(Column(1)[CatalogueService::kBrokenUser], u"");
  Driver().DoubleClickRow(2);
  ASSERT_TRUE(
      Driver().WaitFor([&] { return Driver().IsEnabled(IDC_LIST) && ListShows(3, 5); }, 10000));

  Driver().Press(IDOK);
  EXPECT_EQ(ViewMode, 0);
  EXPECT_EQ(Driver().ListHeaders(),
            (Cells{u"  name        ", U16("大小"), U16("查看   "), u"desc              "}));
  ASSERT_EQ(Driver().ListRowCount(), kUsers);
  EXPECT_EQ(Column(0)[1], U16("小明 & co"));
  EXPECT_EQ(Column(1), UserSizes(u"0K"));
  FinishWorkers();
  EXPECT_EQ(m_service.Requests("/top_video").size(), 1u) << "it fetches nothing";
}

// A long nickname and description (a megabyte where the face's edit allows): the row and the
// caption show their first characters, the details text all of them.
TEST_F(CatalogueViews, LongTextsShowCutInTheListAndTheCaptionAndWholeInTheDetails) {
  std::string nickname;
  while (nickname.size() < Driver().LongLineBytes()) nickname += "\xE4\xB8\xAD";  // a CJK character
  auto entry = std::make_unique<UserEntry>();
  entry->m_user = std::make_unique<UserRecord>();
  entry->m_user->m_nickname = nickname;
  entry->m_videos.push_back(std::make_unique<VideoRecord>());
  entry->m_videos.back()->m_video_desc = nickname + " desc";
  ASSERT_TRUE(Catalogue().AppendUser(std::move(entry)));
  Driver().Press(IDOK);
  ASSERT_TRUE(ListShows(4, 1));
  const std::u16string whole = U16(nickname);
  const std::u16string cut = whole.substr(0, kListCellChars);
  for (int column : {0, 3}) EXPECT_EQ(Column(column)[0], cut) << "column " << column;

  Driver().ClickRow(0);
  EXPECT_EQ(Driver().Caption(), cut);
  ASSERT_TRUE(Driver().WaitFor([&] { return !Driver().ResultAppending(); }, 20000));
  const std::u16string result = Driver().Text(IDC_RESULT);
  EXPECT_NE(result.find(u"\r\nm_nickname-----\r\n" + whole + u"\r\n"), std::u16string::npos);
  EXPECT_TRUE(result.ends_with(u"m_video_desc-----\r\n" + whole + u" desc\r\n"));
}

// Each answer's notice builds the user view afresh from the catalogue and starts its own
// sweep, which asks once for the broken user's picture.
TEST_F(CatalogueViews, TwoQuickPressesOfTheTopListButtonLeaveOneRowPerCatalogueUser) {
  m_service.TopListGate().Shut();
  Driver().Press(IDC_USERINFO);
  Driver().Press(IDC_USERINFO);
  ASSERT_TRUE(Driver().WaitFor([&] { return m_service.TopListGate().Waiting() == 2; }, 10000));
  m_service.TopListGate().Open();
  // Both fetches end, and both their notices wait, before either is handled.
  FinishWorkers();
  ASSERT_EQ(m_service.Requests("/top_video").size(), 2u);

  const Cells catalogue = pagetap::test::Nicknames(Catalogue());
  EXPECT_GE(catalogue.size(), static_cast<std::size_t>(kUsers + 2))
      << "the second answer brings two newcomers";
  EXPECT_EQ(Column(0), catalogue);
  FinishWorkers();
  EXPECT_EQ(m_service.Requests("/broken/").size(), 2u) << "one user view built per notice";
}

TEST_F(CatalogueViews, APictureThatNeverComesIsAskedForFiveTimesAndThePreviousOneStays) {
  ShowTopList();
  FinishWorkers();
  const std::string base = m_service.BaseUrl();
  ASSERT_EQ(m_service.Requests("/broken/").size(), 1u) << "the sweep's try";
  EXPECT_NE(m_service.Requests("/broken/")[0].path, "/broken/shot.mov.3in1.jpg");
  Driver().ClickRow(2);
  const Pixels picture = Driver().PicturePixels();
  ExpectPicture(2, 0);

  // Requests for the address the request threads cut.
  const auto requests = [&] {
    const auto broken = m_service.Requests("/broken/");
    return std::count_if(broken.begin(), broken.end(), [](const RecordedRequest& request) {
      return request.path == "/broken/shot.mov.3in1.jpg";
    });
  };
  for (int selection = 1; selection <= 5; ++selection) {
    Driver().ClickRow(CatalogueService::kBrokenUser);
    ASSERT_TRUE(Driver().WaitFor([&] { return requests() == selection; }, 10000));
  }
  FinishWorkers();
  Driver().ClickRow(CatalogueService::kBrokenUser);
  FinishWorkers();
  EXPECT_EQ(requests(), 5) << "the tries are used up";
  EXPECT_TRUE(Driver().PicturePixels() == picture);
  EXPECT_EQ(Driver().Caption(), u"video_desc of user 05");
  EXPECT_NE(DisplayText.find(
                U16("\r\nm_video_download_address-----\r\n" + base + "/broken/shot.mov\r\n")),
            std::u16string::npos)
      << "the addresses as the request threads cut them";
}

TEST_F(CatalogueViews, AVideoPictureNoticeAfterTheViewChangedWritesOnlyWithinExistingRows) {
  constexpr int kLate = CatalogueService::kFirstLateVideo;
  constexpr int kVideos = 22;
  ShowTopList();
  FinishWorkers();
  m_service.LateGate().Shut();
  Driver().DoubleClickRow(CatalogueService::kProlificUser);
  ASSERT_TRUE(Driver().WaitFor(
      [&] { return Driver().IsEnabled(IDC_LIST) && ListShows(3, kVideos); }, 10000));
  ASSERT_TRUE(
      Driver().WaitFor([&] { return m_service.LateGate().Waiting() == kVideos - kLate; }, 20000));
  ASSERT_TRUE(Driver().WaitFor(
      [&] {
        const Cells sizes = Column(1);
        return std::ssize(sizes) >= kLate &&
               std::none_of(sizes.begin(), sizes.begin() + kLate,
                            [](const std::u16string& size) { return size.empty(); });
      },
      10000));
  EXPECT_EQ(From(Column(1), kLate), Cells(kVideos - kLate));

  Driver().Press(IDOK);
  const Cells user_view = Column(1);
  m_service.LateGate().Open();
  FinishWorkers();
  EXPECT_EQ(Catalogue().Video(CatalogueService::kProlificUser, kVideos - 1)->m_picture_ready, 1)
      << "the late pictures did arrive";
  EXPECT_EQ(Driver().ListRowCount(), kUsers);
  EXPECT_EQ(Column(1), user_view);
}
