// The preview a panel builder opens after `make`: for every module in a
// folder, its characteristic states drawn by the host (plain and with the
// click areas outlined), and an index.html listing each module's tooltip,
// variables, events and pictures.
#pragma once

#include <string>
#include <vector>

namespace gauge_host {

struct PreviewSummary {
  int modules = 0;   // modules found
  int pictures = 0;  // PNG files written
  // One line for each module the host could not load or draw: "PATH: why".
  std::vector<std::string> refused;
};

// Writes into `out_dir` (made if missing; its parent must exist), checked
// before any module is read. Every file is written whole; index.html comes
// last. A folder without modules gets an index that says so. Paths in the
// page and in `refused` keep the separators the caller gave.
PreviewSummary write_preview(const std::string& modules_dir, const std::string& out_dir);

}  // namespace gauge_host
