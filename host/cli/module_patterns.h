// Windows programs expand their own wildcards: cmd and PowerShell hand
// `*.gau` to a program as it is. So the gauge host does what a Linux shell
// would have done: a module argument with * or ? in its file name becomes
// the files of that folder whose names match, in name order (letter case
// aside, as a Windows folder lists them), each written
// with the folder as the user wrote it.
#pragma once

#include <string>
#include <vector>

namespace gauge_host::cli {

// Whether `text` holds a wildcard (* or ?).
bool is_pattern(const std::string& text);

// Every file `pattern` matches (case does not matter, as in Windows names);
// just that file where a file bears the pattern's own name.
// Throws UsageError when it matches none, or has a wildcard in its folder
// part, which is not expanded.
std::vector<std::string> expand_pattern(const std::string& pattern);

// Whether `name` matches `pattern` (* any run of characters, ? one), both
// UTF-8, ASCII letters compared without case.
bool name_matches(const std::string& pattern, const std::string& name);

}  // namespace gauge_host::cli
