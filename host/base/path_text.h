// Paths as text. The gauge host's text is UTF-8 throughout: the program runs
// with UTF-8 as its Windows code page (its manifest says so), so arguments,
// messages and the 8-bit Windows file functions all carry UTF-8. The C++
// library's paths do not: made from or turned into plain strings they use a
// code page of their own that mangles every letter beyond ASCII. So every
// conversion between text and a std::filesystem::path or a wide Windows
// string goes through here, and so do paths the host builds for the user to
// read, which keep the user's own separators.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gauge_host {

// Throws HostError naming the text when it is not valid UTF-8.
std::filesystem::path path_from_utf8(std::string_view text);
std::string utf8_from_path(const std::filesystem::path& path);

// For the wide (UTF-16) Windows functions; the same errors.
std::wstring wide_from_utf8(std::string_view text);
std::string utf8_from_wide(std::wstring_view text);

// `folder` and `name` joined the way the user wrote `folder`: with a
// backslash if that is the only separator in it, else with a slash (which
// Windows reads as well); no separator doubled. "" joins to `name` alone.
std::string join_as_given(std::string_view folder, std::string_view name);

// The folder part of `path` as written ("out/a.png" -> "out"; "a.png" -> "").
std::string folder_as_given(std::string_view path);
// The file part: what follows the last separator ("out/a.png" -> "a.png").
std::string file_as_given(std::string_view path);

// `folder` as a path to use and to show: "" is the working folder, ".".
std::string folder_name(std::string_view folder);

// `text` with its ASCII letters in lower case, for file names compared the
// way Windows compares them.
std::string lower_case(std::string_view text);

}  // namespace gauge_host
