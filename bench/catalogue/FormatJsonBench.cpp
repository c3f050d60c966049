// FormatJson of a 4 MiB JSON document, against `python3 -m json.tool` laying out the same bytes
// (from a file) the same way: two spaces a level, UTF-8 kept as it is. JsonCpp in C++ should take
// at most half the time of the standard library's encoder, which indents in Python.

#include "bench/support/Commands.h"
#include "bench/support/Figures.h"
#include "bench/support/Rows.h"
#include "catalogue/JsonFormat.h"

#include <benchmark/benchmark.h>
#include <json/value.h>
#include <json/writer.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace pagetap::bench;

// 4 << 20 is 4,194,304 bytes. Document stops adding records once its running estimate reaches
// this, so the final text is somewhat larger.
constexpr std::size_t kDocumentBytes = std::size_t{4} << 20;
// The row text quotes this count as the number of repetitions it takes the median of.
constexpr int kRepetitions = 7;

// A response as a service sends one, on one line: pages of records holding texts in Chinese and
// ASCII, integers, decimals, booleans, nulls and a short array each.
std::string Document() {
  Json::Value root(Json::objectValue);
  root["next_cursor"] = "1719619200";
  Json::Value& pages = root["diary_list"] = Json::Value(Json::arrayValue);
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  writer["emitUTF8"] = true;
  std::size_t bytes = 0;
  // The estimate counts only each element's own serialization plus one byte for its separating
  // comma; page wrappers and keys are left out, so the loop ends slightly past the target.
  for (int record = 0; bytes < kDocumentBytes; ++record) {
    // Every eighth record opens a new page, so records 0 to 7 go to page 0 and records 8 to 15 to
    // page 1.
    if (record % 8 == 0) {
      pages.append(Json::Value(Json::objectValue));
      pages[pages.size() - 1]["video_list"] = Json::Value(Json::arrayValue);
    }
    // The offset gives record 5 the id "1000005".
    const std::string id = std::to_string(1'000'000 + record);
    Json::Value element(Json::objectValue);
    element["blog_id"] = "b" + id;
    element["video_screenshot"] = "http://pictures.example.test/2024/06/30/" + id + "/a.jpg";
    element["video_intro"] = "第" + id + "个视频：今天的天气很好，我们一起去公园散步。";
    element["video_duration"] = record % 600;
    // Yields decimals such as 1 / 7 = 0.142857…, and whole numbers for multiples of 7.
    element["score"] = record / 7.0;
    element["liked"] = record % 3 == 0;
    element["mood"] = Json::Value(Json::nullValue);
    element["tags"] = Json::Value(Json::arrayValue);
    element["tags"].append("tag" + std::to_string(record % 10));
    element["tags"].append(record);
    bytes += Json::writeString(writer, element).size() + 1;
    pages[pages.size() - 1]["video_list"].append(element);
  }
  return Json::writeString(writer, root);
}

// Every run makes a new text, as a person asking again does.
void Format(benchmark::State& state, const std::string& text) {
  std::size_t formatted_bytes = 0;
  for (auto _ : state) {
    // Fresh strings on each iteration, so no run reuses the previous run's buffer.
    std::string formatted;
    std::string reason;
    // Only the FormatJson call is timed; the strings are destroyed after the clock has stopped.
    const auto started = std::chrono::steady_clock::now();
    const JsonFormatOutcome outcome = FormatJson(text, formatted, reason);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    // Any outcome other than Formatted stops the benchmark with the reason, and main then prints
    // "failed: …" in place of a time.
    if (outcome != JsonFormatOutcome::Formatted) {
      state.SkipWithError(("not formatted: " + reason).c_str());
      return;
    }
    formatted_bytes = formatted.size();
    state.SetIterationTime(took.count());
  }
  state.counters["formatted_bytes"] = static_cast<double>(formatted_bytes);
  // Input bytes times iterations, e.g. 2 iterations of a 4.2 MB text count 8.4 MB.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Two spaces per level and UTF-8 left unescaped, the layout FormatJson produces; the file path is
// appended per run.
const CommandLine kPython = {"python3", "-m", "json.tool", "--indent", "2", "--no-ensure-ascii"};

void Python(benchmark::State& state, const std::string& file) {
  CommandLine command = kPython;
  command.push_back(file);
  for (auto _ : state) {
    // An empty result means the command could not be timed, which ends this benchmark with an
    // error.
    const auto took = TimeCommand(command);
    if (!took) {
      state.SkipWithError("python3 -m json.tool failed");
      return;
    }
    state.SetIterationTime(*took);
  }
  // Counts the nominal document size rather than the file's exact length.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDocumentBytes));
}

}  // namespace

int main(int argc, char** argv) {
  InitializeBenchmarks(&argc, argv);
  const std::string document = Document();
  // The process id in the name keeps concurrent runs from writing the same file.
  const std::string file = "/tmp/pagetap-format-json-bench-" + std::to_string(getpid()) + ".json";
  // The temporary stream is destroyed at the end of this statement, so the bytes are flushed to
  // the file before python reads it.
  std::ofstream(file, std::ios::binary) << document;

  for (auto* bench : {benchmark::RegisterBenchmark("FormatJson4MiB/pagetap", Format, document),
                      benchmark::RegisterBenchmark("FormatJson4MiB/python", Python, file)}) {
    // Each repetition times two runs, using the times the functions report rather than wall time.
    bench->Iterations(2)->Repetitions(kRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
  FigureCollector figures;
  benchmark::RunSpecifiedBenchmarks(&figures);
  benchmark::Shutdown();
  // The file is removed only after every benchmark has finished.
  std::remove(file.c_str());

  const auto pagetap = figures.Seconds("FormatJson4MiB/pagetap");
  const auto python = figures.Seconds("FormatJson4MiB/python");
  const auto formatted = figures.Counter("FormatJson4MiB/pagetap", "formatted_bytes");
  // pagetap's time over python's, e.g. 120 ms against 300 ms gives 0.40, which meets the ≤ 0.5
  // goal.
  const auto ratio = Ratio(pagetap, python);
  std::string peer = "`python3 -m json.tool --indent 2 --no-ensure-ascii FILE`: ";
  peer += python ? Milliseconds(*python) + " (" + MegabytesPerSecond(document.size(), *python) + ")"
                 : "failed: " + figures.Error("FormatJson4MiB/python");
  // The formatted size is added only when the counter was recorded.
  PublishRows({{"Format JSON: `FormatJson` of a " + Mebibytes(document.size()) +
                    " JSON document on one line" +
                    (formatted ? " into " + Mebibytes(*formatted) : std::string()) +
                    " (median of " + std::to_string(kRepetitions) + ")",
                pagetap ? Milliseconds(*pagetap) + " (" +
                              MegabytesPerSecond(document.size(), *pagetap) + ")"
                        : "failed: " + figures.Error("FormatJson4MiB/pagetap"),
                peer, RatioText(ratio, 2), "time ratio ≤ 0.5", Verdict(ratio, 0.5, true),
                BenchCommand("format_json_bench")}});
  return 0;
}
