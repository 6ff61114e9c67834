// gauge-host.exe against modules whose code misbehaves: each module's code
// runs in a worker process of its own, so a module that loops, crashes,
// overflows its stack, ends the process or rewrites the host's service table
// is one fault line naming its stage, the run goes on with the next module,
// nothing is left half written, and no module changes what another reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "tests/support/verb_runner.h"

namespace {

namespace fs = std::filesystem;

// Short, so that the hangs end soon; long enough for a sound module on a
// busy machine (no test here measures time).
const std::string limit = "2";

std::vector<std::string> files_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const std::string sound = MODULE_kel_drawing;

// One run of the program that must end with one line on stderr about one
// module.
struct OneLine {
  std::vector<std::string> arguments;
  unsigned long exit_code;
  std::string module;
  std::string text;  // how the line goes on after "gauge-host: MODULE: "
};

// Runs them side by side (the hangs take their time limit each) and hands
// each result, checked, to `more`.
void expect_one_line_each(const std::vector<OneLine>& cases,
                          const std::function<void(const ProgramResult&)>& more) {
  std::vector<std::future<ProgramResult>> runs;
  for (const OneLine& c : cases) runs.push_back(std::async(std::launch::async, run_host_lines, c.arguments));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const OneLine& c = cases[i];
    SCOPED_TRACE(c.arguments[0] + " " + c.module);
    const ProgramResult r = runs[i].get();
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_TRUE(r.err.starts_with("gauge-host: " + c.module + ": " + c.text)) << r.err;
    EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
    more(r);
  }
}

struct Misbehaviour {
  std::string module;
  std::string id;
  std::string text;  // how the fault line goes on after the id
};

// Every way of misbehaving, as `check` names it.
const std::vector<Misbehaviour>& misbehaviours() {
  static const std::vector<Misbehaviour> all = {
      {MODULE_kel_hostile_entry_loop, "hang-in-entry-routine",
       "did not come back from its entry routine (loading) within the time limit of 2 s; stopped"},
      {MODULE_kel_hostile_entry_crash, "crash-in-entry-routine", "crashed in its entry routine (loading): exception 0xC0000005 at "},
      {MODULE_kel_hostile_entry_exit, "exit-in-entry-routine",
       "ended the process with exit code 0 in its entry routine (loading), before the host had its answer"},
      {MODULE_kel_hostile_unload_loop, "hang-in-unloading",
       "did not come back from its entry routine (unloading) within the time limit of 2 s; stopped"},
      {MODULE_kel_hostile_service_loop, "hang-in-service-handler",
       "did not come back from its service handler (service code 6) within the time limit of 2 s; stopped"},
      {MODULE_kel_hostile_value_loop, "hang-in-value-callback",
       "did not come back from the value callback of element 1 within the time limit of 2 s; stopped"},
      {MODULE_kel_hostile_value_overflow, "stack-overflow-in-value-callback",
       "overflowed its stack in the value callback of element 1: exception 0xC00000FD at "},
      {MODULE_kel_hostile_click_loop, "hang-in-click-area",
       "did not come back from the callback of click area 1 (action left) within the time limit of 2 s; stopped"},
      {MODULE_kel_hostile_click_crash, "crash-in-click-area",
       "crashed in the callback of click area 1 (action left): exception 0xC0000005 at "},
      {MODULE_kel_hostile_click_exit, "exit-in-click-area",
       "ended the process with exit code 0 in the callback of click area 1 (action left), before the host had its "
       "answer"},
      // The host's table is read-only: the write itself is the crash.
      {MODULE_kel_hostile_click_rewrite, "crash-in-click-area",
       "crashed in the callback of click area 1 (action left): exception 0xC0000005 at "},
      {MODULE_kel_hostile_click_bad_call, "bad-host-call-in-click-area",
       "called host service table entry at byte offset 0x10, which gauges must not use, in the callback of click "
       "area 1 (action left); stopped"},
      // A complete answer written by the module's code counts for nothing
      // when the worker does not then end as the host ends it.
      {MODULE_kel_hostile_forge_loop, "hang-in-click-area",
       "did not come back from the callback of click area 1 (action left) within the time limit of 2 s; stopped"},
      {MODULE_kel_hostile_forge_crash, "crash-in-click-area",
       "crashed in the callback of click area 1 (action left): exception 0xC0000005 at "},
      {MODULE_kel_hostile_forge_exit, "exit-in-click-area",
       "ended the process with exit code 0 in the callback of click area 1 (action left), before the host had its "
       "answer"},
      {MODULE_kel_hostile_flood_bytes, "answer-too-large",
       "made the host's answer larger than it takes in the callback of click area 1 (action left); stopped"},
  };
  return all;
}

