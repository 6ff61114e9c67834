// The preview a panel builder opens after `make`: for every module in a
// folder, its characteristic states drawn by the host (plain and with the
// click areas outlined), and an index.html listing each module's tooltip,
// variables, events and pictures. Made in two places: where the module's
// code runs, the module is drawn into a PreviewResult (data only); where
// the files are written, the supervisor makes every section, picture file
// and file name from it.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/model/gauge_model.h"
#include "host/reports/picture_record.h"
#include "host/reports/preview_states.h"

namespace gauge_host {

// The modules (*.gau) in a folder, sorted; throws HostError when it is no folder.
std::vector<std::string> preview_modules(const std::string& modules_dir);

struct PreviewVariable {
  std::uint32_t id = 0;
  ElementKind kind = ElementKind::static_image;  // of the element that reads it first
  Point position;
};

struct PreviewArea {
  Box box;
  std::vector<std::uint32_t> events;  // what its callback fired when asked once
};

struct PreviewPicture {
  PreviewState state;
  PictureRecord picture;
};

struct PreviewResult {
  std::optional<std::string> refusal;  // why the host cannot show the module
  std::string tooltip;
  std::vector<PreviewVariable> variables;
  std::vector<PreviewArea> areas;  // the click areas, in list order
  std::vector<PreviewPicture> pictures;
};


struct PreviewFile {
  std::string name;  // beside index.html
  std::string png;
};

struct PreviewSection {
  std::string html;
  std::vector<PreviewFile> files;
};

// Keeps the preview's file names apart: names that differ only in letter
// case are one file on Windows, so each module's pictures get a stem no
// other module's pictures share, whatever the case.
class PreviewNames {
 public:
  // The module's file stem, or the stem with "~2", "~3", ... when pictures
  // of another module already took one of the names it would give.
  std::string stem_for(const std::string& module_path, const std::vector<std::string>& keys);

 private:
  std::set<std::string> taken_;  // lower case
};

// The section of a module drawn; `stem` as PreviewNames gave it. Throws
// HostError when the result does not hold together (sizes, repeated
// states): the module's worker answered nonsense.
PreviewSection preview_section(const std::string& module_path, const std::string& stem, const PreviewResult& result);
// The section of a module that could not be shown, saying why.
std::string preview_failed_section(const std::string& module_path, const std::string& why);

// index.html: the list of modules and their sections, in that order (the
// preview verb refuses a folder without modules).
std::string preview_page(const std::string& modules_dir, const std::vector<std::string>& modules,
                         const std::vector<std::string>& sections);

}  // namespace gauge_host
