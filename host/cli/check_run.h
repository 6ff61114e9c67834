// What check says of a run as a whole, in its closing tally and in its
// reports: when and where it ran, for how long, and how its modules fared.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "host/cli/check_report.h"

namespace gauge_host::cli {

// Each module counted once: crashed or hung (its code crashed, overflowed
// its stack, ended the process or did not answer), else with faults, with
// notes or ok by its verdict; and the findings allowed, apart.
struct CheckTotals {
  std::size_t modules = 0, ok = 0, notes = 0, faults = 0, crashed_or_hung = 0, allowed = 0;
  void count(const ModuleCheck& check);
};

struct CheckRun {
  std::string suite;      // the JUnit suite's name
  std::string timestamp;  // when it began, local time as JUnit writes it: "2027-01-01T16:42:07"
  std::string hostname;   // the machine's name; empty when the system gives none
  std::chrono::steady_clock::time_point began;
  double seconds = 0;  // the whole run, by the clock: set by finish()
  CheckTotals totals;
  int exit_code = 0;

  void finish() { seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); }
};

// The run's facts, taken as it begins.
CheckRun begin_check_run(std::string suite);

// The suite's name when --junit-suite gives none: the one folder every
// argument stands for (`folders`: a folder argument itself, a module's own
// folder), as written ("dist", "uploads/new"); or "gauge-host check" for
// modules in the current folder or in several.
std::string default_suite(const std::vector<std::string>& folders);

// "gauge-host check: 11 modules in 0.8 s: 10 ok, 1 with notes, 0 with
// faults, 0 crashed or hung" (", 1 finding allowed" when there were some).
std::string tally_line(const CheckRun& run);

// Seconds as the reports write them: to the millisecond.
double to_milliseconds(double seconds);

}  // namespace gauge_host::cli
