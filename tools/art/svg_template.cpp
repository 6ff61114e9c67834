/*
 * One pass from left to right copies the text, swaps placeholders for their values and notes the
 * keys used; the values are then checked against that note. Inserted values are not scanned again,
 * so an '@' inside one stays text.
 */
#include "tools/art/svg_template.h"

#include <set>

#include "common/xml_text.h"

namespace {

bool is_key_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

bool fill_template(const std::string& text, const Substitutions& values, std::string& out,
                   std::string& error) {
  std::set<std::string> used;
  out.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t at = text.find('@', pos);
    if (at == std::string::npos) break;
    std::size_t end = at + 1;
    while (end < text.size() && is_key_char(text[end])) ++end;
    if (end == at + 1 || end >= text.size() || text[end] != '@') {
      out.append(text, pos, at + 1 - pos);  // a lone '@' is text
      // Only this '@' is passed over, so the next can still open a key: in "@A @B@" the first is
      // text and B is filled.
      pos = at + 1;
      continue;
    }
    const std::string key = text.substr(at + 1, end - at - 1);
    const std::string* value = nullptr;
    // Runs to the end, so a key given twice takes its last value.
    for (const auto& [k, v] : values) {
      if (k == key) value = &v;
    }
    if (value == nullptr) {
      error = "placeholder @" + key + "@ has no value (give it with --set " + key + "=...)";
      return false;
    }
    used.insert(key);
    out.append(text, pos, at - pos);
    out += xml_escaped(*value);
    pos = end + 1;
  }
  out.append(text, pos, std::string::npos);
  for (const auto& [key, value] : values) {
    if (!used.count(key)) {
      error = "value for " + key + " given, but the SVG has no @" + key + "@";
      return false;
    }
  }
  return true;
}
