/*
 * Derives names, lists and numbers from a gauge model without changing it. The element tree is
 * flattened by drawing_order, and variables_read builds on that order; the mouse functions scan
 * the flat list of areas instead.
 */
#include "host/model/gauge_model.h"

#include <algorithm>

namespace gauge_host {

const char* kind_name(ElementKind kind) {
  switch (kind) {
    case ElementKind::static_image: return "static_image";
    case ElementKind::needle: return "needle";
    case ElementKind::slider: return "slider";
    case ElementKind::icon: return "icon";
  }
  return "unknown";
}

const char* mouse_kind_name(MouseKind kind) {
  switch (kind) {
    case MouseKind::terminator: return "terminator";
    case MouseKind::list_start: return "list_start";
    case MouseKind::click_area: return "click_area";
    case MouseKind::list_end: return "list_end";
    case MouseKind::tooltip: return "tooltip";
  }
  return "unknown";
}

// The first tooltip area in list order decides; without one the text is empty.
std::string GaugeModel::tooltip() const {
  for (const MouseAreaModel& area : mouse_areas) {
    if (area.kind == MouseKind::tooltip) return area.tooltip;
  }
  return {};
}

std::vector<std::uint32_t> bitmap_ids(const ElementModel& element) {
  // Elements other than icons have one bitmap. An icon has a run of consecutive ids: bitmap_id 100
  // with 3 pictures gives 100, 101, 102. A picture count of 0 is treated as 1.
  std::uint32_t count = 1;
  if (element.kind == ElementKind::icon)
    count = std::clamp<std::uint32_t>(element.picture_count, 1, max_icon_pictures);
  std::vector<std::uint32_t> ids;
  // The 64-bit counter cannot wrap near the top of the 32-bit range; ids above max_bitmap_id are
  // left out, so the list may be short or empty.
  for (std::uint64_t id = element.bitmap_id; id < std::uint64_t{element.bitmap_id} + count && id <= max_bitmap_id; ++id)
    ids.push_back(static_cast<std::uint32_t>(id));
  return ids;
}

namespace {
// A parent comes before its children, and each child's whole subtree before the next child.
void collect(const ElementModel& element, std::vector<const ElementModel*>& order) {
  order.push_back(&element);
  for (const ElementModel& child : element.children) collect(child, order);
}
}  // namespace

// The pointers lead into `gauge`, so they hold only while it lives and its element lists stay
// unchanged.
std::vector<const ElementModel*> drawing_order(const GaugeModel& gauge) {
  std::vector<const ElementModel*> order;
  collect(gauge.root, order);
  return order;
}

std::vector<std::uint32_t> variables_read(const GaugeModel& gauge) {
  std::vector<std::uint32_t> ids;
  const auto add = [&](std::uint32_t id) {
    // A linear search rather than a set, which keeps the ids in the order first met.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  for (const ElementModel* e : drawing_order(gauge)) {
    switch (e->kind) {
      case ElementKind::icon:
      case ElementKind::needle:
        add(e->variable.id);
        break;
      case ElementKind::slider:
        if (e->variable.id != 0) add(e->variable.id);
        add(e->vertical_variable.id);
        break;
      default:
        break;
    }
  }
  return ids;
}

// Numbers count click areas only, from 1; 0 means the index is out of range or another kind. For
// list_start, click_area, tooltip, click_area, index 3 gives 2 and index 2 gives 0.
std::size_t click_area_number(const GaugeModel& gauge, std::size_t index) {
  if (index >= gauge.mouse_areas.size() || gauge.mouse_areas[index].kind != MouseKind::click_area) return 0;
  std::size_t number = 0;
  for (std::size_t i = 0; i <= index; ++i)
    if (gauge.mouse_areas[i].kind == MouseKind::click_area) ++number;
  return number;
}

}  // namespace gauge_host
