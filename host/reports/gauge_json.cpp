#include "host/reports/gauge_json.h"

#include "host/loading/host_services.h"
#include "host/reports/json_writer.h"

namespace gauge_host {
namespace {

void point(JsonWriter& out, const char* name, Point p) {
  out.key(name).begin_array(true).value(p.x).value(p.y).end_array();
}

void variable(JsonWriter& out, const char* name, const VariableModel& v) {
  out.key(name).begin_object().field("id", v.id).field("record_rva", v.record_rva).end_object();
}

void element(JsonWriter& out, const ElementModel& e) {
  out.begin_object();
  out.field("kind", kind_name(e.kind));
  out.field("rva", e.rva);
  out.field("bitmap_id", e.bitmap_id);
  point(out, "position", e.position);
  point(out, "reference", e.reference);
  out.field("image_flags", e.image_flags);
  out.field("failure_list_rva", e.failure_list_rva);
  switch (e.kind) {
    case ElementKind::icon:
      variable(out, "variable", e.variable);
      out.field("value_callback_rva", e.value_callback_rva);
      out.field("selection_mode", e.selection_mode);
      out.field("picture_count", e.picture_count);
      break;
    case ElementKind::needle:
      variable(out, "variable", e.variable);
      out.field("value_callback_rva", e.value_callback_rva);
      out.key("needle_map").begin_array();
      for (const NeedlePoint& p : e.needle_map) {
        out.begin_object().field("x", p.x).field("y", p.y).field("value", p.value).field("angle", p.angle).end_object();
      }
      out.end_array();
      break;
    case ElementKind::slider:
      variable(out, "horizontal_variable", e.variable);
      out.field("horizontal_scale", e.horizontal_scale);
      out.field("horizontal_callback_rva", e.value_callback_rva);
      variable(out, "vertical_variable", e.vertical_variable);
      out.field("vertical_scale", e.vertical_scale);
      out.field("vertical_callback_rva", e.vertical_callback_rva);
      break;
    case ElementKind::static_image:
      break;
  }
  out.key("children").begin_array();
  for (const ElementModel& child : e.children) element(out, child);
  out.end_array();
  out.end_object();
}

}  // namespace

std::string describe_json(const LoadedGauge& gauge) {
  const GaugeModel& m = gauge.model();
  JsonWriter out;
  out.begin_object();
  out.field("module", m.module_path);
  out.field("library_name", m.library_name);
  out.field("module_id", m.module_id);
  out.field("interface_version", m.interface_version);
  out.field("init_rva", m.init_rva);
  out.field("deinit_rva", m.deinit_rva);
  out.key("gauge").begin_object();
  out.field("name", m.name);
  out.field("header_rva", m.header_rva);
  out.field("header_version", m.header_version);
  out.field("width_mm", m.width_mm);
  out.field("service_handler_rva", m.service_handler_rva);
  out.field("tooltip", m.tooltip());
  out.key("root");
  element(out, m.root);
  out.key("mouse_areas").begin_array();
  HostServices& host = HostServices::instance();
  for (const MouseAreaModel& a : m.mouse_areas) {
    out.begin_object();
    out.field("kind", mouse_kind_name(a.kind));
    out.key("box").begin_array(true).value(a.box.x).value(a.box.y).value(a.box.width).value(a.box.height).end_array();
    out.field("cursor", a.cursor);
    out.field("help_id", a.help_id);
    out.field("flags", a.flags);
    out.field("event_id", a.event_id);
    if (a.kind == MouseKind::tooltip) {
      out.field("tooltip", a.tooltip);
    } else {
      out.field("callback_rva", a.callback_rva);
    }
    out.field("extra_rva", a.extra_rva);
    if (a.kind == MouseKind::click_area) {
      const auto before = host.take_calls();
      gauge.click(a);
      out.key("fires").begin_array();
      for (const HostCall& call : host.take_calls()) {
        if (call.kind == HostCall::Kind::fire_event) {
          out.begin_object().field("event_id", call.event_id).field("value", call.value).end_object();
        }
      }
      out.end_array();
      for (const HostCall& call : before) host.record(call);
    }
    out.end_object();
  }
  out.end_array();
  out.end_object();
  out.end_object();
  return out.text();
}

}  // namespace gauge_host
