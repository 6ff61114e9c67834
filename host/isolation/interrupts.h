// Ctrl-C, Ctrl-Break and the console closing, in the supervisor: the run
// stops at once, every worker ended, no output written past that point (a
// file being written is finished whole), and one line on standard error
// says how many modules were reported and which were not:
//
//   gauge-host: interrupted; 3 of 11 module(s) reported; not reported: a.gau, b.gau
//
// The exit code is 130 for Ctrl-C and Ctrl-Break (under Wine: SIGINT, which
// Wine hands to the console handler in a thread of its own) and 143 for the
// console closing, a logoff or a shutdown. Under Wine, SIGTERM is left to
// the system's default: the program ends at once, without a word, and Wine
// ends its workers as it closes their jobs; a launcher forwards SIGTERM as
// SIGINT to have the line and the clean end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <windows.h>

#include "host/jobs/job.h"

namespace gauge_host {

// The program's own end after an interrupt: the code, once standard output
// and error are flushed and whatever else must be said last is said.
using InterruptedEnd = int (*)(int exit_code);

// In the supervisor, before anything runs. Should the run not have stopped
// a few seconds after the interrupt (a module's code running in the
// program's own process), the line is printed from the handler's thread
// and the process ended with `end`'s code.
void catch_interrupts(InterruptedEnd end);
// In a worker: an interrupt is its supervisor's to act on, which ends it.
void ignore_interrupts();

// Signalled once an interrupt came; null before catch_interrupts.
HANDLE interrupt_event();
bool interrupted();

// Thrown where a run notices the interrupt, between modules; `main` prints
// interrupted_line() and exits with the code.
struct RunInterrupted {
  int exit_code;
};
// The line, the first time it is asked for (empty after): it is printed
// once, by `main` or by the handler's thread, whichever comes first.
std::string claim_interrupted_line();

// What the line counts from: the run's jobs, and how many outcomes were
// handed on so far (run_jobs says both).
void run_begins(const std::vector<Job>& jobs);
void modules_reported(std::size_t count);
// A verb whose run is more than one run of jobs (check's windows of
// modules, its stress lives after them, modules refused before any job)
// names the run's modules once and counts each as it reports it; the
// runs of jobs then count nothing.
void run_of_modules(const std::vector<std::string>& modules);
void module_reported();
[[noreturn]] void stop_interrupted_run();

}  // namespace gauge_host
