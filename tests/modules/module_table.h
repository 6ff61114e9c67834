// What every shipped module's records must be where the families share a
// form: its tooltip, its element chain's shape with each element's image
// flags, and its service handler's form. Written out independently of the
// build's rows, so that a slip in either shows; what differs within a family
// (bitmaps, variables, boxes, events) is in each family's own table.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "host/model/gauge_model.h"
#include "runtime/module_interface.h"

struct ElementShape {
  gauge_host::ElementKind kind;
  std::uint32_t image_flags;
};

struct ModuleRow {
  std::string module;
  std::string tooltip;
  // Drawing order: the root, then each element's one child; the last has none.
  std::vector<ElementShape> chain;
  // The variable of the record the variant service handler hands the host on
  // every update; none: the plain handler, which never calls the host.
  std::optional<std::uint32_t> record_variable;
};

inline const std::vector<ModuleRow>& module_table() {
  using K = gauge_host::ElementKind;
  const std::vector<ElementShape> switch_chain = {{K::static_image, image_flags_plain}, {K::icon, image_flags_plain}};
  const std::vector<ElementShape> needle_chain = {{K::static_image, image_flags_plain},
                                                  {K::needle, image_flags_needle}};
  const ElementShape knob = {K::slider, image_flags_plain};
  static const std::vector<ModuleRow> table = {
      {"kel_jets", "Water Jets", switch_chain, std::nullopt},
      {"kel_mast", "Mast Beacon Light", switch_chain, std::nullopt},
      {"kel_screen", "Smoke Screen", switch_chain, std::nullopt},
      {"kel_running", "Navigation Lights", switch_chain, 0},
      {"kel_search", "Search Lights", switch_chain, 14},
      {"kel_dash", "Panel Lights", switch_chain, std::nullopt},
      {"kel_levers", "Throttle Control Unit", {{K::static_image, image_flags_plain}, knob, knob, knob, knob},
       std::nullopt},
      {"kel_tach_port", "Engine RPM Left", needle_chain, std::nullopt},
      {"kel_tach_stbd", "Engine RPM Right", needle_chain, std::nullopt},
      {"kel_tank_port", "Fuel Qty. Left", needle_chain, std::nullopt},
      {"kel_tank_stbd", "Fuel Qty. Right", needle_chain, std::nullopt},
  };
  return table;
}

// The row of `module`; throws std::out_of_range for a module not in the table.
inline const ModuleRow& module_row(const std::string& module) {
  for (const ModuleRow& row : module_table())
    if (row.module == module) return row;
  throw std::out_of_range(module + " is not in the module table");
}

inline void PrintTo(const ModuleRow& row, std::ostream* out) { *out << row.module; }
