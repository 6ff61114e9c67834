#include "host/reports/preview_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "common/xml_text.h"
#include "host/base/host_error.h"
#include "host/base/path_text.h"
#include "host/base/printable_text.h"
#include "host/draw/area_outlines.h"
#include "host/draw/png_encoding.h"
#include "host/output/output_file.h"
#include "host/reports/preview_states.h"

namespace gauge_host {

namespace fs = std::filesystem;

namespace {

// Text on the page: markup escaped, and what a terminal would act on
// written visibly, as on every line the host prints.
std::string page_text(std::string_view text) { return xml_escaped(printable(text)); }

std::string box_text(const Box& b) {
  return std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.width) + ", " +
         std::to_string(b.height);
}

// File names of the modules in `dir`, sorted.
std::vector<std::string> modules_in(const std::string& dir) {
  std::vector<std::string> modules;
  std::error_code ec;
  // If the folder cannot be opened, the iterator starts at its end and the loop is skipped; the
  // error is then reported after it.
  for (const auto& entry : fs::directory_iterator(path_from_utf8(dir), ec)) {
    const std::string ext = lower_case(utf8_from_path(entry.path().extension()));
    if (entry.is_regular_file() && ext == ".gau") modules.push_back(utf8_from_path(entry.path().filename()));
  }
  if (ec) throw HostError(dir, "cannot be read: " + ec.message());
  // Directory order is unspecified, so sorting gives the page the same order from run to run.
  std::sort(modules.begin(), modules.end());
  return modules;
}

// Cuts at the last dot only: "fuel.left.gau" gives "fuel.left". A name without a dot comes back
// whole.
std::string stem_of(const std::string& file) { return file.substr(0, file.rfind('.')); }

std::string section_head(const std::string& stem) {
  return "<section id=\"" + page_text(stem) + "\">\n<h2>" + page_text(stem) + "</h2>\n";
}

}  // namespace

std::vector<std::string> preview_modules(const std::string& modules_dir) {
  std::error_code ec;
  const fs::file_status status = fs::status(path_from_utf8(modules_dir), ec);
  // A missing path is tested first so that it gets its own message; it would also fail the folder
  // test below.
  if (status.type() == fs::file_type::not_found) throw HostError(modules_dir, "does not exist");
  if (status.type() != fs::file_type::directory) throw HostError(modules_dir, "is not a folder");
  std::vector<std::string> paths;
  for (const std::string& file : modules_in(modules_dir)) paths.push_back(join_as_given(modules_dir, file));
  return paths;
}

// Tries the plain stem, then "~2", "~3" and so on until none of the names is taken, and only then
// claims them. With "dial-still.png" taken, a module DIAL with the key "still" gets "DIAL~2".
// Whole names are compared, so two modules may share a stem if their pictures differ. The order of
// calls decides which module keeps the plain stem.
std::string PreviewNames::stem_for(const std::string& module_path, const std::vector<std::string>& keys) {
  const std::string stem = stem_of(file_as_given(module_path));
  for (int n = 1;; ++n) {
    const std::string candidate = n == 1 ? stem : stem + "~" + std::to_string(n);
    std::vector<std::string> names;
    for (const std::string& key : keys) {
      // Must match the two names preview_section() builds, or the clash test would guard names
      // that are not used.
      names.push_back(lower_case(candidate + "-" + key + ".png"));
      names.push_back(lower_case(candidate + "-" + key + "-areas.png"));
    }
    if (std::none_of(names.begin(), names.end(), [&](const std::string& name) { return taken_.contains(name); })) {
      taken_.insert(names.begin(), names.end());
      return candidate;
    }
  }
}

