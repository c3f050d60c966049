// The window's responsiveness while it works: a 10 ms timer on the UI thread notes every tick
// while the dialog fetches the top list from the demo service (run in this process on
// 127.0.0.1), sweeps its pictures, pages through three users' videos (each starting a video
// picture sweep) and runs a 4 MiB workbench GET from a bench server. The longest gap between two
// ticks is the longest stall; the stall around the 4 MiB append to the result box is also
// reported on its own.

#include "bench/support/Figures.h"
#include "bench/support/LocalServer.h"
#include "bench/support/Rows.h"
#include "bench/support/SampleTexts.h"
#include "bench/ui/DialogDriver.h"
#include "demo/DemoService.h"
#include "platform/Workers.h"
#include "qt/WorkerNoticeEvent.h"
#include "ui/ControlIds.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pagetap::bench;
using Clock = std::chrono::steady_clock;

// The body served at /page, which the workbench GET fetches, so its result is 4 MiB long.
constexpr std::size_t kPageBytes = std::size_t{4} << 20;
constexpr int kPagedUsers = 3;
// Each published row is judged against this 50 ms limit.
constexpr double kStallGoal = 0.050;  // seconds

// The start and end of one delivery of a ShowResult notice.
struct Span {
  Clock::time_point begin;
  Clock::time_point end;
};

// Notes how long the dialog takes over each ShowResult notice, the one that appends the result.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  // One span per ShowResult delivery, in order. Measure reads it afterwards, and a non-empty list
  // also tells it that the GET's result has arrived.
  std::vector<Span> m_show_result;

  // Only worker notices whose code is ShowResult are timed. Every other event passes straight
  // through, so timing costs nothing for it.
  bool notify(QObject* receiver, QEvent* event) override {
    if (event->type() != WorkerNoticeEvent::kType ||
        static_cast<WorkerNoticeEvent*>(event)->Code() != ShowResult) {
      return QApplication::notify(receiver, event);
    }
    const auto begin = Clock::now();
    // The span covers the whole delivery, event filters included, not just the dialog's handler.
    const bool handled = QApplication::notify(receiver, event);
    m_show_result.push_back({begin, Clock::now()});
    return handled;
  }
};

struct Stalls {
  double longest = 0;          // seconds between two ticks
  std::string longest_during;  // the step that was under way
  // A gap is counted here when its two ticks enclose any part of a ShowResult span, and under
  // `apart` otherwise.
  double append = 0;           // the longest gap around a ShowResult
  double apart = 0;            // the longest gap around no ShowResult
  double show_result = 0;      // the dialog's own time for ShowResult
};

// On any failed step it sets `failure` and returns an all-zero Stalls, so callers must check
// `failure`, not the figures.
Stalls Measure(TimedApplication& application, const std::string& page_url, std::string& failure) {
  const auto dialog = ShowDialog();
  if (!dialog) {
    failure = "the dialog could not be built";
    return {};
  }
  QTreeWidget& list = ListOf(*dialog);
  // The timer starts only after this wait, so nothing the dialog does during it is measured.
  Idle(500);

  std::vector<Clock::time_point> ticks;
  std::vector<std::pair<Clock::time_point, std::string>> steps;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(Clock::now()); });
  timer.start(10);
  // Records when each step began, so the longest gap can be named after the step under way.
  const auto step = [&](const std::string& name) { steps.emplace_back(Clock::now(), name); };
  // The four-column list is the user view. Paging a user switches it to three columns.
  const auto user_view = [&] {
    return list.isEnabled() && list.columnCount() == 4 && list.topLevelItemCount() > 0;
  };

  step("top list");
  qobject_cast<QPushButton*>(dialog->GetDlgItem(IDC_USERINFO))->click();
  bool ok = WaitFor(user_view, 20000);
  // `ok` chains the steps: the first wait that times out ends the run.
  for (int user = 0; ok && user < kPagedUsers; ++user) {
    step("paging user " + std::to_string(user));
    DoubleClickRow(list, user);
    ok = WaitFor([&] { return list.isEnabled() && list.columnCount() == 3; }, 20000);
    if (ok) {
      qobject_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->click();
      // After OK, the list must return to the user view within 5 s.
      ok = WaitFor(user_view, 5000);
    }
  }
  if (ok) {
    step("4 MiB workbench GET");
    qobject_cast<QLineEdit*>(dialog->GetDlgItem(IDC_URL))
        ->setText(QString::fromStdString(page_url));
    auto* get = qobject_cast<QPushButton*>(dialog->GetDlgItem(IDC_GET));
    get->click();
    ok = WaitFor([&] { return get->isEnabled() && !application.m_show_result.empty(); }, 30000);
  }
  if (ok) {
    step("sweeps ending");
    // The sweeps are over when no worker is running.
    ok = WaitFor([] { return RunningWorkers() == 0; }, 60000);
  }
  timer.stop();
  if (!ok) {
    // "top list" is always recorded first, so `steps` is never empty here.
    failure = "step '" + steps.back().second + "' did not finish";
    return {};
  }

  Stalls stalls;
  // Half-open overlap test. For example, a ShowResult from 100 to 180 ms overlaps the ticks at 90
  // and 190 ms, so that 100 ms gap counts as the append's.
  const auto overlaps_append = [&](Clock::time_point begin, Clock::time_point end) {
    for (const Span& span : application.m_show_result) {
      if (span.begin < end && span.end > begin) return true;
    }
    return false;
  };
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    const double gap = std::chrono::duration<double>(ticks[i] - ticks[i - 1]).count();
    if (gap > stalls.longest) {
      stalls.longest = gap;
      // Steps are in time order, so this keeps the last step begun at or before the earlier tick.
      // With steps at 0 and 400 ms and a gap starting at 450 ms, the second step is named.
      for (const auto& [when, name] : steps) {
        if (when <= ticks[i - 1]) stalls.longest_during = name;
      }
    }
    // Each gap goes to exactly one of the two figures.
    double& kind = overlaps_append(ticks[i - 1], ticks[i]) ? stalls.append : stalls.apart;
    kind = std::max(kind, gap);
  }
  for (const Span& span : application.m_show_result) {
    stalls.show_result =
        std::max(stalls.show_result, std::chrono::duration<double>(span.end - span.begin).count());
  }
  return stalls;
}

}  // namespace

