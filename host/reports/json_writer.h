// A small streaming JSON writer: enough for the gauge host's reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gauge_host {

class JsonWriter {
 public:
  JsonWriter& begin_object();
  JsonWriter& end_object();
  // An inline array keeps its items on one line: for short lists of numbers.
  JsonWriter& begin_array(bool inline_items = false);
  JsonWriter& end_array();
  JsonWriter& key(const std::string& name);
  JsonWriter& value(const std::string& text);
  JsonWriter& value(const char* text) { return value(std::string(text)); }
  JsonWriter& value(std::int64_t number);
  JsonWriter& value(std::uint32_t number) { return value(static_cast<std::int64_t>(number)); }
  JsonWriter& value(std::int32_t number) { return value(static_cast<std::int64_t>(number)); }
  JsonWriter& value(double number);  // non-finite numbers are written as null
  JsonWriter& value(bool flag);
  JsonWriter& null();

  template <typename T>
  JsonWriter& field(const std::string& name, const T& v) {
    key(name);
    return value(v);
  }

  const std::string& text() const { return out_; }

 private:
  void separate();
  void indent();
  std::string out_;
  struct Level {
    bool has_items;
    bool inline_items;
  };
  std::vector<Level> levels_;
  bool after_key_ = false;
};

}  // namespace gauge_host
