#include "host/cli/check_bounds.h"

#include <string>
#include <string_view>

#include "host/model/printable_text.h"
#include "host/reports/finding.h"

namespace gauge_host::cli {
namespace {

// The bytes printable() makes of `text`'s first code points that fit in
// `room` printed bytes; a code point is never split.
std::size_t fitting_prefix(std::string_view text, std::size_t room) {
  std::size_t at = 0, printed = 0;
  while (at < text.size()) {
    char32_t code = 0;
    std::size_t length = utf8_at(text.substr(at), code);
    if (length == 0) length = 1;  // printed as \xHH
    const std::size_t shown = printable(text.substr(at, length)).size();
    if (printed + shown > room) break;
    printed += shown;
    at += length;
  }
  return at;
}

void cut_text(std::string& text) {
  // Every byte prints as one or more: only a text longer than the cap can pass it.
  if (text.size() <= most_finding_bytes && printable(text).size() <= most_finding_bytes) return;
  const std::string_view head = std::string_view(text).substr(0, most_finding_bytes);
  const std::size_t kept = fitting_prefix(head, most_finding_bytes - 80);
  const std::size_t cut = text.size() - kept;
  text.resize(kept);
  text += " [" + std::to_string(cut) + " more bytes of this finding cut]";
}

}  // namespace

void bound_report(ModuleCheck& check) {
  std::size_t printed = 0, kept = 0, bytes = 0;
  // What a line holds besides its text: the path, the level, the id.
  const std::size_t head = printable(check.module).size() + 16;
  for (; kept < check.findings.size(); ++kept) {
    CheckFinding& f = check.findings[kept];
    const std::size_t whole = f.text.size();
    cut_text(f.text);
    const std::size_t line = head + f.id.size() + printable(f.text).size();
    if (printed + line > most_module_bytes) {
      bytes = whole;
      break;
    }
    printed += line;
  }
  if (kept == check.findings.size()) return;
  for (std::size_t i = kept + 1; i < check.findings.size(); ++i) bytes += check.findings[i].text.size();
  const std::size_t left_out = check.findings.size() - kept;
  check.findings.resize(kept);
  check.findings.push_back({std::string(kind_of(FindingId::more_findings).name), Level::note, "",
                            std::to_string(left_out) + " more findings (" + std::to_string(bytes) +
                                " bytes of text) past the " + std::to_string(most_module_bytes >> 10) +
                                " KiB one module's report holds, not shown"});
}

}  // namespace gauge_host::cli
