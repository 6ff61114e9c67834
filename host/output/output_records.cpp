#include "host/output/output_records.h"

#include <optional>

#include "host/base/machine_path.h"
#include "host/base/path_text.h"
#include "host/output/digest.h"

namespace gauge_host {

namespace {

bool kept = false;
std::string records;

// The path on the machine: the full Windows path, and under Wine the Linux
// file it stands for (Wine's own kernel32 export says which).
std::string machine_path(const OutputFile& file) {
  const std::optional<std::wstring> full = full_path_name(file.path().native());
  if (!full) return file.text();
  if (std::optional<std::string> unix_name = unix_file_name(*full)) return *unix_name;
  return utf8_from_wide(*full);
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
