// Findings a run expects and does not count: `check --allow ID` (in every
// module) or `--allow ID=MODULE-PATTERN` (in the modules the pattern
// matches), and the same, one a line, in an allow file. A pattern with no
// folder separator is matched against the module's file name, one with a
// separator against its whole path as given (either slash); * and ? as in
// module arguments, ASCII letters without case. Only ids of the finding
// table may be allowed, and never module-refused or host-failure, which
// say that a module was not checked at all; a crash or hang (KIND-in-STAGE)
// is in no table and so never allowed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gauge_host::cli {

struct Allowance {
  std::string id;
  std::string pattern;  // empty: every module
};

using Allowances = std::vector<Allowance>;

// "ID" or "ID=MODULE-PATTERN"; throws UsageError saying what is wrong.
Allowance parse_allowance(const std::string& text);

// An allow file's text: one allowance a line; blank lines and lines whose
// first character that is not a space is # are skipped; CR LF line ends
// and spaces around a line are taken off. Throws UsageError naming `file`
// and the line ("allow.txt, line 3: ...").
Allowances parse_allow_file(const std::string& file, std::string_view text);

// The most an allow file may hold: far past any real list, short of what
// would make a run hold a large file in memory.
inline constexpr std::size_t largest_allow_file = std::size_t{1} << 20;

// Whether a finding `id` of `module` (its path as given) is allowed.
bool is_allowed(const Allowances& allowances, std::string_view id, const std::string& module);

}  // namespace gauge_host::cli
