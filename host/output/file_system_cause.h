// Why a file cannot be made, where the system's error code does not tell:
// Wine reports a read-only file system as "access denied", a system file
// system such as /proc as "not found", and a name longer than Linux takes
// as "not found" too. The first two are read from the mount table of the
// machine (as Wine maps the folder to a Linux path), the last from the name
// itself. Each gives an empty text when it knows nothing more.
#pragma once

#include <string>

namespace gauge_host {

// "the file system is read-only", "the folder F is on the system's proc
// file system, which holds no files" or "": for a folder that exists.
std::string file_system_cause(const std::string& folder);

// "the name is too long (...)" when the last part of `path` is longer than
// file systems take (255 UTF-16 units on Windows, 255 bytes of UTF-8 on
// Linux under Wine); else "".
std::string name_length_cause(const std::string& path);

}  // namespace gauge_host
