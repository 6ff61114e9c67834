#include "host/reports/json_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gauge_host {

void JsonWriter::indent() {
  out_ += '\n';
  out_.append(2 * levels_.size(), ' ');
}

void JsonWriter::separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (level.has_items) out_ += level.inline_items ? ", " : ",";
  level.has_items = true;
  if (!level.inline_items) indent();
}

JsonWriter& JsonWriter::begin_object() {
  separate();
  out_ += '{';
  levels_.push_back({false, false});
  return *this;
}

JsonWriter& JsonWriter::end_object() {
  const bool had = levels_.back().has_items;
  levels_.pop_back();
  if (had) indent();
  out_ += '}';
  if (levels_.empty()) out_ += '\n';
  return *this;
}

JsonWriter& JsonWriter::begin_array(bool inline_items) {
  separate();
  out_ += '[';
  levels_.push_back({false, inline_items});
  return *this;
}

JsonWriter& JsonWriter::end_array() {
  const Level level = levels_.back();
  levels_.pop_back();
  if (level.has_items && !level.inline_items) indent();
  out_ += ']';
  return *this;
}

JsonWriter& JsonWriter::key(const std::string& name) {
  value(name);
  out_ += ": ";
  after_key_ = true;
  return *this;
}

namespace {

// The length of the well-formed UTF-8 sequence starting at text[at], or 0.
std::size_t utf8_sequence(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // Each lead byte's length and the range its second byte must lie in (no
  // overlong forms, no surrogates, nothing past U+10FFFF).
  struct Form {
    unsigned char first, last;
    std::size_t length;
    unsigned char low, high;
  };
  static constexpr Form forms[] = {{0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
                                   {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F},
                                   {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
                                   {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F}};
  for (const Form& form : forms) {
    if (lead < form.first || lead > form.last) continue;
    if (at + form.length > text.size() || byte(at + 1) < form.low || byte(at + 1) > form.high) return 0;
    for (std::size_t i = 2; i < form.length; ++i) {
      if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return form.length;
  }
  return 0;
}

}  // namespace

JsonWriter& JsonWriter::value(const std::string& text) {
  separate();
  out_ += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (const std::size_t length = c >= 0x80 ? utf8_sequence(text, i) : 0; length > 0) {
          // The host's own text (paths as the user gave them) is UTF-8.
          out_.append(text, i, length);
          i += length - 1;
        } else if (c < 0x20 || c >= 0x7F) {
          // Other bytes are a module's 8-bit text; each is shown as the
          // letter of that value, and the JSON stays valid.
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
          out_ += escaped;
        } else {
          out_ += static_cast<char>(c);
        }
    }
  }
  out_ += '"';
  return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
  separate();
  out_ += std::to_string(number);
  return *this;
}

JsonWriter& JsonWriter::value(double number) {
  if (!std::isfinite(number)) return null();
  separate();
  // The shortest form that reads back as the same double.
  char text[32];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, number);
    if (std::strtod(text, nullptr) == number) break;
  }
  out_ += text;
  return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
  separate();
  out_ += flag ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  separate();
  out_ += "null";
  return *this;
}

}  // namespace gauge_host
