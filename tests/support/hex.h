// Numbers as the host's messages write addresses and ids: 0x and lower-case
// hex digits.
#pragma once

#include <cstdint>
#include <string>

std::string hex(std::uint32_t value);
