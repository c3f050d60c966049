// The program's loop and exit codes: the program's own loop in this process with the real
// dialog, and one death test for a worker that will not stop.

#include "http/CreateRequest.h"
#include "platform/Workers.h"
#include "tests/support/TestServer.h"
#include "tests/ui/DialogFixture.h"
#include "ui/ControlIds.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

using pagetap::test::DialogDriver;
using pagetap::test::RunProgram;

}  // namespace

TEST(Run, CancelEndsTheLoopWithExitCode2) {
  bool was_shown = false;
  EXPECT_EQ(RunProgram([&](DialogDriver& driver) {
              was_shown = driver.IsShown();
              driver.Press(IDCANCEL);
            }),
            2);
  EXPECT_TRUE(was_shown);
  EXPECT_TRUE(ShutdownRequested());
}

TEST(Run, EscEndsTheLoopWithExitCode2) {
  EXPECT_EQ(RunProgram([](DialogDriver& driver) {
              driver.PressKey(IDC_POSTDATA, pagetap::test::Key::Escape);
            }),
            2);
}

TEST(Run, TheCloseBoxEndsTheLoopWithExitCode2) {
  EXPECT_EQ(RunProgram([](DialogDriver& driver) { driver.Close(); }), 2);
}

// The catalogue goes with the dialog; under the address sanitizer a worker that found it freed
// would fail this test.
TEST(Run, ClosingWaitsForRunningWorkersBeforeTheCatalogueGoes) {
  if (ShutdownRequested()) GTEST_SKIP() << "shutdown was already requested in this process";
  pagetap::test::TestServer server;
  std::atomic<bool> arrived{false};
  server.Routes().Get("/hold", [&](const httplib::Request&, httplib::Response& response) {
    arrived = true;
    server.WaitForStop(30s);
    response.set_content("late", "text/plain");
  });
  server.Start();

  std::atomic<bool> read_catalogue{false};
  const int exit_code = RunProgram([&](DialogDriver& driver) {
    UserList* catalogue = CMainDlgProbe::Catalogue(driver.Dialog());
    const bool started = StartWorker([&, catalogue, url = server.BaseUrl() + "/hold"] {
      std::string body;
      CreateRequest(RequestKind::Get, url)->Perform(&body, nullptr);
      read_catalogue = catalogue->UserCount() == 0;
    });
    EXPECT_TRUE(started);
    EXPECT_TRUE(driver.WaitFor([&] { return arrived.load(); }, 10000));
    driver.Press(IDCANCEL);
  });

  EXPECT_EQ(exit_code, 2);
  EXPECT_EQ(RunningWorkers(), 0u);
  EXPECT_TRUE(read_catalogue);
}

// A worker that ignores shutdown cannot keep the process, nor find its objects destroyed: Run
// ends the process itself, still with exit code 2.
TEST(RunDeathTest, AWorkerThatDoesNotStopDoesNotHoldTheExit) {
  EXPECT_EXIT(
      {
        const int exit_code = RunProgram([](DialogDriver& driver) {
          UserList* catalogue = CMainDlgProbe::Catalogue(driver.Dialog());
          StartWorker([catalogue] {
            std::this_thread::sleep_for(60s);
            catalogue->UserCount();
          });
          driver.Press(IDCANCEL);
        });
        std::exit(100 + exit_code);  // only when Run returned
      },
      ::testing::ExitedWithCode(2), "");
}
