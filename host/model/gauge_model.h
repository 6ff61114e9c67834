// A gauge as the host sees it once its records are read: plain values, no
// pointers into the module. Addresses are kept as offsets from the module's
// image base (RVAs), so a model is the same whichever address the module
// was loaded at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/module_interface.h"
#include "runtime/pixel_geometry.h"

namespace gauge_host {

// The gauges' own pixel geometry, one type for records and model alike.
using ::Box;
using ::Point;

// Resource ids are 16 bits; no element shows a bitmap past this one.
inline constexpr std::uint32_t max_bitmap_id = 0xFFFF;
// The most pictures an icon chooses among, in every verb alike.
inline constexpr std::uint32_t max_icon_pictures = 256;

enum class ElementKind : std::uint32_t {
  static_image = kind::static_image,
  needle = kind::needle,
  slider = kind::slider,
  icon = kind::icon,
};

const char* kind_name(ElementKind kind);

struct VariableModel {
  std::uint32_t id = 0;
  std::uint32_t record_rva = 0;  // where the host writes the value
  bool operator==(const VariableModel&) const = default;
};

struct NeedlePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  double value = 0.0;
  double angle = 0.0;
  bool operator==(const NeedlePoint&) const = default;
};

struct ElementModel {
  std::uint32_t rva = 0;
  ElementKind kind = ElementKind::static_image;
  std::uint32_t bitmap_id = 0;
  Point position;
  Point reference;
  std::uint32_t image_flags = 0;
  std::uint32_t failure_list_rva = 0;

  // Icon, needle, and a slider's horizontal axis.
  VariableModel variable;
  std::uint32_t value_callback_rva = 0;

  // Icon.
  std::uint32_t selection_mode = 0;
  std::uint32_t picture_count = 0;

  // Needle.
  std::vector<NeedlePoint> needle_map;

  // Slider: `variable` and `value_callback_rva` are the horizontal axis.
  double horizontal_scale = 0.0;
  VariableModel vertical_variable;
  double vertical_scale = 0.0;
  std::uint32_t vertical_callback_rva = 0;

  std::vector<ElementModel> children;  // next-element list, in order
  bool operator==(const ElementModel&) const = default;
};

enum class MouseKind : std::uint32_t {
  terminator = mouse_kind::terminator,
  list_start = mouse_kind::list_start,
  click_area = mouse_kind::click_area,
  list_end = mouse_kind::list_end,
  tooltip = mouse_kind::tooltip,
};

const char* mouse_kind_name(MouseKind kind);

struct MouseAreaModel {
  MouseKind kind = MouseKind::terminator;
  Box box;
  std::int32_t cursor = cursor_none;
  std::uint32_t help_id = 0;
  std::uint32_t flags = 0;
  std::uint32_t event_id = 0;
  std::uint32_t callback_rva = 0;  // click areas
  std::string tooltip;             // tooltip records
  std::uint32_t extra_rva = 0;
  bool operator==(const MouseAreaModel&) const = default;
};

struct GaugeModel {
  std::string module_path;
  std::string library_name;  // as the export directory names it
  std::uint32_t module_id = 0;
  std::uint32_t interface_version = 0;
  std::uint32_t linkage_flags = 0;
  std::uint32_t priority = 0;
  std::uint32_t init_rva = 0;
  std::uint32_t deinit_rva = 0;

  std::string name;  // the gauge name of the header
  std::uint32_t header_rva = 0;
  std::uint32_t header_version = 0;
  std::uint32_t width_mm = 0;
  std::uint32_t service_handler_rva = 0;
  std::uint32_t mouse_areas_rva = 0;

  ElementModel root;
  std::vector<MouseAreaModel> mouse_areas;  // up to and including the terminator

  // The text of the first tooltip record, empty when there is none.
  std::string tooltip() const;
  bool operator==(const GaugeModel&) const = default;
};

// The bitmap ids an element can show: its own, and for an icon the ids after
// it up to its picture count (at least one, at most max_icon_pictures, none
// past max_bitmap_id).
std::vector<std::uint32_t> bitmap_ids(const ElementModel& element);

// Every element in drawing order: each element before its children, each
// next-element list in order.
std::vector<const ElementModel*> drawing_order(const GaugeModel& gauge);

// The host variables whose values the gauge's elements show, each once, in
// drawing order: an icon's or needle's variable, a slider's vertical one,
// and a slider's horizontal one unless its id is 0 (no horizontal motion).
std::vector<std::uint32_t> variables_read(const GaugeModel& gauge);

// Click areas are counted from 1 in list order, as every message, check
// finding, stage and preview names them; `index` is the record's place in
// the whole mouse-area list. 0 for a record that is no click area.
std::size_t click_area_number(const GaugeModel& gauge, std::size_t index);

}  // namespace gauge_host
