// Paths as the machine knows them: made full the way Windows resolves them,
// and under Wine the Linux file a Windows path stands for, which Wine's own
// kernel32 export (absent on Windows) says.
#pragma once

#include <optional>
#include <string>

namespace gauge_host {

// `path` made full (against the working folder and drive), as the system
// writes it; nothing when the system cannot.
std::optional<std::wstring> full_path_name(const std::wstring& path);

// Whether the program runs under Wine.
bool under_wine();

// The Linux path of `full_path`; nothing on Windows or when Wine cannot say.
std::optional<std::string> unix_file_name(const std::wstring& full_path);

}  // namespace gauge_host
