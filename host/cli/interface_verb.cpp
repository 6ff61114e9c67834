#include <cstdio>

#include <nlohmann/json.hpp>

#include "host/cli/verbs.h"
#include "host/model/gauge_model.h"
#include "host/reports/gauge_json.h"
#include "runtime/module_interface.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host interface\n"
    "Prints the values of the module interface the host works with as JSON:\n"
    "record kinds, image flags, mouse actions and cursor codes, service codes,\n"
    "the service table entries modules call, resource types. Tools that read\n"
    "`describe` output (the browser panel) take them from here.\n";

int interface_values(const VerbOptions&) {
  nlohmann::ordered_json out;
  out["module_id"] = module_id;
  out["interface_version"] = interface_version;
  out["gauge_header_version"] = gauge_header_version;
  out["panel_service_table_id"] = panel_service_table_id;
  out["service_table_entries"] = {{"fire_event", fire_event_offset}, {"look_up_variable", look_up_variable_offset}};
  auto& kinds = out["element_kinds"];
  for (ElementKind k : {ElementKind::static_image, ElementKind::needle, ElementKind::slider, ElementKind::icon})
    kinds[kind_name(k)] = static_cast<std::uint32_t>(k);
  auto& mouse_kinds = out["mouse_kinds"];
  for (MouseKind k : {MouseKind::terminator, MouseKind::list_start, MouseKind::click_area, MouseKind::list_end,
                      MouseKind::tooltip})
    mouse_kinds[mouse_kind_name(k)] = static_cast<std::uint32_t>(k);
  out["image_flags"] = {{"plain", image_flags_plain}, {"needle", image_flags_needle}};
  out["icon_selection_mode"] = icon_selection_mode;
  out["mouse_actions"] = {{"left", mouse_left_single}, {"repeat", mouse_left_repeat}};
  out["cursors"] = {{"none", cursor_none}, {"hand", cursor_hand}};
  out["service_codes"] = {{"bind", service_bind}, {"update", service_update}, {"release", service_release}};
  out["resources"] = {{"bitmap_type", bitmap_resource_type},
                      {"version_type", version_resource_type},
                      {"version_id", version_resource_id},
                      {"language", resource_language}};
  std::fputs(json_text(out).c_str(), stdout);
  return 0;
}

}  // namespace

const Verb interface_verb = {"interface",
                             "the values of the module interface the host works with, as JSON",
                             help,
                             {.modules = false, .arguments = ""},
                             &interface_values};

}  // namespace gauge_host::cli
