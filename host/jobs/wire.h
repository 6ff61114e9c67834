// The bytes a worker and its supervisor exchange: numbers little-endian,
// texts and blobs with their length first. A reader never reads past what
// it was given and throws WireError on anything malformed: what comes back
// from a worker may have been written by a module's code.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gauge_host {

class WireError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WireWriter {
 public:
  WireWriter& u32(std::uint32_t value);
  WireWriter& f64(double value);  // the exact bits, NaN included
  WireWriter& text(std::string_view value);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class WireReader {
 public:
  explicit WireReader(std::string_view bytes) : rest_(bytes) {}
  std::uint32_t u32();
  double f64();
  std::string text();
  bool at_end() const { return rest_.empty(); }
  std::size_t left() const { return rest_.size(); }

 private:
  std::string_view take(std::size_t count);
  std::string_view rest_;
};

}  // namespace gauge_host