TEST(Isolation, CheckNamesEveryMisbehaviourWithItsStageAndGoesOnToTheNext) {
  std::vector<std::string> arguments = {"check", "--time-limit", limit};
  for (const Misbehaviour& m : misbehaviours()) {
    arguments.push_back(m.module);
    arguments.push_back(sound);
  }
  const ProgramResult run = run_host_lines(arguments);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 4u) << "a module ran out of time: the highest code wins";
  EXPECT_EQ(split_tally(run.err).before, "");
  for (const Misbehaviour& m : misbehaviours()) {
    const auto found = lines_of(run.out, m.module);
    ASSERT_EQ(found.size(), 1u) << run.out;
    const std::string head = m.module + ": fault: " + m.id + ": ";
    EXPECT_TRUE(found[0].starts_with(head + m.text)) << found[0];
  }
  EXPECT_EQ(lines_of(run.out, sound), std::vector<std::string>(misbehaviours().size(), sound + ": ok"));
  EXPECT_EQ(lines(run.out).size(), 2 * misbehaviours().size());

  // Every id printed is one check's help lists, a fault there as here: a row
  // of its own, or its KIND and its STAGE among the words of the
  // KIND-in-STAGE row.
  const std::vector<FindingIdRow> rows = finding_id_rows(run_host_lines({"check", "--help"}).out);
  const auto row = std::find_if(rows.begin(), rows.end(), [](const FindingIdRow& r) { return r.id == "KIND-in-STAGE"; });
  ASSERT_NE(row, rows.end());
  EXPECT_EQ(row->level, "fault");
  std::set<std::string> words;
  std::istringstream meaning(row->meaning);
  for (std::string word; meaning >> word;) words.insert(word.substr(0, word.find_first_of(",;")));
  for (const Misbehaviour& m : misbehaviours()) {
    const std::size_t in = m.id.find("-in-");
    if (in == std::string::npos) {  // an id of its own row
      const auto own = std::find_if(rows.begin(), rows.end(), [&](const FindingIdRow& r) { return r.id == m.id; });
      ASSERT_NE(own, rows.end()) << m.id;
      EXPECT_EQ(own->level, "fault") << m.id;
      continue;
    }
    const std::string kind = m.id.substr(0, in), stage = m.id.substr(in + 4);
    EXPECT_TRUE(words.contains(kind)) << kind << " in: " << row->meaning;
    EXPECT_TRUE(words.contains(stage)) << stage << " in: " << row->meaning;
  }
}

// A module that only lies about itself and then ends as the worker would,
// with the code the supervisor gives: its forged answer (no findings) is
// what counts. This also shows the forged answers above are answers the
// host takes. One that returns instead lets the worker send its own answer
// after the forged end: bytes after an end make no answer.
TEST(Isolation, AForgedAnswerCountsOnlyWhenTheWorkerThenEndsAsTheHostEndsIt) {
  const std::string ending = MODULE_kel_hostile_forge_end, returning = MODULE_kel_hostile_forge_return;
  const ProgramResult run = run_host_lines({"check", ending, returning, sound});
  EXPECT_EQ(lines_of(run.out, ending), std::vector<std::string>{ending + ": ok"}) << run.out << run.err;
  const auto trailing = lines_of(run.out, returning);
  ASSERT_EQ(trailing.size(), 1u) << run.out;
  EXPECT_EQ(trailing[0].rfind(returning + ": fault: answer-malformed: ", 0), 0u) << trailing[0];
  EXPECT_EQ(lines_of(run.out, sound), std::vector<std::string>{sound + ": ok"});
}

// As many workers at once as the machine gives (eight on most), each
// answering a description of 16 million empty lists at the 64 MiB limit,
// which decoded would take ten times that: each its module's
// answer-too-large, found before the host allocates for it, and the modules
// around them described.
TEST(Isolation, AnswersOfManyEmptyListsFromEveryWorkerAtOnceAreTooLargeAndTheRunGoesOn) {
  const std::string flood = MODULE_kel_hostile_flood_lists;
  std::vector<std::string> arguments = {"describe", "--time-limit", "60", sound};
  for (int i = 0; i < 8; ++i) arguments.push_back(flood);
  arguments.push_back(sound);
  const ProgramResult run = run_host_lines(arguments);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 3u) << run.err;
  const auto described = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(described.is_array()) << run.out.substr(0, 400) << run.err;
  ASSERT_EQ(described.size(), 2u);
  for (const auto& module : described) EXPECT_EQ(module.value("module", ""), sound);
  EXPECT_EQ(split_tally(run.err).tally, "gauge-host describe: 10 modules in T s: 2 described, 8 refused");
  EXPECT_EQ(lines(split_tally(run.err).before), std::vector<std::string>(8, "gauge-host: " + flood +
                                                            ": made the host's answer larger than it takes in the "
                                                            "host's own work on it; stopped"))
      << run.err;
}

