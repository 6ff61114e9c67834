#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "host/cli/check_bounds.h"
#include "host/cli/check_documents.h"
#include "host/cli/check_report.h"
#include "host/cli/module_jobs.h"
#include "host/cli/stress_check.h"
#include "host/cli/verbs.h"
#include "host/model/exit_codes.h"
#include "host/model/printable_text.h"
#include "host/isolation/answer_reader.h"
#include "host/isolation/codec.h"
#include "host/isolation/held_modules.h"
#include "host/isolation/module_end.h"
#include "host/reports/gauge_check.h"
#include "host/reports/output_file.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help_head =
    "usage: gauge-host check MODULE.gau ... [--format json] [--junit FILE]\n"
    "           [--stress N [--seed S] | --stress-replay LIFE] [--stress-time SECONDS]\n"
    "Checks each module for everything the host relies on: records readable and\n"
    "in range, every element's bitmaps present and decodable, a picture for every\n"
    "icon count, needle maps in ascending order, every click area on the gauge,\n"
    "a tooltip and a version block, the gauge named as its library and its file;\n"
    "all of it read from the file by this program before any of the module's\n"
    "code runs. Then drives it through its whole life: load, life-cycle\n"
    "entries, service code 4, drawings at 0, the ends of every needle map, icon\n"
    "range and lever travel and NaN (service code 6 and every value callback),\n"
    "every click area with every action its flags select, service code 12,\n"
    "unload. Prints one line per finding,\n"
    "  MODULE: fault: ID: ...   the host cannot show or drive the gauge as meant\n"
    "  MODULE: note: ID: ...    worth a look (e.g. a box reaching past the edge)\n"
    "and MODULE: ok when there is nothing to say. The module's own text in a\n"
    "finding (its names, its tooltip) and its path are printed with control\n"
    "characters escaped (\\n, \\x1b, ...); a finding's text is cut at 4 KiB and\n"
    "a module's findings at 64 KiB, with a word on how much went. Exits 0 only\n"
    "when no module has a fault.\n"
    "  --format json    instead of the lines, one JSON document on stdout:\n"
    "                   {\"modules\": [{\"path\", \"verdict\" (ok, notes, faults),\n"
    "                   \"exit_code\", \"findings\": [{\"id\", \"level\", \"stage\" (null\n"
    "                   but for KIND-in-STAGE and stress-crash, -hang, -bad-host-call),\n"
    "                   \"text\"}]}], \"exit_code\", \"exit_meaning\"}; under stress first\n"
    "                   \"stress\": {\"seed\", \"lives\", \"replay\", \"seconds\"}\n"
    "                   (--format text, the lines, is the default)\n"
    "  --junit FILE     also write a JUnit XML report for a CI server: one test\n"
    "                   case per module, a failure per fault, its notes as the\n"
    "                   case's system-out (written whole or not at all; never\n"
    "                   over a module of the run; not -, as standard output\n"
    "                   holds the report above)\n"
    "  --stress N       after the fixed schedule, N random lives of the host's\n"
    "                   calls a module (service codes 4, 6, 12 in any order and\n"
    "                   others, value callbacks at values their variables may\n"
    "                   carry, NaN and infinities, every click area and action);\n"
    "                   a life that fails is shrunk to the shortest that fails\n"
    "                   the same way and printed with the line that repeats it\n"
    "  --seed S         the lives of that seed (0 to 4294967295; default a fresh\n"
    "                   one, printed first): the same on every machine\n"
    "  --stress-replay LIFE  one life given, as a finding prints it: calls\n"
    "                   parted by a space, sN (service code N), vE=X (value\n"
    "                   callback of element E at X), yE=X (a slider's vertical\n"
    "                   one), cA:M (click area A, action left, repeat or 0x...)\n"
    "  --stress-time SECONDS  how long a module's lives may take, and their\n"
    "                   shrinking as long again (default 60); each life gets\n"
    "                   the time limit\n"
    "Finding ids:\n";

