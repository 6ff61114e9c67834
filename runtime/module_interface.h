// The binary interface between a gauge module and its host, as named
// values: what the fixed fields of the records hold (records.h lays the
// records out), what the host's service table and service codes mean, where
// the value callbacks find their values, the resource conventions and the
// sound library's names. Each value is defined here and nowhere else: the
// modules, the gauge host and the tests use these names, and the browser
// page gets them through the panel data the gauge host writes
// (`gauge-host interface`). tests/runtime/record_layout_test.cpp pins every
// value, and every field of every record, once more as plain numbers.
//
// Portable on purpose (no pointers, nothing of Windows): the host's portable
// parts use it on any machine.
#pragma once

#include <cstddef>
#include <cstdint>

// ModuleLinkage, exported as "Linkage". Written by the module at build time;
// the host reads it once the library is loaded and writes none of it.
inline constexpr const char linkage_export[] = "Linkage";
inline constexpr std::uint32_t module_id = 0x13;
inline constexpr std::uint32_t interface_version = 0x800;

// HostImportRecord, exported as "ImportTable": pairs of (table id, table
// address) ended by id 0. The module writes the ids at build time; the host
// writes the address of its service table beside the panel table's id at
// load, before it calls anything in the module.
inline constexpr const char import_table_export[] = "ImportTable";
inline constexpr std::uint32_t panel_service_table_id = 0xF;

// The host's service table: entries the modules call, by byte offset. Both
// are called in the host's convention and their results are ignored.
inline constexpr std::size_t fire_event_offset = 0x90;        // (event id, value 0), from click callbacks
inline constexpr std::size_t look_up_variable_offset = 0xA0;  // (VariableRecord*), variant handler on code 6

// GaugeHeader: written by the module at build time, read by the host when it
// builds the gauge.
inline constexpr std::uint32_t gauge_header_version = 0x320;
inline constexpr std::uint32_t gauge_width_mm = 100;

// ElementHeader kind: which element record follows the header.
namespace kind {
inline constexpr std::uint32_t static_image = 0;
inline constexpr std::uint32_t needle = 1;
inline constexpr std::uint32_t slider = 3;
inline constexpr std::uint32_t icon = 4;
}  // namespace kind

// ElementHeader image flags, as every element of this panel carries them.
inline constexpr std::uint32_t image_flags_plain = 0x83;
inline constexpr std::uint32_t image_flags_needle = 0x4083;

// IconElement picture-selection mode: value 0 shows the first picture, 1 the next.
inline constexpr std::uint32_t icon_selection_mode = 3;

// MouseAreaRecord kind. A list runs: list start, tooltip, click areas, list
// end, terminator.
namespace mouse_kind {
inline constexpr std::uint32_t terminator = 0;
inline constexpr std::uint32_t list_start = 1;
inline constexpr std::uint32_t click_area = 2;
inline constexpr std::uint32_t list_end = 3;
inline constexpr std::uint32_t tooltip = 4;
}  // namespace mouse_kind

// MouseAreaRecord cursor: the host's cursor code while the mouse is over the
// area. -1 leaves the host's own pointer.
inline constexpr std::int32_t cursor_none = -1;
inline constexpr std::int32_t cursor_hand = 5;

// MouseAreaRecord mouse flags: the mouse actions that reach an area's click
// callback, one bit each. A single left click, and the left button held
// down, which the host repeats.
inline constexpr std::uint32_t mouse_left_single = 0x20000000;
inline constexpr std::uint32_t mouse_left_repeat = 0x00200000;
// A switch answers single clicks; a lever strip also the held button.
inline constexpr std::uint32_t mouse_flags_switch = mouse_left_single;
inline constexpr std::uint32_t mouse_flags_lever = mouse_left_single | mouse_left_repeat;

// Service codes the host calls a gauge's service handler with.
inline constexpr std::uint32_t service_bind = 4;      // when the host builds the gauge
inline constexpr std::uint32_t service_update = 6;    // before every drawing
inline constexpr std::uint32_t service_release = 12;  // when the host tears the gauge down

// Where value callbacks find the double the host wrote, counted in bytes
// from the element: the value of the VariableRecord at element byte 0x3C
// (icon, needle, a slider's horizontal axis) and of a slider's vertical one.
inline constexpr std::size_t first_value_offset = 0x48;
inline constexpr std::size_t vertical_value_offset = 0x74;

// What the clamped value callback holds a value to (a fuel needle's dial).
inline constexpr double clamped_value_low = 0.0;
inline constexpr double clamped_value_high = 100.0;

// Resources: bitmaps by id and one version block, all in US English.
inline constexpr std::uint16_t bitmap_resource_type = 2;
inline constexpr std::uint16_t version_resource_type = 16;
inline constexpr std::uint16_t version_resource_id = 1;
inline constexpr std::uint16_t resource_language = 1033;

// The optional sound library, loaded by bare name, and the entry points the
// service handler resolves; only the last is ever called.
inline constexpr const char sound_library_name[] = "GaugeSound";
inline constexpr const char sound_play_entry[] = "GaugePlaySound";
inline constexpr const char sound_stop_entry[] = "GaugeStopSound";
inline constexpr const char sound_terminate_entry[] = "TerminateSounds";
