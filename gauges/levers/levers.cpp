// The throttle control unit: two consoles, each with a throttle lever and a
// propeller-pitch lever. Every knob is a slider that only moves vertically,
// lifted by its host variable; a strip of two click areas over each lever
// fires that lever's raise event (upper box) or lower event (lower box). The
// host owns the variables and answers the events; the module only describes.
// Everything that differs between the levers comes from the module's row,
// gauge_row.h (CMakeLists.txt).
#include "runtime/gauge_module_start.h"

namespace {

// Each strip: the upper box raises its lever, the lower box lowers it.
constinit const auto mouse_areas = mouse_area_list(
    click_area(row::left_throttle.raise, mouse_flags_lever, &ClickEventCallback<row::left_throttle.raise_event>),
    click_area(row::left_throttle.lower, mouse_flags_lever, &ClickEventCallback<row::left_throttle.lower_event>),
    click_area(row::right_throttle.raise, mouse_flags_lever, &ClickEventCallback<row::right_throttle.raise_event>),
    click_area(row::right_throttle.lower, mouse_flags_lever, &ClickEventCallback<row::right_throttle.lower_event>),
    click_area(row::left_pitch.raise, mouse_flags_lever, &ClickEventCallback<row::left_pitch.raise_event>),
    click_area(row::left_pitch.lower, mouse_flags_lever, &ClickEventCallback<row::left_pitch.lower_event>),
    click_area(row::right_pitch.raise, mouse_flags_lever, &ClickEventCallback<row::right_pitch.raise_event>),
    click_area(row::right_pitch.lower, mouse_flags_lever, &ClickEventCallback<row::right_pitch.lower_event>));

constinit const FailureList failures[5] = {};

// `Element` is the knob being defined, which its axis callbacks are made for.
template <auto* Element>
constexpr SliderElement knob(const LeverRow& lever, ElementHeader* const* next, const FailureList* failure_list) {
  return vertical_slider<Element>(
      element_header(slider_place(lever.bitmap, lever.position), &gauge, next, failure_list), lever.variable,
      lever.scale);
}

// The chain is defined from its last element up, each element before the
// next-element list that holds it.
constinit SliderElement right_pitch = knob<&right_pitch>(row::right_pitch, nullptr, &failures[4]);
constinit ElementHeader* const left_pitch_next[] = {&right_pitch.header, nullptr};

constinit SliderElement left_pitch = knob<&left_pitch>(row::left_pitch, left_pitch_next, &failures[3]);
constinit ElementHeader* const right_throttle_next[] = {&left_pitch.header, nullptr};

constinit SliderElement right_throttle =
    knob<&right_throttle>(row::right_throttle, right_throttle_next, &failures[2]);
constinit ElementHeader* const left_throttle_next[] = {&right_throttle.header, nullptr};

constinit SliderElement left_throttle =
    knob<&left_throttle>(row::left_throttle, left_throttle_next, &failures[1]);
constinit ElementHeader* const background_next[] = {&left_throttle.header, nullptr};

constinit StaticImageElement background = static_element(
    element_header(static_image(row::panel), &gauge, background_next, &failures[0]));
constexpr ElementHeader* root = &background.header;

}  // namespace

#include "runtime/gauge_module_end.h"
