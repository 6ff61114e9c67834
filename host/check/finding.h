// What the host finds in a module: a fault (the host cannot show or drive
// the gauge as meant) or a note (worth a look, but the gauge works), each
// of one kind of a fixed table: the checker's, how a module's code ended,
// the random lives'. The table gives every kind its stable id, level,
// stage, whether --allow may pass it over, its meaning and what to do
// once; check --help and --list, README's table, the reports' ids and the
// checker's calls all come from it, and a kind not in it does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/check/finding_id.h"

namespace gauge_host {

enum class Level : std::uint32_t { fault, note };

// As printed and in the reports: "fault" or "note".
constexpr const char* level_name(Level level) { return level == Level::fault ? "fault" : "note"; }

// What a finding's "stage" holds: nothing; the stage the module's code did
// not come back from; or that of the call that failed a random life.
enum class StageRule : std::uint32_t { none, where_code_ended, where_life_ended };

// Whether --allow may pass over the kind: not when it means the module was
// not checked or its code crashed or hung, or a run could pass on that.
enum class Allowable : std::uint32_t { yes, never };

struct FindingKind {
  FindingId id;
  std::string_view name;  // as printed: "click-area-empty"; KIND-in-STAGE stands for each kind and stage
  Level level;
  StageRule stage;
  Allowable allowable;
  std::string_view meaning;      // one line: check --help
  std::string_view explanation;  // why it matters and what to do: check --list
};

namespace finding_rows {
constexpr auto none = StageRule::none;
constexpr auto yes = Allowable::yes;
constexpr auto never = Allowable::never;
constexpr auto fault = Level::fault;
constexpr auto note = Level::note;
using enum FindingId;

// In the order of FindingId; check --help and --list list them so.
inline constexpr std::array kinds = {
    FindingKind{module_refused, "module-refused", fault, none, never,
                "the loader or the host's reader refused the module (the text says why)",
                "The module is not checked further: the platform's loader would not load it, or its records cannot be "
                "read within its image. Rebuild it so that it loads; the text names the record or section at fault."},
    FindingKind{import_unresolved, "import-unresolved", fault, none, yes,
                "an import names a library the system lacks or a function it does not export",
                "Windows would refuse to load the module (Wine fills the import with a stub instead), so the module is "
                "not loaded. Link only against the system's own libraries and functions they export."},
    FindingKind{tls_callback, "tls-callback", fault, none, yes,
                "the image has TLS callbacks: code the loader runs before its entry routine",
                "Such code runs before the host can guard any call, so the module is not loaded. Build without "
                "thread-local variables that need construction."},
    FindingKind{gauge_name, "gauge-name", fault, none, yes,
                "the library or the file is named otherwise than the gauge",
                "The host finds a gauge by its file's name; the gauge, its library and its file must carry one name. "
                "Rename the file, or the gauge in its linkage record."},
    FindingKind{header_version, "header-version", fault, none, yes,
                "the gauge header's version is not the one the host reads",
                "The host reads the header's other fields by that version's layout only. Build against the gauge "
                "header of this host's version."},
    FindingKind{gauge_width, "gauge-width", fault, none, yes, "the gauge header gives a width of 0 mm",
                "The host scales the gauge to its width on the panel; 0 shows nothing. Give the gauge's width."},
    FindingKind{bitmap_missing, "bitmap-missing", fault, none, yes,
                "an element names a bitmap the module does not hold",
                "The element draws nothing where the bitmap is missing. Add the bitmap resource, or correct the id "
                "the element names."},
    FindingKind{bitmap_malformed, "bitmap-malformed", fault, none, yes,
                "a bitmap does not decode by the panel's bitmap rules",
                "The host will not draw a picture it cannot decode. Write it again as an uncompressed bitmap of the "
                "panel's depths, its size field matching its bytes."},
    FindingKind{image_flags, "image-flags", note, none, yes, "an element's image flags differ from the panel's",
                "The gauge works, but draws unlike the rest of the panel (transparency, blending). Use the panel's "
                "flags unless the difference is meant; --allow image-flags=MODULE says so."},
    FindingKind{icon_selection_mode, "icon-selection-mode", fault, none, yes,
                "an icon's picture-selection mode is not 3",
                "The host chooses an icon's picture only by its value as an index (mode 3). Set the mode to 3."},
    FindingKind{icon_picture_count, "icon-picture-count", fault, none, yes, "an icon has no pictures",
                "An icon of no pictures shows nothing at any value. Give it its pictures' count."},
    FindingKind{needle_pivot_outside, "needle-pivot-outside", note, none, yes,
                "a needle's pivot lies outside its picture",
                "The needle turns about a point off its own picture, seldom what is meant. Check the pivot against "
                "the picture's size."},
    FindingKind{root_not_at_origin, "root-not-at-origin", note, none, yes,
                "the root element does not stand at (0, 0)",
                "The gauge's picture is shifted within its own box, and its edge cut. Place the root at (0, 0)."},
    FindingKind{no_value_callback, "no-value-callback", fault, none, yes,
                "an element that moves names no value callback",
                "A needle, icon, slider or moving image without its callback never moves. Give the element its value "
                "callback."},
    FindingKind{no_vertical_callback, "no-vertical-callback", fault, none, yes,
                "a slider names no vertical value callback",
                "A slider moves along both axes; without the vertical callback it cannot. Give it one."},
    FindingKind{needle_map_empty, "needle-map-empty", fault, none, yes, "a needle has no map points",
                "Without map points the host cannot turn a value into an angle. Give the needle its map."},
    FindingKind{needle_map_value, "needle-map-value", fault, none, yes, "a needle map point's value is not a number",
                "A point whose value is NaN places no angle. Give every point a number."},
    FindingKind{needle_map_on_pivot, "needle-map-on-pivot", fault, none, yes, "a needle map point lies on the pivot",
                "A point on the pivot has no angle. Move the point off the pivot."},
    FindingKind{needle_map_order, "needle-map-order", fault, none, yes,
                "a needle map is not in ascending order of value",
                "The host interpolates between neighbouring points; out of order, the needle jumps. Sort the map by "
                "value."},
    FindingKind{no_tooltip, "no-tooltip", fault, none, yes, "the mouse-area list has no tooltip text",
                "The panel names every gauge under the pointer. Give the first mouse area its tooltip."},
    FindingKind{click_area_no_callback, "click-area-no-callback", fault, none, yes, "a click area names no callback",
                "A click there does nothing. Give the area its callback, or drop it."},
    FindingKind{click_area_no_flags, "click-area-no-flags", fault, none, yes,
                "a click area's mouse flags select no action",
                "No button or wheel action reaches the area. Set the flags of the actions it answers."},
    FindingKind{click_area_empty, "click-area-empty", fault, none, yes, "a click area's box is empty",
                "An area of no width or height cannot be clicked. Give its box a size."},
    FindingKind{click_area_off_gauge, "click-area-off-gauge", fault, none, yes,
                "a click area lies wholly outside the gauge",
                "The pointer never reaches it. Move the box onto the gauge."},
    FindingKind{click_area_past_edge, "click-area-past-edge", note, none, yes,
                "a click area reaches past the gauge's edge",
                "Only its part on the gauge can be clicked. Shrink the box to the gauge, or --allow it if meant."},
    FindingKind{no_version_block, "no-version-block", fault, none, yes, "the module holds no version block",
                "Installers and the panel's tools read a module's version from it. Add a version resource."},
    FindingKind{version_block_malformed, "version-block-malformed", fault, none, yes,
                "the version block is not a version resource",
                "It lacks the key or the signature a version resource opens with, so no tool reads it. Let the "
                "resource compiler write it."},
    FindingKind{drawing_failed, "drawing-failed", fault, none, yes,
                "the host cannot draw the gauge at one of the check's values",
                "The text names the value and why: a picture refused at that value, say. Run render with --set at "
                "that value to see it."},
    FindingKind{host_failure, "host-failure", fault, none, never,
                "the host could not finish checking the module (the text says why)",
                "The check is incomplete: the file could not be read, a worker could not be confined or started, or "
                "its answer was cut off. Fix what the text names (room, permissions) and check again."},
    FindingKind{code_did_not_return, "KIND-in-STAGE", fault, StageRule::where_code_ended, never,
                "a module's code did not come back: KIND is crash, stack-overflow, exit (it ended the process), hang "
                "(past the time limit) or bad-host-call; STAGE is entry-routine, reading, life-cycle-entry, "
                "service-handler, value-callback, drawing, click-area, unloading or host",
                "The module's worker was stopped there and nothing after it was checked (e.g. crash-in-click-area). "
                "The text names the call, the exception and its address; run that call alone (click, values, render) "
                "under a debugger."},
    FindingKind{memory_limit, "memory-limit", fault, none, never,
                "the module's code used more memory than a worker may",
                "The worker was stopped past --memory-limit. Find what the module allocates in the stage named, or "
                "raise the limit if the module needs it."},
    FindingKind{answer_malformed, "answer-malformed", fault, none, never,
                "the module's worker answered what is no answer",
                "The module wrote over its worker's answer, or made one only the host makes; the answer does not "
                "count. Look for stray writes to the standard handles."},
    FindingKind{answer_too_large, "answer-too-large", fault, none, never,
                "the module made its worker's answer larger than the host takes",
                "Its description or pictures are larger than one answer holds, decoded. Shrink the lists and "
                "texts the module's records hold."},
    FindingKind{service_table_changed, "service-table-changed", fault, none, never,
                "the module changed the host's service table, which every module shares",
                "The host put the table back and its answer does not count. A gauge reads the table and never "
                "writes it."},
    FindingKind{stress_crash, "stress-crash", fault, StageRule::where_life_ended, never,
                "a random life of --stress crashed the module's code, overflowed its stack or ended the process",
                "The finding gives the shortest failing life and the --stress-replay line that repeats it; run that "
                "under a debugger. Often a call the module takes in another order than the fixed schedule's."},
    FindingKind{stress_hang, "stress-hang", fault, StageRule::where_life_ended, never,
                "a random life of --stress did not come back within the time limit",
                "Repeat it with the --stress-replay line given; look for a loop waiting on a state that order of "
                "calls never brings."},
    FindingKind{stress_bad_host_call, "stress-bad-host-call", fault, StageRule::where_life_ended, never,
                "in a random life of --stress the module called a host entry gauges must not use",
                "Repeat it with the --stress-replay line given; drop the call of that entry."},
    FindingKind{stress_state, "stress-state", fault, none, yes,
                "in a random life of --stress a call answered otherwise than the same call before it",
                "The module keeps state the host does not know of (a value that drifts between two equal calls). "
                "Repeat it with the --stress-replay line given."},
    FindingKind{stress_cut_short, "stress-cut-short", note, none, yes,
                "--stress-time ran out before all the lives of --stress were run; how many were",
                "Every life run was sound. Give a longer --stress-time, or fewer lives, to run them all."},
    FindingKind{more_findings, "more-findings", note, none, yes,
                "the module made more findings than are shown; how many more",
                "A module's report is bounded; fix the findings shown and check again to see the rest."},
};
}  // namespace finding_rows

inline constexpr const auto& finding_kinds = finding_rows::kinds;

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

constexpr const FindingKind& kind_of(FindingId id) { return finding_kinds[static_cast<std::size_t>(id)]; }

struct Finding {
  FindingId id = FindingId::host_failure;
  std::string text;  // the module's own words in it are not yet escaped

  Level level() const { return kind_of(id).level; }
};

// Where a check sends each finding as soon as it is made.
using FindingSink = std::function<void(const Finding&)>;

}  // namespace gauge_host
