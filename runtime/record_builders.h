// Small constexpr builders for gauge records, so that a gauge's source reads
// like its table: every field that does not vary is filled here once.
//
// All records must be constant-initialised (declare them constinit): modules
// carry no runtime that could run initialisers at load.
#pragma once

#include <cstdint>

#include "runtime/callbacks.h"
#include "runtime/linkage.h"
#include "runtime/pixel_geometry.h"
#include "runtime/records.h"
#include "runtime/service_handler.h"

// The gauge name held inside the module's records: NUL-terminated text of up
// to gauge_name_capacity - 1 characters; a fixed size keeps the records one
// plain aggregate. A module's gauge name is its module name, which the build
// hands every module as GAUGE_MODULE_NAME.
inline constexpr int gauge_name_capacity = 32;

struct GaugeName {
  char text[gauge_name_capacity];
};

namespace describe_detail {
// Never defined: a name that does not fit stops the compiler here rather
// than being cut short.
void gauge_name_is_longer_than_its_record();
void gauge_name_is_empty();
}  // namespace describe_detail

consteval GaugeName gauge_name(const char* name) {
  GaugeName result{};
  int length = 0;
  while (name[length] != '\0') {
    if (length == gauge_name_capacity - 1) describe_detail::gauge_name_is_longer_than_its_record();
    result.text[length] = name[length];
    ++length;
  }
  if (length == 0) describe_detail::gauge_name_is_empty();
  return result;
}

constexpr VariableRecord variable(std::uint32_t id) { return {id, nullptr, 0, 0.0, 0.0}; }

constexpr GaugeHeader gauge_header(const GaugeName& name, ElementHeader* const* element_slot,
                                   const MouseAreaRecord* mouse_areas,
                                   ServiceHandlerFn service_handler) {
  return {.version = gauge_header_version,
          .name = name.text,
          .element_list = element_slot,
          .zero_0c = {},
          .width_mm = gauge_width_mm,
          .zero_30 = {},
          .mouse_areas = mouse_areas,
          .service_handler = service_handler,
          .zero_58 = {}};
}

constexpr ModuleLinkage module_linkage(const GaugeHeader* gauge) {
  return {.module_id = ::module_id,
          .init = &module_startup,
          .deinit = &module_shutdown,
          .flags = 0,
          .priority = 0,
          .interface_version = ::interface_version,
          .gauges = {gauge, nullptr}};
}

// What every element header holds; `reference` is the needle's pivot, else 0, 0.
struct ElementPlace {
  std::uint32_t kind;
  std::uint32_t bitmap_id;
  Point position;
  Point reference;
  std::uint32_t image_flags;
};

constexpr ElementHeader element_header(const ElementPlace& place, const GaugeHeader* gauge,
                                       ElementHeader* const* next, const FailureList* failures) {
  return {.kind = place.kind,
          .bitmap_id = place.bitmap_id,
          .x = place.position.x,
          .y = place.position.y,
          .zero_10 = 0,
          .zero_14 = 0,
          .reference_x = place.reference.x,
          .reference_y = place.reference.y,
          .gauge = gauge,
          .zero_24 = nullptr,
          .next = next,
          .failures = failures,
          .image_flags = place.image_flags,
          .zero_34 = 0,
          .zero_38 = 0};
}

constexpr ElementPlace static_image(std::uint32_t bitmap_id) {
  return {kind::static_image, bitmap_id, {0, 0}, {0, 0}, image_flags_plain};
}

constexpr ElementPlace icon_place(std::uint32_t bitmap_id, Point position) {
  return {kind::icon, bitmap_id, position, {0, 0}, image_flags_plain};
}

constexpr ElementPlace needle_place(std::uint32_t bitmap_id, Point pivot_on_dial,
                                    Point pivot_in_picture) {
  return {kind::needle, bitmap_id, pivot_on_dial, pivot_in_picture, image_flags_needle};
}

constexpr ElementPlace slider_place(std::uint32_t bitmap_id, Point position) {
  return {kind::slider, bitmap_id, position, {0, 0}, image_flags_plain};
}

constexpr StaticImageElement static_element(const ElementHeader& header) {
  return {.header = header, .zero = {}};
}

constexpr IconElement icon_element(const ElementHeader& header, std::uint32_t variable_id,
                                   std::uint32_t picture_count, ValueCallbackFn callback) {
  return {.header = header,
          .variable = variable(variable_id),
          .zero_58 = 0,
          .selection_mode = icon_selection_mode,
          .zero_60 = {},
          .picture_count = picture_count,
          .zero_74 = {},
          .value_callback = callback,
          .zero_88 = 0};
}

constexpr NeedleMapPoint map_point(std::int32_t x, std::int32_t y, double value) {
  return {x, y, value, 0.0};
}

constexpr NeedleElement needle_element(const ElementHeader& header, std::uint32_t variable_id,
                                       const NeedleMapPoint* map, std::uint32_t map_count,
                                       ValueCallbackFn callback) {
  return {.header = header,
          .variable = variable(variable_id),
          .zero_58 = {},
          .map = map,
          .map_count = map_count,
          .zero_78 = {},
          .value_callback = callback,
          .zero_e4 = 0,
          .zero_e8 = 0};
}

// A knob that moves only vertically: the horizontal record names variable 0
// with scale 0.0, as in every slider of this panel. `Element` is the slider
// being defined; each of its axes gets a value callback of its own.
template <auto* Element>
constexpr SliderElement vertical_slider(const ElementHeader& header, std::uint32_t variable_id,
                                        double vertical_scale) {
  return {.header = header,
          .horizontal = variable(0),
          .zero_58 = 0,
          .horizontal_scale = 0.0,
          .zero_64 = 0,
          .vertical = variable(variable_id),
          .zero_84 = 0,
          .vertical_scale = vertical_scale,
          .zero_90 = {},
          .horizontal_callback = &ValuePassCallback<Element>,
          .vertical_callback = &ValuePassCallbackY<Element>,
          .zero_b0 = {}};
}

// Mouse-area records in the order every list uses.
constexpr MouseAreaRecord list_marker(std::uint32_t kind) {
  return {.kind = kind, .x = 0, .y = 0, .width = 0, .height = 0, .cursor = cursor_none,
          .help_id = 0, .flags = 0, .event_id = 0, .none = nullptr, .extra = nullptr};
}
constexpr MouseAreaRecord list_start() { return list_marker(mouse_kind::list_start); }
constexpr MouseAreaRecord list_end() { return list_marker(mouse_kind::list_end); }
constexpr MouseAreaRecord list_terminator() { return list_marker(mouse_kind::terminator); }

constexpr MouseAreaRecord tooltip(const char* text, const TooltipArguments* arguments) {
  return {.kind = mouse_kind::tooltip, .x = 0, .y = 0, .width = 0, .height = 0,
          .cursor = cursor_none, .help_id = 0, .flags = 0, .event_id = 0, .tooltip = text,
          .extra = arguments};
}

constexpr MouseAreaRecord click_area(Box box, std::uint32_t mouse_flags, MouseCallbackFn callback) {
  return {.kind = mouse_kind::click_area, .x = box.x, .y = box.y, .width = box.width,
          .height = box.height, .cursor = cursor_hand, .help_id = 0, .flags = mouse_flags,
          .event_id = 0, .callback = callback, .extra = nullptr};
}
