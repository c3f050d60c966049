// The window's responsiveness while the result box's tools work on big texts, and what a huge
// paste costs: a 10 ms timer on the UI thread notes every tick, and the longest gap between two
// ticks is the longest stall.
// - Find: a 64 MiB result whose only match is at its end; Ctrl+F finds it, F3 wraps around to
//   it again.
// - Ctrl+V of an 8 MB line into PostData and into URL, where at most 32 767 characters go in;
//   the resident memory the paste adds is noted beside its stall.

#include "bench/support/Figures.h"
#include "bench/support/Resident.h"
#include "bench/support/Rows.h"
#include "bench/support/SampleTexts.h"
#include "bench/ui/DialogDriver.h"
#include "qt/CMultiLineEdit.h"
#include "ui/ControlIds.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace pagetap::bench;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kResultBytes = std::size_t{64} << 20;
constexpr std::size_t kPasteUnits = 8'000'000;
constexpr double kStallGoal = 0.100;             // seconds
constexpr double kGrowthGoal = 4.0 * (1 << 20);  // bytes
const QString kNeedle = QStringLiteral("the one needle at the end");

// Notes the longest gap between the ticks of a 10 ms timer while `work` runs and then until
// `done` holds.
double LongestStall(const std::function<void()>& work, const std::function<bool()>& done) {
  std::vector<Clock::time_point> ticks{Clock::now()};
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(Clock::now()); });
  timer.start(10);
  work();
  WaitFor(done, 60000);
  ticks.push_back(Clock::now());
  timer.stop();
  double longest = 0;
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    longest = std::max(longest, std::chrono::duration<double>(ticks[i] - ticks[i - 1]).count());
  }
  return longest;
}

// Answers the find question, once it is up, with the needle.
void AnswerFindQuestion(QObject* owner) {
  auto* timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, timer, [timer] {
    auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (input == nullptr) return;
    timer->stop();
    timer->deleteLater();
    input->setTextValue(kNeedle);
    input->accept();
  });
  timer->start(1);
}

struct Figures {
  double find = 0;
  double find_next = 0;
  double paste_post_data = 0;
  double paste_url = 0;
  double growth_post_data = 0;
  double growth_url = 0;
};

bool Measure(Figures& figures, std::string& failure) {
  const auto dialog = ShowDialog();
  if (!dialog) {
    failure = "the dialog could not be built";
    return false;
  }
  auto* result = qobject_cast<CMultiLineEdit*>(dialog->GetDlgItem(IDC_RESULT));
  QString page = QString::fromUtf8(Utf8Page(kResultBytes));
  page += kNeedle;
  result->SetText(page.toStdU16String());
  page.clear();
  if (!WaitFor([&] { return !result->Appending(); }, 600000)) {
    failure = "the 64 MiB result did not go in";
    return false;
  }
  const auto selected = [&] { return result->textCursor().selectedText() == kNeedle; };

  AnswerFindQuestion(dialog.get());
  figures.find =
      LongestStall([&] { QTest::keyClick(result, Qt::Key_F, Qt::ControlModifier); }, selected);
  if (!selected()) {
    failure = "Ctrl+F did not find the needle";
    return false;
  }
  result->moveCursor(QTextCursor::Start);
  figures.find_next = LongestStall([&] { QTest::keyClick(result, Qt::Key_F3); }, selected);
  if (!selected()) {
    failure = "F3 did not find the needle";
    return false;
  }

  QGuiApplication::clipboard()->setText(QString(static_cast<qsizetype>(kPasteUnits), u'a'));
  const auto paste = [&](int id, double& stall, double& growth) {
    QWidget* edit = dialog->GetDlgItem(id);
    edit->setFocus();
    Idle(200);
    const auto before = static_cast<double>(ResidentBytes());
    stall = LongestStall([&] { QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier); },
                         [] { return true; });
    Idle(200);
    growth = static_cast<double>(ResidentBytes()) - before;
  };
  paste(IDC_POSTDATA, figures.paste_post_data, figures.growth_post_data);
  paste(IDC_URL, figures.paste_url, figures.growth_url);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  UseOffscreenWithoutDisplay();
  InitializeBenchmarks(&argc, argv);
  QApplication application(argc, argv);

  Figures figures;
  std::string failure;
  benchmark::RegisterBenchmark("Stalls/result_tools",
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   if (!Measure(figures, failure)) {
                                     state.SkipWithError(failure.c_str());
                                     return;
                                   }
                                   state.SetIterationTime(figures.find);
                                   state.counters["find_next_ms"] = figures.find_next * 1e3;
                                   state.counters["paste_ms"] = figures.paste_post_data * 1e3;
                                 }
                               })
      ->Iterations(1)
      ->Repetitions(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  FigureCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  const bool measured = failure.empty();
  const std::string platform = QGuiApplication::platformName().toStdString();
  const auto stall_row = [&](const std::string& figure, double seconds, const std::string& note) {
    return StallRow(figure + " (" + platform + ")",
                    measured ? std::optional<double>(seconds) : std::nullopt, note, kStallGoal,
                    "ui_result_tools_bench", failure);
  };
  const auto paste_note = [](double growth) {
    return "; resident memory +" + Mebibytes(std::max(growth, 0.0)) +
           (growth <= kGrowthGoal ? " (≤ 4 MiB)" : " (over 4 MiB)");
  };
  PublishRows({
      stall_row("longest event-loop stall while Ctrl+F finds a text at the end of a 64 MiB result",
                figures.find, ""),
      stall_row("the same for F3 from the start, wrapping around", figures.find_next, ""),
      stall_row("Ctrl+V of an 8 MB line into PostData, of which 32 767 characters go in",
                figures.paste_post_data, measured ? paste_note(figures.growth_post_data) : ""),
      stall_row("Ctrl+V of the same line into URL", figures.paste_url,
                measured ? paste_note(figures.growth_url) : ""),
  });
  return 0;
}
