/*
 * Checks modules from both ends of the process boundary. In the supervisor, check() makes one job
 * per path, has module_check() turn each outcome into a ModuleCheck, and either prints it at once
 * through check_lines() or keeps it for the JSON and JUnit documents. In the worker, check_work()
 * passes findings on one by one. The exit code of the run is the worst over the modules, and a
 * report file that cannot be written counts towards it too.
 */
#include <cstdio>
#include <string>

#include "host/cli/check_documents.h"
#include "host/cli/check_report.h"
#include "host/cli/module_jobs.h"
#include "host/cli/verbs.h"
#include "host/model/exit_codes.h"
#include "host/model/printable_text.h"
#include "host/reports/gauge_check.h"
#include "host/reports/output_file.h"
#include "host/isolation/answer_reader.h"
#include "host/isolation/module_end.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help_head =
    "usage: gauge-host check MODULE.gau ... [--format json] [--junit FILE]\n"
    "Checks each module for everything the host relies on: records readable and\n"
    "in range, every element's bitmaps present and decodable, a picture for every\n"
    "icon count, needle maps in ascending order, every click area on the gauge,\n"
    "a tooltip and a version block, the gauge named as its library and its file.\n"
    "Then drives it through its whole life: load, life-cycle entries, service\n"
    "code 4, drawings at 0, the ends of every needle map, icon range and lever\n"
    "travel and NaN (service code 6 and every value callback), every click area\n"
    "with every action its flags select, service code 12, unload. Prints one\n"
    "line per finding,\n"
    "  MODULE: fault: ID: ...   the host cannot show or drive the gauge as meant\n"
    "  MODULE: note: ID: ...    worth a look (e.g. a box reaching past the edge)\n"
    "and MODULE: ok when there is nothing to say. The module's own text in a\n"
    "finding (its names, its tooltip) is printed with control characters\n"
    "escaped (\\n, \\x1b, ...). Exits 0 only when no module has a fault.\n"
    "  --format json    instead of the lines, one JSON document on stdout:\n"
    "                   {\"modules\": [{\"path\", \"verdict\" (ok, notes, faults),\n"
    "                   \"exit_code\", \"findings\": [{\"id\", \"level\", \"stage\" (null\n"
    "                   but for KIND-in-STAGE), \"text\"}]}], \"exit_code\", \"exit_meaning\"}\n"
    "                   (--format text, the lines, is the default)\n"
    "  --junit FILE     also write a JUnit XML report for a CI server: one test\n"
    "                   case per module, a failure per fault, its notes as the\n"
    "                   case's system-out (written whole or not at all; never\n"
    "                   over a module of the run; not -, as standard output\n"
    "                   holds the report above)\n"
    "Finding ids:\n";

