#include "host/cli/allowed_findings.h"

#include <algorithm>

#include "host/base/printable_text.h"
#include "host/check/finding.h"
#include "host/cli/module_patterns.h"
#include "host/cli/verb_options.h"

namespace gauge_host::cli {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

Allowance parse_allowance(const std::string& text) {
  const std::size_t equals = text.find('=');
  Allowance allowance{text.substr(0, equals), equals == std::string::npos ? "" : text.substr(equals + 1)};
  std::string shown(1, '\'');
  shown += printable(text);
  shown += '\'';
  if (allowance.id.empty()) throw UsageError("--allow " + shown + " names no finding id (expected ID or ID=MODULE-PATTERN)");
  if (equals != std::string::npos && allowance.pattern.empty())
    throw UsageError("--allow " + shown + " names no module after '=' (expected ID=MODULE-PATTERN, e.g. " +
                     std::string(kind_of(FindingId::click_area_past_edge).name) + "=kel_jets.gau)");
  const auto kind = std::find_if(finding_kinds.begin(), finding_kinds.end(),
                                 [&](const FindingKind& k) { return k.name == allowance.id; });
  if (kind == finding_kinds.end())
    throw UsageError("--allow " + shown + ": '" + printable(allowance.id) +
                     "' is no finding id (check --help lists them)");
  if (kind->allowable == Allowable::never)
    throw UsageError("--allow " + shown + ": " + allowance.id +
                     " means the module was not checked or its code crashed or hung, which no run may pass over");
  return allowance;
}

Allowances parse_allow_file(const std::string& file, std::string_view text) {
  Allowances allowances;
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    try {
      allowances.push_back(parse_allowance(std::string(line)));
    } catch (const UsageError& error) {
      // The line's own words, not the option's.
      std::string why = error.what();
      if (why.starts_with("--allow ")) why.erase(0, 8);
      throw UsageError(printable(file) + ", line " + std::to_string(number) + ": " + why);
    }
  }
  return allowances;
}

bool is_allowed(const Allowances& allowances, std::string_view id, const std::string& module) {
  std::string path = module;
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (const Allowance& a : allowances) {
    if (a.id != id) continue;
    if (a.pattern.empty()) return true;
    std::string pattern = a.pattern;
    std::replace(pattern.begin(), pattern.end(), '\\', '/');
    if (name_matches(pattern, pattern.find('/') == std::string::npos ? name : path)) return true;
  }
  return false;
}

}  // namespace gauge_host::cli
