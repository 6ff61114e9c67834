// make bench: what running every module's code in a worker process of its
// own costs. `gauge-host check` isolated (the default) and in one process
// (--in-process), runs alternating, over the shipped modules and over 50
// copies of each (in folders of their own, so that every copy keeps its
// name); on the whole machine and on two of its processors. Prints per
// module the medians of both, the time to the first line, and the ratio
// against its target. A report, not a test.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/bench/timing.h"
#include "tests/support/scratch.h"
#include "tests/support/shipped_modules.h"
#include "tests/support/verb_runner.h"

namespace fs = std::filesystem;

namespace {

constexpr int copies = 50;

struct Run {
  double seconds;
  double first_line;
};

// One whole run of the program; fails loudly when the check itself does not
// pass, since a figure for a failing run means nothing.
Run timed_check(const std::vector<std::string>& arguments) {
  const ProgramResult run = run_host(arguments);
  if (run.exit_code != 0) {
    std::fprintf(stderr, "isolation bench: check exited with %lu:\n%.2000s%.2000s", run.exit_code, run.out.c_str(),
                 run.err.c_str());
    std::exit(1);
  }
  return {run.seconds, run.first_line_seconds};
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

std::string load_average() {
  double one = 0;
  FILE* f = std::fopen("Z:\\proc\\loadavg", "r");
  const bool known = f != nullptr && std::fscanf(f, "%lf", &one) == 1;
  if (f != nullptr) std::fclose(f);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", one);
  return known ? text : "?";
}

struct Case {
  const char* what;
  std::vector<std::string> modules;
  int runs;
  double whole_target, two_target;  // isolated against in process, at most
};

// Alternating isolated and in-process runs on the processors of `mask`
// (the program's workers inherit them); one line of medians.
void measure(const Case& c, DWORD_PTR mask, double target) {
  if (!SetProcessAffinityMask(GetCurrentProcess(), mask)) {
    std::fprintf(stderr, "isolation bench: cannot run on processors %#lx: error %lu\n",
                 static_cast<unsigned long>(mask), GetLastError());
    std::exit(1);
  }
  std::vector<std::string> isolated = {"check", "--"};
  isolated.insert(isolated.end(), c.modules.begin(), c.modules.end());
  std::vector<std::string> in_process = isolated;
  in_process.insert(in_process.begin() + 1, "--in-process");
  const std::string load_before = load_average();
  timed_check(isolated);  // the first run fills the caches
  std::vector<double> apart, together, apart_first, together_first;
  for (int i = 0; i < c.runs; ++i) {
    const Run a = timed_check(isolated);
    const Run t = timed_check(in_process);
    apart.push_back(a.seconds);
    together.push_back(t.seconds);
    apart_first.push_back(a.first_line);
    together_first.push_back(t.first_line);
  }
  const double n = static_cast<double>(c.modules.size());
  const double ratio = median_ratio(apart, together);
  std::printf("%7zu %4u %5s-%-5s %4d | %10.2f %10.3f | %10.2f %10.3f | %5.2fx <= %.1f %s\n", c.modules.size(),
              processors_in(mask), load_before.c_str(), load_average().c_str(), c.runs, median(apart) / n * 1000,
              median(apart_first), median(together) / n * 1000, median(together_first), ratio, target,
              ratio <= target ? "ok" : "OVER");
  std::fflush(stdout);
}

// Copies of every shipped module, `copies` folders of them; Windows paths.
std::vector<std::string> copied_modules() {
  const fs::path root = scratch("isolation-bench");
  std::vector<std::string> paths;
  for (int i = 0; i < copies; ++i) {
    const fs::path folder = root / std::to_string(100 + i);
    fs::create_directories(folder);
    for (const ShippedModule& m : shipped_modules()) {
      const fs::path to = folder / path_of(m.path).filename();
      fs::copy_file(path_of(m.path), to, fs::copy_options::overwrite_existing);
      paths.push_back(text_of(to));
    }
  }
  return paths;
}

}  // namespace

int main() {
  if (shipped_modules().empty()) {
    std::puts("isolation bench: the build ships no module yet");
    return 0;
  }
  std::vector<std::string> shipped;
  for (const ShippedModule& m : shipped_modules()) shipped.push_back(m.path);
  const std::vector<Case> cases = {{"shipped", shipped, 7, 2.0, 3.0}, {"copies", copied_modules(), 3, 1.6, 2.5}};

  std::printf(
      "\ncheck with each module in a worker of its own against all in one process (--in-process):\n"
      "per module, the run's time over its modules in ms, and the time to its first line in s;\n"
      "medians of alternating runs; ratio: the median of the ratios of the runs side by side.\n"
      "The workers inherit the program's processors: the whole machine, then two of them.\n\n"
      "%7s %4s %11s %4s | %-21s | %-21s |\n"
      "%7s %4s %11s %4s | %10s %10s | %10s %10s | %s\n",
      "", "", "load before", "", "isolated", "in process", "modules", "cpus", "and after", "runs", "ms/module",
      "first (s)", "ms/module", "first (s)", "ratio, target");
  DWORD_PTR mask = 0, system_mask = 0;
  GetProcessAffinityMask(GetCurrentProcess(), &mask, &system_mask);
  for (const Case& c : cases) {
    measure(c, mask, c.whole_target);
    if (processors_in(mask) > 2) measure(c, lowest_two(mask), c.two_target);
  }
  return 0;
}
