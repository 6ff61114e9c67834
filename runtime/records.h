// The host's binary records: what a module exports and how it describes its
// gauge. These layouts are a wire format shared with the host, so every size
// and every offset the host reads is pinned by a static_assert below.
//
// Little-endian, packed to 4 bytes (a double may sit at any multiple of 4),
// plain 32-bit addresses that the loader relocates with the library.
#pragma once

#include <cstddef>
#include <cstdint>

#if !defined(_WIN32) || defined(_WIN64)
#error "The gauge records describe a 32-bit Windows module."
#endif

#define GAUGE_CALL __stdcall

#pragma pack(push, 4)

struct GaugeHeader;
struct ElementHeader;
struct MouseAreaRecord;

// Functions the host calls. All of them remove their own arguments.
using ServiceHandlerFn = void(GAUGE_CALL*)(const GaugeHeader* gauge, std::uint32_t service_code,
                                           std::uint32_t extra);
using MouseCallbackFn = std::uint32_t(GAUGE_CALL*)(std::uint32_t, std::uint32_t);
using ValueCallbackFn = double(GAUGE_CALL*)(const ElementHeader* element);
using LifecycleFn = void (*)();

// Entries of the host's service table that modules call.
using FireEventFn = std::uint32_t(GAUGE_CALL*)(std::uint32_t event_id, std::uint32_t value);
using LookUpVariableFn = std::uint32_t(GAUGE_CALL*)(struct VariableRecord* record);

namespace kind {
inline constexpr std::uint32_t static_image = 0;
inline constexpr std::uint32_t needle = 1;
inline constexpr std::uint32_t slider = 3;
inline constexpr std::uint32_t icon = 4;
}  // namespace kind

namespace mouse_kind {
inline constexpr std::uint32_t terminator = 0;
inline constexpr std::uint32_t list_start = 1;
inline constexpr std::uint32_t click_area = 2;
inline constexpr std::uint32_t list_end = 3;
inline constexpr std::uint32_t tooltip = 4;
}  // namespace mouse_kind

inline constexpr std::uint32_t module_id = 0x13;
inline constexpr std::uint32_t interface_version = 0x800;
inline constexpr std::uint32_t gauge_header_version = 0x320;
inline constexpr std::uint32_t gauge_width_mm = 100;
inline constexpr std::uint32_t panel_service_table_id = 0xF;
inline constexpr std::uint32_t image_flags_plain = 0x83;
inline constexpr std::uint32_t image_flags_needle = 0x4083;
inline constexpr std::uint32_t icon_selection_mode = 3;
inline constexpr std::int32_t cursor_none = -1;
inline constexpr std::int32_t cursor_hand = 5;
inline constexpr std::uint32_t mouse_flags_switch = 0x20000000;
inline constexpr std::uint32_t mouse_flags_lever = 0x20200000;

// Byte offsets of the two host service table entries that modules call.
inline constexpr std::size_t fire_event_offset = 0x90;
inline constexpr std::size_t look_up_variable_offset = 0xA0;

struct HostServiceTable;  // the host's; modules only index into it

struct HostImportRecord {
  std::uint32_t table_id;
  const HostServiceTable* table;  // written by the host
  std::uint32_t end_id;
  const void* end_address;
};

struct ModuleLinkage {
  std::uint32_t module_id;
  LifecycleFn init;
  LifecycleFn deinit;
  std::uint32_t flags;
  std::uint32_t priority;
  std::uint32_t interface_version;
  const GaugeHeader* gauges[2];  // one header, then the null end
};

struct VariableRecord {
  std::uint32_t id;
  const void* pointer;
  std::uint32_t type;
  double value;  // written by the host before it asks the value callback
  double previous;
};

struct FailureList {
  std::uint32_t zero[3];
};

struct TooltipArguments {
  std::uint32_t zero[6];
};

struct ElementHeader {
  std::uint32_t kind;
  std::uint32_t bitmap_id;
  std::int32_t x;
  std::int32_t y;
  std::int32_t zero_10;
  std::int32_t zero_14;
  std::int32_t reference_x;
  std::int32_t reference_y;
  const GaugeHeader* gauge;
  const void* zero_24;
  ElementHeader* const* next;  // null-terminated list of children, or null
  const FailureList* failures;
  std::uint32_t image_flags;
  std::uint32_t zero_34;
  std::uint32_t zero_38;
};

struct StaticImageElement {
  ElementHeader header;
  std::uint32_t zero[9];
};

struct IconElement {
  ElementHeader header;
  VariableRecord variable;
  std::uint32_t zero_58;
  std::uint32_t selection_mode;
  std::uint32_t zero_60[4];
  std::uint32_t picture_count;
  std::uint32_t zero_74[4];
  ValueCallbackFn value_callback;
  std::uint32_t zero_88;
};

struct NeedleMapPoint {
  std::int32_t x;
  std::int32_t y;
  double value;
  double angle;
};

struct NeedleElement {
  ElementHeader header;
  VariableRecord variable;
  std::uint32_t zero_58[6];
  const NeedleMapPoint* map;
  std::uint32_t map_count;
  std::uint32_t zero_78[26];
  ValueCallbackFn value_callback;
  std::uint32_t zero_e4;
  std::uint32_t zero_e8;
};

struct SliderElement {
  ElementHeader header;
  VariableRecord horizontal;
  std::uint32_t zero_58;
  double horizontal_scale;  // 0 in every slider of this panel
  std::uint32_t zero_64;
  VariableRecord vertical;
  std::uint32_t zero_84;
  double vertical_scale;
  std::uint32_t zero_90[6];
  ValueCallbackFn horizontal_callback;
  ValueCallbackFn vertical_callback;
  std::uint32_t zero_b0[4];
};

