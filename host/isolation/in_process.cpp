/*
 * Brackets one module's job: construction notes the working directory and starts the time limit,
 * finish() undoes both and restores the service table.
 */
#include "host/isolation/in_process.h"

#include <windows.h>

#include "host/isolation/crash_report.h"
#include "host/loading/host_services.h"

namespace gauge_host {
namespace {

std::wstring working_directory() {
  // Asked with no buffer, the call returns the size including the closing null; the second returns
  // the length without it, so resize() drops the null.
  std::wstring path(GetCurrentDirectoryW(0, nullptr), L'\0');
  path.resize(GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data()));
  return path;
}

}  // namespace

InProcessModule::InProcessModule(double time_limit) : directory_(working_directory()) {
  // In process, a module out of time can only end the whole run.
  start_time_limit(time_limit);
}

InProcessModule::~InProcessModule() {
  if (!finished_) finish();
}

std::optional<ModuleEnd> InProcessModule::finish() {
  finished_ = true;
  stop_time_limit();
  SetCurrentDirectoryW(directory_.c_str());
  if (!HostServices::instance().restore_table()) return std::nullopt;
  ModuleEnd changed;
  changed.kind = EndKind::table_changed;
  return changed;
}

}  // namespace gauge_host
