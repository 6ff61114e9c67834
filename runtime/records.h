// The host's binary records: what a module exports and how it describes its
// gauge. These layouts are a wire format shared with the host: every size and
// every field's offset is pinned in tests/runtime/record_layout_test.cpp, and
// the values of the fixed fields are named in module_interface.h.
//
// Little-endian, packed to 4 bytes (a double may sit at any multiple of 4),
// plain 32-bit addresses that the loader relocates with the library. A field
// named zero_<offset> is present and holds 0 in every gauge.
//
// Who writes what: every record is static, initialised data that the module
// fills in at build time and never writes at run time. The host writes two
// kinds of field only, each record below says which; everything else it
// only reads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/module_interface.h"

#if defined(_WIN32) && !defined(_WIN64)
#define GAUGE_CALL __stdcall
// In a module, and in the host on Windows, an address field is a pointer the
// loader relocates.
template <typename Pointer>
using Address = Pointer;
#else
// Elsewhere only the host's portable parts see these records, as bytes read
// from a module file: an address field is its plain 32-bit value there.
#define GAUGE_CALL
template <typename Pointer>
using Address = std::uint32_t;
#endif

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

struct HostServiceTable;  // the host's; modules only index into it

// Exported as ImportTable. Host: writes `table` at load, before it calls
// anything in the module; module code reads it on every call into the host.
struct HostImportRecord {
  std::uint32_t table_id;
  Address<const HostServiceTable*> table;  // written by the host
  std::uint32_t end_id;
  Address<const void*> end_address;
};

// Exported as Linkage. Host: reads it after loading; writes nothing.
struct ModuleLinkage {
  std::uint32_t module_id;
  Address<LifecycleFn> init;
  Address<LifecycleFn> deinit;
  std::uint32_t flags;
  std::uint32_t priority;
  std::uint32_t interface_version;
  Address<const GaugeHeader*> gauges[2];  // one header, then the null end
};

// Inside an element (and once on its own for the variant service handler).
// Module: `id` at build time, the rest 0. Host: `previous` and `value` before
// every call of the element's value callback, which reads only `value`.
struct VariableRecord {
  std::uint32_t id;
  Address<const void*> pointer;
  std::uint32_t type;
  double value;  // written by the host before it asks the value callback
  double previous;
};

// The empty list of failure reactions, one per element. Read by nobody.
struct FailureList {
  std::uint32_t zero[3];
};

// The tooltip's argument block; the tooltip texts take no arguments.
struct TooltipArguments {
  std::uint32_t zero[6];
};

// The first 60 bytes of every element. Host: reads it when it builds the
// gauge; the element-chain utilities (callbacks.h) follow `next` and change
// `image_flags` when a module calls them, which no gauge of this panel does.
struct ElementHeader {
  std::uint32_t kind;
  std::uint32_t bitmap_id;
  std::int32_t x;
  std::int32_t y;
  std::int32_t zero_10;
  std::int32_t zero_14;
  std::int32_t reference_x;
  std::int32_t reference_y;
  Address<const GaugeHeader*> gauge;
  Address<const void*> zero_24;
  Address<ElementHeader* const*> next;  // null-terminated list of children, or null
  Address<const FailureList*> failures;
  std::uint32_t image_flags;
  std::uint32_t zero_34;
  std::uint32_t zero_38;
};

// kind::static_image: a picture drawn as it is. Read by the host.
struct StaticImageElement {
  ElementHeader header;
  std::uint32_t zero[9];
};

// kind::icon: one of `picture_count` pictures from `bitmap_id` on, chosen by
// the value the callback returns. The host writes `variable` (see
// VariableRecord) and reads the rest.
struct IconElement {
  ElementHeader header;
  VariableRecord variable;
  std::uint32_t zero_58;
  std::uint32_t selection_mode;
  std::uint32_t zero_60[4];
  std::uint32_t picture_count;
  std::uint32_t zero_74[4];
  Address<ValueCallbackFn> value_callback;
  std::uint32_t zero_88;
};

// One point of a needle map, in ascending order of value; `angle` is 0, the
// point gives the direction. Read by the host.
struct NeedleMapPoint {
  std::int32_t x;
  std::int32_t y;
  double value;
  double angle;
};

// kind::needle: a picture turned about its pivot (the header's reference
// point) toward the map point of its value. The host writes `variable` and
// reads the rest.
struct NeedleElement {
  ElementHeader header;
  VariableRecord variable;
  std::uint32_t zero_58[6];
  Address<const NeedleMapPoint*> map;
  std::uint32_t map_count;
  std::uint32_t zero_78[26];
  Address<ValueCallbackFn> value_callback;
  std::uint32_t zero_e4;
  std::uint32_t zero_e8;
};

// kind::slider: a picture moved by value times scale on each axis. The host
// writes `horizontal` and `vertical` and reads the rest.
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
  Address<ValueCallbackFn> horizontal_callback;
  Address<ValueCallbackFn> vertical_callback;
  std::uint32_t zero_b0[4];
};

// One record of a gauge's mouse-area list (kinds in mouse_kind). Read by the
// host when it builds the gauge; a click area's callback is called when one
// of the mouse actions in `flags` happens inside its box.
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
    Address<MouseCallbackFn> callback;  // click area
    Address<const char*> tooltip;       // tooltip record
    Address<const void*> none;
  };
  Address<const TooltipArguments*> extra;  // tooltip record only
};

// The gauge, listed in Linkage. Read by the host when it builds the gauge;
// `service_handler` is called at every service point (module_interface.h).
struct GaugeHeader {
  std::uint32_t version;
  Address<const char*> name;
  Address<ElementHeader* const*> element_list;  // the element-list slot: the root
  std::uint32_t zero_0c[8];
  std::uint32_t width_mm;
  std::uint32_t zero_30[8];
  Address<const MouseAreaRecord*> mouse_areas;
  Address<ServiceHandlerFn> service_handler;
  std::uint32_t zero_58[27];
};

#pragma pack(pop)
