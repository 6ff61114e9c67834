#include "host/cli/check_run.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "host/base/exit_codes.h"
#include "host/base/host_error.h"
#include "host/base/path_text.h"

namespace gauge_host::cli {

namespace {

// Under scripts/wine-run.sh the program's own zone is one chosen to make
// workers start cheaply, and the user's offset from UTC when the run was
// started comes apart, as +HHMM or -HHMM.
std::optional<int> given_offset_minutes() {
  const char* given = std::getenv("GAUGE_HOST_UTC_OFFSET");
  if (given == nullptr || std::strlen(given) != 5 || (given[0] != '+' && given[0] != '-')) return std::nullopt;
  for (int i = 1; i < 5; ++i)
    if (given[i] < '0' || given[i] > '9') return std::nullopt;
  const int hours = (given[1] - '0') * 10 + (given[2] - '0'), minutes = (given[3] - '0') * 10 + (given[4] - '0');
  if (hours > 14 || minutes > 59) return std::nullopt;
  return (given[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
}

std::string local_timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (const std::optional<int> offset = given_offset_minutes()) {
    const std::time_t shifted = now + static_cast<std::time_t>(*offset) * 60;
    if (gmtime_s(&local, &shifted) != 0) return "";
  } else if (localtime_s(&local, &now) != 0) {
    return "";
  }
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
