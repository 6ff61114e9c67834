#include "host/cli/check_run.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <ctime>

#include "host/base/exit_codes.h"
#include "host/base/host_error.h"
#include "host/base/path_text.h"

namespace gauge_host::cli {

namespace {

std::string local_timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_s(&local, &now) != 0) return "";
  char text[32];
  return std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local) != 0 ? text : "";
}

std::string host_name() {
  wchar_t name[256];
  DWORD size = sizeof name / sizeof name[0];
  if (!GetComputerNameExW(ComputerNameDnsHostname, name, &size)) return "";
  try {
    return utf8_from_wide(std::wstring_view(name, size));
  } catch (const HostError&) {
    return "";
  }
}

}  // namespace

void CheckTotals::count(const ModuleCheck& check) {
  ++modules;
  if (check.stop_code == exit_crashed || check.stop_code == exit_timed_out) ++crashed_or_hung;
  else if (check.verdict == Verdict::faults) ++faults;
  else if (check.verdict == Verdict::notes) ++notes;
  else ++ok;
  for (const CheckFinding& f : check.findings) allowed += f.allowed ? 1 : 0;
}

CheckRun begin_check_run(std::string suite) {
  CheckRun run;
  run.suite = std::move(suite);
  run.timestamp = local_timestamp();
  run.hostname = host_name();
  run.began = std::chrono::steady_clock::now();
  return run;
}

std::string default_suite(const std::vector<std::string>& folders) {
  for (const std::string& f : folders)
    if (f.empty() || f != folders.front()) return "gauge-host check";
  return folders.empty() ? "gauge-host check" : folders.front();
}

std::string tally_line(const CheckRun& run) {
  const CheckTotals& t = run.totals;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", run.seconds);
  std::string line = "gauge-host check: " + std::to_string(t.modules) + (t.modules == 1 ? " module" : " modules") +
                     " in " + seconds + " s: " + std::to_string(t.ok) + " ok, " + std::to_string(t.notes) +
                     " with notes, " + std::to_string(t.faults) + " with faults, " + std::to_string(t.crashed_or_hung) +
                     " crashed or hung";
  if (t.allowed > 0) line += ", " + std::to_string(t.allowed) + (t.allowed == 1 ? " finding" : " findings") + " allowed";
  return line;
}

double to_milliseconds(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

}  // namespace gauge_host::cli
