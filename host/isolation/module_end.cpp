#include "host/isolation/module_end.h"

#include "host/base/printable_text.h"

#include <cstdio>

#include "host/base/exit_codes.h"
#include "host/base/hex_text.h"
#include "host/check/finding.h"
#include "host/simulation/mouse_actions.h"

namespace gauge_host {
namespace {

// 0xFFFFFFFF reads as "element ?", while 3 reads as "element 3". Service codes do not pass through
// here and are printed as they are.
std::string number(std::uint32_t value) { return value == 0xFFFFFFFF ? "?" : std::to_string(value); }

const char* kind_id(EndKind kind) {
  switch (kind) {
    case EndKind::crash: return "crash";
    case EndKind::stack_overflow: return "stack-overflow";
    case EndKind::exit: return "exit";
    case EndKind::hang: return "hang";
    case EndKind::bad_host_call: return "bad-host-call";
    // Null is an answer here, not a failure: these kinds have an id without a stage.
    // end_finding_id() and end_has_stage() both go by it, so moving a kind between the groups
    // changes both together.
    case EndKind::memory_limit:
    case EndKind::table_changed:
    case EndKind::answer_too_large:
    case EndKind::answer_malformed:
    case EndKind::none: break;
  }
  return nullptr;
}

}  // namespace

ModuleEnd end_of_exception(std::uint32_t code, std::uint32_t address, std::uint32_t detail, StageMark stage) {
  ModuleEnd end;
  end.stage = stage;
  // Only for this code is `detail` a table offset; for other exceptions it is dropped. Code and
  // address stay 0 in this case, as end_text() does not show them for it.
  if (code == forbidden_host_call_code) {
    end.kind = EndKind::bad_host_call;
    end.host_entry = detail;
    return end;
  }
  // 0xC00000FD becomes stack_overflow, 0xC0000005 a crash; both keep the code and address for the
  // text.
  end.kind = code == stack_overflow_code ? EndKind::stack_overflow : EndKind::crash;
  end.code = code;
  end.address = address;
  return end;
}

ModuleEnd end_of(const EntryRoutineException& entry) {
  return end_of_exception(entry.code, entry.address, entry.detail, {Stage::loading});
}

const char* stage_id(Stage stage) {
  switch (stage) {
    case Stage::loading: return "entry-routine";
    case Stage::reading: return "reading";
    // Coarser than stage_phrase(): init and deinit share one id, as do the two value callbacks, so
    // findings from either fall under the same name.
    case Stage::startup:
    case Stage::shutdown: return "life-cycle-entry";
    case Stage::service: return "service-handler";
    case Stage::value:
    case Stage::vertical_value: return "value-callback";
    case Stage::click: return "click-area";
    case Stage::drawing: return "drawing";
    case Stage::unloading: return "unloading";
    case Stage::host: break;
  }
  return "host";
}

std::string stage_phrase(const StageMark& stage) {
  switch (stage.stage) {
    case Stage::loading: return "its entry routine (loading)";
    case Stage::reading: return "the host's reading of its records";
    case Stage::startup: return "its life-cycle entry init";
    case Stage::shutdown: return "its life-cycle entry deinit";
    case Stage::service: return "its service handler (service code " + std::to_string(stage.number) + ")";
    case Stage::value: return "the value callback of element " + number(stage.number);
    case Stage::vertical_value: return "the vertical value callback of element " + number(stage.number);
    case Stage::click:
      return "the callback of click area " + number(stage.number) +
             (stage.action != 0 ? " (action " + mouse_action_name(stage.action) + ")" : "");
    case Stage::drawing: return "the host's drawing of the gauge";
    case Stage::unloading: return "its entry routine (unloading)";
    case Stage::host: break;
  }
  return "the host's own work on it";
}

std::string end_text(const ModuleEnd& end) {
  const std::string where = stage_phrase(end.stage);
  // An unknown address leaves out the whole " at ..." part rather than showing a row of zeros.
  const std::string at = end.address != 0 ? " at " + hex(end.address, 8) : "";
  switch (end.kind) {
    case EndKind::crash:
      return "crashed in " + where + ": exception " + hex(end.code, 8) + at;
    case EndKind::stack_overflow:
      return "overflowed its stack in " + where + ": exception " + hex(end.code, 8) + at;
    case EndKind::exit:
      return "ended the process with exit code " + std::to_string(end.code) + " in " + where +
             ", before the host had its answer";
    case EndKind::hang: {
      char limit[32];
      // %g drops trailing zeros: 5.0 gives "5 s" and 0.25 gives "0.25 s".
      std::snprintf(limit, sizeof limit, "%g s", end.time_limit);
      return "did not come back from " + where + " within the time limit of " + limit + "; stopped";
    }
    case EndKind::bad_host_call: {
      return "called host service table entry at byte offset " + hex(end.host_entry) +
             ", which gauges must not use, in " + where + "; stopped";
    }
    case EndKind::memory_limit:
      return "used more than the memory limit of " + std::to_string(end.memory_mib) + " MiB in " + where +
             "; stopped";
    case EndKind::answer_too_large:
      return "made the host's answer larger than it takes in " + where + "; stopped";
    // The one text without a stage: InProcessModule::finish() finds the change after the job and
    // sets no stage.
    case EndKind::table_changed:
      return "changed the host's service table, which the host has put back; its answer does not count";
    case EndKind::answer_malformed:
      return "wrote what is no answer of the host's in " + where + "; stopped";
    case EndKind::none:
      break;
  }
  return "ended abnormally in " + where;
}

std::string end_line(const std::string* module, const ModuleEnd& end) {
  return "gauge-host: " + (module != nullptr ? printable(*module) + ": " : std::string()) + end_text(end);
}

std::string end_finding_id(const ModuleEnd& end) {
  if (const char* kind = kind_id(end.kind)) return std::string(kind) + "-in-" + stage_id(end.stage.stage);
  const FindingId id = end.kind == EndKind::memory_limit       ? FindingId::memory_limit
                       : end.kind == EndKind::answer_malformed ? FindingId::answer_malformed
                       : end.kind == EndKind::table_changed    ? FindingId::service_table_changed
                                                               : FindingId::answer_too_large;
  return std::string(kind_of(id).name);
}

bool end_has_stage(const ModuleEnd& end) { return kind_id(end.kind) != nullptr; }

int exit_code_of(const ModuleEnd& end) { return end.kind == EndKind::hang ? exit_timed_out : exit_crashed; }

}  // namespace gauge_host
