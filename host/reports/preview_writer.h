// The preview a panel builder opens after `make`: for every module in a
// folder, its characteristic states drawn by the host (plain and with the
// click areas outlined), and an index.html listing each module's tooltip,
// variables, events and pictures. Made in parts: each module's section with
// its pictures (where the module's code runs), then the page (where the
// files are written).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gauge_host {

// The modules (*.gau) in a folder, sorted; throws HostError when it is no folder.
std::vector<std::string> preview_modules(const std::string& modules_dir);

struct PreviewSection {
  std::string html;
  std::string refusal;  // why the host cannot show the module; empty when it can
};

// Receives each picture of a section: its file name, beside index.html, and
// its PNG bytes.
using PictureSink = std::function<void(const std::string& file, std::string png)>;

// One module's section. A module the host cannot load or draw gets a
// section that says why, and no pictures; a ModuleFault passes through.
PreviewSection preview_section(const std::string& module_path, const PictureSink& picture);
// The section of a module that could not be shown, saying why.
std::string preview_failed_section(const std::string& module_path, const std::string& why);

// index.html: the list of modules and their sections, in that order. A
// folder without modules gets a page that says so.
std::string preview_page(const std::string& modules_dir, const std::vector<std::string>& modules,
                         const std::vector<std::string>& sections);

}  // namespace gauge_host
