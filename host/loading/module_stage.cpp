/*
 * Keeps one process-wide mark of the running stage and its module, copied to an outside record
 * once one is set. InStage spans nest: each saves the mark it replaces and puts it back on
 * destruction.
 */
#include "host/loading/module_stage.h"

namespace gauge_host {
namespace {

StageMark current;
const std::string* module = nullptr;
StageRecord* mirror = nullptr;

// Keeps only the pointer, so the module's name must outlive its span.
void set(const std::string* new_module, StageMark mark) {
  module = new_module;
  current = mark;
  if (mirror == nullptr) return;
  mirror->number = mark.number;
  mirror->action = mark.action;
  mirror->stage = static_cast<std::uint32_t>(mark.stage);
}

}  // namespace

FloatingPointControl::FloatingPointControl() {
  asm volatile("fnstcw %0" : "=m"(x87_));
  asm volatile("stmxcsr %0" : "=m"(sse_));
}

FloatingPointControl::~FloatingPointControl() {
  // Pending x87 exceptions first, which an unmasked control word would raise.
  asm volatile("fnclex\n\tfldcw %0" : : "m"(x87_));
  asm volatile("ldmxcsr %0" : : "m"(sse_));
}

InStage::InStage(const std::string& new_module, StageMark mark) : previous_module_(module), previous_(current) {
  set(&new_module, mark);
}

// The mark is restored first; control_ is destroyed after this body and then reloads the
// floating-point words.
InStage::~InStage() { set(previous_module_, previous_); }

StageMark current_stage() { return current; }
const std::string* current_module() { return module; }

void mirror_stages_to(StageRecord* record) {
  // Writes the present mark at once, so the record need not wait for the next change.
  mirror = record;
  set(module, current);
}

}  // namespace gauge_host
