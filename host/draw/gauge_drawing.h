// Draws a whole gauge the way the host does: the root picture opaque, then
// every element after its parent (each next-element list in order), every
// picture but the root with pure black see-through. Pictures and values come
// from outside, so the drawing itself needs no module and no Windows.
#pragma once

#include <cstdint>

#include "host/draw/image.h"
#include "host/model/gauge_model.h"

namespace gauge_host {

class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // The decoded bitmap resource `id`; throws HostError when it is missing
  // or does not decode.
  virtual const Image& picture(std::uint32_t id) = 0;
};

class ValueSource {
 public:
  virtual ~ValueSource() = default;
  // What the element's value callbacks return for the host's variables: the
  // first (icon, needle, a slider's horizontal axis) and a slider's vertical.
  virtual double value(const ElementModel& element) = 0;
  virtual double vertical_value(const ElementModel& element) = 0;
};

// The bitmap an element shows at its current value: its own id, or for an
// icon the id of the chosen picture.
std::uint32_t shown_bitmap(const ElementModel& element, ValueSource& values);

// The canvas has the size of the root picture, which is the gauge's size.
Image draw_gauge(const GaugeModel& gauge, PictureSource& pictures, ValueSource& values);

}  // namespace gauge_host
