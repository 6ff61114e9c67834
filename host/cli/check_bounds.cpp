#include "host/cli/check_bounds.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/base/printable_text.h"
#include "host/check/finding.h"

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
  // What a line holds besides its text: the path, the level, the id.
  const std::size_t head = printable(check.module).size() + 16;
  const auto line_of = [&](const CheckFinding& f) { return head + f.id.size() + printable(f.text).size(); };
  // How the run ended is said whatever the module sent before it: its room
  // is kept first.
  std::vector<CheckFinding> closing;
  std::vector<CheckFinding> sent;
  std::size_t printed = 0;
  for (CheckFinding& f : check.findings) {
    if (!f.closing) {
      sent.push_back(std::move(f));
      continue;
    }
    cut_text(f.text);
    printed += line_of(f);
    closing.push_back(std::move(f));
  }
  std::size_t kept = 0, bytes = 0;
  for (; kept < sent.size(); ++kept) {
    CheckFinding& f = sent[kept];
    const std::size_t whole = f.text.size();
    cut_text(f.text);
    const std::size_t line = line_of(f);
    if (printed + line > most_module_bytes) {
      bytes = whole;
      break;
    }
    printed += line;
  }
  const std::size_t left_out = sent.size() - kept;
  for (std::size_t i = kept + 1; i < sent.size(); ++i) bytes += sent[i].text.size();
  sent.resize(kept);
  check.findings = std::move(sent);
  if (left_out > 0)
    check.findings.push_back({std::string(kind_of(FindingId::more_findings).name), Level::note, "",
                              std::to_string(left_out) + " more findings (" + std::to_string(bytes) +
                                  " bytes of text) past the " + std::to_string(most_module_bytes >> 10) +
                                  " KiB one module's report holds, not shown"});
  for (CheckFinding& f : closing) check.findings.push_back(std::move(f));
}

}  // namespace gauge_host::cli
