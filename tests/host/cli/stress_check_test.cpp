// check --stress and --stress-replay through the gauge-host program, as a
// panel builder runs them: fixtures whose fault only another order of the
// host's calls shows pass the fixed schedule and are caught by a few random
// lives of a fixed seed, shrunk to a life of a few calls that the replay
// line printed with it repeats; a seed gives the same report twice; every
// shipped module passes a thousand lives; the options are refused in words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <nlohmann/json.hpp>
#include <regex>

#include "tests/support/shipped_modules.h"
#include "tests/support/verb_runner.h"

namespace {

// A short time limit, as the isolation tests give; generous for a life.
const std::string limit = "5";

struct StressFixture {
  const char* module;
  const char* id;
  const char* stage;  // in the JSON report; "" for none
  std::size_t most_calls;
  unsigned long exit_code;
  const char* time_limit;  // each hang of the shrinking takes one
};

const StressFixture fixtures[] = {
    {MODULE_kel_stress_release, "stress-crash", "value-callback", 2, 3, "5"},
    {MODULE_kel_stress_binds, "stress-state", "", 4, 1, "5"},
    {MODULE_kel_stress_press, "stress-bad-host-call", "click-area", 2, 3, "5"},
    {MODULE_kel_stress_hang, "stress-hang", "click-area", 3, 4, "1"},
};

// The life a finding line names and the replay line it gives.
struct Reported {
  std::string life;
  std::size_t calls = 0;
  std::string repeat;
};

Reported reported(const std::string& line, const std::string& module, const std::string& id, bool shrunk) {
  const std::string head = module + ": fault: " + id + ": ";
  EXPECT_TRUE(line.starts_with(head)) << line;
  const std::regex shape(shrunk ? "; shortest failing life found \\((\\d+) of its \\d+ calls\\): ([^;]*); repeat: (.*)$"
                                : "; life \\((\\d+) calls\\): ([^;]*); repeat: (.*)$");
  std::smatch m;
  if (!std::regex_search(line, m, shape)) {
    ADD_FAILURE() << line;
    return {};
  }
  return {m[2], std::stoul(m[1]), m[3]};
}

TEST(Stress, FindsWhatOnlyAnotherOrderShowsShrinksItAndTheReplayRepeatsIt) {
  std::vector<std::future<ProgramResult>> fixed, stressed;
  for (const StressFixture& f : fixtures) {
    fixed.push_back(std::async(std::launch::async, run_host_lines,
                               std::vector<std::string>{"check", "--time-limit", f.time_limit, f.module}));
    stressed.push_back(std::async(std::launch::async, run_host_lines,
                                  std::vector<std::string>{"check", "--time-limit", f.time_limit, "--stress", "20",
                                                           "--seed", "1", f.module}));
  }
  for (std::size_t i = 0; i < std::size(fixtures); ++i) {
    const StressFixture& f = fixtures[i];
    SCOPED_TRACE(f.module);
    const ProgramResult plain = fixed[i].get();
    EXPECT_EQ(plain.exit_code, 0u) << plain.out << plain.err;
    EXPECT_EQ(lines_of(plain.out, f.module), std::vector<std::string>{std::string(f.module) + ": ok"});

    const ProgramResult run = stressed[i].get();
    EXPECT_EQ(run.exit_code, f.exit_code) << run.out << run.err;
    const auto mine = lines_of(run.out, f.module);
    ASSERT_EQ(mine.size(), 1u) << run.out;
    EXPECT_TRUE(lines(run.out)[0].starts_with("stress: seed 1, 20 lives a module")) << run.out;
    const Reported shrunk = reported(mine[0], f.module, f.id, true);
    EXPECT_GE(shrunk.calls, 1u);
    EXPECT_LE(shrunk.calls, f.most_calls) << mine[0];
    EXPECT_EQ(shrunk.repeat, "gauge-host check --stress-replay \"" + shrunk.life + "\" " + f.module);

    const ProgramResult replay =
        run_host_lines({"check", "--time-limit", f.time_limit, "--stress-replay", shrunk.life, f.module});
    EXPECT_EQ(replay.exit_code, f.exit_code) << replay.out << replay.err;
    const auto again = lines_of(replay.out, f.module);
    ASSERT_EQ(again.size(), 1u) << replay.out;
    const Reported repeated = reported(again[0], f.module, f.id, false);
    EXPECT_EQ(repeated.life, shrunk.life);
    EXPECT_EQ(repeated.repeat, shrunk.repeat);
  }
}

TEST(Stress, TheSameSeedGivesTheSameReport) {
  std::vector<std::string> arguments = {"check", "--time-limit", limit, "--stress", "30", "--seed", "77",
                                        MODULE_kel_drawing};
  for (const StressFixture& f : fixtures)
    if (std::string(f.time_limit) == limit) arguments.push_back(f.module);
  auto first = std::async(std::launch::async, run_host_lines, arguments);
  const ProgramResult second = run_host_lines(arguments);
  const ProgramResult one = first.get();
  EXPECT_EQ(one.exit_code, second.exit_code);
  EXPECT_EQ(wherever_mapped(lines(one.out)), wherever_mapped(lines(second.out)));
  EXPECT_EQ(lines(one.out).size(), 5u) << one.out;
}

TEST(Stress, JsonGivesTheSeedFirstAndEachFindingItsStage) {
  std::vector<std::string> arguments = {"check", "--format", "json", "--time-limit", limit, "--stress", "20",
                                        "--seed", "1"};
  std::vector<const StressFixture*> quick;  // the hang adds only its wait
  for (const StressFixture& f : fixtures)
    if (std::string(f.time_limit) == limit) {
      arguments.push_back(f.module);
      quick.push_back(&f);
    }
  const ProgramResult run = run_host_lines(arguments);
  const auto document = nlohmann::ordered_json::parse(run.out);
  ASSERT_EQ(document.begin().key(), "stress");
  EXPECT_EQ(document["stress"], nlohmann::ordered_json::parse(
                                    R"({"seed": 1, "lives": 20, "replay": null, "seconds": 60.0})"));
  ASSERT_EQ(document["modules"].size(), quick.size());
  for (std::size_t i = 0; i < quick.size(); ++i) {
    const auto& findings = document["modules"][i]["findings"];
    ASSERT_EQ(findings.size(), 1u) << findings;
    EXPECT_EQ(findings[0]["id"], quick[i]->id);
    EXPECT_EQ(findings[0]["stage"], *quick[i]->stage ? nlohmann::ordered_json(quick[i]->stage)
                                                       : nlohmann::ordered_json());
  }
}

// In process a crash ends the run, but a contradiction is found and shrunk
// as in workers, each life on the module loaded afresh in this process.
TEST(Stress, InProcessAContradictionIsFoundAndShrunkTheSame) {
  const std::string module = MODULE_kel_stress_binds;
  auto apart = std::async(std::launch::async, run_host_lines,
                                std::vector<std::string>{"check", "--stress", "20", "--seed", "1", module});
  const ProgramResult together = run_host_lines({"check", "--in-process", "--stress", "20", "--seed", "1", module});
  EXPECT_EQ(together.exit_code, 1u) << together.out << together.err;
  EXPECT_EQ(lines(together.out), lines(apart.get().out));
}

// Stress findings are judged as the fixed schedule's: --quiet shows the
// fault, --allow takes it, --strict fails on the note of lives cut short.
TEST(Stress, FindingsAreJudgedAsTheFixedSchedulesAre) {
  const std::string module = MODULE_kel_stress_binds;
  const std::vector<std::string> stress = {"check", "--stress", "20", "--seed", "1"};
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), stress.begin(), stress.end());
    return more;
  };
  const ProgramResult quiet = run_host_lines(with({"--quiet", module}));
  EXPECT_EQ(quiet.exit_code, 1u) << quiet.out << quiet.err;
  ASSERT_EQ(lines_of(quiet.out, module).size(), 1u) << quiet.out;
  EXPECT_TRUE(lines_of(quiet.out, module)[0].starts_with(module + ": fault: stress-state: ")) << quiet.out;

  const ProgramResult allowed = run_host_lines(with({"--allow", "stress-state", module}));
  EXPECT_EQ(allowed.exit_code, 0u) << allowed.out << allowed.err;
  ASSERT_EQ(lines_of(allowed.out, module).size(), 1u) << allowed.out;
  EXPECT_TRUE(lines_of(allowed.out, module)[0].starts_with(module + ": allowed fault: stress-state: ")) << allowed.out;

  const ProgramResult strict = run_host_lines(
      {"check", "--strict", "--stress", "1000000", "--stress-time", "0.3", MODULE_kel_drawing});
  EXPECT_EQ(strict.exit_code, 1u) << strict.out << strict.err;
  EXPECT_NE(strict.out.find(": note: stress-cut-short: "), std::string::npos) << strict.out;
}

