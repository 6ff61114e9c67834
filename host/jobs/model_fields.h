// The gauge model's records as a worker's answer carries them, each one's
// fields listed once here rather than in the model, which knows nothing of
// the wire. The codec (codec.h) finds these beside its own; which kinds an
// answer may name is checked here too.
#pragma once

#include "host/model/fired_event.h"
#include "host/model/gauge_model.h"

namespace gauge_host {

template <class Io>
void wire_fields(Io& io, ::Box& box) {
  io(box.x, box.y, box.width, box.height);
}

template <class Io>
void wire_fields(Io& io, ::Point& point) {
  io(point.x, point.y);
}

template <class Io>
void wire_fields(Io& io, VariableModel& variable) {
  io(variable.id, variable.record_rva);
}

template <class Io>
void wire_fields(Io& io, NeedlePoint& point) {
  io(point.x, point.y, point.value, point.angle);
}

template <class Io>
void wire_fields(Io& io, ElementModel& e) {
  io(e.rva, e.kind, e.bitmap_id, e.position, e.reference, e.image_flags, e.failure_list_rva, e.variable,
     e.value_callback_rva, e.selection_mode, e.picture_count, e.needle_map, e.horizontal_scale, e.vertical_variable,
     e.vertical_scale, e.vertical_callback_rva, e.children);
}

template <class Io>
void wire_fields(Io& io, MouseAreaModel& area) {
  io(area.kind, area.box, area.cursor, area.help_id, area.flags, area.event_id, area.callback_rva, area.tooltip,
     area.extra_rva);
}

template <class Io>
void wire_fields(Io& io, GaugeModel& g) {
  io(g.module_path, g.library_name, g.module_id, g.interface_version, g.linkage_flags, g.priority, g.init_rva,
     g.deinit_rva, g.name, g.header_rva, g.header_version, g.width_mm, g.service_handler_rva, g.mouse_areas_rva,
     g.root, g.mouse_areas);
}

template <class Io>
void wire_fields(Io& io, FiredEvent& event) {
  io(event.event_id, event.value);
}

constexpr bool wire_valid(ElementKind kind) {
  return kind == ElementKind::static_image || kind == ElementKind::needle || kind == ElementKind::slider ||
         kind == ElementKind::icon;
}
constexpr bool wire_valid(MouseKind kind) {
  return kind == MouseKind::terminator || kind == MouseKind::list_start || kind == MouseKind::click_area ||
         kind == MouseKind::list_end || kind == MouseKind::tooltip;
}

}  // namespace gauge_host
