// The four needle instruments' records as the host reads them through the
// real loader, where they differ from the other families (the rest is
// tests/modules'), and their value callbacks called through those records.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/check/gauge_check.h"
#include "host/loading/loaded_gauge.h"
#include "tests/gauges/indicators/indicator_rows.h"
#include "tests/support/same_bits.h"
#include "tests/support/value_cases.h"

namespace {

using gauge_host::ElementModel;
using gauge_host::LoadedGauge;
using gauge_host::MouseKind;

// Holds no shared gauge: a test takes its row from GetParam() and opens the module by the row's
// path.
class IndicatorRecords : public ::testing::TestWithParam<IndicatorRow> {};

TEST_P(IndicatorRecords, PassTheHostsOwnChecks) {
  // Each finding becomes its own failure, so one run reports them all; an empty list passes.
  const auto findings = gauge_host::check_module(GetParam().path);
  for (const auto& finding : findings) ADD_FAILURE() << finding.text;
}

TEST_P(IndicatorRecords, DialAndNeedleStandWhereTheInstrumentSays) {
  const IndicatorRow& row = GetParam();
  const Instrument& instrument = *row.instrument;
  const LoadedGauge gauge(row.path);
  const auto& model = gauge.model();

  const ElementModel& dial = model.root;
  EXPECT_EQ(dial.bitmap_id, row.dial_bitmap);
  EXPECT_EQ(dial.position, (gauge_host::Point{0, 0}));
  EXPECT_EQ(dial.reference, (gauge_host::Point{0, 0}));
  // Must hold before children[0] is read below.
  ASSERT_EQ(dial.children.size(), 1u);

  const ElementModel& needle = dial.children[0];
  EXPECT_EQ(needle.bitmap_id, row.needle_bitmap);
  // The two points lie in different pictures: for the tachometer, position (33, 33) is on the dial
  // and reference (11, 3) in the needle bitmap.
  EXPECT_EQ(needle.position, (gauge_host::Point{instrument.pivot_x, instrument.pivot_y}));
  EXPECT_EQ(needle.reference, (gauge_host::Point{instrument.hub_x, instrument.hub_y}));
  EXPECT_EQ(needle.variable.id, row.variable);

  // Sizes must match first, since the loop indexes both maps by the instrument's three points.
  ASSERT_EQ(needle.needle_map.size(), std::size(instrument.map));
  for (std::size_t i = 0; i < std::size(instrument.map); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(needle.needle_map[i].x, instrument.map[i].x);
    EXPECT_EQ(needle.needle_map[i].y, instrument.map[i].y);
    expect_same_bits(needle.needle_map[i].value, instrument.map[i].value);
    // A point is given by x and y alone; its angle stays 0.0.
    expect_same_bits(needle.needle_map[i].angle, 0.0);
  }
}

// Beside the opening and close every module's list has, only the tooltip.
TEST_P(IndicatorRecords, MouseAreasAreATooltipAndNoClickArea) {
  const IndicatorRow& row = GetParam();
  const LoadedGauge gauge(row.path);
  const auto& areas = gauge.model().mouse_areas;
  const MouseKind kinds[] = {MouseKind::list_start, MouseKind::tooltip, MouseKind::list_end,
                             MouseKind::terminator};
  // The loop runs to areas.size(), so a longer list would read past the end of kinds.
  ASSERT_EQ(areas.size(), std::size(kinds));
  for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_EQ(areas[i].kind, kinds[i]) << i;
}

// A fuel gauge given 130 must hand back 100, while a tachometer returns its input even beyond
// 4000, the last value in its map.
TEST_P(IndicatorRecords, NeedleValueReachesTheHostUnchangedOrLimitedToTheDial) {
  const IndicatorRow& row = GetParam();
  const LoadedGauge gauge(row.path);
  // at(0) throws if the dial has no needle, as this test doesn't check the child count itself.
  const ElementModel& needle = gauge.model().root.children.at(0);
  for (const ValueCase& c : value_cases()) {
    SCOPED_TRACE(c.in);
    expect_same_bits(gauge.value(needle, c.in), row.instrument->clamped ? c.clamped : c.in);
  }
}

// Four tests over four rows give sixteen cases, named after their modules.
INSTANTIATE_TEST_SUITE_P(AllIndicators, IndicatorRecords, ::testing::ValuesIn(indicator_rows()),
                         RowName<&IndicatorRow::name>());

}  // namespace
