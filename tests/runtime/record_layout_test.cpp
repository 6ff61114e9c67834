// The module interface written out once more as plain numbers, in the manner
// of Wine's generated layout tests: the size and alignment of every record,
// the offset, size and signedness of every one of its fields, and every
// named value. The
// build fails on the first that differs, for modules, host and tests alike,
// since all of them are made from the same headers; it is compiled for the
// modules' 32-bit Windows and, by the native fuzz build, for this machine,
// whose portable host parts read the same records from module files.
#include <cstddef>
#include <type_traits>

#include "runtime/module_interface.h"
#include "runtime/records.h"

namespace {

// What a field holds: a field turned from signed to unsigned, or from an
// address to a number, reads otherwise though its size stays.
enum class Holds { signed_int, unsigned_int, real, address, record };

template <class T>
constexpr Holds holds() {
  using E = std::remove_all_extents_t<T>;
  if constexpr (std::is_floating_point_v<E>) return Holds::real;
  else if constexpr (std::is_pointer_v<E>) return Holds::address;
  else if constexpr (std::is_integral_v<E>) return std::is_signed_v<E> ? Holds::signed_int : Holds::unsigned_int;
  else return Holds::record;
}

// An address is a pointer in a module, a plain 32-bit number in the native
// build's portable parts (records.h).
constexpr Holds as_built(Holds holding) {
#if defined(_WIN32) && !defined(_WIN64)
  return holding;
#else
  return holding == Holds::address ? Holds::unsigned_int : holding;
#endif
}

}  // namespace

