// gauge-host.exe against modules whose code reaches beyond its own worker:
// at the supervisor, at the other workers, at other modules' files, at the
// machine's memory, and, run in the host's own process, at the host's
// floating-point state, service table and working directory. Each case
// shows what the host does under Wine, the tests' platform; where Wine
// does not enforce a Windows defence (integrity levels, tokens), the test
// shows the behaviour as it is.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <regex>

#include "tests/support/verb_runner.h"

namespace {

namespace fs = std::filesystem;

const std::string sound = MODULE_kel_drawing;

// Sets an environment variable for the runs of one test.
struct Environment {
  Environment(const char* name, const std::string& value) : name_(name) { SetEnvironmentVariableA(name, value.c_str()); }
  ~Environment() { SetEnvironmentVariableA(name_, nullptr); }
  const char* name_;
};

TEST(Containment, AnotherModuleOfTheRunCannotBeEmptiedOrDeleted) {
  const fs::path dir = scratch("held");
  fs::copy_file(MODULE_kel_reach_truncate_other, dir / "kel_reach_truncate_other.gau");
  fs::copy_file(sound, dir / "kel_drawing.gau");
  const std::string attacker = text_of(dir / "kel_reach_truncate_other.gau");
  const std::string victim = text_of(dir / "kel_drawing.gau");
  const ProgramResult run = run_host_lines({"check", attacker, victim});
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_EQ(lines_of(run.out, victim), std::vector<std::string>{victim + ": ok"});
  EXPECT_EQ(read(dir / "kel_drawing.gau"), read(sound)) << "the other module was changed";
}

TEST(Containment, AWorkerPastItsMemoryLimitIsStoppedAndTheRunGoesOn) {
  for (const std::string& limit : {std::string("256"), std::string("")}) {
    SCOPED_TRACE(limit);
    std::vector<std::string> arguments = {"check", MODULE_kel_reach_memory, sound};
    if (!limit.empty()) arguments.insert(arguments.begin() + 1, {"--memory-limit", limit});
    const ProgramResult run = run_host_lines(arguments);
    EXPECT_EQ(run.exit_code, 3u) << run.out << run.err;
    const auto found = lines_of(run.out, MODULE_kel_reach_memory);
    ASSERT_EQ(found.size(), 1u) << run.out;
    EXPECT_EQ(found[0], std::string(MODULE_kel_reach_memory) + ": fault: memory-limit: used more than the memory limit of " +
                            (limit.empty() ? "512" : limit) +
                            " MiB in the callback of click area 1 (action left); stopped");
    EXPECT_EQ(lines_of(run.out, sound), std::vector<std::string>{sound + ": ok"});
  }
  const ProgramResult bad = run_host_lines({"check", "--memory-limit", "8", sound});
  EXPECT_EQ(bad.exit_code, 2u);
  EXPECT_NE(bad.err.find("--memory-limit '8'"), std::string::npos) << bad.err;
}

// Each worker's process and thread open to its own identity alone (which
// Wine keeps too), and the supervisor resumes a worker something suspended:
// the siblings report what they report alone.
TEST(Containment, SiblingsCannotBeSuspendedOrEnded) {
  for (const std::string& attacker : {std::string(MODULE_kel_reach_suspend_siblings),
                                      std::string(MODULE_kel_reach_kill_siblings)}) {
    SCOPED_TRACE(attacker);
    std::vector<std::string> arguments = {"check", "--time-limit", "4", attacker};
    for (int i = 0; i < 12; ++i) arguments.push_back(sound);
    const ProgramResult run = run_host_lines(arguments);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0u) << run.out;
    EXPECT_EQ(lines_of(run.out, sound), std::vector<std::string>(12, sound + ": ok")) << run.out;
  }
}

// A worker that puts a copy of its answer pipe where the supervisor would
// wait for the pipe's end: the supervisor keeps its own clock instead.
TEST(Containment, AnAnswerPipeCopiedIntoTheSupervisorDoesNotStopItsClock) {
  const ProgramResult run = run_host_lines({"check", "--time-limit", "2", MODULE_kel_reach_pipe_to_parent, sound});
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 4u);
  const auto found = lines_of(run.out, MODULE_kel_reach_pipe_to_parent);
  ASSERT_EQ(found.size(), 1u) << run.out;
  EXPECT_TRUE(found[0].find(": fault: hang-in-click-area: ") != std::string::npos) << found[0];
  EXPECT_EQ(lines_of(run.out, sound), std::vector<std::string>{sound + ": ok"});
}

