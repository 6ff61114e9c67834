// The records of the checker, the simulation and the reports that a worker
// is sent or answers, each one's fields listed once here rather than beside
// the record, so that those layers know nothing of the wire; the codec
// (codec.h) finds these. Which kinds an answer may name is checked here too.
#pragma once

#include <cstddef>

#include "host/check/finding.h"
#include "host/reports/description.h"
#include "host/reports/picture_record.h"
#include "host/reports/preview_states.h"
#include "host/reports/preview_writer.h"
#include "host/simulation/host_model.h"
#include "host/simulation/life_calls.h"

namespace gauge_host {

template <class Io>
void wire_fields(Io& io, Finding& finding) {
  io(finding.id, finding.text);
}

template <class Io>
void wire_fields(Io& io, LifeCall& call) {
  io(call.kind, call.number, call.action, call.value);
}

template <class Io>
void wire_fields(Io& io, EventOutcome& outcome) {
  io(outcome.event, outcome.value, outcome.known, outcome.variable, outcome.before, outcome.after);
}

template <class Io>
void wire_fields(Io& io, PictureRecord& picture) {
  io(picture.width, picture.height, picture.rgb);
}

template <class Io>
void wire_fields(Io& io, PreviewState& state) {
  io(state.kind, state.variable, state.first, state.variables);
}

template <class Io>
void wire_fields(Io& io, PreviewVariable& variable) {
  io(variable.id, variable.kind, variable.position);
}

template <class Io>
void wire_fields(Io& io, PreviewArea& area) {
  io(area.box, area.events);
}

template <class Io>
void wire_fields(Io& io, PreviewPicture& picture) {
  io(picture.state, picture.picture);
}

template <class Io>
void wire_fields(Io& io, PreviewResult& result) {
  io(result.refusal, result.tooltip, result.variables, result.areas, result.pictures);
}

template <class Io>
void wire_fields(Io& io, Description& description) {
  io(description.model, description.fires);
}

constexpr bool wire_valid(FindingId id) { return static_cast<std::size_t>(id) < finding_kinds.size(); }
constexpr bool wire_valid(LifeCall::Kind kind) {
  return kind >= LifeCall::Kind::service && kind <= LifeCall::Kind::click;
}
constexpr bool wire_valid(PreviewState::Kind kind) { return kind <= PreviewState::Kind::above; }

}  // namespace gauge_host
