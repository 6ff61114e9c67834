#include "host/reports/gauge_check.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "host/draw/picture.h"
#include "host/simulation/gauge_session.h"
#include "host/model/host_error.h"
#include "host/loading/module_image.h"
#include "host/reports/gauge_names.h"
#include "runtime/records.h"

namespace gauge_host {

namespace {

class Checker {
 public:
  explicit Checker(const LoadedGauge& gauge) : gauge_(gauge) {}

  std::vector<Finding> run() {
    check_header();
    check_names();
    const auto order = drawing_order(gauge_.model());
    for (std::size_t i = 0; i < order.size(); ++i) check_element(*order[i], i == 0);
    check_mouse_areas();
    check_version_block();
    return std::move(findings_);
  }

 private:
  void fault(const std::string& text) { findings_.push_back({Finding::Severity::fault, text}); }
  void note(const std::string& text) { findings_.push_back({Finding::Severity::note, text}); }

  static std::string place(const ElementModel& e) {
    return std::string(kind_name(e.kind)) + " " + bitmap_name(e.bitmap_id) + " at (" + std::to_string(e.position.x) +
           ", " + std::to_string(e.position.y) + ")";
  }

  // The gauge, its library and its file carry one name.
  void check_names() {
    for (const std::string& text : gauge_name_mismatches(gauge_.model())) fault(text);
  }

  void check_header() {
    const GaugeModel& m = gauge_.model();
    if (m.header_version != gauge_header_version)
      fault("gauge header version " + hex(m.header_version) + ", the host reads " + hex(gauge_header_version));
    if (m.width_mm == 0) fault("gauge width is 0 mm");
  }

  // The picture, decoded, or nothing after a fault naming what is wrong.
  std::optional<dib::Dib> bitmap(const ElementModel& e, std::uint32_t id) {
    try {
      const auto bytes = gauge_.bitmap_resource(id);
      if (!bytes) {
        fault(place(e) + ": bitmap " + bitmap_name(id) + " is missing");
        return std::nullopt;
      }
      return decode_bitmap(*bytes, gauge_.path(), id);
    } catch (const HostError& error) {
      // The message names the module already; keep the finding about the bitmap.
      std::string text = error.what();
      const std::string prefix = gauge_.path() + ": ";
      if (text.starts_with(prefix)) text.erase(0, prefix.size());
      fault(place(e) + ": " + text);
      return std::nullopt;
    }
  }

  void check_element(const ElementModel& e, bool root) {
    const std::uint32_t expected_flags = e.kind == ElementKind::needle ? image_flags_needle : image_flags_plain;
    if (e.image_flags != expected_flags)
      note(place(e) + ": image flags " + hex(e.image_flags) + " where the panel uses " + hex(expected_flags));

    if (e.kind == ElementKind::icon) {
      if (e.selection_mode != icon_selection_mode)
        fault(place(e) + ": picture-selection mode " + std::to_string(e.selection_mode) +
              "; the host chooses pictures by mode 3 only");
      if (e.picture_count == 0) fault(place(e) + ": picture count 0, nothing to show");
      if (e.picture_count > 0)
        for (const std::uint32_t id : bitmap_ids(e)) bitmap(e, id);
    } else {
      const auto picture = bitmap(e, e.bitmap_id);
      if (root && picture) gauge_size_ = Box{0, 0, picture->width, picture->height};
      if (e.kind == ElementKind::needle && picture &&
          (e.reference.x < 0 || e.reference.y < 0 || e.reference.x >= picture->width ||
           e.reference.y >= picture->height))
        note(place(e) + ": pivot (" + std::to_string(e.reference.x) + ", " + std::to_string(e.reference.y) +
             ") lies outside the needle picture");
    }
    if (root && (e.position.x != 0 || e.position.y != 0)) note(place(e) + ": the root is not at (0, 0)");

    if (e.kind != ElementKind::static_image && e.value_callback_rva == 0)
      fault(place(e) + ": no value callback");
    if (e.kind == ElementKind::slider && e.vertical_callback_rva == 0)
      fault(place(e) + ": no vertical value callback");
    if (e.kind == ElementKind::needle) check_needle_map(e);
  }

  void check_needle_map(const ElementModel& e) {
    if (e.needle_map.empty()) {
      fault(place(e) + ": needle map is empty");
      return;
    }
    for (std::size_t i = 0; i < e.needle_map.size(); ++i) {
      const NeedlePoint& p = e.needle_map[i];
      if (!std::isfinite(p.value)) fault(place(e) + ": needle map point " + std::to_string(i + 1) + " has no value");
      if (p.x == e.position.x && p.y == e.position.y)
        fault(place(e) + ": needle map point " + std::to_string(i + 1) + " lies on the pivot: no direction");
      if (i > 0 && !(p.value > e.needle_map[i - 1].value)) {
        char text[160];
        std::snprintf(text, sizeof text, "needle map not in ascending order: point %zu has value %g after %g", i + 1,
                      p.value, e.needle_map[i - 1].value);
        fault(place(e) + ": " + text);
      }
    }
  }

  void check_mouse_areas() {
    const GaugeModel& m = gauge_.model();
    if (m.tooltip().empty()) fault("no tooltip text");
    for (std::size_t i = 0; i < m.mouse_areas.size(); ++i) {
      const MouseAreaModel& a = m.mouse_areas[i];
      if (a.kind != MouseKind::click_area) continue;
      const Box& b = a.box;
      const std::string name = "click area " + std::to_string(click_area_number(m, i)) + " (box " + std::to_string(b.x) + ", " +
                               std::to_string(b.y) + ", " + std::to_string(b.width) + ", " + std::to_string(b.height) +
                               ")";
      if (a.callback_rva == 0) fault(name + ": no callback");
      if (a.flags == 0) fault(name + ": mouse flags 0, no action reaches it");
      if (b.width <= 0 || b.height <= 0) {
        fault(name + ": empty box");
        continue;
      }
      if (!gauge_size_) continue;
      const Box& g = *gauge_size_;
      const std::int64_t right = std::int64_t{b.x} + b.width, bottom = std::int64_t{b.y} + b.height;
      const bool overlaps = b.x < g.width && b.y < g.height && right > 0 && bottom > 0;
      if (!overlaps)
        fault(name + ": lies wholly outside the " + std::to_string(g.width) + " x " + std::to_string(g.height) +
              " gauge");
      else if (b.x < 0 || b.y < 0 || right > g.width || bottom > g.height)
        note(name + ": reaches past the edge of the " + std::to_string(g.width) + " x " + std::to_string(g.height) +
             " gauge");
    }
  }

  void check_version_block() {
    const auto block = gauge_.version_resource();
    if (!block) {
      fault("no version block (resource type 16, id 1)");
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
      fault("version block is malformed");
  }

  const LoadedGauge& gauge_;
  std::vector<Finding> findings_;
  std::optional<Box> gauge_size_;
};

}  // namespace

std::vector<Finding> check_gauge(const LoadedGauge& gauge) { return Checker(gauge).run(); }

std::vector<Finding> check_module(const std::string& path) {
  try {
    const LoadedGauge gauge(path);
    return check_gauge(gauge);
  } catch (const HostError& error) {
    std::string text = error.what();
    if (text.starts_with(path + ": ")) text.erase(0, path.size() + 2);
    return {{Finding::Severity::fault, text}};
  }
}

}  // namespace gauge_host
