#include "host/cli/finding_list.h"

#include <string_view>

#include "host/check/finding.h"

namespace gauge_host::cli {

namespace {

constexpr std::size_t line_width = 79;

// `text` in lines of at most line_width, the first after `first` and each
// other after `indent` spaces; words are never broken.
std::string wrapped(std::string_view text, const std::string& first, std::size_t indent) {
  std::string out = first, line;
  const auto flush = [&] {
    out += line + "\n";
    line.clear();
  };
  std::size_t column = first.size();
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && column + line.size() + 1 + word.size() > line_width) {
      flush();
      out += std::string(indent, ' ');
      column = indent;
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  flush();
  return out;
}

std::string padded(std::string_view text, std::size_t width) {
  std::string out(text);
  out.resize(std::max(width, out.size() + 1), ' ');
  return out;
}

const char* stage_words(StageRule rule) {
  switch (rule) {
    case StageRule::where_code_ended: return "; stage: where its code ended";
    case StageRule::where_life_ended: return "; stage: where the life ended";
    case StageRule::none: break;
  }
  return "";
}

}  // namespace

std::string finding_help_rows() {
  constexpr std::size_t id_width = 25, level_width = 6;
  std::string rows;
  for (const FindingKind& kind : finding_kinds)
    rows += wrapped(kind.meaning, "  " + padded(kind.name, id_width) + padded(level_name(kind.level), level_width),
                    2 + id_width + level_width);
  return rows;
}

std::string finding_list() {
  std::string list;
  for (const FindingKind& kind : finding_kinds) {
    if (!list.empty()) list += "\n";
    list += std::string(kind.name) + ": " + level_name(kind.level) + stage_words(kind.stage) +
            (kind.allowable == Allowable::never ? "; never allowed" : "") + "\n";
    list += wrapped(kind.meaning, "    ", 4);
    list += wrapped(kind.explanation, "    ", 4);
  }
  return list;
}

}  // namespace gauge_host::cli
