// make bench: what running every module's code in a worker process of its
// own costs. `gauge-host check` over all shipped modules, isolated (the
// default) and in one process (--in-process), runs alternating; prints the
// medians and their ratio against the target. A report, not a test.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/bench/timing.h"
#include "tests/support/shipped_modules.h"
#include "tests/support/verb_runner.h"

namespace {

constexpr int runs = 7;

// Seconds for one whole run of the program; fails loudly when the check
// itself does not pass, since a figure for a failing run means nothing.
double timed_check(const std::vector<std::string>& arguments) {
  const double start = now();
  const ProgramResult run = run_host(arguments);
  const double seconds = now() - start;
  if (run.exit_code != 0) {
    std::fprintf(stderr, "isolation bench: check exited with %lu:\n%s%s", run.exit_code, run.out.c_str(),
                 run.err.c_str());
    std::exit(1);
  }
  return seconds;
}

unsigned processors_in(DWORD_PTR mask) {
  unsigned n = 0;
  for (; mask != 0; mask &= mask - 1) ++n;
  return n;
}

DWORD_PTR lowest_two(DWORD_PTR mask) {
  const DWORD_PTR first = mask & (~mask + 1);
  const DWORD_PTR rest = mask & ~first;
  return first | (rest & (~rest + 1));
}

// Alternating isolated and in-process runs on the processors of `mask`;
// prints their medians and their ratio against `target`.
void measure(const std::vector<std::string>& isolated, const std::vector<std::string>& in_process,
                    DWORD_PTR mask, double target) {
  if (!SetProcessAffinityMask(GetCurrentProcess(), mask)) {
    std::fprintf(stderr, "isolation bench: cannot run on processors %#lx: error %lu\n",
                 static_cast<unsigned long>(mask), GetLastError());
    std::exit(1);
  }
  timed_check(isolated);  // a first run starts Wine's server and fills the caches
  std::vector<double> apart, together;
  for (int i = 0; i < runs; ++i) {
    apart.push_back(timed_check(isolated));
    together.push_back(timed_check(in_process));
  }
  const double a = median(apart), t = median(together);
  std::printf(
      "check of the %zu shipped modules, median of %d runs on %u processor(s):\n"
      "  each module in a worker of its own  %7.3f s\n"
      "  all in one process (--in-process)   %7.3f s\n"
      "  isolation costs %.2f times the time (target: at most %.0f) %s\n",
      shipped_modules().size(), runs, processors_in(mask), a, t, a / t, target,
      a / t <= target ? "ok" : "OVER");
}

}  // namespace

int main() {
  if (shipped_modules().empty()) {
    std::puts("isolation bench: the build ships no module yet");
    return 0;
  }
  std::vector<std::string> isolated = {"check"};
  for (const ShippedModule& m : shipped_modules()) isolated.push_back(m.path);
  std::vector<std::string> in_process = isolated;
  in_process.insert(in_process.begin() + 1, "--in-process");

  // Workers inherit the program's processors, which inherits the bench's:
  // the whole machine first, then the first two of them, as on a small
  // machine where the workers queue for processors.
  DWORD_PTR mask = 0, system_mask = 0;
  GetProcessAffinityMask(GetCurrentProcess(), &mask, &system_mask);
  measure(isolated, in_process, mask, 4.0);
  if (processors_in(mask) > 2) measure(isolated, in_process, lowest_two(mask), 6.0);
  return 0;
}
