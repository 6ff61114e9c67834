#include "host/cli/check_documents.h"

#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/xml_text.h"
#include "host/base/exit_codes.h"
#include "host/base/printable_text.h"
#include "host/reports/gauge_json.h"

namespace gauge_host::cli {

namespace {

const char* verdict_name(Verdict verdict) {
  switch (verdict) {
    case Verdict::ok: return "ok";
    case Verdict::notes: return "notes";
    case Verdict::faults: return "faults";
  }
  // Reached only by a value outside the enumeration, which then counts as the worst verdict.
  return "faults";
}

std::string attribute(const char* name, const std::string& value) {
  // Only the value is escaped; the name is written as given and must already be a valid attribute
  // name.
  return std::string(" ") + name + "=\"" + xml_data(value) + "\"";
}

// Findings that say the module was not checked: the loader refused it, or
// the host could not finish.
bool is_unchecked(const CheckFinding& f) {
  return f.id == kind_of(FindingId::module_refused).name || f.id == kind_of(FindingId::host_failure).name;
}

// The finding a test case's result is named by, and whether it is an error:
// when the module's code did not come back, its end (the last finding that
// fails the run), else a finding that says it was not checked, else the
// first that fails the run; none when nothing fails it.
std::pair<const CheckFinding*, bool> deciding_finding(const ModuleCheck& check) {
  const CheckFinding *first = nullptr, *last = nullptr;
  for (const CheckFinding& f : check.findings) {
    if (!f.fails) continue;
    if (is_unchecked(f) && check.stop_code == 0) return {&f, true};
    if (first == nullptr) first = &f;
    last = &f;
  }
  // Its end may be past what the report holds: the last finding stands for it.
  if (check.stop_code != 0 && last == nullptr && !check.findings.empty()) last = &check.findings.back();
  if (check.stop_code != 0) return {last, true};
  return {first, false};
}

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

// "ID: text", or "ID in STAGE: text".
std::string finding_line(const CheckFinding& f) {
  return f.id + (f.stage.empty() ? "" : " in " + f.stage) + ": " + f.text;
}

}  // namespace

const char* exit_code_meaning(int code) {
  switch (code) {
    case exit_sound: return "every module sound";
    case exit_fault: return "a fault found, a module refused or an output not written";
    case exit_usage: return "bad command line; nothing was done";
    case exit_crashed: return "a module's code crashed, overflowed its stack or ended the process";
    case exit_timed_out: return "a module did not answer within the time limit";
  }
  return "unknown";
}

std::string check_json(const std::vector<ModuleCheck>& checks, const CheckRun& run, const StressOptions* stress,
                       std::uint32_t seed) {
  nlohmann::ordered_json modules = nlohmann::ordered_json::array();
  for (const ModuleCheck& check : checks) {
    nlohmann::ordered_json findings = nlohmann::ordered_json::array();
    for (const CheckFinding& f : check.findings)
      findings.push_back({{"id", f.id},
                          {"level", level_name(f.level)},
                          {"stage", f.stage.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(f.stage)},
                          {"allowed", f.allowed},
                          {"text", f.text}});
    modules.push_back({{"path", check.module},
                       {"verdict", verdict_name(check.verdict)},
                       {"exit_code", check.exit_code},
                       {"seconds", to_milliseconds(check.seconds)},
                       {"findings", std::move(findings)}});
  }
  const CheckTotals& t = run.totals;
  nlohmann::ordered_json document;
  if (stress) {
    const auto or_null = [](const auto& value) { return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(); };
    document["stress"] = {{"seed", stress->lives ? nlohmann::ordered_json(seed) : nlohmann::ordered_json()},
                          {"lives", or_null(stress->lives)},
                          {"replay", or_null(stress->replay)},
                          {"seconds", stress->seconds()}};
  }
  document["tool"] = "gauge-host";
  document["version"] = GAUGE_HOST_VERSION;
  document["modules"] = std::move(modules);
  document["totals"] = {{"modules", t.modules},
                        {"ok", t.ok},
                        {"notes", t.notes},
                        {"faults", t.faults},
                        {"crashed_or_hung", t.crashed_or_hung},
                        {"allowed", t.allowed},
                        {"seconds", to_milliseconds(run.seconds)}};
  document["exit_code"] = run.exit_code;
  document["exit_meaning"] = exit_code_meaning(run.exit_code);
  return json_text(document);
}

std::string xml_data(const std::string& text) {
  // printable() leaves only characters XML 1.0 holds, but for the two
  // noncharacters U+FFFE and U+FFFF (EF BF BE, EF BF BF).
  const std::string shown = printable(text);
  std::string safe;
  safe.reserve(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < shown.size() &&
        (shown[i + 2] == '\xBE' || shown[i + 2] == '\xBF')) {
      safe += shown[i + 2] == '\xBE' ? "\\ufffe" : "\\uffff";
      // Skips two bytes; the loop's own step skips the third.
      i += 2;
    } else {
      safe += shown[i];
    }
  }
  // Escaping comes last and once. Running it on text already escaped would turn &lt; into
  // &amp;lt;.
  return xml_escaped(safe);
}