const std::string& help() {
  static const std::string text = [] {
    std::string t = help_head;
    for (const FindingKind& kind : finding_kinds) {
      char line[240];
      std::snprintf(line, sizeof line, "  %-24s %-5s %s\n", std::string(kind.name).c_str(), level_name(kind.level),
                    std::string(kind.meaning).c_str());
      t += line;
    }
    t += "  KIND-in-STAGE            fault a module's code did not come back: KIND is\n"
         "                                 crash, stack-overflow, exit (it ended the process),\n"
         "                                 hang (past the time limit) or bad-host-call; STAGE\n"
         "                                 is entry-routine, reading, life-cycle-entry,\n"
         "                                 service-handler, value-callback, drawing,\n"
         "                                 click-area, unloading or host\n"
         "  memory-limit             fault the module's code used more memory than a worker may\n"
         "  answer-malformed         fault the module's worker answered what is no answer\n"
         "  answer-too-large         fault the module made its worker's answer larger than\n"
         "                                 the host takes\n";
    return t;
  }();
  return text;
}

// What check asks of a module's worker: the drive, drawing or not as the
// file check found the pictures, or stress lives instead.
struct CheckRequest {
  bool drawable = false;
  std::optional<StressRequest> stress;
  template <class Io>
  void fields(Io& io) {
    io(drawable, stress);
  }
};

// Modules whose file findings wait for their workers at once: the files
// are checked a window ahead, so the findings held stay bounded however
// many modules a run has.
constexpr std::size_t modules_a_window = 64;

// Checks every module: its file here, from its bytes, then, when the file
// lets it load, its code in a worker (or in process); hands each module's
// whole check to `each`, in the order given.
void check_modules(const std::vector<std::string>& paths, const IsolationOptions& isolation,
                   const std::function<void(ModuleCheck)>& each) {
  std::vector<Job> all;
  for (const std::string& path : paths) all.push_back({"check", path, ""});
  // Held from before the first file is read to the end of the run: what the
  // file check read is what every worker loads.
  const HeldModules held(all);
  for (std::size_t from = 0; from < paths.size(); from += modules_a_window) {
    const std::size_t to = std::min(paths.size(), from + modules_a_window);
    std::vector<std::vector<Finding>> file_findings(to - from);
    std::vector<Job> jobs;
    std::vector<std::size_t> module_of_job;
    for (std::size_t i = from; i < to; ++i) {
      const FileVerdict file =
          check_file(paths[i], [&](const Finding& f) { file_findings[i - from].push_back(f); });
      if (!file.loadable) continue;
      jobs.push_back({"check", paths[i], encode(CheckRequest{file.drawable, std::nullopt})});
      module_of_job.push_back(i);
    }
    std::size_t next = from;
    const auto file_only = [&](std::size_t up_to) {
      for (; next < up_to; ++next) each(module_check(paths[next], file_findings[next - from], nullptr));
    };
    run_module_jobs(jobs, isolation, [&](std::size_t j, JobOutcome& outcome) {
      file_only(module_of_job[j]);
      each(module_check(paths[next], file_findings[next - from], &outcome));
      ++next;
    });
    file_only(to);
  }
}

