// The two-position toggle switch: a plate, a lever icon over it that shows
// picture 0 (down) or 1 (up) as the system's state variable reads, and one
// click area that fires the system's toggle event whichever way the lever
// stands. The host keeps the state; the module only describes.
// Each module compiles this with its own row, gauge_row.h (ToggleSwitch.cmake).
#include "runtime/gauge_module_start.h"

namespace {

constinit const auto mouse_areas =
    mouse_area_list(click_area(row::box, mouse_flags_switch, &ClickEventCallback<row::event>));

constinit const FailureList failures[2] = {};

// Both lever pictures are full-size overlays at (0, 0): their black is
// see-through, so the plate shows everywhere but under collar and lever.
constinit IconElement lever = icon_element(
    element_header(icon_place(row::levers, {0, 0}), &gauge, nullptr, &failures[1]),
    row::variable, 2, &ValuePassCallback<&lever>);
constinit ElementHeader* const plate_next[] = {&lever.header, nullptr};

constinit StaticImageElement plate = static_element(
    element_header(static_image(row::plate), &gauge, plate_next, &failures[0]));
constexpr ElementHeader* root = &plate.header;

}  // namespace

#include "runtime/gauge_module_end.h"
