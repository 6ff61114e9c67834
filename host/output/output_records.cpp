#include "host/output/output_records.h"

#include <windows.h>

#include "host/base/path_text.h"
#include "host/output/digest.h"

namespace gauge_host {

namespace {

bool kept = false;
std::string records;

// The path on the machine: the full Windows path, and under Wine the Linux
// file it stands for (Wine's own kernel32 export says which).
std::string machine_path(const OutputFile& file) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(file.path().c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return file.text();
    if (length < full.size()) {
      full.resize(length);
      break;
    }
    full.resize(length);
  }
  using UnixName = char*(CDECL*)(const wchar_t*);
  const auto unix_name = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unix_name == nullptr) return utf8_from_wide(full);
  char* name = unix_name(full.c_str());
  if (name == nullptr) return utf8_from_wide(full);
  std::string text = name;
  HeapFree(GetProcessHeap(), 0, name);
  return text;
}

void add(const std::string& record) {
  records += record;
  records += '\0';
}

}  // namespace

void keep_output_records() { kept = true; }

void record_written(const OutputFile& file, std::string_view bytes) {
  if (!kept) return;
  add("written " + std::to_string(bytes.size()) + " " + sha256_hex(bytes) + " " + machine_path(file));
}

void record_removed(const OutputFile& file) {
  if (kept) add("removed " + machine_path(file));
}

const std::string& output_records() { return records; }

}  // namespace gauge_host
