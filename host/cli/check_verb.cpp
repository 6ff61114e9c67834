#include <cstdio>
#include <string>

#include "host/cli/module_jobs.h"
#include "host/cli/verb_options.h"
#include "host/model/exit_codes.h"
#include "host/reports/gauge_check.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help_head =
    "usage: gauge-host check MODULE.gau ...\n"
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
    "and MODULE: ok when there is nothing to say. Exits 0 only when no module\n"
    "has a fault. Finding ids:\n";

const std::string& help() {
  static const std::string text = [] {
    std::string t = help_head;
    for (const FindingKind& kind : finding_kinds()) {
      if (kind.id.find("-in-") != std::string::npos) continue;
      char line[200];
      std::snprintf(line, sizeof line, "  %-24s %-5s %s\n", kind.id.c_str(),
                    kind.severity == Finding::Severity::fault ? "fault" : "note", kind.meaning.c_str());
      t += line;
    }
    t += "  KIND-in-STAGE            fault a module's code did not come back: KIND is\n"
         "                                 crash, stack-overflow, exit (it ended the process),\n"
         "                                 hang (past the time limit) or bad-host-call; STAGE\n"
         "                                 is entry-routine, reading, life-cycle-entry,\n"
         "                                 service-handler, value-callback, drawing,\n"
         "                                 click-area, unloading or host\n";
    return t;
  }();
  return text;
}

int check(const VerbOptions& options) {
  if (options.positional.empty()) throw UsageError("expected at least one MODULE.gau");
  std::vector<Job> jobs;
  for (const std::string& path : options.positional) jobs.push_back({"check", path, ""});
  int code = exit_sound;
  run_jobs(jobs, &check_job, options.isolation, [&](std::size_t index, JobOutcome& outcome) {
    const std::string& path = jobs[index].module;
    std::vector<Finding> findings = std::move(outcome.answer.findings);
    if (outcome.end) {
      findings.push_back(end_finding(*outcome.end));
      code = worst(code, exit_code_of(*outcome.end));
    }
    for (const Finding& f : findings) {
      const bool is_fault = f.severity == Finding::Severity::fault;
      if (is_fault) code = worst(code, exit_fault);
      std::printf("%s: %s: %s: %s\n", path.c_str(), is_fault ? "fault" : "note", f.id.c_str(), f.text.c_str());
    }
    if (outcome.findings_left_out > 0)
      std::printf("%s: note: more-findings: %zu more findings past these %zu, not shown\n", path.c_str(),
                  outcome.findings_left_out, most_findings);
    if (findings.empty()) std::printf("%s: ok\n", path.c_str());
    std::fflush(stdout);
  });
  return code;
}

}  // namespace

void check_job(const Job& job, AnswerSink& answer) {
  check_module(job.module, [&](const Finding& f) { answer.finding(f); });
  answer.done(exit_sound);
}

int run_check(const Arguments& arguments) {
  return run_verb("check", help().c_str(), arguments, {}, &check);
}

}  // namespace gauge_host::cli
