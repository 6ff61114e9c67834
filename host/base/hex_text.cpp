#include "host/base/hex_text.h"

#include <cstdio>

namespace gauge_host {

std::string hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
  return text;
}

}  // namespace gauge_host
