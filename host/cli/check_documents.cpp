#include "host/cli/check_documents.h"

#include <nlohmann/json.hpp>

#include "common/xml_text.h"
#include "host/model/exit_codes.h"
#include "host/model/printable_text.h"
#include "host/reports/gauge_json.h"

namespace gauge_host::cli {

namespace {

const char* verdict_name(Verdict verdict) {
  switch (verdict) {
    case Verdict::ok: return "ok";
    case Verdict::notes: return "notes";
    case Verdict::faults: return "faults";
  }
  return "faults";
}

std::string attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + xml_data(value) + "\"";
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

std::string check_json(const std::vector<ModuleCheck>& checks, int exit_code, const StressOptions* stress,
                       std::uint32_t seed) {
  nlohmann::ordered_json modules = nlohmann::ordered_json::array();
  for (const ModuleCheck& check : checks) {
    nlohmann::ordered_json findings = nlohmann::ordered_json::array();
    for (const CheckFinding& f : check.findings)
      findings.push_back({{"id", f.id},
                          {"level", level_name(f.level)},
                          {"stage", f.stage.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(f.stage)},
                          {"text", f.text}});
    modules.push_back({{"path", check.module},
                       {"verdict", verdict_name(check.verdict)},
                       {"exit_code", check.exit_code},
                       {"findings", std::move(findings)}});
  }
  nlohmann::ordered_json document;
  if (stress) {
    const auto or_null = [](const auto& value) { return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(); };
    document["stress"] = {{"seed", stress->lives ? nlohmann::ordered_json(seed) : nlohmann::ordered_json()},
                          {"lives", or_null(stress->lives)},
                          {"replay", or_null(stress->replay)},
                          {"seconds", stress->seconds()}};
  }
  document["modules"] = std::move(modules);
  document["exit_code"] = exit_code;
  document["exit_meaning"] = exit_code_meaning(exit_code);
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
      i += 2;
    } else {
      safe += shown[i];
    }
  }
  return xml_escaped(safe);
}

std::string check_junit(const std::vector<ModuleCheck>& checks, int exit_code) {
  std::size_t failing = 0;
  for (const ModuleCheck& check : checks) failing += check.verdict == Verdict::faults ? 1 : 0;
  const std::string counts = attribute("tests", std::to_string(checks.size())) +
                             attribute("failures", std::to_string(failing)) + attribute("errors", "0");
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<testsuites" + attribute("name", "gauge-host check") + counts + ">\n";
  xml += "  <testsuite" + attribute("name", "gauge-host check") + counts + attribute("skipped", "0") + ">\n";
  xml += "    <properties>\n";
  xml += "      <property" + attribute("name", "exit_code") + attribute("value", std::to_string(exit_code)) + "/>\n";
  xml += "      <property" + attribute("name", "exit_meaning") + attribute("value", exit_code_meaning(exit_code)) +
         "/>\n";
  xml += "    </properties>\n";
  for (const ModuleCheck& check : checks) {
    xml += "    <testcase" + attribute("classname", "gauge-host.check") + attribute("name", check.module);
    if (check.findings.empty()) {
      xml += "/>\n";
      continue;
    }
    xml += ">\n";
    std::string notes;
    for (const CheckFinding& f : check.findings) {
      if (f.level == Level::note) {
        notes += xml_data("note: " + finding_line(f)) + "\n";
        continue;
      }
      xml += "      <failure" + attribute("type", f.id) + attribute("message", f.text) + ">" +
             xml_data("fault: " + finding_line(f)) + "</failure>\n";
    }
    // One note a line: the line breaks are the report's; the module's own
    // are escaped within its line.
    if (!notes.empty()) xml += "      <system-out>" + notes + "</system-out>\n";
    xml += "    </testcase>\n";
  }
  xml += "  </testsuite>\n</testsuites>\n";
  return xml;
}

}  // namespace gauge_host::cli
