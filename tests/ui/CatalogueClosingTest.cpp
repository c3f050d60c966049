// Closing the window while the catalogue's workers are busy: a picture sweep pacing its
// downloads and a user's paging fetch waiting for the service.

#include "platform/Workers.h"
#include "tests/ui/CatalogueService.h"
#include "tests/ui/DialogFixture.h"
#include "ui/ControlIds.h"

#include <chrono>
#include <iostream>

namespace {

using pagetap::test::CatalogueService;
using pagetap::test::DialogDriver;
using Clock = std::chrono::steady_clock;

// The top list shown, its sweep running, and a double-click's fetch held by the service.
void StartSweepAndPaging(DialogDriver& driver, CatalogueService& service) {
  driver.Press(IDC_USERINFO);
  ASSERT_TRUE(
      driver.WaitFor([&] { return driver.ListRowCount() == CatalogueService::kUsers; }, 10000));
  service.UserPagesGate().Shut();
  driver.DoubleClickRow(3);
  ASSERT_TRUE(driver.WaitFor([&] { return service.UserPagesGate().Waiting() == 1; }, 10000));
  EXPECT_LT(service.Requests("/shots/").size(), static_cast<std::size_t>(CatalogueService::kUsers))
      << "the sweep has more to do";
  EXPECT_GE(RunningWorkers(), 2u);
}

}  // namespace

TEST(CatalogueClosing, EndsWithExitCode2WhileASweepAndAPagingFetchRun) {
  if (ShutdownRequested()) GTEST_SKIP() << "shutdown was already requested in this process";
  CatalogueService service;
  pagetap::test::ScopedEnvironment api_base("PAGETAP_API_BASE", service.BaseUrl());
  Clock::time_point cancelled;
  const int exit_code = pagetap::test::RunProgram([&](DialogDriver& driver) {
    StartSweepAndPaging(driver, service);
    cancelled = Clock::now();
    driver.Press(IDCANCEL);
  });
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - cancelled);

  std::cout << "Cancel to Run's return: " << took.count() << " ms\n";
  RecordProperty("closing_ms", static_cast<int>(took.count()));
  EXPECT_EQ(exit_code, 2);
  EXPECT_EQ(RunningWorkers(), 0u) << "every worker ended before Run returned";
}
