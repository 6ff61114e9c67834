// The throttle control unit: two consoles, each with a throttle lever and a
// propeller-pitch lever. Every knob is a slider that only moves vertically,
// lifted by its host variable; a strip of two click areas over each lever
// fires that lever's raise event (upper box) or lower event (lower box). The
// host owns the variables and answers the events; the module only describes.
// The tooltip and the bitmap ids come from the module's row, gauge_row.h
// (CMakeLists.txt).
#include <bit>

#include "gauge_row.h"
#include "runtime/record_builders.h"
#include "runtime/linkage.h"

namespace {

// Pixels per unit of each lever's variable; negative, so a growing value
// lifts the knob. The bit patterns are what the host must read.
constexpr double throttle_scale = -0.0113460853035523;
constexpr double pitch_scale = -202.0;
static_assert(std::bit_cast<std::uint64_t>(throttle_scale) == 0xBF873C9DCA87F400);
static_assert(std::bit_cast<std::uint64_t>(pitch_scale) == 0xC069400000000000);

extern const GaugeHeader gauge;

constinit const GaugeName name = gauge_name(GAUGE_MODULE_NAME);
constinit const TooltipArguments tooltip_arguments = {};

// Each strip: the upper box raises its lever, the lower box lowers it.
constinit const MouseAreaRecord mouse_areas[] = {
    list_start(),
    tooltip(row::tooltip, &tooltip_arguments),
    //          x    y    w    h                        lever, part of strip
    click_area({ 95,  48, 35,  93}, mouse_flags_lever, &ClickEventCallback<65964>),  // left throttle, upper
    click_area({ 94, 141, 44, 107}, mouse_flags_lever, &ClickEventCallback<65966>),  // left throttle, lower
    click_area({176,  49, 33,  90}, mouse_flags_lever, &ClickEventCallback<65969>),  // right throttle, upper
    click_area({175, 140, 37, 106}, mouse_flags_lever, &ClickEventCallback<65971>),  // right throttle, lower
    click_area({ 15,  51, 31,  84}, mouse_flags_lever, &ClickEventCallback<66004>),  // left pitch, upper
    click_area({ 15, 136, 36, 107}, mouse_flags_lever, &ClickEventCallback<66006>),  // left pitch, lower
    click_area({255,  46, 28,  84}, mouse_flags_lever, &ClickEventCallback<66009>),  // right pitch, upper
    click_area({255, 131, 32, 108}, mouse_flags_lever, &ClickEventCallback<66011>),  // right pitch, lower
    list_end(),
    list_terminator(),
};

constinit const FailureList failures[5] = {};

// The knobs in drawing order, after the background (at 0, 0).
// Each picture's top-left corner stands at `position` while its variable
// reads 0; only the vertical axis moves.
struct KnobRow {
  std::uint32_t bitmap;
  Point position;
  std::uint32_t vertical_variable;
  double vertical_scale;
};

//                                   bitmap                 x    y   variable  scale
constexpr KnobRow left_throttle_row  = {row::left_throttle,  { 81, 203}, 128, throttle_scale};
constexpr KnobRow right_throttle_row = {row::right_throttle, {168, 203}, 163, throttle_scale};
constexpr KnobRow left_pitch_row     = {row::left_pitch,     { 12, 214}, 559, pitch_scale};
constexpr KnobRow right_pitch_row    = {row::right_pitch,    {239, 214}, 569, pitch_scale};

// `Element` is the knob being defined, which its axis callbacks are made for.
template <auto* Element>
constexpr SliderElement knob(const KnobRow& knob_row, ElementHeader* const* next,
                             const FailureList* failure_list) {
  return vertical_slider<Element>(
      element_header(slider_place(knob_row.bitmap, knob_row.position), &gauge, next, failure_list),
      knob_row.vertical_variable, knob_row.vertical_scale);
}

// The chain is defined from its last element up, each element before the
// next-element list that holds it.
constinit SliderElement right_pitch = knob<&right_pitch>(right_pitch_row, nullptr, &failures[4]);
constinit ElementHeader* const left_pitch_next[] = {&right_pitch.header, nullptr};

constinit SliderElement left_pitch = knob<&left_pitch>(left_pitch_row, left_pitch_next, &failures[3]);
constinit ElementHeader* const right_throttle_next[] = {&left_pitch.header, nullptr};

constinit SliderElement right_throttle =
    knob<&right_throttle>(right_throttle_row, right_throttle_next, &failures[2]);
constinit ElementHeader* const left_throttle_next[] = {&right_throttle.header, nullptr};

constinit SliderElement left_throttle =
    knob<&left_throttle>(left_throttle_row, left_throttle_next, &failures[1]);
constinit ElementHeader* const background_next[] = {&left_throttle.header, nullptr};

constinit StaticImageElement background = static_element(
    element_header(static_image(row::panel), &gauge, background_next, &failures[0]));
constinit ElementHeader* const element_slot = &background.header;

constinit const GaugeHeader gauge =
    gauge_header(name, &element_slot, mouse_areas, service_handler_for<row::service, row::handed_variable>());

}  // namespace

extern "C" constinit const ModuleLinkage Linkage = module_linkage(&gauge);
