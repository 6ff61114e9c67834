// The preview a panel builder opens after `make`: for every module in a
// folder, its characteristic states drawn by the host (plain and with the
// click areas outlined), and an index.html listing each module's tooltip,
// variables, events and pictures.
#pragma once

#include <string>

namespace gauge_host {

struct PreviewSummary {
  int modules = 0;   // modules found
  int failed = 0;    // of them, modules the host could not load or draw
  int pictures = 0;  // PNG files written
};

// Writes into `out_dir` (made if missing; its parent must exist). Every file
// is written whole; index.html comes last. A folder without modules gets an
// index that says so.
PreviewSummary write_preview(const std::string& modules_dir, const std::string& out_dir);

}  // namespace gauge_host
