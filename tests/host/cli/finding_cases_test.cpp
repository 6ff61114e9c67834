// Every row of the finding table made by a module: a fixture, or a copy of
// the sound drawing fixture with one field of its records changed, checked
// by the program as a panel builder runs it, and the line it prints. A row
// without its case fails the test.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>

#include "host/loading/file_gauge.h"
#include "host/model/gauge_model.h"
#include "host/check/finding.h"
#include "runtime/records.h"
#include "tests/support/pe_file.h"
#include "tests/support/scratch.h"
#include "tests/support/verb_runner.h"

namespace {

using gauge_host::ElementKind;
using gauge_host::ElementModel;
using gauge_host::FindingId;

// The sound fixture as read from its file, and where its records lie.
const gauge_host::GaugeModel& sound_model() {
  static const gauge_host::FileGauge gauge(MODULE_kel_drawing);
  return gauge.model();
}

const ElementModel& element_of(ElementKind kind) {
  for (const ElementModel* e : gauge_host::drawing_order(sound_model()))
    if (e->kind == kind) return *e;
  throw std::runtime_error("the drawing fixture has no element of that kind");
}

std::uint32_t first_click_area_rva() {
  const auto& areas = sound_model().mouse_areas;
  for (std::size_t i = 0; i < areas.size(); ++i)
    if (areas[i].kind == gauge_host::MouseKind::click_area)
      return sound_model().mouse_areas_rva + static_cast<std::uint32_t>(i * sizeof(MouseAreaRecord));
  throw std::runtime_error("the drawing fixture has no click area");
}

// The base relocation of the dword at `rva` made a no-op entry: a null
// address is never relocated, and a loader that maps the module elsewhere
// than its preferred base (Wine 10 does) would add the difference to it.
void drop_relocation(PeFile& pe, std::uint32_t rva) {
  constexpr std::size_t base_relocations = 5;
  if (pe.directories.size() <= base_relocations) return;
  const auto [start, size] = pe.directories[base_relocations];
  for (std::uint32_t block = start; block + 8 <= start + size;) {
    const std::uint32_t page = pe.u32_at_rva(block), length = pe.u32_at_rva(block + 4);
    if (length < 8) return;
    for (std::uint32_t at = block + 8; at + 2 <= block + length; at += 2) {
      const std::size_t offset = pe.file_offset(at);
      const std::uint16_t entry = static_cast<std::uint16_t>(pe.bytes.at(offset) | pe.bytes.at(offset + 1) << 8);
      if (entry >> 12 == 3 /* the whole dword */ && page + (entry & 0xFFF) == rva) {
        pe.bytes[offset] = 0;
        pe.bytes[offset + 1] = 0;
      }
    }
    block += length;
  }
}

// A copy of the sound fixture named NAME.gau with the dwords at the given
// RVAs changed.
std::string patched(const std::string& name, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& dwords) {
  PeFile pe = PeFile::read(MODULE_kel_drawing);
  for (const auto& [rva, value] : dwords) {
    pe.put_u32_at_rva(rva, value);
    if (value == 0) drop_relocation(pe, rva);
  }
  return write_module(name, pe.bytes);
}

std::string element_patched(const std::string& name, ElementKind kind, std::size_t field, std::uint32_t value) {
  return patched(name, {{element_of(kind).rva + static_cast<std::uint32_t>(field), value}});
}

// The RVA of the needle's map point `index`.
std::uint32_t needle_point_rva(std::size_t index) {
  const PeFile pe = PeFile::read(MODULE_kel_drawing);
  const std::uint32_t map = pe.u32_at_rva(element_of(ElementKind::needle).rva + offsetof(NeedleElement, map));
  return map - pe.image_base + static_cast<std::uint32_t>(index * sizeof(NeedleMapPoint));
}

std::string version_block_patched() {
  PeFile pe = PeFile::read(MODULE_kel_drawing);
  for (const PeResource& r : pe.resources())
    if (r.type == 16 && r.id == 1) {
      pe.put_u32_at_rva(r.data_rva, 0xFFFF0000);  // its length and the key's first letters
      pe.put_u32_at_rva(r.data_rva + 8, 0);
      return write_module("finding_version_block_malformed", pe.bytes);
    }
  throw std::runtime_error("the drawing fixture has no version block");
}

std::string renamed_copy() {
  const std::filesystem::path dir = scratch("finding_gauge_name");
  const std::filesystem::path copy = dir / "kel_renamed.gau";
  std::filesystem::copy_file(MODULE_kel_drawing, copy, std::filesystem::copy_options::overwrite_existing);
  return copy.string();
}

std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

struct FindingCase {
  FindingId id;
  std::function<std::string()> module;  // null: made by the test named in the case
  std::vector<std::string> options;     // check's, before the module
  // After "MODULE: ", "0x########" for an address that differs from build
  // to build, "<n>" for a count that differs from run to run; the line's
  // start where `whole` is false.
  std::string line;
  bool whole = true;
};

bool line_matches(const std::string& line, const FindingCase& c, const std::string& module) {
  std::string pattern;
  for (char ch : module + ": " + c.line) {
    if (std::string_view("\\^$.|?*+()[]{}").find(ch) != std::string_view::npos) pattern += '\\';
    pattern += ch;
  }
  pattern = std::regex_replace(pattern, std::regex("0x########"), "0x[0-9A-F]{8}");
  pattern = std::regex_replace(pattern, std::regex("<n>"), "[0-9]+");
  return std::regex_match(line, std::regex(pattern + (c.whole ? "" : ".*")));
}

const std::vector<std::string> stress = {"--stress", "20", "--seed", "1"};

std::vector<FindingCase> cases() {
  const auto fixture = [](const char* path) { return [path] { return std::string(path); }; };
  const std::uint32_t header = sound_model().header_rva;
  const std::uint32_t area = first_click_area_rva();
  const ElementModel& needle = element_of(ElementKind::needle);
  return {
      {FindingId::module_refused, [] { return write_module("finding_empty", {}); }, {},
       "fault: module-refused: not a 32-bit Windows DLL: the file is empty: copy or build the module again"},
      {FindingId::import_unresolved, fixture(MODULE_kel_missing_function), {},
       "fault: import-unresolved: imports KERNEL32.dll!GaugeFixtureImport, which KERNEL32.dll does not export: the "
       "module would not load"},
      {FindingId::tls_callback, fixture(MODULE_kel_tls_callback), {},
       "fault: tls-callback: the TLS directory names 1 callback(s), first at 0x########: code the loader runs "
       "before the entry routine"},
      {FindingId::gauge_name, renamed_copy, {},
       "fault: gauge-name: gauge name \"kel_drawing\" differs from the file name \"kel_renamed.gau\" (expected "
       "\"kel_drawing.gau\")"},
      {FindingId::header_version, [=] { return patched("finding_header_version", {{header, 0x999}}); }, {},
       "fault: header-version: gauge header version 0x999, the host reads 0x320"},
      {FindingId::gauge_width,
       [=] { return patched("finding_gauge_width", {{header + offsetof(GaugeHeader, width_mm), 0}}); }, {},
       "fault: gauge-width: gauge width is 0 mm"},
      {FindingId::bitmap_missing, fixture(MODULE_kel_drawing_broken), {},
       "fault: bitmap-missing: icon 0x1100 (4352) at (4, 4): bitmap 0x1102 (4354) is missing"},
      {FindingId::bitmap_malformed, fixture(MODULE_kel_drawing_broken), {},
       "fault: bitmap-malformed: slider 0x1300 (4864) at (28, 13): bitmap 0x1300 (4864): bitmap holds 84 bytes; "
       "header, palette and rows make 88"},
      {FindingId::image_flags,
       [] { return element_patched("finding_image_flags", ElementKind::icon, offsetof(ElementHeader, image_flags), 0x8); },
       {}, "note: image-flags: icon 0x1100 (4352) at (4, 4): image flags 0x8 where the panel uses 0x83"},
      {FindingId::icon_selection_mode,
       [] { return element_patched("finding_selection_mode", ElementKind::icon, offsetof(IconElement, selection_mode), 2); },
       {}, "fault: icon-selection-mode: icon 0x1100 (4352) at (4, 4): picture-selection mode 2; the host chooses "
           "pictures by mode 3 only"},
      {FindingId::icon_picture_count,
       [] { return element_patched("finding_picture_count", ElementKind::icon, offsetof(IconElement, picture_count), 0); },
       {}, "fault: icon-picture-count: icon 0x1100 (4352) at (4, 4): picture count 0, nothing to show"},
      {FindingId::needle_pivot_outside,
       [] { return element_patched("finding_pivot_outside", ElementKind::needle, offsetof(ElementHeader, reference_x), 500); },
       {}, "note: needle-pivot-outside: needle 0x1200 (4608) at (24, 15): pivot (500, 2) lies outside the needle "
           "picture"},
      {FindingId::root_not_at_origin,
       [] { return element_patched("finding_root_moved", ElementKind::static_image, offsetof(ElementHeader, x), 1); },
       {}, "note: root-not-at-origin: static_image 0x100 (256) at (1, 0): the root is not at (0, 0)"},
      {FindingId::no_value_callback,
       [] { return element_patched("finding_no_value_callback", ElementKind::icon, offsetof(IconElement, value_callback), 0); },
       {}, "fault: no-value-callback: icon 0x1100 (4352) at (4, 4): no value callback"},
      {FindingId::no_vertical_callback,
       [] {
         return element_patched("finding_no_vertical_callback", ElementKind::slider,
                                offsetof(SliderElement, vertical_callback), 0);
       },
       {}, "fault: no-vertical-callback: slider 0x1300 (4864) at (28, 13): no vertical value callback"},
      {FindingId::needle_map_empty,
       [] { return element_patched("finding_map_empty", ElementKind::needle, offsetof(NeedleElement, map_count), 0); },
       {}, "fault: needle-map-empty: needle 0x1200 (4608) at (24, 15): needle map is empty"},
      {FindingId::needle_map_value,
       [] {
         const std::uint32_t value = needle_point_rva(1) + offsetof(NeedleMapPoint, value);
         return patched("finding_map_value", {{value, 0}, {value + 4, 0x7FF80000}});  // a NaN
       },
       {}, "fault: needle-map-value: needle 0x1200 (4608) at (24, 15): needle map point 2 has no value"},
      {FindingId::needle_map_on_pivot,
       [=] {
         const std::uint32_t point = needle_point_rva(0);
         return patched("finding_map_on_pivot", {{point, static_cast<std::uint32_t>(needle.position.x)},
                                                 {point + 4, static_cast<std::uint32_t>(needle.position.y)}});
       },
       {}, "fault: needle-map-on-pivot: needle 0x1200 (4608) at (24, 15): needle map point 1 lies on the pivot: no "
           "direction"},
      {FindingId::needle_map_order, fixture(MODULE_kel_drawing_broken), {},
       "fault: needle-map-order: needle 0x1200 (4608) at (24, 15): needle map not in ascending order: point 3 has "
       "value 100 after 200"},
      {FindingId::no_tooltip, fixture(MODULE_kel_drawing_broken), {}, "fault: no-tooltip: no tooltip text"},
      {FindingId::click_area_no_callback,
       [=] { return patched("finding_area_no_callback", {{area + offsetof(MouseAreaRecord, none), 0}}); }, {},
       "fault: click-area-no-callback: click area 1 (box 2, 2, 10, 10): no callback"},
      {FindingId::click_area_no_flags,
       [=] { return patched("finding_area_no_flags", {{area + offsetof(MouseAreaRecord, flags), 0}}); }, {},
       "fault: click-area-no-flags: click area 1 (box 2, 2, 10, 10): mouse flags 0, no action reaches it"},
      {FindingId::click_area_empty,
       [=] { return patched("finding_area_empty", {{area + offsetof(MouseAreaRecord, width), 0}}); }, {},
       "fault: click-area-empty: click area 1 (box 2, 2, 0, 10): empty box"},
      {FindingId::click_area_off_gauge, fixture(MODULE_kel_drawing_broken), {},
       "fault: click-area-off-gauge: click area 5 (box 50, 50, 5, 5): lies wholly outside the 40 x 30 gauge"},
      {FindingId::click_area_past_edge, fixture(MODULE_kel_drawing_broken), {},
       "note: click-area-past-edge: click area 6 (box 30, 25, 20, 10): reaches past the edge of the 40 x 30 gauge"},
      {FindingId::no_version_block, fixture(MODULE_kel_drawing_broken), {},
       "fault: no-version-block: no version block (resource type 16, id 1)"},
      {FindingId::version_block_malformed, version_block_patched, {},
       "fault: version-block-malformed: version block is malformed"},
      // Drawn all the same, the icon without its callback stops the drawing.
      {FindingId::drawing_failed,
       [] { return element_patched("finding_no_value_callback", ElementKind::icon, offsetof(IconElement, value_callback), 0); },
       {}, "fault: drawing-failed: cannot draw the gauge at value 0: element at RVA " + hex(element_of(ElementKind::icon).rva) +
           " has no value callback"},
      // No module makes the host fail: a worker that cannot be confined does,
      // made by a kernel without Landlock in the native calls' test.
      {FindingId::host_failure, nullptr, {},
       "fault: host-failure: not run: its worker could not be confined at the Linux level under Wine, lacking "
       "Landlock, which this kernel does not offer (--in-process runs it unconfined, fit only for a module you "
       "trust)"},
      {FindingId::code_did_not_return, fixture(MODULE_kel_hostile_click_crash), {},
       "fault: crash-in-click-area: crashed in the callback of click area 1 (action left): exception 0xC0000005 at "
       "0x########"},
      {FindingId::memory_limit, fixture(MODULE_kel_reach_memory), {"--memory-limit", "256"},
       "fault: memory-limit: used more than the memory limit of 256 MiB in the callback of click area 1 (action "
       "left); stopped"},
      {FindingId::answer_malformed, fixture(MODULE_kel_hostile_forge_file_finding), {},
       "fault: answer-malformed: its worker sent a finding header-version, which only the host's reading of the file "
       "makes; its answer does not count"},
      {FindingId::answer_too_large, fixture(MODULE_kel_hostile_flood_bytes), {},
       "fault: answer-too-large: made the host's answer larger than it takes in the callback of click area 1 (action "
       "left); stopped"},
      {FindingId::service_table_changed, fixture(MODULE_kel_reach_table), {},
       "fault: service-table-changed: changed the host's service table, which the host has put back; its answer does "
       "not count"},
      {FindingId::stress_crash, fixture(MODULE_kel_stress_release), stress,
       "fault: stress-crash: life 0 of seed 1: crashed in the value callback of element 1: exception 0xC0000005 at "
       "0x########; shortest failing life found (2 of its 17 calls): s12 v1=0; repeat: gauge-host check "
       "--stress-replay \"s12 v1=0\" ",
       false},
      {FindingId::stress_hang, fixture(MODULE_kel_stress_hang), {"--stress", "20", "--seed", "1", "--time-limit", "1"},
       "fault: stress-hang: life 2 of seed 1: did not come back from the callback of click area 1 (action left) "
       "within the time limit of 1 s; stopped; shortest failing life found (3 of its 35 calls): c1:left c1:left "
       "c1:left; repeat: ",
       false},
      {FindingId::stress_bad_host_call, fixture(MODULE_kel_stress_press), stress,
       "fault: stress-bad-host-call: life 0 of seed 1: called host service table entry at byte offset 0x10, which "
       "gauges must not use, in the callback of click area 1 (action left); stopped; shortest failing life found (2 "
       "of its 17 calls): c1:left c1:left; repeat: ",
       false},
      {FindingId::stress_state, fixture(MODULE_kel_stress_binds), stress,
       "fault: stress-state: life 9 of seed 1: v1=0 answered 1 where the same call earlier in the life answered 0; "
       "shortest failing life found (4 of its 36 calls): v1=0 s4 s4 v1=0; repeat: ",
       false},
      {FindingId::stress_cut_short, fixture(MODULE_kel_drawing), {"--stress", "1000000", "--stress-time", "0.5"},
       "note: stress-cut-short: <n> of 1000000 lives run within --stress-time 0.5 s, all sound"},
      {FindingId::more_findings, fixture(MODULE_kel_hostile_flood_findings), {},
       "note: more-findings: 19700 more findings past these 300, not shown"},
  };
}

TEST(FindingCases, EveryRowIsMadeByAModuleWithItsLine) {
  const std::vector<FindingCase> all = cases();
  std::map<FindingId, const FindingCase*> by_row;
  for (const FindingCase& c : all) EXPECT_TRUE(by_row.emplace(c.id, &c).second) << "two cases of one row";
  for (const gauge_host::FindingKind& kind : gauge_host::finding_kinds)
    EXPECT_TRUE(by_row.contains(kind.id)) << kind.name << " has no case that makes it";

  // One run for each set of options, its modules together.
  std::map<std::vector<std::string>, std::vector<std::pair<const FindingCase*, std::string>>> runs;
  for (const FindingCase& c : all) {
    if (c.module) {
      runs[c.options].push_back({&c, c.module()});
      continue;
    }
    std::ifstream script(HOST_FAILURE_TEST);
    const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(": " + c.line + "\""), std::string::npos) << HOST_FAILURE_TEST << " makes no " << c.line;
  }
  for (const auto& [options, modules] : runs) {
    std::vector<std::string> arguments = {"check"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back("--");
    for (const auto& [c, module] : modules) arguments.push_back(module);
    const ProgramResult run = run_host_lines(arguments);
    EXPECT_FALSE(run.timed_out);
    for (const auto& [c, module] : modules) {
      SCOPED_TRACE(std::string(gauge_host::kind_of(c->id).name));
      const std::string wanted = module + ": " + c->line;
      bool found = false;
      for (const std::string& line : lines_of(run.out, module)) found = found || line_matches(line, *c, module);
      EXPECT_TRUE(found) << wanted << "\nin:\n" << run.out << run.err;
    }
  }
}

}  // namespace