TEST(Isolation, AFloodOfFindingsIsShownBoundedAndTheRunGoesOn) {
  const ProgramResult run = run_host_lines({"check", MODULE_kel_hostile_flood_findings, sound});
  EXPECT_FALSE(run.timed_out);
  const auto flood = lines_of(run.out, MODULE_kel_hostile_flood_findings);
  ASSERT_EQ(flood.size(), 301u) << run.out.substr(0, 2000);
  EXPECT_EQ(flood.back(), std::string(MODULE_kel_hostile_flood_findings) +
                              ": note: more-findings: 19700 more findings past these 300, not shown");
  EXPECT_EQ(lines_of(run.out, sound), std::vector<std::string>{sound + ": ok"});
}

TEST(Isolation, ASoundModuleAfterAHostileOneReportsWhatItReportsAlone) {
  for (const char* verb : {"check", "describe"}) {
    SCOPED_TRACE(verb);
    const ProgramResult alone = run_host_lines({verb, sound, sound});
    ASSERT_EQ(alone.exit_code, 0u) << alone.err;
    // Each misbehaves in both verbs: describe asks the click callbacks too.
    for (const char* hostile : {MODULE_kel_hostile_click_rewrite, MODULE_kel_hostile_click_exit,
                                MODULE_kel_hostile_entry_crash}) {
      SCOPED_TRACE(hostile);
      const ProgramResult after = run_host_lines({verb, hostile, sound});
      EXPECT_EQ(after.exit_code, 3u);
      if (std::string(verb) == "check") {
        EXPECT_EQ(lines_of(after.out, sound), std::vector<std::string>{sound + ": ok"});
        continue;
      }
      const auto both = nlohmann::json::parse(after.out, nullptr, false);
      const auto twice = nlohmann::json::parse(alone.out, nullptr, false);
      ASSERT_TRUE(both.is_array() && twice.is_array()) << after.out;
      ASSERT_EQ(both.size(), 1u);
      EXPECT_EQ(both[0], twice[0]);
      EXPECT_EQ(lines(split_tally(after.err).before).size(), 1u) << after.err;
    }
  }
}

TEST(Isolation, EveryVerbReportsAHostileModuleInOneLineAndWritesNothing) {
  const fs::path dir = scratch("verbs");
  const std::string png = (dir / "out.png").string();
  expect_one_line_each({
      {{"render", MODULE_kel_hostile_value_loop, "-o", png, "--time-limit", limit}, 4, MODULE_kel_hostile_value_loop,
       "did not come back from the value callback of element 1 within the time limit of 2 s; stopped"},
      {{"render", MODULE_kel_hostile_service_loop, "--time-limit=2", "-o", png}, 4, MODULE_kel_hostile_service_loop,
       "did not come back from its service handler (service code 6) within the time limit of 2 s; stopped"},
      {{"click", MODULE_kel_hostile_click_crash, "3", "3", "-o", png}, 3, MODULE_kel_hostile_click_crash,
       "crashed in the callback of click area 1 (action left): exception 0xC0000005 at "},
      {{"click", MODULE_kel_hostile_click_exit, "3", "3"}, 3, MODULE_kel_hostile_click_exit,
       "ended the process with exit code 0 in the callback of click area 1 (action left), before the host had its "
       "answer"},
      {{"values", MODULE_kel_hostile_value_overflow, "1", "2"}, 3, MODULE_kel_hostile_value_overflow,
       "overflowed its stack in the value callback of element 1: exception 0xC00000FD"},
      {{"bitmaps", MODULE_kel_hostile_entry_crash, "-o", (dir / "bitmaps").string()}, 3,
       MODULE_kel_hostile_entry_crash, "crashed in its entry routine (loading): exception 0xC0000005 at "},
      {{"describe", MODULE_kel_hostile_entry_exit}, 3, MODULE_kel_hostile_entry_exit,
       "ended the process with exit code 0 in its entry routine (loading), before the host had its answer"},
      {{"describe", MODULE_kel_hostile_entry_loop, "--time-limit", limit}, 4, MODULE_kel_hostile_entry_loop,
       "did not come back from its entry routine (loading) within the time limit of 2 s; stopped"},
      {{"describe", MODULE_kel_hostile_unload_loop, "--time-limit", limit}, 4, MODULE_kel_hostile_unload_loop,
       "did not come back from its entry routine (unloading) within the time limit of 2 s; stopped"},
  }, [](const ProgramResult& r) { EXPECT_EQ(r.out, ""); });
  EXPECT_EQ(files_in(dir), std::vector<std::string>{}) << "a picture or folder was written";
}