// Every record is packed to 4 bytes: a double may sit at any multiple of 4,
// and an array of records has no gaps.
#define TEST_TYPE(type, size, alignment)                                 \
  static_assert(sizeof(type) == (size), #type " is " #size " bytes"); \
  static_assert(alignof(type) == (alignment), #type " is aligned to " #alignment " bytes")
#define TEST_FIELD(type, field, offset, size, holding)                                                     \
  static_assert(offsetof(type, field) == (offset), #type "." #field " lies at " #offset);                 \
  static_assert(sizeof(type::field) == (size), #type "." #field " is " #size " bytes");                   \
  static_assert(holds<decltype(type::field)>() == as_built(Holds::holding), #type "." #field " holds a " #holding)

namespace {

TEST_TYPE(HostImportRecord, 16, 4);
TEST_FIELD(HostImportRecord, table_id, 0x00, 4, unsigned_int);
TEST_FIELD(HostImportRecord, table, 0x04, 4, address);
TEST_FIELD(HostImportRecord, end_id, 0x08, 4, unsigned_int);
TEST_FIELD(HostImportRecord, end_address, 0x0C, 4, address);

TEST_TYPE(ModuleLinkage, 32, 4);
TEST_FIELD(ModuleLinkage, module_id, 0x00, 4, unsigned_int);
TEST_FIELD(ModuleLinkage, init, 0x04, 4, address);
TEST_FIELD(ModuleLinkage, deinit, 0x08, 4, address);
TEST_FIELD(ModuleLinkage, flags, 0x0C, 4, unsigned_int);
TEST_FIELD(ModuleLinkage, priority, 0x10, 4, unsigned_int);
TEST_FIELD(ModuleLinkage, interface_version, 0x14, 4, unsigned_int);
TEST_FIELD(ModuleLinkage, gauges, 0x18, 8, address);

TEST_TYPE(GaugeHeader, 196, 4);
TEST_FIELD(GaugeHeader, version, 0x00, 4, unsigned_int);
TEST_FIELD(GaugeHeader, name, 0x04, 4, address);
TEST_FIELD(GaugeHeader, element_list, 0x08, 4, address);
TEST_FIELD(GaugeHeader, zero_0c, 0x0C, 8 * 4, unsigned_int);
TEST_FIELD(GaugeHeader, width_mm, 0x2C, 4, unsigned_int);
TEST_FIELD(GaugeHeader, zero_30, 0x30, 8 * 4, unsigned_int);
TEST_FIELD(GaugeHeader, mouse_areas, 0x50, 4, address);
TEST_FIELD(GaugeHeader, service_handler, 0x54, 4, address);
TEST_FIELD(GaugeHeader, zero_58, 0x58, 27 * 4, unsigned_int);

TEST_TYPE(ElementHeader, 60, 4);
TEST_FIELD(ElementHeader, kind, 0x00, 4, unsigned_int);
TEST_FIELD(ElementHeader, bitmap_id, 0x04, 4, unsigned_int);
TEST_FIELD(ElementHeader, x, 0x08, 4, signed_int);
TEST_FIELD(ElementHeader, y, 0x0C, 4, signed_int);
TEST_FIELD(ElementHeader, zero_10, 0x10, 4, signed_int);
TEST_FIELD(ElementHeader, zero_14, 0x14, 4, signed_int);
TEST_FIELD(ElementHeader, reference_x, 0x18, 4, signed_int);
TEST_FIELD(ElementHeader, reference_y, 0x1C, 4, signed_int);
TEST_FIELD(ElementHeader, gauge, 0x20, 4, address);
TEST_FIELD(ElementHeader, zero_24, 0x24, 4, address);
TEST_FIELD(ElementHeader, next, 0x28, 4, address);
TEST_FIELD(ElementHeader, failures, 0x2C, 4, address);
TEST_FIELD(ElementHeader, image_flags, 0x30, 4, unsigned_int);
TEST_FIELD(ElementHeader, zero_34, 0x34, 4, unsigned_int);
TEST_FIELD(ElementHeader, zero_38, 0x38, 4, unsigned_int);

TEST_TYPE(VariableRecord, 28, 4);
TEST_FIELD(VariableRecord, id, 0x00, 4, unsigned_int);
TEST_FIELD(VariableRecord, pointer, 0x04, 4, address);
TEST_FIELD(VariableRecord, type, 0x08, 4, unsigned_int);
TEST_FIELD(VariableRecord, value, 0x0C, 8, real);
TEST_FIELD(VariableRecord, previous, 0x14, 8, real);

TEST_TYPE(FailureList, 12, 4);
TEST_FIELD(FailureList, zero, 0x00, 12, unsigned_int);

TEST_TYPE(TooltipArguments, 24, 4);
TEST_FIELD(TooltipArguments, zero, 0x00, 24, unsigned_int);

TEST_TYPE(StaticImageElement, 96, 4);
TEST_FIELD(StaticImageElement, header, 0x00, 60, record);
TEST_FIELD(StaticImageElement, zero, 0x3C, 9 * 4, unsigned_int);

TEST_TYPE(IconElement, 140, 4);
TEST_FIELD(IconElement, header, 0x00, 60, record);
TEST_FIELD(IconElement, variable, 0x3C, 28, record);
TEST_FIELD(IconElement, zero_58, 0x58, 4, unsigned_int);
TEST_FIELD(IconElement, selection_mode, 0x5C, 4, unsigned_int);
TEST_FIELD(IconElement, zero_60, 0x60, 4 * 4, unsigned_int);
TEST_FIELD(IconElement, picture_count, 0x70, 4, unsigned_int);
TEST_FIELD(IconElement, zero_74, 0x74, 4 * 4, unsigned_int);
TEST_FIELD(IconElement, value_callback, 0x84, 4, address);
TEST_FIELD(IconElement, zero_88, 0x88, 4, unsigned_int);

TEST_TYPE(NeedleMapPoint, 24, 4);
TEST_FIELD(NeedleMapPoint, x, 0x00, 4, signed_int);
TEST_FIELD(NeedleMapPoint, y, 0x04, 4, signed_int);
TEST_FIELD(NeedleMapPoint, value, 0x08, 8, real);
TEST_FIELD(NeedleMapPoint, angle, 0x10, 8, real);

TEST_TYPE(NeedleElement, 236, 4);
TEST_FIELD(NeedleElement, header, 0x00, 60, record);
TEST_FIELD(NeedleElement, variable, 0x3C, 28, record);
TEST_FIELD(NeedleElement, zero_58, 0x58, 6 * 4, unsigned_int);
TEST_FIELD(NeedleElement, map, 0x70, 4, address);
TEST_FIELD(NeedleElement, map_count, 0x74, 4, unsigned_int);
TEST_FIELD(NeedleElement, zero_78, 0x78, 26 * 4, unsigned_int);
TEST_FIELD(NeedleElement, value_callback, 0xE0, 4, address);
TEST_FIELD(NeedleElement, zero_e4, 0xE4, 4, unsigned_int);
TEST_FIELD(NeedleElement, zero_e8, 0xE8, 4, unsigned_int);

TEST_TYPE(SliderElement, 192, 4);
TEST_FIELD(SliderElement, header, 0x00, 60, record);
TEST_FIELD(SliderElement, horizontal, 0x3C, 28, record);
TEST_FIELD(SliderElement, zero_58, 0x58, 4, unsigned_int);
TEST_FIELD(SliderElement, horizontal_scale, 0x5C, 8, real);
TEST_FIELD(SliderElement, zero_64, 0x64, 4, unsigned_int);
TEST_FIELD(SliderElement, vertical, 0x68, 28, record);
TEST_FIELD(SliderElement, zero_84, 0x84, 4, unsigned_int);
TEST_FIELD(SliderElement, vertical_scale, 0x88, 8, real);
TEST_FIELD(SliderElement, zero_90, 0x90, 6 * 4, unsigned_int);
TEST_FIELD(SliderElement, horizontal_callback, 0xA8, 4, address);
TEST_FIELD(SliderElement, vertical_callback, 0xAC, 4, address);
TEST_FIELD(SliderElement, zero_b0, 0xB0, 4 * 4, unsigned_int);

TEST_TYPE(MouseAreaRecord, 44, 4);
TEST_FIELD(MouseAreaRecord, kind, 0x00, 4, unsigned_int);
TEST_FIELD(MouseAreaRecord, x, 0x04, 4, signed_int);
TEST_FIELD(MouseAreaRecord, y, 0x08, 4, signed_int);
TEST_FIELD(MouseAreaRecord, width, 0x0C, 4, signed_int);
TEST_FIELD(MouseAreaRecord, height, 0x10, 4, signed_int);
TEST_FIELD(MouseAreaRecord, cursor, 0x14, 4, signed_int);
TEST_FIELD(MouseAreaRecord, help_id, 0x18, 4, unsigned_int);
TEST_FIELD(MouseAreaRecord, flags, 0x1C, 4, unsigned_int);
TEST_FIELD(MouseAreaRecord, event_id, 0x20, 4, unsigned_int);
TEST_FIELD(MouseAreaRecord, callback, 0x24, 4, address);
TEST_FIELD(MouseAreaRecord, tooltip, 0x24, 4, address);
TEST_FIELD(MouseAreaRecord, none, 0x24, 4, address);
TEST_FIELD(MouseAreaRecord, extra, 0x28, 4, address);

// Where the value callbacks read: the value of each element's variable records.
static_assert(first_value_offset == 0x48);
// The slider's second record starts at 0x68 and its value lies 0x0C further on, which gives 0x74.
static_assert(vertical_value_offset == 0x74);
// Icon, needle and slider must agree on 0x3C + 0x0C = 0x48, because one callback can then serve
// any of them knowing only the element's address.
static_assert(offsetof(IconElement, variable) + offsetof(VariableRecord, value) == first_value_offset);
static_assert(offsetof(NeedleElement, variable) + offsetof(VariableRecord, value) == first_value_offset);
static_assert(offsetof(SliderElement, horizontal) + offsetof(VariableRecord, value) == first_value_offset);
static_assert(offsetof(SliderElement, vertical) + offsetof(VariableRecord, value) == vertical_value_offset);

// The named values.
static_assert(module_id == 0x13);
static_assert(interface_version == 0x800);
static_assert(panel_service_table_id == 0xF);
// Byte offsets into the host's table, not indexes: with 4-byte entries, 0x90 is entry 36 and 0xA0
// entry 40.
static_assert(fire_event_offset == 0x90);
static_assert(look_up_variable_offset == 0xA0);
static_assert(gauge_header_version == 0x320);
static_assert(gauge_width_mm == 100);
// The kinds are numbers stored in module files, and they are not consecutive: 2 is left out, so
// they cannot be counted through.
static_assert(kind::static_image == 0 && kind::needle == 1 && kind::slider == 3 && kind::icon == 4);
static_assert(image_flags_plain == 0x83);
// The plain flags 0x83 with the bit 0x4000 added.
static_assert(image_flags_needle == 0x4083);
static_assert(icon_selection_mode == 3);
static_assert(mouse_kind::terminator == 0 && mouse_kind::list_start == 1 && mouse_kind::click_area == 2 &&
              mouse_kind::list_end == 3 && mouse_kind::tooltip == 4);
static_assert(cursor_none == -1);
static_assert(cursor_hand == 5);
static_assert(mouse_left_single == 0x20000000);
static_assert(mouse_left_repeat == 0x00200000);
static_assert(mouse_flags_switch == 0x20000000);
// Both mouse bits together, 0x20000000 | 0x00200000, where the switch flags above hold only the
// first.
static_assert(mouse_flags_lever == 0x20200000);
static_assert(service_bind == 4 && service_update == 6 && service_release == 12);
static_assert(clamped_value_low == 0.0 && clamped_value_high == 100.0);
// The numbers Windows itself gives to RT_BITMAP and, on the next line, RT_VERSION.
static_assert(bitmap_resource_type == 2);
static_assert(version_resource_type == 16 && version_resource_id == 1);
// 1033 is 0x409, US English.
static_assert(resource_language == 1033);

// Compares characters at compile time, since == on two pointers would compare addresses. The loop
// runs until both texts have ended, so a mere prefix fails: "Link" against "Linkage" differs at
// the fifth character, '\0' against 'a', and returns before reading past the shorter one.
constexpr bool same_text(const char* a, const char* b) {
  for (; *a != '\0' || *b != '\0'; ++a, ++b)
    if (*a != *b) return false;
  return true;
}
// These names are looked up at run time with exact spelling and case, so a slip would compile and
// show only as a failed lookup.
static_assert(same_text(linkage_export, "Linkage"));
static_assert(same_text(import_table_export, "ImportTable"));
static_assert(same_text(sound_library_name, "GaugeSound"));
static_assert(same_text(sound_play_entry, "GaugePlaySound"));
static_assert(same_text(sound_stop_entry, "GaugeStopSound"));
static_assert(same_text(sound_terminate_entry, "TerminateSounds"));

}  // namespace
