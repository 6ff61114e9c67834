// Texts a module carries (its gauge name, tooltips, the library name of its
// export directory) are 8-bit text in the code page of the host's English
// Windows, 1252. Everything the gauge host writes is UTF-8, so it reads them
// into UTF-8 once, where it reads them from the module.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gauge_host {

namespace module_text_detail {

// Windows-1252 from 0x80 to 0x9F; everything else is Latin-1 there.
constexpr std::array<char32_t, 32> cp1252_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace module_text_detail

// Each byte as its Windows-1252 character; the five bytes that code page
// leaves without one stand for the control characters of the same number,
// as Windows reads them.
inline std::string utf8_from_module_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto b = static_cast<std::uint8_t>(byte);
    module_text_detail::append_utf8(
        out, b >= 0x80 && b < 0xA0 ? module_text_detail::cp1252_high[b - 0x80] : char32_t{b});
  }
  return out;
}

}  // namespace gauge_host
