/*
 * Writes no leading zeros; ten characters at most fit the buffer.
 */
#include "tests/support/hex.h"

#include <cstdio>

std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
  return text;
}
