// The gauge host against damaged copies of every shipped module: `check`
// and `describe` either succeed or say in one line what is wrong; neither
// crashes, hangs or writes anything but its output. The copies go through
// the host in its own process (--in-process), where a fault of the host's
// own code ends the run and cannot pass as a module's; a share of them also
// through workers, which must answer exactly the same.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "tests/host/loading/module_mutations.h"
#include "tests/support/shipped_modules.h"
#include "tests/support/environment.h"
#include "tests/support/verb_runner.h"

namespace {

namespace fs = std::filesystem;

// `make soak` damages more copies than `make test`.
const int mutants_per_module = static_cast<int>(number_from_environment("PANEL_MUTANTS_PER_MODULE", 200));
const auto mutation_seed = static_cast<std::uint32_t>(number_from_environment("PANEL_MUTATION_SEED", 1107));
// Generous: a whole batch takes a few seconds.
constexpr unsigned long batch_timeout_ms = 120000;

// Of each module's copies, how many also go through workers.
constexpr std::size_t isolated_share = 8;

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A damaged address is reported as the loader relocated it, and each process
// may map the module at a base of its own (Wine 10 does): compared across
// processes, the addresses themselves are left out.
std::string without_addresses(const std::string& text) {
  static const std::regex address("0x[0-9A-F]+");
  return std::regex_replace(text, address, "0x?");
}

bool exited_cleanly(const ProgramResult& run) { return !run.timed_out && run.exit_code <= 1; }

// A batch that crashed or hung: each mutant alone, to name the culprits.
std::string culprits(const std::string& verb, const std::vector<std::string>& paths,
                     const std::vector<Mutant>& mutants, const fs::path& directory) {
  std::string found;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const ProgramResult run = run_host({verb, paths[i]}, {batch_timeout_ms, directory.string()});
    if (exited_cleanly(run)) continue;
    found += "\n  " + paths[i] + " (" + mutants[i].description +
             "): " + (run.timed_out ? std::string("hung") : "exit code " + std::to_string(run.exit_code));
  }
  return found;
}

// `check` prints one line per finding or "ok" for each module, in the
// modules' order. Counts the modules with a fault. A line it rejects is
// told with the damage of the module whose lines it stands among.
void expect_check_lines(const std::string& out, const std::vector<std::string>& paths,
                        const std::vector<Mutant>& mutants, int& faulty) {
  std::set<std::string> with_fault;
  std::map<std::string, int> lines_per_module;
  std::size_t last = paths.size();  // the module of the line before
  const auto damage = [&](std::size_t i) {
    return i < paths.size() ? " (after " + paths[i] + ", damaged by " + mutants[i].description + ")"
                            : std::string(" (before any module's line)");
  };
  for (const std::string& line : split_lines(out)) {
    const auto module = std::find_if(paths.begin(), paths.end(),
                                     [&](const std::string& p) { return line.starts_with(p + ": "); });
    ASSERT_NE(module, paths.end()) << "a line naming no module: " << line << damage(last);
    last = static_cast<std::size_t>(module - paths.begin());
    const std::string rest = line.substr(module->size() + 2);
    EXPECT_TRUE(rest == "ok" || rest.starts_with("fault: ") || rest.starts_with("note: "))
        << line << " (damaged by " << mutants[last].description << ")";
    if (rest.starts_with("fault: ")) with_fault.insert(*module);
    ++lines_per_module[*module];
  }
  faulty += static_cast<int>(with_fault.size());
  for (std::size_t i = 0; i < paths.size(); ++i)
    EXPECT_GT(lines_per_module[paths[i]], 0)
        << paths[i] << " got no verdict (damaged by " << mutants[i].description << ")";
}

// `describe` of several: a JSON array of those that load, a line for each
// other. Counts the refused. A line it rejects is told with the damage of
// the module it names, or of every module when it names none.
void expect_describe_output(const ProgramResult& run, const std::vector<std::string>& paths,
                            const std::vector<Mutant>& mutants, int& refused) {
  const Tallied err = split_tally(run.err);
  EXPECT_EQ(err.tally, "gauge-host describe: " + std::to_string(paths.size()) + " modules in T s: " +
                           std::to_string(paths.size() - split_lines(err.before).size()) + " described, " +
                           std::to_string(split_lines(err.before).size()) + " refused");
  const auto errors = split_lines(err.before);
  refused += static_cast<int>(errors.size());
  for (const std::string& line : errors) {
    const auto named = std::find_if(paths.begin(), paths.end(), [&](const std::string& p) {
      return line.starts_with("gauge-host: " + p + ": ") && line.size() > p.size() + 14;
    });
    if (named != paths.end()) continue;
    std::string every;
    for (std::size_t i = 0; i < paths.size(); ++i) every += "\n  " + paths[i] + ": " + mutants[i].description;
    ADD_FAILURE() << "not a one-line message about one module: " << line << "\nthe modules' damage:" << every;
  }
  const auto described = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(described.is_array()) << "describe printed no JSON array";
  EXPECT_EQ(described.size() + errors.size(), paths.size());
  EXPECT_EQ(run.exit_code, errors.empty() ? 0u : 1u);
  for (const auto& d : described) {
    EXPECT_TRUE(d.contains("gauge") && d["gauge"].contains("root")) << d.dump().substr(0, 200);
  }
}

