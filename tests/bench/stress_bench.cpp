// make bench: what check --stress costs. Lives per second for each shipped
// module (a run of lives against the fixed schedule alone, one module at a
// time, so one worker), and for each stress fixture how long finding and
// shrinking its fault takes (the whole run against the lives before the
// failing one). A report, not a test.
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/bench/timing.h"
#include "tests/support/shipped_modules.h"
#include "tests/support/verb_runner.h"

namespace {

constexpr int runs = 3;
constexpr int lives = 200;

struct Run {
  double seconds;
  ProgramResult result;
};

Run timed(const std::vector<std::string>& arguments) {
  const double start = now();
  ProgramResult result = run_host(arguments);
  return {now() - start, std::move(result)};
}

double median_of(const std::vector<std::string>& arguments, unsigned long exit_code) {
  std::vector<double> samples;
  for (int i = 0; i < runs; ++i) {
    Run run = timed(arguments);
    if (run.result.exit_code != exit_code) {
      std::fprintf(stderr, "stress bench: check exited with %lu, not %lu:\n%s%s", run.result.exit_code, exit_code,
                   run.result.out.c_str(), run.result.err.c_str());
      std::exit(1);
    }
    samples.push_back(run.seconds);
  }
  return median(samples);
}

}  // namespace

int main() {
  std::printf("check --stress: lives a second, one module at a time (%d lives, median of %d runs)\n", lives, runs);
  timed({"check", shipped_modules().front().path});  // Wine's server started, caches filled
  for (const ShippedModule& m : shipped_modules()) {
    const double fixed = median_of({"check", m.path}, 0);
    const double stressed = median_of({"check", "--stress", std::to_string(lives), "--seed", "1", m.path}, 0);
    std::printf("  %-14s %6.0f lives/s  (fixed schedule %.2f s, with the lives %.2f s)\n", m.name.c_str(),
                lives / std::max(stressed - fixed, 1e-6), fixed, stressed);
  }
  std::printf("check --stress 20 --seed 1 on the stress fixtures: finding and shrinking (median of %d runs)\n", runs);
  // A hang costs its time limit each time shrinking meets it: 1 s here.
  const struct {
    const char* name;
    const char* path;
    unsigned long exit_code;
    const char* time_limit;
  } fixtures[] = {{"kel_stress_release", MODULE_kel_stress_release, 3, "5"},
                  {"kel_stress_binds", MODULE_kel_stress_binds, 1, "5"},
                  {"kel_stress_press", MODULE_kel_stress_press, 3, "5"},
                  {"kel_stress_hang", MODULE_kel_stress_hang, 4, "1"}};
  const std::regex found("life (\\d+) of seed 1: .*shortest failing life found \\((\\d+) of its (\\d+) calls\\)");
  for (const auto& f : fixtures) {
    const std::vector<std::string> check = {"check", "--time-limit", f.time_limit};
    const auto with = [&](std::vector<std::string> more) {
      more.insert(more.begin(), check.begin(), check.end());
      return more;
    };
    const Run first = timed(with({"--stress", "20", "--seed", "1", f.path}));
    std::smatch m;
    if (!std::regex_search(first.result.out, m, found)) {
      std::fprintf(stderr, "stress bench: %s: no shrunk life in:\n%s", f.name, first.result.out.c_str());
      return 1;
    }
    const std::string before = m[1];
    const double whole = median_of(with({"--stress", "20", "--seed", "1", f.path}), f.exit_code);
    const double lives_before = before == "0" ? median_of(with({f.path}), 0)
                                              : median_of(with({"--stress", before, "--seed", "1", f.path}), 0);
    std::printf("  %-18s life %s failed, shrunk from %s to %s calls in %.2f s (whole run %.2f s)\n", f.name,
                before.c_str(), std::string(m[3]).c_str(), std::string(m[2]).c_str(), whole - lives_before, whole);
  }
  return 0;
}
