#include "host/reports/gauge_json.h"

#include <cstdio>
#include <string_view>

#include "host/base/printable_text.h"

namespace gauge_host {
namespace {

using Json = nlohmann::ordered_json;

Json point(Point p) { return Json::array({p.x, p.y}); }

// Both inner lists are a string and a value, which the JSON library reads as one object with two
// members, not as an array of arrays.
Json variable(const VariableModel& v) { return {{"id", v.id}, {"record_rva", v.record_rva}}; }

Json element(const ElementModel& e) {
  Json out;
  out["kind"] = kind_name(e.kind);
  out["rva"] = e.rva;
  out["bitmap_id"] = e.bitmap_id;
  out["position"] = point(e.position);
  out["reference"] = point(e.reference);
  out["image_flags"] = e.image_flags;
  out["failure_list_rva"] = e.failure_list_rva;
  switch (e.kind) {
    case ElementKind::icon:
      out["variable"] = variable(e.variable);
      out["value_callback_rva"] = e.value_callback_rva;
      out["selection_mode"] = e.selection_mode;
      out["picture_count"] = e.picture_count;
      break;
    case ElementKind::needle: {
      out["variable"] = variable(e.variable);
      out["value_callback_rva"] = e.value_callback_rva;
      Json map = Json::array();
      for (const NeedlePoint& p : e.needle_map)
        map.push_back({{"x", p.x}, {"y", p.y}, {"value", p.value}, {"angle", p.angle}});
      out["needle_map"] = std::move(map);
      break;
    }
    // A slider keeps its horizontal axis in the fields an icon or needle uses for its one value,
    // so variable and value_callback_rva come out here under horizontal names.
    case ElementKind::slider:
      out["horizontal_variable"] = variable(e.variable);
      out["horizontal_scale"] = e.horizontal_scale;
      out["horizontal_callback_rva"] = e.value_callback_rva;
      out["vertical_variable"] = variable(e.vertical_variable);
      out["vertical_scale"] = e.vertical_scale;
      out["vertical_callback_rva"] = e.vertical_callback_rva;
      break;
    case ElementKind::static_image:
      break;
  }
  // Written even when empty, so a reader finds the key on a leaf too. The recursion goes as deep
  // as the element tree.
  Json children = Json::array();
  for (const ElementModel& child : e.children) children.push_back(element(child));
  out["children"] = std::move(children);
  return out;
}

Json mouse_area(const MouseAreaModel& a, const std::vector<FiredEvent>* fired_events) {
  Json out;
  out["kind"] = mouse_kind_name(a.kind);
  out["box"] = Json::array({a.box.x, a.box.y, a.box.width, a.box.height});
  out["cursor"] = a.cursor;
  out["help_id"] = a.help_id;
  out["flags"] = a.flags;
  out["event_id"] = a.event_id;
  if (a.kind == MouseKind::tooltip) {
    out["tooltip"] = a.tooltip;
  } else {
    out["callback_rva"] = a.callback_rva;
  }
  out["extra_rva"] = a.extra_rva;
  if (a.kind == MouseKind::click_area) {
    Json fires = Json::array();
    if (fired_events != nullptr)
      for (const FiredEvent& fired : *fired_events)
        fires.push_back({{"event_id", fired.event_id}, {"value", fired.value}});
    out["fires"] = std::move(fires);
  }
  return out;
}

}  // namespace

std::string json_text(const nlohmann::ordered_json& document) {
  // Texts are UTF-8 already; should a byte not be, it is shown replaced
  // rather than failing the report.
  const std::string text = document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::string_view rest = text;
  std::string out;
  out.reserve(text.size() + 1);
  while (!rest.empty()) {
    char32_t c = 0;
    const std::size_t decoded = utf8_at(rest, c);
    // An undecodable byte is copied as it is and stepped over alone; a length of 0 would keep the
    // loop from ending.
    const std::size_t length = decoded != 0 ? decoded : 1;
    // The C0 controls JSON escapes in strings itself, and the newlines
    // between lines are the layout's.
    if (decoded != 0 && c >= 0x7F && acts_on_terminal(c)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out.append(rest.substr(0, length));
    }
    rest.remove_prefix(length);
  }
  return out + "\n";
}

nlohmann::ordered_json describe_json(const std::string& module, const Description& description) {
  const GaugeModel& m = description.model;
  Json out;
  out["module"] = module;
  out["library_name"] = m.library_name;
  out["module_id"] = m.module_id;
  out["interface_version"] = m.interface_version;
  out["init_rva"] = m.init_rva;
  out["deinit_rva"] = m.deinit_rva;
  // ordered_json keeps its members in a vector, so adding another member to out while g is in use
  // could leave g dangling; the top-level fields are therefore set first.
  Json& g = out["gauge"];
  g["name"] = m.name;
  g["header_rva"] = m.header_rva;
  g["header_version"] = m.header_version;
  g["width_mm"] = m.width_mm;
  g["service_handler_rva"] = m.service_handler_rva;
  g["tooltip"] = m.tooltip();
  g["root"] = element(m.root);
  Json areas = Json::array();
  for (std::size_t i = 0; i < m.mouse_areas.size(); ++i)
    areas.push_back(mouse_area(m.mouse_areas[i], i < description.fires.size() ? &description.fires[i] : nullptr));
  g["mouse_areas"] = std::move(areas);
  return out;
}

}  // namespace gauge_host
