// What one toggle switch module sets in the shared switch description
// (toggle_switch.cpp): its row of values, nothing else.
#pragma once

#include <cstdint>

#include "runtime/describe.h"

struct SwitchRow {
  const char* name;              // module and gauge name
  const char* tooltip;
  std::uint32_t plate_bitmap;    // the background
  std::uint32_t lever_bitmaps;   // lever down; lever up is the next id
  std::uint32_t state_variable;  // host variable: 0 off (lever down), 1 on (up)
  Box click_box;                 // in pixels of the plate
  MouseCallbackFn click;         // fires the system's toggle event
  ServiceHandlerFn service_handler;
};