TEST(HostMutation, DamagedModulesAreDescribedAndCheckedOrRefusedInOneLine) {
  REQUIRE_SHIPPED_MODULES();
  std::printf(
      "mutation: %d damaged copies per module, seed %u for the first module, one more for each next "
      "(PANEL_MUTATION_SEED)\n",
      mutants_per_module, static_cast<unsigned>(mutation_seed));
  std::uint32_t module_seed = mutation_seed;
  for (const ShippedModule& shipped : shipped_modules()) {
    SCOPED_TRACE(shipped.name + ", seed " + std::to_string(module_seed));
    const ModuleLayout layout = ModuleLayout::of(shipped.path);
    const auto mutants = make_mutants(layout, module_seed++, mutants_per_module);
    const fs::path root = scratch(shipped.name);
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < mutants.size(); ++i) {
      const fs::path dir = root / std::to_string(i);
      fs::create_directories(dir);
      const fs::path file = dir / (shipped.name + ".gau");
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(mutants[i].bytes.data()), mutants[i].bytes.size());
      paths.push_back(file.generic_string());
    }
    const fs::path work = root / "work";  // the host's working directory, empty
    fs::create_directories(work);
    const auto before = snapshot(root);

    // Batches keep command lines short and Wine starts few.
    constexpr std::size_t batch = 50;
    int faulty = 0, refused = 0;
    for (std::size_t first = 0; first < paths.size(); first += batch) {
      const std::vector<std::string> some(paths.begin() + first,
                                          paths.begin() + std::min(paths.size(), first + batch));
      const std::vector<Mutant> their(mutants.begin() + first, mutants.begin() + first + some.size());
      for (const char* verb : {"check", "describe"}) {
        SCOPED_TRACE(verb);
        std::vector<std::string> arguments = {verb, "--in-process"};
        arguments.insert(arguments.end(), some.begin(), some.end());
        const ProgramResult run = run_host(arguments, {batch_timeout_ms, work.string()});
        if (!exited_cleanly(run)) {
          ADD_FAILURE() << "the host crashed or hung on:" << culprits(verb, some, their, work);
          continue;
        }
        if (std::string(verb) == "check") {
          const Tallied err = split_tally(run.err);
          EXPECT_EQ(err.before, "");
          EXPECT_NE(err.tally, "") << run.err;
          expect_check_lines(run.out, some, their, faulty);
        } else {
          expect_describe_output(run, some, their, refused);
        }
        if (first == 0) {
          // The same copies, each in a worker: the same answers.
          std::vector<std::string> share = {verb};
          share.insert(share.end(), some.begin(), some.begin() + std::min(isolated_share, some.size()));
          std::vector<std::string> here = share;
          here.insert(here.begin() + 1, "--in-process");
          const ProgramResult isolated = run_host(share, {batch_timeout_ms, work.string()});
          const ProgramResult in_process = run_host(here, {batch_timeout_ms, work.string()});
          EXPECT_EQ(isolated.exit_code, in_process.exit_code);
          EXPECT_EQ(without_addresses(isolated.out), without_addresses(in_process.out));
          const Tallied isolated_err = split_tally(without_addresses(isolated.err));
          const Tallied in_process_err = split_tally(without_addresses(in_process.err));
          EXPECT_EQ(isolated_err.before, in_process_err.before);
          EXPECT_EQ(isolated_err.tally, in_process_err.tally);
        }
      }
    }
    std::printf("  %-14s check found faults in %d, describe refused %d of %zu\n", shipped.name.c_str(),
                faulty, refused, paths.size());
    EXPECT_TRUE(snapshot(root) == before) << "the host wrote or changed files beside its output";
    if (!::testing::Test::HasFailure()) fs::remove_all(root);
  }
}

TEST(HostMutation, EveryUndamagedModuleChecksAndDescribesCleanly) {
  REQUIRE_SHIPPED_MODULES();
  std::vector<std::string> paths;
  for (const ShippedModule& m : shipped_modules()) paths.push_back(m.path);
  std::vector<std::string> check = {"check"};
  check.insert(check.end(), paths.begin(), paths.end());
  const ProgramResult checked = run_host(check);
  EXPECT_EQ(checked.exit_code, 0u) << checked.out;
  EXPECT_EQ(checked.out.find(": fault: "), std::string::npos) << checked.out;
  EXPECT_EQ(split_lines(checked.out).size(), paths.size()) << checked.out;

  std::vector<std::string> arguments = {"describe"};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  const ProgramResult run = run_host(arguments);
  EXPECT_EQ(run.exit_code, 0u) << run.err;
  EXPECT_EQ(split_tally(run.err).before, "");
  const auto described = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_TRUE(described.is_array());
  ASSERT_EQ(described.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(described[i]["gauge"]["name"], shipped_modules()[i].name);
  }
}

}  // namespace
