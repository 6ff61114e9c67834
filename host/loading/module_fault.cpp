/*
 * Turns the record of how a module ended into one-line messages. describe_end picks the sentence
 * by the kind of end and fills in the place from stage_phrase, while stage_id gives a coarser,
 * fixed word for the same stage. The functions keep no state and return text that can follow a
 * module's name. The caller supplies the wording of a mouse action; end_summary is the variant
 * that falls back to its hex bits.
 */
#include "host/loading/module_fault.h"

#include <cstdio>

namespace gauge_host {
namespace {

std::string hex8(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

// The all-ones value stands for an unknown number and prints as "?", so element 0 can still be
// told apart from no known element.
std::string number(std::uint32_t value) { return value == 0xFFFFFFFF ? "?" : std::to_string(value); }

}  // namespace

std::string stage_phrase(const StageMark& stage, const std::string& action) {
  switch (stage.stage) {
    case Stage::loading: return "its entry routine (loading)";
    case Stage::reading: return "the host's reading of its records";
    case Stage::startup: return "its life-cycle entry init";
    case Stage::shutdown: return "its life-cycle entry deinit";
    case Stage::service: return "its service handler (service code " + std::to_string(stage.number) + ")";
    case Stage::value: return "the value callback of element " + number(stage.number);
    case Stage::vertical_value: return "the vertical value callback of element " + number(stage.number);
    // Whether the action is mentioned depends on the mark's bits, but its wording is the caller's
    // `action`; with bits of 0 that text is ignored.
    case Stage::click:
      return "the callback of click area " + number(stage.number) + (stage.action != 0 ? " (action " + action + ")" : "");
    case Stage::drawing: return "the host's drawing of the gauge";
    case Stage::unloading: return "its entry routine (unloading)";
    case Stage::host: break;
  }
  return "the host's own work on it";
}

const char* stage_id(Stage stage) {
  switch (stage) {
    case Stage::loading: return "entry-routine";
    case Stage::reading: return "reading";
    // Both life-cycle entries share one id, as both value callbacks do below; stage_phrase is what
    // tells them apart.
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

std::string describe_end(const ModuleEnd& end, const std::string& action) {
  const std::string where = stage_phrase(end.stage, action);
  // An unknown address (0) drops the whole " at ..." part, so the sentence ends after the
  // exception code.
  const std::string at = end.address != 0 ? " at " + hex8(end.address) : "";
  switch (end.kind) {
    case EndKind::crash:
      return "crashed in " + where + ": exception " + hex8(end.code) + at;
    case EndKind::stack_overflow:
      return "overflowed its stack in " + where + ": exception " + hex8(end.code) + at;
    // The exit code prints as unsigned decimal, unlike the hex exception codes: 0xC0000005 would
    // read 3221225477.
    case EndKind::exit:
      return "ended the process with exit code " + std::to_string(end.code) + " in " + where +
             ", before the host had its answer";
    case EndKind::hang: {
      char limit[32];
      // %g drops trailing zeros, so a limit of 10.0 reads "10 s" and 2.5 reads "2.5 s".
      std::snprintf(limit, sizeof limit, "%g s", end.time_limit);
      return "did not come back from " + where + " within the time limit of " + limit + "; stopped";
    }
    case EndKind::bad_host_call: {
      char entry[16];
      std::snprintf(entry, sizeof entry, "0x%X", static_cast<unsigned>(end.host_entry));
      return std::string("called host service table entry at byte offset ") + entry +
             ", which gauges must not use, in " + where + "; stopped";
    }
    case EndKind::answer_too_large:
      return "made the host's answer larger than it takes; stopped";
    case EndKind::none:
      break;
  }
  return "ended abnormally in " + where;
}

std::string end_summary(const ModuleEnd& end) { return describe_end(end, hex8(end.stage.action)); }

}  // namespace gauge_host
