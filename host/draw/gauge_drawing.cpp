/*
 * Draws a gauge by painting the root, then the other elements over it in the order drawing_order
 * gives, so later ones cover earlier ones. An element's kind decides which values are asked for
 * and which rule turns them into a picture id, a shift or an angle; the blit functions then change
 * the canvas in place.
 */
#include "host/draw/gauge_drawing.h"

#include "host/draw/blit.h"
#include "host/draw/element_rules.h"

namespace gauge_host {

namespace {

Offset top_left(const ElementModel& e) {
  return {std::int64_t{e.position.x} - e.reference.x, std::int64_t{e.position.y} - e.reference.y};
}

// Needle pictures are drawn lying flat, tip to the right: pointing at 90
// degrees clockwise from straight up before they are turned.
constexpr double needle_picture_direction = 90.0;

void draw_element(Image& canvas, const ElementModel& e, PictureSource& pictures,
                  ValueSource& values) {
  switch (e.kind) {
    case ElementKind::static_image:
      draw_see_through(canvas, pictures.picture(e.bitmap_id), top_left(e));
      return;
    case ElementKind::icon:
      draw_see_through(canvas, pictures.picture(shown_bitmap(e, values)), top_left(e));
      return;
    case ElementKind::slider: {
      // Separate statements fix the order of the two calls; as arguments of one call it would be
      // unspecified.
      const double h = values.value(e);
      const double v = values.vertical_value(e);
      const Point shift = slider_shift(h, e.horizontal_scale, v, e.vertical_scale);
      const Offset at = top_left(e);
      draw_see_through(canvas, pictures.picture(e.bitmap_id), {at.x + shift.x, at.y + shift.y});
      return;
    }
    case ElementKind::needle: {
      const double direction = needle_direction(e.needle_map, e.position, values.value(e));
      // The reference pixel is the pivot and lands on the position; a direction of 90 needs no
      // turn, and 0 turns by -90.
      draw_turned(canvas, pictures.picture(e.bitmap_id), e.reference, e.position,
                  direction - needle_picture_direction);
      return;
    }
  }
}

}  // namespace

std::uint32_t shown_bitmap(const ElementModel& element, ValueSource& values) {
  if (element.kind != ElementKind::icon) return element.bitmap_id;
  // Bitmap id 100 with a value of 2 gives 102, if the icon has at least three pictures.
  return element.bitmap_id + icon_picture_index(values.value(element), element.picture_count);
}

Image draw_gauge(const GaugeModel& gauge, PictureSource& pictures, ValueSource& values) {
  const Image& root = pictures.picture(gauge.root.bitmap_id);
  Image canvas(root.width(), root.height());
  draw_opaque(canvas, root, top_left(gauge.root));
  const auto order = drawing_order(gauge);
  // Starts at 1 because entry 0 is taken to be the root, already drawn.
  for (std::size_t i = 1; i < order.size(); ++i) draw_element(canvas, *order[i], pictures, values);
  return canvas;
}

}  // namespace gauge_host