PreviewSection preview_section(const std::string& module_path, const std::string& stem, const PreviewResult& result) {
  const EventTable& table = EventTable::panel();
  const std::string file = file_as_given(module_path);
  PreviewSection section;
  std::string& html = section.html;
  html = section_head(stem_of(file));
  std::vector<Image> pictures;
  std::set<std::string> keys;
  for (const PreviewPicture& p : result.pictures) {
    pictures.push_back(picture_of(p.picture));
    if (!keys.insert(state_key(p.state)).second) throw HostError("the state " + state_key(p.state) + " twice");
    if (pictures.back().width() != pictures.front().width() || pictures.back().height() != pictures.front().height())
      throw HostError("pictures of different sizes");
  }
  if (pictures.empty()) throw HostError("no pictures");
  const int width = pictures.front().width(), height = pictures.front().height();

  html += "<p class=\"tooltip\">Tooltip: <b>" + page_text(result.tooltip) + "</b> &middot; " +
          std::to_string(width) + " &times; " + std::to_string(height) + " pixels &middot; " + page_text(file) +
          "</p>\n";

  // Variables the elements read, with what the panel's table calls them.
  html += "<table><tr><th>Variable</th><th>Read by</th><th>Host meaning</th></tr>\n";
  for (const PreviewVariable& v : result.variables) {
    const std::string name = table.variable_name(v.id);
    html += "<tr><td>" + std::to_string(v.id) + "</td><td>" + kind_name(v.kind) + " " +
            page_text("at " + std::to_string(v.position.x) + ", " + std::to_string(v.position.y)) + "</td><td>" +
            page_text(name.empty() ? "(not in the event table)" : name) + "</td></tr>\n";
  }
  html += "</table>\n";

  std::vector<AreaLabel> labels;
  html += "<table><tr><th>Click area</th><th>Box x, y, w, h</th><th>Event</th><th>Host does</th></tr>\n";
  std::size_t area_number = 0;  // counted as click_area_number() counts them: the areas are click areas only
  for (const PreviewArea& area : result.areas) {
    ++area_number;
    std::string ids, meaning;
    for (const std::uint32_t event : area.events) {
      if (!ids.empty()) ids += '+';
      ids += std::to_string(event);
      const std::string name = table.event_name(event);
      if (!meaning.empty()) meaning += "; ";
      meaning += name.empty() ? std::string("nothing (unknown event)") : name;
    }
    labels.push_back({area.box, ids.empty() ? "-" : ids});
    html += "<tr><td>" + std::to_string(area_number) + "</td><td>" + box_text(area.box) + "</td><td>" +
            (ids.empty() ? "none" : ids) + "</td><td>" + page_text(meaning) + "</td></tr>\n";
  }
  if (area_number == 0) html += "<tr><td colspan=\"4\">no click areas</td></tr>\n";
  html += "</table>\n<div class=\"states\">\n";

  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const PreviewState& state = result.pictures[i].state;
    const std::string plain = stem + "-" + state_key(state) + ".png";
    const std::string outlined = stem + "-" + state_key(state) + "-areas.png";
    section.files.push_back({plain, encode_png(pictures[i])});
    section.files.push_back({outlined, encode_png(outline_areas(pictures[i], labels))});
    html += "<figure><img class=\"plain\" src=\"" + xml_escaped(plain) + "\" alt=\"\" width=\"" +
            std::to_string(width * 2) + "\"><img src=\"" + xml_escaped(outlined) + "\" alt=\"\" width=\"" +
            std::to_string(width * 2) + "\"><figcaption>" + page_text(state_caption(state, table)) +
            "</figcaption></figure>\n";
  }
  html += "</div>\n</section>\n";
  return section;
}

std::string preview_failed_section(const std::string& module_path, const std::string& why) {
  return section_head(stem_of(file_as_given(module_path))) + "<p class=\"error\">The host cannot show this module: " +
         page_text(why) + "</p>\n</section>\n";
}

std::string preview_page(const std::string& modules_dir, const std::vector<std::string>& modules,
                         const std::vector<std::string>& sections) {
  std::string contents;
  for (const std::string& module : modules) {
    const std::string stem = page_text(stem_of(file_as_given(module)));
    contents += "<li><a href=\"#" + stem + "\">" + stem + "</a></li>";
  }
  std::string all_sections;
  for (const std::string& section : sections) all_sections += section;

  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Gauge preview</title>\n"
      "<style>body{font:14px sans-serif;margin:1.5em;background:#f4f4f4;color:#222}"
      "section{background:#fff;padding:0.5em 1em 1em;margin:1em 0;border:1px solid #ccc}"
      "table{border-collapse:collapse;margin:0.5em 0}td,th{border:1px solid #ccc;padding:2px 8px;text-align:left}"
      "img{image-rendering:pixelated;margin:2px;vertical-align:top}figure{display:inline-block;margin:0.5em;"
      "text-align:center}figcaption{font-size:12px;max-width:40em}.states{display:flex;flex-wrap:wrap}"
      ".error{color:#a00;font-weight:bold}nav li{display:inline;margin-right:1em}</style></head><body>\n"
      "<h1>Gauge preview</h1>\n<p>Drawn by the gauge host from the modules in <code>" +
      page_text(modules_dir) + "</code>: each state plain and with its click areas outlined, the event id each "
      "fires written inside it.</p>\n";
  page += "<nav><ul>" + contents + "</ul></nav>\n" + all_sections;
  return page + "</body></html>\n";
}

}  // namespace gauge_host
