// Numbers as the host writes addresses, ids and codes: 0x and upper-case hex
// digits, at least `digits` of them (0: as many as the value needs).
#pragma once

#include <cstdint>
#include <string>

namespace gauge_host {

std::string hex(std::uint32_t value, int digits = 0);

}  // namespace gauge_host
