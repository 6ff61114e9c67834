#include "host/jobs/wire.h"

#include <cstring>

namespace gauge_host {

WireWriter& WireWriter::u32(std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>(value >> (8 * i) & 0xFF);
  return *this;
}

WireWriter& WireWriter::f64(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  u32(static_cast<std::uint32_t>(bits));
  return u32(static_cast<std::uint32_t>(bits >> 32));
}

WireWriter& WireWriter::text(std::string_view value) {
  if (value.size() > 0xFFFFFFFFu) throw WireError("a text too long to send");
  u32(static_cast<std::uint32_t>(value.size()));
  bytes_ += value;
  return *this;
}

std::string_view WireReader::take(std::size_t count) {
  if (count > rest_.size()) throw WireError("cut short");
  const std::string_view taken = rest_.substr(0, count);
  rest_.remove_prefix(count);
  return taken;
}

std::uint32_t WireReader::u32() {
  const std::string_view b = take(4);
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(b[i]);
  return value;
}

double WireReader::f64() {
  const std::uint64_t low = u32();
  const std::uint64_t bits = low | static_cast<std::uint64_t>(u32()) << 32;
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string WireReader::text() {
  const std::uint32_t size = u32();
  return std::string(take(size));
}

}  // namespace gauge_host
