/*
 * Turns an exception that nothing handled, or a direct call of module_ended, into the end of the
 * process. The filter condenses the exception into a ModuleEnd. module_ended then stores it in the
 * shared status block when there is one, and otherwise prints it through the installed printer or
 * the plain one.
 */
#include "host/loading/crash_report.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "host/model/exit_codes.h"

namespace gauge_host {
namespace {

EndPrinter printer = nullptr;

void print_plainly(const std::string* module, const ModuleEnd& end) {
  if (module != nullptr)
    std::fprintf(stderr, "gauge-host: %s: %s\n", module->c_str(), end_summary(end).c_str());
  else
    std::fprintf(stderr, "gauge-host: %s\n", end_summary(end).c_str());
}

LONG WINAPI last_chance(EXCEPTION_POINTERS* info) {
  ModuleEnd end;
  end.code = static_cast<std::uint32_t>(info->ExceptionRecord->ExceptionCode);
  end.kind = end.code == stack_overflow_code ? EndKind::stack_overflow : EndKind::crash;
  end.address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(info->ExceptionRecord->ExceptionAddress));
  end.stage = current_stage();
  module_ended(end);
}

}  // namespace

void report_module_crashes(EndPrinter print) {
  printer = print;
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(&last_chance);
}

void module_ended(const ModuleEnd& end) {
  // Stopped at once: no entry routine runs again on the way out.
  if (WorkerStatus* status = stage_mirror()) {
    status->stage = static_cast<std::uint32_t>(end.stage.stage);
    status->number = end.stage.number;
    status->action = end.stage.action;
    status->code = end.code;
    status->address = end.address;
    status->detail = end.host_entry;
    // The kind is stored after the code, address and detail it goes with; these fields are
    // volatile, so the compiler keeps that order.
    status->end = static_cast<std::uint32_t>(end.kind);
    TerminateProcess(GetCurrentProcess(), end.kind == EndKind::bad_host_call ? exit_crashed : end.code);
  } else {
    (printer != nullptr ? printer : &print_plainly)(current_module(), end);
    // TerminateProcess does not flush the C runtime's buffers, so text still held there would be
    // lost.
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), exit_crashed);
  }
  for (;;) Sleep(INFINITE);
}

}  // namespace gauge_host