TEST(Isolation, DescribeOfSeveralGivesWholeJsonForThoseThatAnsweredAndALineForEachOther) {
  const ProgramResult run = run_host_lines({"describe", sound, MODULE_kel_hostile_entry_exit,
                                        MODULE_kel_hostile_click_crash, sound});
  EXPECT_EQ(run.exit_code, 3u);
  const auto described = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(described.is_array()) << run.out;
  EXPECT_EQ(described.size(), 2u);
  const Tallied err = split_tally(run.err);
  EXPECT_EQ(err.tally, "gauge-host describe: 4 modules in T s: 2 described, 2 refused");
  const auto errors = lines(err.before);
  ASSERT_EQ(errors.size(), 2u) << run.err;
  EXPECT_TRUE(errors[0].starts_with("gauge-host: " + std::string(MODULE_kel_hostile_entry_exit) + ": ended"));
  EXPECT_TRUE(errors[1].starts_with("gauge-host: " + std::string(MODULE_kel_hostile_click_crash) + ": crashed"));
}

TEST(Isolation, PreviewShowsWhyForHostileModulesAndWritesOnlyTheOthersPictures) {
  const fs::path dir = scratch("preview");
  const fs::path modules = dir / "modules";
  fs::create_directories(modules);
  fs::copy_file(sound, modules / "kel_drawing.gau");
  fs::copy_file(MODULE_kel_hostile_value_loop, modules / "kel_hostile_value_loop.gau");
  fs::copy_file(MODULE_kel_hostile_click_crash, modules / "kel_hostile_click_crash.gau");
  fs::copy_file(MODULE_kel_hostile_click_exit, modules / "kel_hostile_click_exit.gau");
  const fs::path out = dir / "preview";
  const ProgramResult run = run_host_lines({"preview", modules.string(), "-o", out.string(), "--time-limit", limit});
  EXPECT_EQ(run.exit_code, 4u) << run.err;
  EXPECT_NE(run.out.find("4 module(s), 24 picture(s), 3 refused"), std::string::npos) << run.out;
  EXPECT_EQ(lines(run.err).size(), 3u) << run.err;
  const std::string index = read(out / "index.html");
  EXPECT_NE(index.find("did not come back from the value callback of element 1"), std::string::npos);
  EXPECT_NE(index.find("crashed in the callback of click area 1"), std::string::npos);
  EXPECT_NE(index.find("ended the process with exit code 0 in the callback of click area 1"), std::string::npos);
  for (const std::string& file : files_in(out))
    EXPECT_TRUE(file == "index.html" || (file.starts_with("kel_drawing-") && file.ends_with(".png"))) << file;
  EXPECT_EQ(files_in(out).size(), 1u + 24u);
}

TEST(Isolation, InProcessAModuleThatDoesNotComeBackEndsTheRunInOneLine) {
  expect_one_line_each({
      // The host's table is read-only here too: the write is stopped where it
      // happens, before a later module could be told a different table.
      {{"describe", "--in-process", MODULE_kel_hostile_click_rewrite, sound}, 3, MODULE_kel_hostile_click_rewrite,
       "crashed in the callback of click area 1: exception 0xC0000005 at "},
      {{"values", "--in-process", MODULE_kel_hostile_value_overflow, "1"}, 3, MODULE_kel_hostile_value_overflow,
       "overflowed its stack in the value callback of element 1: exception 0xC00000FD"},
      {{"check", "--in-process", "--time-limit", limit, MODULE_kel_hostile_unload_loop, sound}, 4,
       MODULE_kel_hostile_unload_loop,
       "did not come back from its entry routine (unloading) within the time limit of 2 s; stopped"},
  }, [](const ProgramResult& r) { EXPECT_EQ(r.out.find(sound), std::string::npos) << "the run went on: " << r.out; });
  // A sound run in process answers as it does isolated.
  const ProgramResult here = run_host_lines({"check", "--in-process", sound, MODULE_kel_drawing_broken});
  const ProgramResult isolated = run_host_lines({"check", sound, MODULE_kel_drawing_broken});
  EXPECT_EQ(here.out, isolated.out);
  EXPECT_EQ(here.exit_code, isolated.exit_code);
}

}  // namespace
