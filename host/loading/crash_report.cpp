#include "host/loading/crash_report.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace gauge_host {
namespace {

const std::string* current_module = nullptr;

LONG WINAPI last_chance(EXCEPTION_POINTERS* info) {
  const auto code = static_cast<unsigned>(info->ExceptionRecord->ExceptionCode);
  const auto at = reinterpret_cast<std::uintptr_t>(info->ExceptionRecord->ExceptionAddress);
  if (current_module != nullptr) {
    std::fprintf(stderr, "gauge-host: %s: crashed in the module's code (exception 0x%08X at 0x%08X)\n",
                 current_module->c_str(), code, static_cast<unsigned>(at));
  } else {
    std::fprintf(stderr, "gauge-host: crashed (exception 0x%08X at 0x%08X)\n", code, static_cast<unsigned>(at));
  }
  std::fflush(stderr);
  ExitProcess(crash_exit_code);
}

}  // namespace

InModule::InModule(const std::string& path) : previous_(current_module) { current_module = &path; }
InModule::~InModule() { current_module = previous_; }

void report_module_crashes() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(&last_chance);
}

}  // namespace gauge_host
