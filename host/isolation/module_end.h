// What a module's end was when its code did not come back normally from a
// call of the host, where it was (the stage table: each stage's id and
// phrase), and the one way a module's end is worded.
#pragma once

#include <cstdint>
#include <string>

#include "host/loading/module_exceptions.h"
#include "host/loading/module_stage.h"

namespace gauge_host {

inline constexpr std::uint32_t stack_overflow_code = 0xC00000FD;

enum class EndKind : std::uint32_t {
  none = 0,
  crash,           // an exception nothing handled; code and address
  stack_overflow,  // exception 0xC00000FD
  exit,            // ended the process before the host had its answer; code: its exit code
  hang,            // did not come back within the time limit
  bad_host_call,   // called a host service table entry gauges must not use
  answer_too_large,  // the worker's answer was larger than the host takes
  answer_malformed,  // the worker's answer was no answer at all
  memory_limit,      // committed more memory than a worker may
  table_changed,     // changed the host's service table, which every module of a host shares
};

struct ModuleEnd {
  EndKind kind = EndKind::crash;
  StageMark stage;
  std::uint32_t code = 0;        // exception code, or the exit code the process ended with
  std::uint32_t address = 0;     // where the exception happened; 0 when unknown
  std::uint32_t host_entry = 0;  // bad_host_call: the entry's byte offset
  double time_limit = 0.0;       // hang: the limit in seconds
  std::uint32_t memory_mib = 0;  // memory_limit: the limit in MiB
};

// An exception that ended the module's code in `stage`: a crash, a stack
// overflow, or the host's own exception for a forbidden host call.
ModuleEnd end_of_exception(std::uint32_t code, std::uint32_t address, std::uint32_t detail, StageMark stage);
ModuleEnd end_of(const EntryRoutineException& entry);

// The stage table. The part of a finding id that names the stage
// ("click-area"), and where the module was ("the callback of click area 1
// (action left)").
const char* stage_id(Stage stage);
std::string stage_phrase(const StageMark& stage);

// How it ended and where: "crashed in the value callback of element 1:
// exception 0xC0000005 at 0x6A2C1010".
std::string end_text(const ModuleEnd& end);
// The module's end line: "gauge-host: MODULE: " and the above; without a
// module (none was current), "gauge-host: " and the above.
std::string end_line(const std::string* module, const ModuleEnd& end);
// Its id as check reports it: KIND-in-STAGE, answer-too-large,
// answer-malformed, service-table-changed or memory-limit; the text is
// end_text().
std::string end_finding_id(const ModuleEnd& end);
// Whether that id names the stage (KIND-in-STAGE), so a report gives it.
bool end_has_stage(const ModuleEnd& end);
// 4 for a module that ran out of time, 3 for every other end.
int exit_code_of(const ModuleEnd& end);

}  // namespace gauge_host