int check(const VerbOptions& options) {
  expect_arguments(options.positional, {"MODULE.gau"}, true);
  if (options.junit) {
    require_writable_file(*options.junit);
    refuse_outputs_over_modules({*options.junit}, options.positional);
  }
  int code = exit_sound;
  std::vector<ModuleCheck> checks;
  // Under stress every module's lines wait for its lives; the seed comes first.
  const bool stressing = options.stress.wanted();
  const std::uint32_t seed = stressing ? stress_seed(options.stress) : 0;
  if (stressing && !options.json) std::printf("%s\n", stress_heading(options.stress, seed).c_str());
  check_modules(options.positional, options.isolation, [&](ModuleCheck result) {
    if (stressing) return checks.push_back(std::move(result));
    code = worst(code, result.exit_code);
    if (!options.json) {
      for (const std::string& line : check_lines(result)) std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    }
    if (options.json || options.junit) checks.push_back(std::move(result));
  });
  if (stressing) {
    add_stress_findings(checks, options.stress, seed, options.isolation);
    for (const ModuleCheck& result : checks) {
      code = worst(code, result.exit_code);
      if (!options.json)
        for (const std::string& line : check_lines(result)) std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
  }
  // The report file first, so that the JSON's exit code counts a report
  // that could not be written.
  if (options.junit) {
    try {
      write_file_whole(*options.junit, check_junit(checks, code));
    } catch (const HostError& error) {
      std::fflush(stdout);
      std::fprintf(stderr, "gauge-host: %s\n", printable(error.what()).c_str());
      code = worst(code, exit_fault);
    }
  }
  if (options.json) {
    std::fputs(check_json(checks, code, stressing ? &options.stress : nullptr, seed).c_str(), stdout);
    std::fflush(stdout);
  }
  return code;
}

// Findings go as they are made, so that those before a crash are kept.
void check_work(const Job& job, AnswerSink& answer) {
  answer_errors(job, answer, [&] {
    const CheckRequest request = decode<CheckRequest>(job.request);
    if (request.stress) return stress_lives(job, *request.stress, answer);
    check_running(job.module, request.drawable, [&](const Finding& f) { answer.finding(f); });
  });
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
    check.exit_code = exit_code_of(end);
  } else if (forged != outcome.answer.findings.end()) {
    ModuleEnd malformed;
    malformed.kind = EndKind::answer_malformed;
    check.findings.push_back({end_finding_id(malformed), Level::fault, "",
                              "its worker sent a finding " + std::string(kind_of(forged->id).name) +
                                  ", which only the host's reading of the file makes; its answer does not count"});
    check.exit_code = exit_code_of(malformed);
  } else if (outcome.answer.error && outcome.answer.complete) {
    // The worker's own refusal, such as a worker that could not be confined.
    check.findings.push_back(
        {std::string(kind_of(FindingId::host_failure).name), Level::fault, "", outcome.answer.error->text});
  } else if (!outcome.answer.complete || outcome.answer.error) {
    check.findings.push_back({std::string(kind_of(FindingId::host_failure).name), Level::fault, "",
                              "its worker's answer is malformed"});
  }
}

}  // namespace

Job stress_job(const std::string& module, const StressRequest& lives) {
  CheckRequest request;
  request.stress = lives;
  return {"check", module, encode(request)};
}

ModuleCheck module_check(const std::string& module, const std::vector<Finding>& file, const JobOutcome* outcome) {
  ModuleCheck check{module, Verdict::ok, {}, exit_sound};
  for (const Finding& f : file) check.findings.push_back({std::string(kind_of(f.id).name), f.level(), "", f.text});
  if (outcome) add_running(check, *outcome);
  for (const CheckFinding& f : check.findings) {
    if (f.level == Level::fault) {
      check.verdict = Verdict::faults;
      check.exit_code = worst(check.exit_code, exit_fault);
    } else if (check.verdict == Verdict::ok) {
      check.verdict = Verdict::notes;
    }
  }
  bound_report(check);
  return check;
}

std::vector<std::string> check_lines(const ModuleCheck& check) {
  std::vector<std::string> lines;
  for (const CheckFinding& f : check.findings)
    lines.push_back(printable(check.module) + ": " + level_name(f.level) + ": " + f.id + ": " + printable(f.text));
  if (check.findings.empty()) lines.push_back(printable(check.module) + ": ok");
  return lines;
}

const Verb check_verb = {"check",
                         "validate modules: one line per fault or note (or JSON, JUnit XML)",
                         &help,
                         {.module_arguments = ModuleArguments::all, .reports = true, .stress = true},
                         &check,
                         &check_work};

}  // namespace gauge_host::cli
