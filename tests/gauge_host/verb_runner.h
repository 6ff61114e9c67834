// gauge-host.exe run from a test as a panel builder runs it, and the
// scratch folders the verbs write into.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

// Runs gauge-host with `arguments` (UTF-8), collecting exactly what it printed.
ProgramResult run_host(const std::vector<std::string>& arguments);

// A folder of its own for each test under SCRATCH_DIR, emptied first; its
// name may hold any letters.
std::filesystem::path scratch(const std::string& name);

// Paths as the test hands them to gauge-host and reads them back: UTF-8.
std::string text_of(const std::filesystem::path& path);
std::filesystem::path path_of(const std::string& text);

std::string read(const std::filesystem::path& path);

// Every file under `root` with its bytes: to see that a run wrote nothing.
std::vector<std::pair<std::string, std::string>> snapshot(const std::filesystem::path& root);