TEST(Stress, LivesPastTheStressTimeAreANoteNotAFault) {
  const ProgramResult run =
      run_host_lines({"check", "--stress", "1000000", "--stress-time", "0.5", MODULE_kel_drawing});
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  const auto mine = lines_of(run.out, MODULE_kel_drawing);
  ASSERT_EQ(mine.size(), 1u) << run.out;
  EXPECT_TRUE(std::regex_match(mine[0], std::regex(".*: note: stress-cut-short: \\d+ of 1000000 lives run within "
                                                   "--stress-time 0.5 s, all sound")))
      << mine[0];
}

// The launcher's deadline for the whole run counts each module's lives and
// shrinking: the plan says how long they may take.
TEST(Stress, ThePlanGivesTheStressTime) {
  const auto records = [](const ProgramResult& run) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < run.out.size();) {
      const std::size_t end = run.out.find('\0', at);
      out.push_back(run.out.substr(at, end - at));
      at = end == std::string::npos ? run.out.size() : end + 1;
    }
    return out;
  };
  const auto plain = records(run_host({"--plan", "check", MODULE_kel_drawing}));
  EXPECT_EQ(std::count_if(plain.begin(), plain.end(), [](const std::string& r) { return r.starts_with("stress-time"); }),
            0);
  for (const std::vector<std::string>& stress :
       {std::vector<std::string>{"--stress", "5", "--stress-time", "2.5"},
        std::vector<std::string>{"--stress-replay", "s4", "--stress-time=2.5"}}) {
    std::vector<std::string> arguments = {"--plan", "check"};
    arguments.insert(arguments.end(), stress.begin(), stress.end());
    arguments.push_back(MODULE_kel_drawing);
    const auto planned = records(run_host(arguments));
    EXPECT_NE(std::find(planned.begin(), planned.end(), "stress-time 2.5"), planned.end()) << stress[0];
  }
}