struct MouseAreaRecord {
  std::uint32_t kind;
  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
  std::int32_t cursor;
  std::uint32_t help_id;
  std::uint32_t flags;
  std::uint32_t event_id;
  union {
    MouseCallbackFn callback;  // click area
    const char* tooltip;       // tooltip record
    const void* none;
  };
  const TooltipArguments* extra;  // tooltip record only
};

struct GaugeHeader {
  std::uint32_t version;
  const char* name;
  ElementHeader* const* element_list;  // the element-list slot: the root
  std::uint32_t zero_0c[8];
  std::uint32_t width_mm;
  std::uint32_t zero_30[8];
  const MouseAreaRecord* mouse_areas;
  ServiceHandlerFn service_handler;
  std::uint32_t zero_58[27];
};

#pragma pack(pop)

// Record sizes the host relies on.
static_assert(sizeof(ModuleLinkage) == 32);
static_assert(sizeof(HostImportRecord) == 16);
static_assert(sizeof(GaugeHeader) == 196);
static_assert(sizeof(ElementHeader) == 60);
static_assert(sizeof(StaticImageElement) == 96);
static_assert(sizeof(IconElement) == 140);
static_assert(sizeof(NeedleElement) == 236);
static_assert(sizeof(SliderElement) == 192);
static_assert(sizeof(VariableRecord) == 28);
static_assert(sizeof(NeedleMapPoint) == 24);
static_assert(sizeof(MouseAreaRecord) == 44);
static_assert(sizeof(FailureList) == 12);
static_assert(sizeof(TooltipArguments) == 24);

// Field offsets the host relies on.
static_assert(offsetof(ModuleLinkage, init) == 0x04);
static_assert(offsetof(ModuleLinkage, deinit) == 0x08);
static_assert(offsetof(ModuleLinkage, interface_version) == 0x14);
static_assert(offsetof(ModuleLinkage, gauges) == 0x18);
static_assert(offsetof(HostImportRecord, table) == 0x04);
static_assert(offsetof(HostImportRecord, end_id) == 0x08);

static_assert(offsetof(GaugeHeader, name) == 0x04);
static_assert(offsetof(GaugeHeader, element_list) == 0x08);
static_assert(offsetof(GaugeHeader, zero_0c) == 0x0C);
static_assert(offsetof(GaugeHeader, width_mm) == 0x2C);
static_assert(offsetof(GaugeHeader, zero_30) == 0x30);
static_assert(offsetof(GaugeHeader, mouse_areas) == 0x50);
static_assert(offsetof(GaugeHeader, service_handler) == 0x54);
static_assert(offsetof(GaugeHeader, zero_58) == 0x58);

static_assert(offsetof(ElementHeader, bitmap_id) == 0x04);
static_assert(offsetof(ElementHeader, x) == 0x08);
static_assert(offsetof(ElementHeader, y) == 0x0C);
static_assert(offsetof(ElementHeader, reference_x) == 0x18);
static_assert(offsetof(ElementHeader, reference_y) == 0x1C);
static_assert(offsetof(ElementHeader, gauge) == 0x20);
static_assert(offsetof(ElementHeader, next) == 0x28);
static_assert(offsetof(ElementHeader, failures) == 0x2C);
static_assert(offsetof(ElementHeader, image_flags) == 0x30);

static_assert(offsetof(VariableRecord, pointer) == 0x04);
static_assert(offsetof(VariableRecord, type) == 0x08);
static_assert(offsetof(VariableRecord, value) == 0x0C);
static_assert(offsetof(VariableRecord, previous) == 0x14);

static_assert(offsetof(IconElement, variable) == 0x3C);
static_assert(offsetof(IconElement, selection_mode) == 0x5C);
static_assert(offsetof(IconElement, picture_count) == 0x70);
static_assert(offsetof(IconElement, value_callback) == 0x84);

static_assert(offsetof(NeedleElement, variable) == 0x3C);
static_assert(offsetof(NeedleElement, map) == 0x70);
static_assert(offsetof(NeedleElement, map_count) == 0x74);
static_assert(offsetof(NeedleElement, value_callback) == 0xE0);

static_assert(offsetof(NeedleMapPoint, value) == 0x08);
static_assert(offsetof(NeedleMapPoint, angle) == 0x10);

static_assert(offsetof(SliderElement, horizontal) == 0x3C);
static_assert(offsetof(SliderElement, horizontal_scale) == 0x5C);
static_assert(offsetof(SliderElement, vertical) == 0x68);
static_assert(offsetof(SliderElement, vertical_scale) == 0x88);
static_assert(offsetof(SliderElement, horizontal_callback) == 0xA8);
static_assert(offsetof(SliderElement, vertical_callback) == 0xAC);

static_assert(offsetof(MouseAreaRecord, cursor) == 0x14);
static_assert(offsetof(MouseAreaRecord, flags) == 0x1C);
static_assert(offsetof(MouseAreaRecord, event_id) == 0x20);
static_assert(offsetof(MouseAreaRecord, callback) == 0x24);
static_assert(offsetof(MouseAreaRecord, extra) == 0x28);

// Where the value callbacks find their doubles, counted from the element.
inline constexpr std::size_t first_value_offset = 0x48;
inline constexpr std::size_t vertical_value_offset = 0x74;
static_assert(offsetof(IconElement, variable) + offsetof(VariableRecord, value) == first_value_offset);
static_assert(offsetof(NeedleElement, variable) + offsetof(VariableRecord, value) == first_value_offset);
static_assert(offsetof(SliderElement, horizontal) + offsetof(VariableRecord, value) == first_value_offset);
static_assert(offsetof(SliderElement, vertical) + offsetof(VariableRecord, value) == vertical_value_offset);
