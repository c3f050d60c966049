/*
 * Turns optional figures into the text cells of a Row, and PublishRows writes each Row as one
 * Markdown table row. A missing figure is carried through as nullopt: Ratio gives nullopt when
 * either side lacks one, RatioText then shows "—", and Verdict says "not met (no figure)".
 * PublishRows always prints to stdout and also appends to the file named by PAGETAP_BENCH_ROWS
 * when that variable is set and not empty.
 */
#include "bench/support/Rows.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace pagetap::bench {

// For a ratio of 0.4 and a limit of 0.5, at_most gives "met" and !at_most gives "not met"; a ratio
// equal to the limit is met either way.
std::string Verdict(std::optional<double> ratio, double limit, bool at_most) {
  if (!ratio) return "not met (no figure)";
  return (at_most ? *ratio <= limit : *ratio >= limit) ? "met" : "not met";
}

std::optional<double> Ratio(std::optional<double> over, std::optional<double> under) {
  if (!over || !under) return std::nullopt;
  return *over / *under;
}

std::string RatioText(std::optional<double> ratio, int digits) {
  return ratio ? Fixed(*ratio, digits) : "—";
}

std::string Fixed(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

std::string Milliseconds(double seconds) {
  // Below 10 ms two decimals are kept: 0.00345 s gives "3.45 ms", while 0.1234 s gives "123.4 ms".
  return Fixed(seconds * 1e3, seconds < 0.01 ? 2 : 1) + " ms";
}

std::string MegabytesPerSecond(double bytes, double seconds) {
  // 4,194,304 bytes in 0.1 s is 41.9 MB/s, shown as "42 MB/s".
  return Fixed(bytes / seconds / 1e6, 0) + " MB/s";
}

// 4,194,304 bytes gives "4.0 MiB".
std::string Mebibytes(double bytes) { return Fixed(bytes / (1024.0 * 1024.0), 1) + " MiB"; }

Row StallRow(const std::string& figure, std::optional<double> stall, const std::string& note,
             double goal_seconds, const std::string& bench, const std::string& failure) {
  // Measured against the 10 ms period, so a 25 ms stall gives a ratio of 2.5.
  const std::optional<double> ratio = stall ? std::optional<double>(*stall / 0.010) : std::nullopt;
  return Row{figure,
             stall ? Milliseconds(*stall) + note : "failed: " + failure,
             "a 10 ms timer's ideal period: 10 ms",
             RatioText(ratio, 1),
             "≤ " + Fixed(goal_seconds * 1e3, 0) + " ms",
             stall ? (*stall <= goal_seconds ? "met" : "not met") : "not met (no figure)",
             WindowBenchCommand(bench)};
}

// "format_json_bench" with no filter gives "`build/bench/bench/format_json_bench`"; a filter is
// added in single quotes for the shell.
std::string BenchCommand(const std::string& bench, const std::string& filter) {
  std::string command = "`build/bench/bench/" + bench;
  if (!filter.empty()) command += " --benchmark_filter='" + filter + "'";
  return command + "`";
}

namespace {

// A table cell: a pipe inside it, a shell pipeline's say, must not end the cell.
std::string Cell(const std::string& text) {
  std::string cell;
  for (const char c : text) {
    // "a|b" becomes "a\|b".
    if (c == '|') cell += '\\';
    cell += c;
  }
  return cell;
}

}  // namespace

std::string WindowBenchCommand(const std::string& bench) {
  return "`xvfb-run -a build/bench/bench/" + bench + "`";
}

void PublishRows(const std::vector<Row>& rows) {
  std::string table;
  for (const Row& row : rows) {
    table += "| " + Cell(row.figure) + " | " + Cell(row.pagetap) + " | " + Cell(row.peer) + " | " +
             Cell(row.ratio) + " | " + Cell(row.goal) + " | " + Cell(row.met) + " | " +
             Cell(row.command) + " |\n";
  }
  // The leading newline sets the rows apart from the benchmark library's own console output.
  std::cout << "\n" << table << std::flush;
  if (const char* file = std::getenv("PAGETAP_BENCH_ROWS"); file != nullptr && *file != '\0') {
    // Appended, so rows from successive benches collect in one file.
    std::ofstream(file, std::ios::app) << table;
  }
}

}  // namespace pagetap::bench
