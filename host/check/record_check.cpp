#include "host/check/record_check.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "host/base/host_error.h"
#include "host/check/gauge_names.h"
#include "host/draw/picture.h"
#include "runtime/records.h"

namespace gauge_host {

namespace {

class RecordChecker {
 public:
  RecordChecker(const GaugeSource& gauge, const FindingSink& sink) : gauge_(gauge), sink_(sink) {}

  // True when every picture is there and decodes: the gauge can be drawn.
  bool run() {
    check_header();
    check_names();
    const auto order = drawing_order(gauge_.model());
    for (std::size_t i = 0; i < order.size(); ++i) check_element(*order[i], i == 0);
    check_mouse_areas();
    check_version_block();
    return pictures_sound_;
  }

 private:
  // Reports a finding; its level, fault or note, comes with the id from the
  // one table.
  void find(FindingId id, const std::string& text) { sink_({id, text}); }

  static std::string place(const ElementModel& e) {
    return std::string(kind_name(e.kind)) + " " + bitmap_name(e.bitmap_id) + " at (" + std::to_string(e.position.x) +
           ", " + std::to_string(e.position.y) + ")";
  }

  // The gauge, its library and its file carry one name.
  void check_names() {
    for (const std::string& text : gauge_name_mismatches(gauge_.model())) find(FindingId::gauge_name, text);
  }

  void check_header() {
    const GaugeModel& m = gauge_.model();
    if (m.header_version != gauge_header_version)
      find(FindingId::header_version,
           "gauge header version " + hex(m.header_version) + ", the host reads " + hex(gauge_header_version));
    if (m.width_mm == 0) find(FindingId::gauge_width, "gauge width is 0 mm");
  }

  // The picture, decoded, or nothing after a fault naming what is wrong.
  std::optional<dib::Dib> bitmap(const ElementModel& e, std::uint32_t id) {
    try {
      const auto bytes = gauge_.bitmap_resource(id);
      if (!bytes) {
        find(FindingId::bitmap_missing, place(e) + ": bitmap " + bitmap_name(id) + " is missing");
        pictures_sound_ = false;
        return std::nullopt;
      }
      return decode_bitmap(*bytes, gauge_.path(), id);
    } catch (const HostError& error) {
      // The message names the module already; keep the finding about the bitmap.
      std::string text = error.what();
      const std::string prefix = gauge_.path() + ": ";
      if (text.starts_with(prefix)) text.erase(0, prefix.size());
      find(FindingId::bitmap_malformed, place(e) + ": " + text);
      pictures_sound_ = false;
      return std::nullopt;
    }
  }

  void check_element(const ElementModel& e, bool root) {
    const std::uint32_t expected_flags = e.kind == ElementKind::needle ? image_flags_needle : image_flags_plain;
    if (e.image_flags != expected_flags)
      find(FindingId::image_flags,
           place(e) + ": image flags " + hex(e.image_flags) + " where the panel uses " + hex(expected_flags));

    if (e.kind == ElementKind::icon) {
      if (e.selection_mode != icon_selection_mode)
        find(FindingId::icon_selection_mode, place(e) + ": picture-selection mode " + std::to_string(e.selection_mode) +
                                        "; the host chooses pictures by mode 3 only");
      if (e.picture_count == 0) find(FindingId::icon_picture_count, place(e) + ": picture count 0, nothing to show");
      if (e.picture_count > 0)
        for (const std::uint32_t id : bitmap_ids(e)) bitmap(e, id);
    } else {
      const auto picture = bitmap(e, e.bitmap_id);
      if (root && picture) gauge_size_ = Box{0, 0, picture->width, picture->height};
      if (e.kind == ElementKind::needle && picture &&
          (e.reference.x < 0 || e.reference.y < 0 || e.reference.x >= picture->width ||
           e.reference.y >= picture->height))
        find(FindingId::needle_pivot_outside, place(e) + ": pivot (" + std::to_string(e.reference.x) + ", " +
                                        std::to_string(e.reference.y) + ") lies outside the needle picture");
    }
    if (root && (e.position.x != 0 || e.position.y != 0))
      find(FindingId::root_not_at_origin, place(e) + ": the root is not at (0, 0)");

    if (e.kind != ElementKind::static_image && e.value_callback_rva == 0)
      find(FindingId::no_value_callback, place(e) + ": no value callback");
    if (e.kind == ElementKind::slider && e.vertical_callback_rva == 0)
      find(FindingId::no_vertical_callback, place(e) + ": no vertical value callback");
    if (e.kind == ElementKind::needle) check_needle_map(e);
  }

