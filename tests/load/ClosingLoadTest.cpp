// Closing the window with fifty transfers in flight, all held by the video service: picture
// downloads that the sweep and the details view started, a user's paging fetch, a workbench GET
// and top-list fetches. The program's loop must end with exit code 2 and no worker left. The
// service would hold each request for 30 s and a transfer's own time-out is 10 s, while Run
// waits 2 s for the workers before it ends the process itself; so a clean return shows that
// closing ended the transfers. How long it took is recorded as "closing_ms".

#include "platform/Workers.h"
#include "tests/ui/CatalogueService.h"
#include "tests/ui/DialogFixture.h"
#include "ui/ControlIds.h"

#include <chrono>
#include <cstddef>
#include <iostream>

namespace {

using pagetap::test::CatalogueService;
using pagetap::test::DialogDriver;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kTransfers = 50;
// Every held request keeps a server thread; the picture sweep may hold one per user beyond these.
static_assert(kTransfers + CatalogueService::kUsers <= CatalogueService::kRequestsAtOnce);

// Transfers whose request has reached the service and waits there for its answer.
std::size_t HeldTransfers(CatalogueService& service) {
  return service.TopListGate().Waiting() + service.UserPagesGate().Waiting() +
         service.PicturesGate().Waiting();
}

// Starts transfers as a person does, until kTransfers of them are held by the service.
void HoldTransfers(DialogDriver& driver, CatalogueService& service) {
  service.PicturesGate().Shut();
  driver.Press(IDC_USERINFO);
  ASSERT_TRUE(
      driver.WaitFor([&] { return driver.ListRowCount() == CatalogueService::kUsers; }, 10000));

  // A click on a user whose picture is not there yet asks for it, beside the sweep.
  for (int row = 0; row < CatalogueService::kUsers; ++row) driver.ClickRow(row);

  service.UserPagesGate().Shut();
  driver.DoubleClickRow(3);
  ASSERT_TRUE(driver.WaitFor([&] { return service.UserPagesGate().Waiting() == 1; }, 10000));

  service.TopListGate().Shut();
  driver.SetText(IDC_URL, pagetap::test::U16(service.BaseUrl() + "/top_video"));
  driver.Press(IDC_GET);
  ASSERT_TRUE(driver.WaitFor([&] { return service.TopListGate().Waiting() == 1; }, 10000));

  for (std::size_t presses = 1; HeldTransfers(service) < kTransfers; ++presses) {
    ASSERT_LE(presses, kTransfers);
    driver.Press(IDC_USERINFO);
    ASSERT_TRUE(
        driver.WaitFor([&] { return service.TopListGate().Waiting() == presses + 1; }, 10000));
  }
}

}  // namespace

TEST(ClosingUnderLoad, FiftyTransfersInFlightEndOnEscapeWithExitCode2) {
  if (ShutdownRequested()) GTEST_SKIP() << "shutdown was already requested in this process";
  CatalogueService service;
  pagetap::test::ScopedEnvironment api_base("PAGETAP_API_BASE", service.BaseUrl());
  pagetap::test::ScopedEnvironment workbench("PAGETAP_WORKBENCH", "1");

  std::size_t in_flight = 0;
  std::size_t pictures = 0;
  Clock::time_point closed;
  const int exit_code = pagetap::test::RunProgram([&](DialogDriver& driver) {
    HoldTransfers(driver, service);
    in_flight = HeldTransfers(service);
    pictures = service.PicturesGate().Waiting();
    closed = Clock::now();
    driver.PressKey(IDC_LIST, pagetap::test::Key::Escape);
  });
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - closed);

  std::cout << "close with " << in_flight << " transfers in flight (" << pictures
            << " pictures) to Run's return: " << took.count() << " ms\n";
  RecordProperty("closing_ms", static_cast<int>(took.count()));
  EXPECT_GE(in_flight, kTransfers);
  EXPECT_EQ(exit_code, 2);
  EXPECT_EQ(RunningWorkers(), 0u) << "every worker ended before Run returned";
}
