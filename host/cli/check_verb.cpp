#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "host/base/exit_codes.h"
#include "host/base/path_text.h"
#include "host/base/printable_text.h"
#include "host/check/file_check.h"
#include "host/cli/allowed_findings.h"
#include "host/cli/check_bounds.h"
#include "host/cli/check_documents.h"
#include "host/cli/check_report.h"
#include "host/cli/check_run.h"
#include "host/cli/finding_list.h"
#include "host/cli/job_outcomes.h"
#include "host/cli/module_patterns.h"
#include "host/cli/progress_line.h"
#include "host/cli/stress_check.h"
#include "host/cli/verbs.h"
#include "host/isolation/answer_reader.h"
#include "host/isolation/held_modules.h"
#include "host/isolation/interrupts.h"
#include "host/isolation/module_end.h"
#include "host/isolation/module_jobs.h"
#include "host/jobs/verb_records.h"
#include "host/output/output_file.h"

namespace gauge_host::cli {

namespace {

// Its options' lines follow from the option table, then the finding ids.
constexpr const char* help =
    "usage: gauge-host check MODULE.gau|FOLDER ... [--recursive] [--jobs N]\n"
    "         [--quiet] [--strict] [--allow ID[=MODULE]] [--allow-file FILE]\n"
    "         [--format json] [--junit FILE [--junit-suite NAME]]\n"
    "         [--stress N [--seed S] | --stress-replay LIFE] [--stress-time SECONDS]\n"
    "       gauge-host check --list\n"
    "Checks each module for everything the host relies on: records readable and\n"
    "in range, every element's bitmaps present and decodable, a picture for every\n"
    "icon count, needle maps in ascending order, every click area on the gauge,\n"
    "a tooltip and a version block, the gauge named as its library and its file;\n"
    "all of it read from the file by this program before any of the module's\n"
    "code runs. Then drives it through its whole life: load, life-cycle\n"
    "entries, service code 4, drawings at 0, the ends of every needle map, icon\n"
    "range and lever travel and NaN (service code 6 and every value callback),\n"
    "every click area with every action its flags select, service code 12,\n"
    "unload. Prints one line per finding, in the order the modules were given\n"
    "whatever the jobs,\n"
    "  MODULE: fault: ID: ...   the host cannot show or drive the gauge as meant\n"
    "  MODULE: note: ID: ...    worth a look (e.g. a box reaching past the edge);\n"
    "                           a note does not fail the run unless --strict\n"
    "and MODULE: ok when there is nothing to say. The module's own text in a\n"
    "finding (its names, its tooltip) and its path are printed with control\n"
    "characters escaped (\\n, \\x1b, ...); a finding's text is cut at 4 KiB and\n"
    "a module's findings at 64 KiB, with a word on how much went. With more\n"
    "than one module, a closing tally on standard error: modules checked, ok,\n"
    "with notes, with faults, crashed or hung, and the time taken; on a\n"
    "terminal, a progress line there as well. Exits 0 only when no module has\n"
    "a fault.\n"
    "  FOLDER           the modules (.gau files) in it, as FOLDER/*.gau gives them\n";

// Modules whose file findings wait for their workers at once: the files
// are checked a window ahead, so the findings held stay bounded however
// many modules a run has.
constexpr std::size_t modules_a_window = 64;

// Checks every module: its file here, from its bytes, then, when the file
// lets it load, its code in a worker (or in process); hands each module's
// whole check to `each`, in the order given.
void check_modules(const std::vector<std::string>& paths, const IsolationOptions& isolation, const Judging& judging,
                   const std::function<void(ModuleCheck)>& each) {
  std::vector<Job> all;
  for (const std::string& path : paths) all.push_back(jobs::job_for(path, jobs::CheckRequest{}));
  // Held from before the first file is read to the end of the run: what the
  // file check read is what every worker loads.
  const HeldModules held(all);
  for (std::size_t from = 0; from < paths.size(); from += modules_a_window) {
    const std::size_t to = std::min(paths.size(), from + modules_a_window);
    std::vector<std::vector<Finding>> file_findings(to - from);
    std::vector<double> file_seconds(to - from);
    std::vector<Job> jobs;
    std::vector<std::size_t> module_of_job;
    for (std::size_t i = from; i < to; ++i) {
      const auto began = std::chrono::steady_clock::now();
      const FileVerdict file =
          check_file(paths[i], [&](const Finding& f) { file_findings[i - from].push_back(f); });
      file_seconds[i - from] = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
      if (!file.loadable) continue;
      jobs.push_back(jobs::job_for(paths[i], jobs::CheckRequest{file.drawable, std::nullopt}));
      module_of_job.push_back(i);
    }
    std::size_t next = from;
    // A module's time: its file's check here and its worker's run.
    const auto hand_on = [&](const JobOutcome* outcome) {
      ModuleCheck check = module_check(paths[next], file_findings[next - from], outcome, judging);
      check.seconds += file_seconds[next - from];
      each(std::move(check));
      ++next;
    };
    const auto file_only = [&](std::size_t up_to) {
      while (next < up_to) hand_on(nullptr);
    };
    run_held_module_jobs(jobs, isolation, [&](std::size_t j, JobOutcome& outcome) {
      file_only(module_of_job[j]);
      hand_on(&outcome);
    });
    file_only(to);
  }
}

// The modules of the command line: each module as given, each folder's
// modules in their order.
std::vector<std::string> modules_of(const VerbOptions& options) {
  std::vector<std::string> modules;
  for (const std::string& a : options.positional) {
    if (!is_folder(a)) {
      modules.push_back(a);
      continue;
    }
    for (std::string& m : folder_modules(a, options.recursive)) modules.push_back(std::move(m));
  }
  return modules;
}

// The folder each argument stands for: a folder itself, a module its own.
std::vector<std::string> folders_of(const std::vector<std::string>& arguments) {
  std::vector<std::string> folders;
  for (std::string a : arguments) {
    if (!is_folder(a)) {
      folders.push_back(folder_as_given(a));
      continue;
    }
    while (a.size() > 1 && (a.back() == '/' || a.back() == '\\')) a.pop_back();
    folders.push_back(a);
  }
  return folders;
}

Allowances allowances_of(const VerbOptions& options) {
  Allowances allowances = options.allowances;
  for (const std::string& file : options.allow_files) {
    std::error_code ec;
    const std::filesystem::path path = path_from_utf8(file);
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw UsageError("--allow-file '" + printable(file) + "' cannot be read: " + ec.message());
    if (size > largest_allow_file)
      throw UsageError("--allow-file '" + printable(file) + "' is larger than an allow file may be (" +
                       std::to_string(largest_allow_file >> 20) + " MiB)");
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
      throw UsageError("--allow-file '" + printable(file) + "' cannot be read");
    for (Allowance& a : parse_allow_file(file, text)) allowances.push_back(std::move(a));
  }
  return allowances;
}

std::string progress_text(std::size_t done, std::size_t all) {
  return "gauge-host check: " + std::to_string(done) + " of " + std::to_string(all) + " modules checked";
}

int check(const VerbOptions& options) {
  if (options.list) {
    std::fputs(finding_list().c_str(), stdout);
    return exit_sound;
  }
  const std::vector<std::string> modules = modules_of(options);
  run_of_modules(modules);  // what an interrupt names as reported and not
  const Allowances allowances = allowances_of(options);
  std::optional<OutputFile> junit;
  if (options.junit) {
    junit = OutputFile::checked(*options.junit);
    refuse_outputs_over_modules({*junit}, modules);
  }
  CheckRun run = begin_check_run(options.junit_suite ? *options.junit_suite
                                                    : default_suite(folders_of(options.positional)));
  std::vector<ModuleCheck> checks;
  // Under stress every module's lines wait for its lives; the seed comes first.
  const bool stressing = options.stress.wanted();
  const std::uint32_t seed = stressing ? stress_seed(options.stress) : 0;
  if (stressing && !options.json) std::printf("%s\n", stress_heading(options.stress, seed).c_str());
  ProgressLine progress;
  std::size_t done = 0;
  // A module's lines and its count in the tally, once its check is whole.
  const auto report = [&](const ModuleCheck& result) {
    run.totals.count(result);
    run.exit_code = worst(run.exit_code, result.exit_code);
    if (options.json) return;
    progress.clear();
    for (const std::string& line : check_lines(result, options.quiet)) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    module_reported();
  };
  progress.show(progress_text(0, modules.size()));
  check_modules(modules, options.isolation, {allowances, options.strict}, [&](ModuleCheck result) {
    if (!stressing) report(result);
    progress.show(progress_text(++done, modules.size()));
    if (stressing || options.json || options.junit) checks.push_back(std::move(result));
  });
  progress.clear();
  if (stressing) {
    add_stress_findings(checks, options.stress, seed, options.isolation, {allowances, options.strict});
    for (const ModuleCheck& result : checks) report(result);
  }
  run.finish();
  // The report file first, so that the JSON's exit code counts a report
  // that could not be written.
  if (junit) {
    try {
      write_file_whole(*junit, check_junit(checks, run));
    } catch (const HostError& error) {
      std::fflush(stdout);
      std::fprintf(stderr, "gauge-host: %s\n", printable(error.what()).c_str());
      run.exit_code = worst(run.exit_code, exit_fault);
    }
  }
  if (options.json) {
    std::fputs(check_json(checks, run, stressing ? &options.stress : nullptr, seed).c_str(), stdout);
    std::fflush(stdout);
  }
  if (options.quiet || modules.size() > 1) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", tally_line(run).c_str());
  }
  return run.exit_code;
}

// What running the module's code showed, as its worker (or this process)
// answered and as it ended. A worker never makes a finding of the file
// check: one that sends one answered what no host's worker answers, and
// its answer counts for nothing.
void add_running(ModuleCheck& check, const JobOutcome& outcome) {
  const auto forged = std::find_if(outcome.answer.findings.begin(), outcome.answer.findings.end(),
                                   [](const Finding& f) { return !made_by_running(f.id); });
  if (forged == outcome.answer.findings.end()) {
    for (const Finding& f : outcome.answer.findings)
      check.findings.push_back({std::string(kind_of(f.id).name), f.level(), "", f.text});
    if (outcome.findings_left_out > 0)
      check.findings.push_back({std::string(kind_of(FindingId::more_findings).name), Level::note, "",
                                std::to_string(outcome.findings_left_out) + " more findings past these " +
                                    std::to_string(most_findings) + ", not shown"});
  }
  if (outcome.end) {
    const ModuleEnd& end = *outcome.end;
    check.findings.push_back(
        {end_finding_id(end), Level::fault, end_has_stage(end) ? stage_id(end.stage.stage) : "", end_text(end)});
    check.findings.back().closing = true;
    check.stop_code = exit_code_of(end);
  } else if (forged != outcome.answer.findings.end()) {
    ModuleEnd malformed;
    malformed.kind = EndKind::answer_malformed;
    check.findings.push_back({end_finding_id(malformed), Level::fault, "",
                              "its worker sent a finding " + std::string(kind_of(forged->id).name) +
                                  ", which only the host's reading of the file makes; its answer does not count"});
    check.findings.back().closing = true;
    check.stop_code = exit_code_of(malformed);
  } else if (outcome.answer.error && outcome.answer.complete) {
    // The worker's own refusal, such as a worker that could not be confined.
    check.findings.push_back(
        {std::string(kind_of(FindingId::host_failure).name), Level::fault, "", outcome.answer.error->text});
    check.findings.back().closing = true;
  } else if (!outcome.answer.complete || outcome.answer.error) {
    check.findings.push_back({std::string(kind_of(FindingId::host_failure).name), Level::fault, "",
                              "its worker's answer is malformed"});
    check.findings.back().closing = true;
    check.stop_code = exit_fault;
  }
}

}  // namespace

