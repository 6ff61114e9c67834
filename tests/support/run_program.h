// Runs a Windows program from a test and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
  unsigned long exit_code = 0;
  std::string out;
  std::string err;
  bool timed_out = false;  // stopped after the time allowed
};

struct RunOptions {
  unsigned long timeout_ms = 0xFFFFFFFF;  // no limit
  std::string working_directory;          // empty: the caller's
};

// Arguments, in UTF-8, are quoted for the Windows command line.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                          const RunOptions& options = {});
