// Mouse actions the host hands to click areas, as bits of an area's mouse
// flags (module_interface.h): by name, "left" for a single left click and
// "repeat" for the left button held down, or as bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/module_interface.h"

namespace gauge_host {

// "left", "repeat", or a bit set written in hex ("0x" and up to eight digits).
std::optional<std::uint32_t> parse_mouse_action(std::string_view text);
std::string mouse_action_name(std::uint32_t action);

}  // namespace gauge_host