TEST(Stress, OptionsThatDoNotGoTogetherOrDoNotReadAreRefused) {
  const std::string m = MODULE_kel_drawing;
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"--stress", "0", m}, "--stress '0' is not a number of lives from 1 to 1000000"},
      {{"--stress", "ten", m}, "--stress 'ten' is not a number of lives"},
      {{"--stress", "5", "--stress", "6", m}, "--stress given twice"},
      {{"--seed", "3", m}, "--seed chooses the lives of --stress N: give --stress too"},
      {{"--stress", "5", "--seed", "4294967296", m}, "--seed '4294967296' is not a whole number"},
      {{"--stress-time", "5", m}, "--stress-time bounds --stress or --stress-replay"},
      {{"--stress", "5", "--stress-time", "0", m}, "--stress-time '0' is not a number of seconds"},
      {{"--stress", "5", "--stress-replay", "s4", m}, "--stress and --stress-replay do not go together"},
      {{"--stress-replay", "s4  s6", m}, "--stress-replay: an empty call"},
      {{"--stress-replay", "v1=0.50", m}, "--stress-replay: 'v1=0.50' does not give a number in its shortest form"},
      {{"--stress-replay", "v9=0", m}, "--stress-replay: v9=0: element 9: the gauge has 4 elements"},
      {{"--stress-replay", "c1:repeat", m}, "--stress-replay: c1:repeat: click area 1 has no callback for action repeat"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"check"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    SCOPED_TRACE(c.says);
    const ProgramResult run = run_host_lines(arguments);
    EXPECT_EQ(run.exit_code, 2u) << run.out << run.err;
    EXPECT_TRUE(run.err.starts_with("gauge-host check: " + c.says)) << run.err;
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
  }
}

// A whole number from the environment, or `otherwise` when unset; anything
// else fails the test rather than running other lives than asked for.
unsigned long from_environment(const char* name, unsigned long otherwise) {
  const char* text = std::getenv(name);
  if (text == nullptr) return otherwise;
  const std::string given = text;
  if (given.empty() || given.size() > 10 || given.find_first_not_of("0123456789") != std::string::npos ||
      std::stoull(given) > 0xFFFFFFFFull) {
    ADD_FAILURE() << name << "='" << given << "' is not a whole number from 0 to 4294967295";
    return otherwise;
  }
  return std::stoul(given);
}

// make soak gives fresh seeds (PANEL_STRESS_SEED) and more runs
// (PANEL_STRESS_RUNS); make test one fixed seed.
TEST(Stress, EveryShippedModulePassesAThousandLives) {
  REQUIRE_SHIPPED_MODULES();
  const unsigned long seed = from_environment("PANEL_STRESS_SEED", 20270101ul);
  const unsigned long runs = from_environment("PANEL_STRESS_RUNS", 1ul);
  for (unsigned long run = 0; run < runs; ++run) {
    const std::string this_seed = std::to_string((seed + run) & 0xFFFFFFFFul);
    std::cout << "stress seed " << this_seed << "\n";
    std::vector<std::string> arguments = {"check", "--stress", "1000", "--seed", this_seed};
    for (const ShippedModule& m : shipped_modules()) arguments.push_back(m.path);
    const ProgramResult result = run_host_lines(arguments);
    SCOPED_TRACE("seed " + this_seed);
    EXPECT_EQ(result.exit_code, 0u) << result.out << result.err;
    EXPECT_EQ(lines(result.out)[0], "stress: seed " + this_seed +
                                        ", 1000 lives a module within --stress-time 60 s (repeat: --stress 1000 "
                                        "--seed " + this_seed + ")");
    EXPECT_EQ(result.out.find(": stress-"), std::string::npos) << result.out;
  }
}

}  // namespace
