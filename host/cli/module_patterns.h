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

// Whether `path` names an existing folder.
bool is_folder(const std::string& path);

// The modules (.gau files, any letter case) of `folder`, and with
// `recursive` of its subfolders too, each folder's files in the order of a
// pattern's matches and then its subfolders in that order; each path written
// with the folder as the user wrote it. Throws UsageError when there are
// none or a folder cannot be listed.
std::vector<std::string> folder_modules(const std::string& folder, bool recursive);

// Whether `name` matches `pattern` (* any run of characters, ? one), both
// UTF-8, ASCII letters compared without case.
bool name_matches(const std::string& pattern, const std::string& name);

}  // namespace gauge_host::cli