int main(int argc, char** argv) {
  UseOffscreenWithoutDisplay();
  InitializeBenchmarks(&argc, argv);
  pagetap::demo::DemoService service([](const std::string&) {});
  // A non-empty string from Start is the error.
  if (const std::string error = service.Start("127.0.0.1", 0); !error.empty()) {
    std::fprintf(stderr, "the demo service did not start: %s\n", error.c_str());
    return 1;
  }
  LocalServer server;
  server.Serve("/page", std::make_shared<const std::string>(Utf8Page(kPageBytes)));
  server.Start();
  // These are set before the application and the dialog are built.
  qputenv("PAGETAP_API_BASE", service.BaseUrl().c_str());
  qputenv("PAGETAP_SITE_BASE", service.BaseUrl().c_str());
  qputenv("PAGETAP_WORKBENCH", "1");
  // The application must be a TimedApplication, or ShowResult notices would go untimed.
  TimedApplication application(argc, argv);

  Stalls stalls;
  std::string failure;
  benchmark::RegisterBenchmark("Stalls/catalogue_and_workbench",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   stalls =
                                       Measure(application, server.BaseUrl() + "/page", failure);
                                   if (!failure.empty()) {
                                     state.SkipWithError(failure.c_str());
                                     return;
                                   }
                                   // The reported time is the longest stall; the other figures
                                   // travel as counters in milliseconds.
                                   state.SetIterationTime(stalls.longest);
                                   state.counters["append_stall_ms"] = stalls.append * 1e3;
                                   state.counters["other_stall_ms"] = stalls.apart * 1e3;
                                   state.counters["show_result_ms"] = stalls.show_result * 1e3;
                                 }
                               })
      ->Iterations(1)
      ->Repetitions(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  FigureCollector figures;
  benchmark::RunSpecifiedBenchmarks(&figures);
  benchmark::Shutdown();
  service.Stop();

  const bool measured = failure.empty();
  // If the run failed, every row gets no figure and carries the failure text instead.
  const auto row = [&](const std::string& figure, double seconds, const std::string& note) {
    return StallRow(figure, measured ? std::optional<double>(seconds) : std::nullopt, note,
                    kStallGoal, "ui_stall_bench", failure);
  };
  PublishRows({
      row("longest event-loop stall during the top list, both picture sweeps, paging of three "
          "users "
          "and a 4 MiB workbench GET (" +
              QGuiApplication::platformName().toStdString() + ")",
          stalls.longest, measured ? " (during " + stalls.longest_during + ")" : ""),
      row("the stall around the 4 MiB append to the result box on its own", stalls.append,
          measured ? " (ShowResult itself: " + Milliseconds(stalls.show_result) + ")" : ""),
      row("the longest stall apart from that append", stalls.apart, ""),
  });
  return 0;
}