std::string check_junit(const std::vector<ModuleCheck>& checks, const CheckRun& run) {
  std::size_t failing = 0, erring = 0;
  std::vector<std::pair<const CheckFinding*, bool>> deciding;
  for (const ModuleCheck& check : checks) {
    deciding.push_back(deciding_finding(check));
    if (deciding.back().first != nullptr) ++(deciding.back().second ? erring : failing);
  }
  const std::string counts = attribute("tests", std::to_string(checks.size())) +
                             attribute("failures", std::to_string(failing)) +
                             attribute("errors", std::to_string(erring)) + attribute("time", seconds_text(run.seconds));
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<testsuites" + attribute("name", run.suite) + counts + ">\n";
  xml += "  <testsuite" + attribute("name", run.suite) + counts + attribute("skipped", "0");
  if (!run.timestamp.empty()) xml += attribute("timestamp", run.timestamp);
  if (!run.hostname.empty()) xml += attribute("hostname", run.hostname);
  xml += ">\n    <properties>\n";
  const std::pair<const char*, std::string> properties[] = {{"tool", "gauge-host"},
                                                            {"version", GAUGE_HOST_VERSION},
                                                            {"exit_code", std::to_string(run.exit_code)},
                                                            {"exit_meaning", exit_code_meaning(run.exit_code)}};
  for (const auto& [name, value] : properties)
    xml += "      <property" + attribute("name", name) + attribute("value", value) + "/>\n";
  xml += "    </properties>\n";
  for (std::size_t i = 0; i < checks.size(); ++i) {
    const ModuleCheck& check = checks[i];
    xml += "    <testcase" + attribute("classname", "gauge-host.check") + attribute("name", check.module) +
           attribute("time", seconds_text(check.seconds));
    if (check.findings.empty()) {
      xml += "/>\n";
      continue;
    }
    xml += ">\n";
    std::string failed, other;
    std::size_t more = 0;
    for (const CheckFinding& f : check.findings) {
      // One finding a line: the line breaks are the report's; the module's
      // own are escaped within its line.
      const std::string line = xml_data(std::string(f.allowed ? "allowed " : "") + level_name(f.level) + ": " +
                                        finding_line(f)) +
                               "\n";
      (f.fails ? failed : other) += line;
      more += f.fails && &f != deciding[i].first ? 1 : 0;
    }
    if (const CheckFinding* d = deciding[i].first) {
      const char* element = deciding[i].second ? "error" : "failure";
      const std::string message = d->text + (more == 0 ? "" : " (and " + std::to_string(more) + " more)");
      xml += std::string("      <") + element + attribute("type", d->id) + attribute("message", message) + ">" +
             failed + "</" + element + ">\n";
    }
    if (!other.empty()) xml += "      <system-out>" + other + "</system-out>\n";
    xml += "    </testcase>\n";
  }
  xml += "  </testsuite>\n</testsuites>\n";
  return xml;
}

}  // namespace gauge_host::cli
