// Where a verb's one picture goes, as -o names it: standard output (-o -)
// or a file, checked and refused over the module before the module runs.
#pragma once

#include <optional>
#include <string>

#include "host/output/output_path.h"
#include "host/reports/picture_record.h"

namespace gauge_host::cli {

class PictureOutput {
 public:
  // Throws HostError for a file that cannot be written or that is `module`.
  PictureOutput(const std::string& given, const std::string& module);

  bool to_standard_output() const { return !file_; }

  // The picture as a PNG, written whole; the exit code: sound, or a fault
  // with its line when standard output cannot take it (a closed pipe, a
  // full disk). Throws HostError when the file cannot be written.
  int write(const PictureRecord& picture) const;

 private:
  std::optional<OutputFile> file_;
};

}  // namespace gauge_host::cli
