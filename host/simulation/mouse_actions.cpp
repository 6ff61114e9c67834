#include "host/simulation/mouse_actions.h"

#include <charconv>

#include "host/base/hex_text.h"

namespace gauge_host {

std::optional<std::uint32_t> parse_mouse_action(std::string_view text) {
  if (text == "left") return mouse_left_single;
  if (text == "repeat") return mouse_left_repeat;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::uint32_t bits = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no "0x" itself, so it starts past it. Trailing characters as in "0x20g",
    // values over 32 bits and zero, which would match no area, are refused.
    const auto [ptr, ec] = std::from_chars(text.data() + 2, end, bits, 16);
    if (ec == std::errc() && ptr == end && bits != 0) return bits;
  }
  return std::nullopt;
}

std::string mouse_action_name(std::uint32_t action) {
  if (action == mouse_left_single) return "left";
  if (action == mouse_left_repeat) return "repeat";
  return hex(action, 8);
}

}  // namespace gauge_host