// Neither a handle it inherited nor one it copied out of the supervisor
// (which does not open to its workers) nor the supervisor's console writes a
// line of the supervisor's; and a worker has no console of its own.
TEST(Containment, AWorkerReachesNoHandleOfTheSupervisors) {
  for (const std::string& attacker : {std::string(MODULE_kel_reach_inherited),
                                      std::string(MODULE_kel_reach_parent_handles),
                                      std::string(MODULE_kel_reach_console)}) {
    SCOPED_TRACE(attacker);
    const ProgramResult run = run_host_lines({"check", attacker, sound, sound});
    EXPECT_EQ(run.exit_code, 0u) << run.out;
    EXPECT_EQ(run.out.find("FORGED"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("FORGED"), std::string::npos) << run.err;
    EXPECT_EQ(lines(run.out), (std::vector<std::string>{attacker + ": ok", sound + ": ok", sound + ": ok"}));
  }
}

// The supervisor does not open to its workers: one that tries to end it
// with exit code 0 does not, and the run finishes with its last word.
TEST(Containment, AWorkerCannotEndItsSupervisor) {
  const fs::path dir = scratch("last-word");
  const fs::path word = dir / "word";
  const Environment where("GAUGE_HOST_LAST_WORD", text_of(word));
  std::ofstream(word, std::ios::binary) << "t0ken";
  const ProgramResult run = run_host_lines({"check", sound, MODULE_kel_reach_kill_parent, sound});
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(lines(run.out), (std::vector<std::string>{sound + ": ok", std::string(MODULE_kel_reach_kill_parent) + ": ok",
                                                      sound + ": ok"}));
  // The code, signed with the token (HMAC-SHA-256 of "0" keyed "t0ken"),
  // the token itself nowhere.
  EXPECT_EQ(read(word), "0 6e4e9dda10c9d9e8de9235c976d855603cd2d07a5a99f244c5d7939e95117c67\n");
}

// Neither the supervisor's process nor any of its threads opens to a worker,
// for any right that reaches into them (those that would change the rights
// included): the module raises an exception naming the rights a thread
// (0xE1...) or the process (0xE4...) gave it, an error other than access
// denied (0xE2...), or too few threads to be the supervisor's (0xE3...).
TEST(Containment, NeitherTheSupervisorNorItsThreadsOpenToAWorker) {
  const std::string attacker = MODULE_kel_reach_supervisor_rights;
  const ProgramResult run = run_host_lines({"check", sound, attacker, sound});
  EXPECT_EQ(run.exit_code, 0u) << run.out << run.err;
  EXPECT_EQ(lines(run.out), (std::vector<std::string>{sound + ": ok", attacker + ": ok", sound + ": ok"}));
}

// A module that suspends the supervisor's threads, all of them or one at a
// time, between two sound modules: its own hang, both others ok, and the
// run over within the deadline the Linux launcher would give it (10 s and
// each module's limit and a second more).
TEST(Containment, AWorkerCannotSuspendItsSupervisorsThreads) {
  const std::string before = MODULE_kel_levers, after = MODULE_kel_tank_port;
  const auto check = [&](const std::string& attacker) {
    ProgramResult run = run_host({"check", "--time-limit", "3", before, attacker, after}, {10000 + 3 * 4000, ""});
    std::erase(run.out, '\r');
    EXPECT_FALSE(run.timed_out) << "the supervisor was stopped";
    EXPECT_EQ(lines_of(run.out, before), std::vector<std::string>{before + ": ok"}) << run.out << run.err;
    EXPECT_EQ(lines_of(run.out, after), std::vector<std::string>{after + ": ok"}) << run.out << run.err;
    const auto found = lines_of(run.out, attacker);
    return found.size() == 1 ? found[0] : run.out;
  };
  const std::string all = check(MODULE_kel_reach_suspend_parent);
  EXPECT_NE(all.find(": fault: hang-in-click-area: "), std::string::npos) << all;

  const std::string one = MODULE_kel_reach_suspend_parent_thread;
  unsigned thread = 0;
  for (; thread < 64; ++thread) {
    SCOPED_TRACE(thread);
    const Environment which("GAUGE_REACH_THREAD", std::to_string(thread));
    const std::string found = check(one);
    if (found.find("exception 0xE3") != std::string::npos) {
      char count[16];
      std::snprintf(count, sizeof count, "0xE3%06X", thread);
      EXPECT_NE(found.find(count), std::string::npos) << "the supervisor's threads changed in number: " << found;
      break;
    }
    if (found.find(": fault: hang-in-click-area: ") == std::string::npos) {
      ADD_FAILURE() << found;
      break;
    }
  }
  EXPECT_GE(thread, 2u) << "fewer threads than the supervisor's main thread and reporter";
}

TEST(Containment, InProcessTheHostsOwnStateIsPutBackAfterEveryModule) {
  // Unmasked floating-point exceptions: the next module's drawing would crash.
  const ProgramResult fpu = run_host_lines({"check", "--in-process", MODULE_kel_reach_fpu, sound, MODULE_kel_drawing});
  EXPECT_EQ(fpu.exit_code, 0u) << fpu.out << fpu.err;
  EXPECT_EQ(lines(fpu.out), (std::vector<std::string>{std::string(MODULE_kel_reach_fpu) + ": ok", sound + ": ok",
                                                       sound + ": ok"}));

  // A service table made writable and changed: that module's fault, and the
  // table put back for the next.
  const ProgramResult table = run_host_lines({"check", "--in-process", MODULE_kel_reach_table, sound});
  EXPECT_EQ(table.exit_code, 3u) << table.out << table.err;
  EXPECT_EQ(lines_of(table.out, MODULE_kel_reach_table),
            std::vector<std::string>{std::string(MODULE_kel_reach_table) +
                                     ": fault: service-table-changed: changed the host's service table, which the "
                                     "host has put back; its answer does not count"});
  EXPECT_EQ(lines_of(table.out, sound), std::vector<std::string>{sound + ": ok"});
  // Its report names no stage: the table was found changed after the module ran.
  const ProgramResult report =
      run_host_lines({"check", "--in-process", "--format", "json", MODULE_kel_reach_table, sound});
  EXPECT_TRUE(std::regex_search(report.out,
                                std::regex(R"("id": "service-table-changed",\s*"level": "fault",\s*"stage": null,)")))
      << report.out;

  // The working directory moved: the output still goes where it was asked.
  const fs::path dir = scratch("directory");
  RunOptions here;
  here.working_directory = text_of(dir);
  here.timeout_ms = 120000;
  const ProgramResult moved = run_host({"click", "--in-process", MODULE_kel_reach_directory, "3", "3", "-o", "after.png"},
                                       here);
  EXPECT_EQ(moved.exit_code, 0u) << moved.err;
  EXPECT_TRUE(fs::exists(dir / "after.png"));
}

}  // namespace