// Built once, on the first call, with a row for each entry of finding_kinds, so a kind added to
// that table shows up here by itself. The ids in the block after the loop are written by hand and
// have to be kept in step with what module_check() can report for an ended worker.
const std::string& help() {
  static const std::string text = [] {
    std::string t = help_head;
    for (const FindingKind& kind : finding_kinds) {
      char line[240];
      // A row longer than 239 characters is cut and loses its line end, so a long meaning needs a
      // larger buffer.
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

int check(const VerbOptions& options) {
  expect_arguments(options.positional, {"MODULE.gau"}, true);
  // Settled before any job is made, so that a report path refused here ends the verb before a
  // module is loaded.
  if (options.junit) {
    require_writable_file(*options.junit);
    refuse_outputs_over_modules({*options.junit}, options.positional);
  }
  std::vector<Job> jobs;
  for (const std::string& path : options.positional) jobs.push_back({"check", path, ""});
  int code = exit_sound;
  std::vector<ModuleCheck> checks;
  run_module_jobs(jobs, options.isolation, [&](std::size_t index, JobOutcome& outcome) {
    ModuleCheck result = module_check(jobs[index].module, outcome);
    code = worst(code, result.exit_code);
    if (!options.json) {
      for (const std::string& line : check_lines(result)) std::printf("%s\n", line.c_str());
      // Flushed after each module, so that its lines are out even if the run is cut short at a
      // later one.
      std::fflush(stdout);
    }
    // Last in the callback, since the move empties the result that the lines above still read.
    // Without a document to write, nothing is kept.
    if (options.json || options.junit) checks.push_back(std::move(result));
  });
  // The report file first, so that the JSON's exit code counts a report
  // that could not be written.
  if (options.junit) {
    try {
      write_file_whole(*options.junit, check_junit(checks, code));
    } catch (const HostError& error) {
      // Finding lines still in the buffer go out before the message, which keeps the two in order
      // where both streams share a terminal.
      std::fflush(stdout);
      std::fprintf(stderr, "gauge-host: %s\n", error.what());
      code = worst(code, exit_fault);
    }
  }
  if (options.json) {
    std::fputs(check_json(checks, code).c_str(), stdout);
    std::fflush(stdout);
  }
  return code;
}

// Findings go as they are made, so that those before a crash are kept.
void check_work(const Job& job, AnswerSink& answer) {
  check_module(job.module, [&](const Finding& f) { answer.finding(f); });
  // Reached only if check_module() returns. For an answer that stays incomplete, module_check()
  // adds a fault of its own.
  answer.done();
}

}  // namespace

// Gathers the findings first, then derives verdict and exit code from the whole list. Two notes
// from a worker that ended well give Verdict::notes and exit_sound; one fault among them gives
// Verdict::faults and at least exit_fault.
ModuleCheck module_check(const std::string& module, const JobOutcome& outcome) {
  ModuleCheck check{module, Verdict::ok, {}, exit_sound};
  for (const Finding& f : outcome.answer.findings)
    check.findings.push_back({std::string(kind_of(f.id).name), f.level(), "", f.text});
  if (outcome.findings_left_out > 0)
    check.findings.push_back({std::string(kind_of(FindingId::more_findings).name), Level::note, "",
                              std::to_string(outcome.findings_left_out) + " more findings past these " +
                                  std::to_string(most_findings) + ", not shown"});
  // How the module ended is asked first: a worker that crashed also leaves its answer incomplete,
  // and should get the one fault that names the crash, not a second one for the answer.
  if (outcome.end) {
    const ModuleEnd& end = *outcome.end;
    check.findings.push_back(
        {end_finding_id(end), Level::fault, end_has_stage(end) ? stage_id(end.stage.stage) : "", end_text(end)});
    // Set before the loop below, whose worst() then merges it with exit_fault instead of replacing
    // it.
    check.exit_code = exit_code_of(end);
  } else if (!outcome.answer.complete || outcome.answer.error) {
    check.findings.push_back({std::string(kind_of(FindingId::host_failure).name), Level::fault, "",
                              "its worker's answer is malformed"});
  }
  // A fault settles the verdict for good, while a note raises it only from ok, so the order of the
  // findings makes no difference.
  for (const CheckFinding& f : check.findings) {
    if (f.level == Level::fault) {
      check.verdict = Verdict::faults;
      check.exit_code = worst(check.exit_code, exit_fault);
    } else if (check.verdict == Verdict::ok) {
      check.verdict = Verdict::notes;
    }
  }
  return check;
}

std::vector<std::string> check_lines(const ModuleCheck& check) {
  std::vector<std::string> lines;
  for (const CheckFinding& f : check.findings)
    lines.push_back(check.module + ": " + level_name(f.level) + ": " + f.id + ": " + printable(f.text));
  // Agrees with Verdict::ok for a result of module_check(), where each finding moves the verdict
  // off ok.
  if (check.findings.empty()) lines.push_back(check.module + ": ok");
  return lines;
}

// check_work is entered directly, not through work_on_gauge as in the click and describe verbs: it
// takes the path instead of a loaded gauge, and sends several findings instead of one result.
const Verb check_verb = {"check",
                         "validate modules: one line per fault or note (or JSON, JUnit XML)",
                         &help,
                         {.module_arguments = ModuleArguments::all, .reports = true},
                         &check,
                         &check_work};

}  // namespace gauge_host::cli
