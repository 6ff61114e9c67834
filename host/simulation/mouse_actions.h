// Mouse actions the host hands to click areas, as bits of an area's mouse
// flags. The panel's areas use two: every area answers a single left click,
// and the lever areas also answer the left button held down, which repeats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gauge_host {

inline constexpr std::uint32_t mouse_left_single = 0x20000000;
inline constexpr std::uint32_t mouse_left_repeat = 0x00200000;

// "left", "repeat", or a bit set written in hex ("0x20000000").
std::optional<std::uint32_t> parse_mouse_action(std::string_view text);
std::string mouse_action_name(std::uint32_t action);

}  // namespace gauge_host