Job stress_job(const std::string& module, const StressRequest& lives) {
  jobs::CheckRequest request;
  request.stress = lives;
  return jobs::job_for(module, request);
}

ModuleCheck module_check(const std::string& module, const std::vector<Finding>& file, const JobOutcome* outcome,
                         const Judging& judging) {
  ModuleCheck check{module, Verdict::ok, {}, exit_sound};
  if (outcome) check.seconds = outcome->seconds;
  for (const Finding& f : file) check.findings.push_back({std::string(kind_of(f.id).name), f.level(), "", f.text});
  if (outcome) add_running(check, *outcome);
  // Judged by every finding, before the report is bounded.
  judge(check, judging);
  bound_report(check);
  return check;
}

std::vector<std::string> check_lines(const ModuleCheck& check, bool quiet) {
  std::vector<std::string> lines;
  for (const CheckFinding& f : check.findings) {
    if (quiet && !f.fails) continue;
    lines.push_back(printable(check.module) + ": " + (f.allowed ? "allowed " : "") + level_name(f.level) + ": " +
                    f.id + ": " + printable(f.text));
  }
  if (check.findings.empty() && !quiet) lines.push_back(printable(check.module) + ": ok");
  return lines;
}

const Verb check_verb = {jobs::CheckRequest::verb,
                         "validate modules: one line per fault or note (or JSON, JUnit XML)",
                         help,
                         {.module_arguments = ModuleArguments::modules_or_folders,
                          .reports = true,
                          .stress = true,
                          .judging = true,
                          .arguments = "MODULE.gau",
                          .more_arguments = true},
                         &check,
                         true};

}  // namespace gauge_host::cli
