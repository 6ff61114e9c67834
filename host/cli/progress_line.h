// One line on standard error that a long run rewrites in place ("check:
// 12 of 300 modules"), shown only when standard error is a terminal: never
// in a pipe, a file or a CI log. Under Wine standard error reaches the
// terminal through scripts/wine-run.sh's pipe, so that script says it is a
// terminal, and how wide, in GAUGE_HOST_TERMINAL_COLUMNS; on Windows the
// console itself says so.
#pragma once

#include <cstddef>
#include <string>

namespace gauge_host::cli {

class ProgressLine {
 public:
  ProgressLine();
  ~ProgressLine() { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  bool shown() const { return columns_ > 0; }
  // Replaces the line with `text` (escaped, cut to the terminal's width).
  void show(const std::string& text);
  // Takes the line away, before anything else is printed.
  void clear();

 private:
  std::size_t columns_ = 0;  // 0: not a terminal, nothing shown
  std::size_t drawn_ = 0;    // characters on the line now
};

}  // namespace gauge_host::cli
