// Files a test writes and reads back: scratch folders, copies of modules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A folder of its own for the test program and `name`, emptied first; its
// name may hold any letters (UTF-8).
std::filesystem::path scratch(const std::string& name);

// Every byte of the file at `path`; empty when it cannot be read.
std::string read(const std::filesystem::path& path);

// `bytes` written as the module NAME.gau in the program's folder of modules
// (kept between tests: each name is one copy); its Windows path.
std::string write_module(const std::string& name, const std::vector<std::uint8_t>& bytes);
