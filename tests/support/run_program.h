// Runs a Windows program from a test and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
  unsigned long exit_code = 0;
  std::string out;
  std::string err;
  bool timed_out = false;  // stopped after the time allowed
  double seconds = 0;             // from its start to its end
  double first_line_seconds = -1; // from its start to the end of the first line on stdout; -1: none
};

struct RunOptions {
  unsigned long timeout_ms = 0xFFFFFFFF;  // no limit
  std::string working_directory;          // empty: the caller's
};

// Arguments, in UTF-8, are quoted for the Windows command line.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const RunOptions& options = {});
