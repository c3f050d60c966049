// What the Qt face's list view shows beyond its cells: the whole text of a cut cell as its
// tooltip, and the busy cursor while the list is greyed for a fetch.

#include "catalogue/Records.h"
#include "catalogue/UserList.h"
#include "platform/Limits.h"
#include "platform/Workers.h"
#include "tests/ui/CatalogueService.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogFixture.h"
#include "tests/ui/qt/QtDialog.h"
#include "ui/ControlIds.h"

#include <QString>
#include <QTreeWidget>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;
using pagetap::test::CatalogueService;
using pagetap::test::CellToolTip;
using pagetap::test::QtDialogOf;
using pagetap::test::ScopedEnvironment;

// Row count the test service serves; the appended user lands at row index kUsers, just past the
// served rows.
constexpr int kUsers = CatalogueService::kUsers;

// Each test starts with a shown dialog whose catalogue requests go to a local service. The service
// is named through an environment variable, and m_list is the dialog's list widget.
class QtListView : public pagetap::test::ShownDialog {
 protected:
  void SetUp() override {
    // Skipped before the base SetUp, so no dialog is made once a shutdown is under way.
    if (ShutdownRequested()) GTEST_SKIP() << "shutdown was already requested in this process";
    ShownDialog::SetUp();
    m_list = qobject_cast<QTreeWidget*>(QtDialogOf(Driver()).GetDlgItem(IDC_LIST));
    ASSERT_NE(m_list, nullptr);
  }

  void TearDown() override {
    // Gates are opened first so a worker held at a shut gate can finish; otherwise WaitForWorkers
    // would run out its 30 seconds.
    m_service.OpenGates();
    EXPECT_TRUE(WaitForWorkers(30s));
  }

  CatalogueService m_service;
  // Declared after m_service because its initializer reads m_service's BaseUrl.
  ScopedEnvironment m_api_base{"PAGETAP_API_BASE", m_service.BaseUrl()};
  QTreeWidget* m_list = nullptr;
};

}  // namespace

TEST_F(QtListView, ACutCellShowsItsWholeTextAsToolTipAndAFetchShowsTheBusyCursor) {
  Driver().Press(IDC_USERINFO);
  ASSERT_TRUE(Driver().WaitFor(
      [&] { return Driver().ListHeaders().size() == 4 && Driver().ListRowCount() == kUsers; },
      10000));
  ASSERT_TRUE(WaitForWorkers(30s));
  // Notices the workers posted are handled here, so the list shows its final state before its
  // tooltip is read.
  Driver().DeliverNotices();
  EXPECT_EQ(CellToolTip(*m_list, 3, 0), QString()) << "the nickname fits";

  // With the user-pages gate shut, the fetch started by the double click stays in flight, so the
  // list is still greyed when it is checked.
  m_service.UserPagesGate().Shut();
  Driver().DoubleClickRow(3);
  EXPECT_FALSE(m_list->isEnabled());
  EXPECT_EQ(m_list->cursor().shape(), Qt::BusyCursor);
  m_service.UserPagesGate().Open();
  ASSERT_TRUE(Driver().WaitFor([&] { return m_list->isEnabled(); }, 10000));
  // No cursor of the list's own is left set once the list is enabled again.
  EXPECT_FALSE(m_list->testAttribute(Qt::WA_SetCursor)) << "the busy cursor went with the grey";

  // A megabyte nickname, back in the user view.
  std::string nickname;
  while (nickname.size() < (1u << 20)) nickname += "\xE4\xB8\xAD";  // one CJK character in UTF-8
  auto entry = std::make_unique<UserEntry>();
  entry->m_user = std::make_unique<UserRecord>();
  entry->m_user->m_nickname = nickname;
  entry->m_videos.push_back(std::make_unique<VideoRecord>());
  ASSERT_TRUE(CMainDlgProbe::Catalogue(Driver().Dialog())->AppendUser(std::move(entry)));
  Driver().Press(IDOK);
  ASSERT_EQ(Driver().ListRowCount(), kUsers + 1);
  // The tooltip is the cut cell text, the first kListCellChars characters of the megabyte
  // nickname, wrapped in a paragraph.
  EXPECT_EQ(CellToolTip(*m_list, kUsers, 0),
            "<p>" + QString::fromStdString(nickname).left(kListCellChars) + "</p>");
}
