// What the validator finds in a module: a fault (the host cannot show or
// drive the gauge as meant) or a note (worth a look, but the gauge works),
// each of one kind of a fixed table. The table gives every kind its stable
// id, its level and its meaning once; `check --help`, README's table and
// the checker's calls all come from it, and a kind that is not in it does
// not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/reports/finding_id.h"

namespace gauge_host {

enum class Level : std::uint32_t { fault, note };

// As printed and in the reports: "fault" or "note".
constexpr const char* level_name(Level level) { return level == Level::fault ? "fault" : "note"; }

struct FindingKind {
  FindingId id;
  std::string_view name;  // as printed: "click-area-empty"
  Level level;
  std::string_view meaning;
};

// In the order of FindingId; check --help lists them so.
inline constexpr std::array finding_kinds = {
    FindingKind{FindingId::module_refused, "module-refused", Level::fault,
                "the loader or the host's reader refused the module (the text says why)"},
    FindingKind{FindingId::import_unresolved, "import-unresolved", Level::fault,
                "an import names a library the system lacks or a function it does not export"},
    FindingKind{FindingId::tls_callback, "tls-callback", Level::fault,
                "the image has TLS callbacks: code the loader runs before its entry routine"},
    FindingKind{FindingId::gauge_name, "gauge-name", Level::fault,
                "the library or the file is named otherwise than the gauge"},
    FindingKind{FindingId::header_version, "header-version", Level::fault,
                "the gauge header's version is not the one the host reads"},
    FindingKind{FindingId::gauge_width, "gauge-width", Level::fault, "the gauge header gives a width of 0 mm"},
    FindingKind{FindingId::bitmap_missing, "bitmap-missing", Level::fault,
                "an element names a bitmap the module does not hold"},
    FindingKind{FindingId::bitmap_malformed, "bitmap-malformed", Level::fault,
                "a bitmap does not decode by the panel's bitmap rules"},
    FindingKind{FindingId::image_flags, "image-flags", Level::note, "an element's image flags differ from the panel's"},
    FindingKind{FindingId::icon_selection_mode, "icon-selection-mode", Level::fault,
                "an icon's picture-selection mode is not 3"},
    FindingKind{FindingId::icon_picture_count, "icon-picture-count", Level::fault, "an icon has no pictures"},
    FindingKind{FindingId::needle_pivot_outside, "needle-pivot-outside", Level::note,
                "a needle's pivot lies outside its picture"},
    FindingKind{FindingId::root_not_at_origin, "root-not-at-origin", Level::note,
                "the root element does not stand at (0, 0)"},
    FindingKind{FindingId::no_value_callback, "no-value-callback", Level::fault,
                "an element that moves names no value callback"},
    FindingKind{FindingId::no_vertical_callback, "no-vertical-callback", Level::fault,
                "a slider names no vertical value callback"},
    FindingKind{FindingId::needle_map_empty, "needle-map-empty", Level::fault, "a needle has no map points"},
    FindingKind{FindingId::needle_map_value, "needle-map-value", Level::fault,
                "a needle map point's value is not a number"},
    FindingKind{FindingId::needle_map_on_pivot, "needle-map-on-pivot", Level::fault,
                "a needle map point lies on the pivot"},
    FindingKind{FindingId::needle_map_order, "needle-map-order", Level::fault,
                "a needle map is not in ascending order of value"},
    FindingKind{FindingId::no_tooltip, "no-tooltip", Level::fault, "the mouse-area list has no tooltip text"},
    FindingKind{FindingId::click_area_no_callback, "click-area-no-callback", Level::fault,
                "a click area names no callback"},
    FindingKind{FindingId::click_area_no_flags, "click-area-no-flags", Level::fault,
                "a click area's mouse flags select no action"},
    FindingKind{FindingId::click_area_empty, "click-area-empty", Level::fault, "a click area's box is empty"},
    FindingKind{FindingId::click_area_off_gauge, "click-area-off-gauge", Level::fault,
                "a click area lies wholly outside the gauge"},
    FindingKind{FindingId::click_area_past_edge, "click-area-past-edge", Level::note,
                "a click area reaches past the gauge's edge"},
    FindingKind{FindingId::no_version_block, "no-version-block", Level::fault, "the module holds no version block"},
    FindingKind{FindingId::version_block_malformed, "version-block-malformed", Level::fault,
                "the version block is not a version resource"},
    FindingKind{FindingId::drawing_failed, "drawing-failed", Level::fault,
                "the host cannot draw the gauge at one of the check's values"},
    FindingKind{FindingId::host_failure, "host-failure", Level::fault,
                "the host could not finish checking the module (the text says why)"},
    FindingKind{FindingId::stress_crash, "stress-crash", Level::fault,
                "a random life of --stress crashed the module's code, overflowed its stack or ended the process"},
    FindingKind{FindingId::stress_hang, "stress-hang", Level::fault,
                "a random life of --stress did not come back within the time limit"},
    FindingKind{FindingId::stress_bad_host_call, "stress-bad-host-call", Level::fault,
                "in a random life of --stress the module called a host entry gauges must not use"},
    FindingKind{FindingId::stress_state, "stress-state", Level::fault,
                "in a random life of --stress a call answered otherwise than the same call before it"},
    FindingKind{FindingId::stress_cut_short, "stress-cut-short", Level::note,
                "--stress-time ran out before all the lives of --stress were run; how many were"},
    FindingKind{FindingId::more_findings, "more-findings", Level::note,
                "the module made more findings than are shown; how many more"},
};

constexpr bool table_in_order() {
  for (std::size_t i = 0; i < finding_kinds.size(); ++i)
    if (static_cast<std::size_t>(finding_kinds[i].id) != i) return false;
  return true;
}
static_assert(table_in_order(), "finding_kinds lists every FindingId once, in order");
static_assert(static_cast<std::size_t>(FindingId::more_findings) + 1 == finding_kinds.size(),
              "every FindingId has its row");

// The kinds only running a module's code can show, the only ones a worker
// sends: the loader's refusal (or the records as mapped), a drawing, the
// host's own failure. Every other kind is read from the file, by the
// supervisor alone.
constexpr bool made_by_running(FindingId id) {
  return id == FindingId::module_refused || id == FindingId::drawing_failed || id == FindingId::host_failure;
}

// Whether a number read from elsewhere (a worker's answer) is a kind at all.
constexpr bool wire_valid(FindingId id) { return static_cast<std::size_t>(id) < finding_kinds.size(); }
constexpr const FindingKind& kind_of(FindingId id) { return finding_kinds[static_cast<std::size_t>(id)]; }

struct Finding {
  FindingId id = FindingId::host_failure;
  std::string text;  // the module's own words in it are not yet escaped

  Level level() const { return kind_of(id).level; }
  template <class Io>
  void fields(Io& io) {
    io(id, text);
  }
};

// Where a check sends each finding as soon as it is made.
using FindingSink = std::function<void(const Finding&)>;

}  // namespace gauge_host
