// Drawing a gauge whose model fields are all free, with the pictures and
// values of the input: the gauge draws, or a picture is refused as a
// HostError. Also the click-area outlines and hit tests over the result.
#include <cstdint>
#include <cstdlib>
#include <map>

#include "drawing_case.h"
#include "host/base/host_error.h"
#include "host/draw/area_outlines.h"
#include "host/draw/gauge_drawing.h"
#include "host/draw/picture.h"

namespace {

// Decodes a picture when it is first asked for and keeps it. Adding to a std::map leaves its other
// entries in place, so a reference handed out stays valid as long as this object lives. If
// decoding throws, nothing is stored.
class CasePictures : public gauge_host::PictureSource {
 public:
  explicit CasePictures(const fuzz::DrawingCase& c) : case_(c) {}
  const gauge_host::Image& picture(std::uint32_t id) override {
    if (const auto done = decoded_.find(id); done != decoded_.end()) return done->second;
    const auto bytes = case_.pictures.find(id);
    // An id with no picture in the input is refused like a bad picture, so one catch in the caller
    // handles both.
    if (bytes == case_.pictures.end()) throw gauge_host::HostError("case", "bitmap missing");
    return decoded_.emplace(id, gauge_host::decode_picture(bytes->second, "case", id)).first->second;
  }

 private:
  const fuzz::DrawingCase& case_;
  std::map<std::uint32_t, gauge_host::Image> decoded_;
};

// Hands out the input's numbers in turn, whichever element asks, and starts over at the end: with
// two values, the third request gets the first again. An empty list gives 0.0, which also avoids a
// remainder by zero.
class CaseValues : public gauge_host::ValueSource {
 public:
  explicit CaseValues(const std::vector<double>& values) : values_(values) {}
  double value(const gauge_host::ElementModel&) override { return next(); }
  double vertical_value(const gauge_host::ElementModel&) override { return next(); }

 private:
  double next() { return values_.empty() ? 0.0 : values_[at_++ % values_.size()]; }
  const std::vector<double>& values_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::DrawingCase c = fuzz::read_drawing_case(data, size);
  CasePictures pictures(c);
  CaseValues values(c.values);
  gauge_host::Image drawn;
  try {
    drawn = gauge_host::draw_gauge(c.gauge, pictures, values);
  } catch (const gauge_host::HostError&) {
    return 0;
  }
  // This lookup is outside the try, so a gauge that draws without a usable root picture ends the
  // run with an uncaught HostError.
  const gauge_host::Image& root = pictures.picture(c.gauge.root.bitmap_id);
  if (drawn.width() != root.width() || drawn.height() != root.height()) std::abort();

  std::vector<gauge_host::AreaLabel> labels;
  for (const gauge_host::MouseAreaModel& a : c.gauge.mouse_areas) labels.push_back({a.box, std::to_string(a.flags)});
  const gauge_host::Image outlined = gauge_host::outline_areas(drawn, labels);
  if (outlined.width() != 2 * drawn.width() || outlined.height() != 2 * drawn.height()) std::abort();
  // The answers are dropped, as only running the test matters: the box's corner, the origin, and a
  // point just outside the picture.
  for (const gauge_host::MouseAreaModel& a : c.gauge.mouse_areas)
    for (const gauge_host::Point p : {gauge_host::Point{a.box.x, a.box.y}, gauge_host::Point{0, 0}, gauge_host::Point{-1, drawn.height()}})
      (void)a.box.contains(p.x, p.y);
  for (const gauge_host::ElementModel* e : gauge_host::drawing_order(c.gauge))
    if (gauge_host::bitmap_ids(*e).size() > gauge_host::max_icon_pictures) std::abort();
  return 0;
}
