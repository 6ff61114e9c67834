// The six switches driven through the gauge host: their records, clicks in
// and just outside the box, the host toggling the system and the lever
// picture following the variable. (What every module holds alike, the
// service handler's form among it, is tests/modules'.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/draw/picture.h"
#include "host/simulation/gauge_session.h"
#include "host/simulation/mouse_actions.h"
#include "runtime/records.h"
#include "tests/gauges/switches/switch_rows.h"
#include "tests/support/mapped_records.h"

namespace {

using gauge_host::GaugeSession;
using gauge_host::HostModel;
using gauge_host::Image;
using gauge_host::LoadedGauge;

struct Spot {
  int x, y;
};

// Corners and middle of the box, and a point just past each of its edges.
std::vector<Spot> inside(const SwitchRow& r) {
  const int right = r.box_x + r.box_width - 1, bottom = r.box_y + r.box_height - 1;
  return {{r.box_x, r.box_y}, {right, r.box_y}, {r.box_x, bottom}, {right, bottom},
          {r.box_x + r.box_width / 2, r.box_y + r.box_height / 2}};
}
std::vector<Spot> just_outside(const SwitchRow& r) {
  const int mid_x = r.box_x + r.box_width / 2, mid_y = r.box_y + r.box_height / 2;
  return {{r.box_x - 1, mid_y}, {r.box_x + r.box_width, mid_y}, {mid_x, r.box_y - 1},
          {mid_x, r.box_y + r.box_height}};
}

// What the host should draw: the plate, and over it the lever picture with
// its pure black left out.
Image expected_drawing(const LoadedGauge& gauge, std::uint32_t plate_id, std::uint32_t lever_id) {
  Image plate = gauge_host::decode_picture(*gauge.bitmap_resource(plate_id), gauge.path(), plate_id);
  const Image lever = gauge_host::decode_picture(*gauge.bitmap_resource(lever_id), gauge.path(), lever_id);
  for (int y = 0; y < plate.height(); ++y)
    for (int x = 0; x < plate.width(); ++x)
      if (!gauge_host::is_see_through(lever.at(x, y))) plate.at(x, y) = lever.at(x, y);
  return plate;
}

class SwitchGauge : public ::testing::TestWithParam<SwitchRow> {};

TEST_P(SwitchGauge, RecordsCarryTheRow) {
  const SwitchRow& row = GetParam();
  LoadedGauge gauge(row.path);
  const gauge_host::GaugeModel& model = gauge.model();
  EXPECT_EQ(model.root.bitmap_id, row.plate_bitmap);
  ASSERT_EQ(model.root.children.size(), 1u);
  const gauge_host::ElementModel& lever = model.root.children[0];
  EXPECT_EQ(lever.bitmap_id, row.lever_bitmap);
  EXPECT_EQ(lever.picture_count, 2u);
  EXPECT_EQ(lever.variable.id, row.variable);
  for (const gauge_host::ElementModel* element : {&model.root, &lever}) {
    EXPECT_EQ(element->position, (gauge_host::Point{0, 0}));
    EXPECT_EQ(element->reference, (gauge_host::Point{0, 0}));
  }
  EXPECT_EQ(lever.selection_mode, 3u);
  // The lever's record as stored, before the host has written into it.
  const auto& record = record_at<VariableRecord>(gauge, lever.variable.record_rva);
  EXPECT_EQ(record.pointer, nullptr);
  EXPECT_EQ(record.type, 0u);
  EXPECT_EQ(record.value, 0.0);
  EXPECT_EQ(record.previous, 0.0);

  std::vector<const gauge_host::MouseAreaModel*> areas;
  for (const auto& area : model.mouse_areas)
    if (area.kind == gauge_host::MouseKind::click_area) areas.push_back(&area);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0]->box, (gauge_host::Box{row.box_x, row.box_y, row.box_width, row.box_height}));
  EXPECT_EQ(areas[0]->cursor, cursor_hand);
  EXPECT_EQ(areas[0]->flags, mouse_flags_switch);
  EXPECT_EQ(areas[0]->event_id, 0u);
}

TEST_P(SwitchGauge, ClickInsideTogglesTheSystemAndTheLeverFollows) {
  const SwitchRow& row = GetParam();
  LoadedGauge gauge(row.path);
  HostModel host;
  GaugeSession session(gauge, host);
  const Image lever_down = expected_drawing(gauge, row.plate_bitmap, row.lever_bitmap);
  const Image lever_up = expected_drawing(gauge, row.plate_bitmap, row.lever_bitmap + 1);
  ASSERT_NE(lever_down, lever_up);
  ASSERT_EQ(session.update(), lever_down) << "the variable reads 0 at first";

  double state = 0.0;
  for (const Spot& spot : inside(row)) {
    for (int press = 0; press < 2; ++press) {  // from either lever position
      SCOPED_TRACE("click at " + std::to_string(spot.x) + ", " + std::to_string(spot.y) +
                   " with the variable at " + std::to_string(state));
      const gauge_host::ClickResult result =
          session.click(spot.x, spot.y, mouse_left_single);
      ASSERT_EQ(result.events.size(), 1u);
      EXPECT_EQ(result.events[0].event, row.event);
      EXPECT_EQ(result.events[0].value, 0u);
      EXPECT_TRUE(result.events[0].known);
      EXPECT_EQ(result.events[0].variable, row.variable);
      EXPECT_EQ(result.events[0].before, state);
      state = 1.0 - state;
      EXPECT_EQ(result.events[0].after, state);
      EXPECT_EQ(host.variable(row.variable), state);
      // The lever's value callback hands the host's value back unchanged, and
      // the host draws the lever picture it chooses over the plate.
      EXPECT_EQ(gauge.value(gauge.model().root.children[0], state), state);
      EXPECT_EQ(session.update(), state == 1.0 ? lever_up : lever_down);
    }
  }
}

TEST_P(SwitchGauge, ClickJustOutsideFiresNothing) {
  const SwitchRow& row = GetParam();
  LoadedGauge gauge(row.path);
  HostModel host;
  GaugeSession session(gauge, host);
  for (double state : {0.0, 1.0}) {
    host.set(row.variable, state);
    const Image before = session.update();
    for (const Spot& spot : just_outside(row)) {
      SCOPED_TRACE("click at " + std::to_string(spot.x) + ", " + std::to_string(spot.y));
      const gauge_host::ClickResult result =
          session.click(spot.x, spot.y, mouse_left_single);
      EXPECT_FALSE(result.area.has_value());
      EXPECT_TRUE(result.events.empty());
    }
    EXPECT_EQ(host.variable(row.variable), state);
    EXPECT_EQ(session.update(), before);
  }
  EXPECT_TRUE(host.history().empty());
}

INSTANTIATE_TEST_SUITE_P(AllSwitches, SwitchGauge, ::testing::ValuesIn(switch_rows()),
                         RowName<&SwitchRow::name>());

}  // namespace
