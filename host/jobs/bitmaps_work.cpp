#include <map>

#include "host/draw/picture.h"
#include "host/jobs/verb_works.h"

namespace gauge_host::jobs {
namespace {

struct Wanted {
  bool opaque = false;       // drawn as the root
  bool see_through = false;  // drawn as any other element
};

// Which bitmaps the elements show, and how each is drawn.
std::map<std::uint32_t, Wanted> wanted_bitmaps(const GaugeModel& model) {
  std::map<std::uint32_t, Wanted> wanted;
  wanted[model.root.bitmap_id].opaque = true;
  for (const ElementModel* e : drawing_order(model)) {
    if (e == &model.root) continue;
    for (const std::uint32_t id : bitmap_ids(*e)) wanted[id].see_through = true;
  }
  return wanted;
}

}  // namespace

BitmapsResult bitmaps_work(const LoadedGauge& gauge, const BitmapsRequest&) {
  std::map<std::uint32_t, Image> pictures;
  const auto wanted = wanted_bitmaps(gauge.model());
  for (const auto& [id, how] : wanted) {
    const auto bytes = gauge.bitmap_resource(id);
    if (!bytes) throw HostError(gauge.path(), "bitmap " + bitmap_name(id) + " is missing");
    pictures.emplace(id, decode_picture(*bytes, gauge.path(), id));
  }
  BitmapsResult result;
  for (const auto& [id, how] : wanted) {
    const PictureRecord record = picture_record(pictures.at(id));
    if (how.opaque) result.bitmaps.push_back({id, false, record});
    if (how.see_through) result.bitmaps.push_back({id, true, record});
  }
  return result;
}

}  // namespace gauge_host::jobs