  void check_needle_map(const ElementModel& e) {
    if (e.needle_map.empty()) {
      find(FindingId::needle_map_empty, place(e) + ": needle map is empty");
      return;
    }
    for (std::size_t i = 0; i < e.needle_map.size(); ++i) {
      const NeedlePoint& p = e.needle_map[i];
      if (!std::isfinite(p.value))
        find(FindingId::needle_map_value, place(e) + ": needle map point " + std::to_string(i + 1) + " has no value");
      if (p.x == e.position.x && p.y == e.position.y)
        find(FindingId::needle_map_on_pivot,
             place(e) + ": needle map point " + std::to_string(i + 1) + " lies on the pivot: no direction");
      if (i > 0 && !(p.value > e.needle_map[i - 1].value)) {
        char text[160];
        std::snprintf(text, sizeof text, "needle map not in ascending order: point %zu has value %g after %g", i + 1,
                      p.value, e.needle_map[i - 1].value);
        find(FindingId::needle_map_order, place(e) + ": " + text);
      }
    }
  }

  static std::string area_name(const GaugeModel& m, std::size_t index) {
    const Box& b = m.mouse_areas[index].box;
    return "click area " + std::to_string(click_area_number(m, index)) + " (box " + std::to_string(b.x) + ", " +
           std::to_string(b.y) + ", " + std::to_string(b.width) + ", " + std::to_string(b.height) + ")";
  }

  void check_mouse_areas() {
    const GaugeModel& m = gauge_.model();
    if (m.tooltip().empty()) find(FindingId::no_tooltip, "no tooltip text");
    for (std::size_t i = 0; i < m.mouse_areas.size(); ++i) {
      const MouseAreaModel& a = m.mouse_areas[i];
      if (a.kind != MouseKind::click_area) continue;
      const Box& b = a.box;
      const std::string name = area_name(m, i);
      if (a.callback_rva == 0) find(FindingId::click_area_no_callback, name + ": no callback");
      if (a.flags == 0) find(FindingId::click_area_no_flags, name + ": mouse flags 0, no action reaches it");
      if (b.width <= 0 || b.height <= 0) {
        find(FindingId::click_area_empty, name + ": empty box");
        continue;
      }
      if (!gauge_size_) continue;
      const Box& g = *gauge_size_;
      // In 64 bits: a box at the ends of the 32-bit range must not wrap round.
      const std::int64_t right = std::int64_t{b.x} + b.width, bottom = std::int64_t{b.y} + b.height;
      const bool overlaps = b.x < g.width && b.y < g.height && right > 0 && bottom > 0;
      const std::string gauge = std::to_string(g.width) + " x " + std::to_string(g.height) + " gauge";
      if (!overlaps)
        find(FindingId::click_area_off_gauge, name + ": lies wholly outside the " + gauge);
      else if (b.x < 0 || b.y < 0 || right > g.width || bottom > g.height)
        find(FindingId::click_area_past_edge, name + ": reaches past the edge of the " + gauge);
    }
  }

  void check_version_block() {
    const auto block = gauge_.version_resource();
    if (!block) {
      find(FindingId::no_version_block, "no version block (resource type 16, id 1)");
      return;
    }
    // A version block opens with its length, value length, type and the
    // UTF-16 key "VS_VERSION_INFO"; its fixed part starts 0xFEEF04BD.
    static const char16_t key[] = u"VS_VERSION_INFO";
    const std::size_t key_bytes = sizeof key;
    const std::size_t fixed = (6 + key_bytes + 3) & ~std::size_t(3);
    std::uint32_t signature = 0;
    if (block->size() >= fixed + 4) std::memcpy(&signature, block->data() + fixed, 4);
    if (block->size() < fixed + 4 || std::memcmp(block->data() + 6, key, key_bytes) != 0 || signature != 0xFEEF04BD)
      find(FindingId::version_block_malformed, "version block is malformed");
  }

  const GaugeSource& gauge_;
  const FindingSink& sink_;
  std::optional<Box> gauge_size_;
  bool pictures_sound_ = true;
};

}  // namespace

bool check_records(const GaugeSource& gauge, const FindingSink& sink) { return RecordChecker(gauge, sink).run(); }

}  // namespace gauge_host
