// The four needle instruments as the gauge host draws and drives them: the
// module loaded by the real loader, values through its own callbacks, the
// needle found in the drawn picture by what it changed on the dial.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "host/simulation/gauge_session.h"
#include "host/loading/host_services.h"
#include "host/simulation/mouse_actions.h"
#include "tests/gauges/indicators/indicator_rows.h"
#include "tests/modules/module_table.h"

namespace {

using gauge_host::GaugeSession;
using gauge_host::HostModel;
using gauge_host::Image;
using gauge_host::LoadedGauge;
using gauge_host::Rgb;

// Degrees clockwise from straight up (y grows downwards), in [0, 360).
double direction(double dx, double dy) {
  const double degrees = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
  return degrees < 0.0 ? degrees + 360.0 : degrees;
}

// How far apart two directions are, the short way round.
double angle_between(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

int difference(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

int brightness(Rgb c) { return (c.r + c.g + c.b) / 3; }

// Degrees within which the drawn needle must point where it should: the
// pointer's pixels are whole pixels a couple of dozen out from the pivot.
constexpr double direction_tolerance = 2.0;

class DrawnIndicator {
 public:
  explicit DrawnIndicator(const IndicatorRow& row)
      : row_(row), gauge_(row.path), session_(gauge_, host_),
        dial_(session_.pictures().picture(row.dial_bitmap)) {}

  Image draw(double value) {
    host_.set(row_.variable, value);
    return session_.update();
  }

  // Where the drawn needle points: the direction of the middle of the pixels
  // it changed beyond its hub and tail. Nothing when it changed none there.
  std::optional<double> needle_direction(const Image& drawn) const {
    const Instrument& in = *row_.instrument;
    double sum_x = 0, sum_y = 0;
    int count = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) {
        const double dx = x - in.pivot_x, dy = y - in.pivot_y;
        if (std::hypot(dx, dy) < in.pointer_from) continue;
        if (difference(drawn.at(x, y), dial_.at(x, y)) < 60) continue;
        sum_x += dx, sum_y += dy, ++count;
      }
    if (count == 0) return std::nullopt;
    return direction(sum_x / count, sum_y / count);
  }

  std::optional<double> needle_direction_at(double value) { return needle_direction(draw(value)); }

  // Whether a white mark of the dial lies within `reach` pixels of (x, y).
  bool mark_near(double x, double y, int reach) const {
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    for (int py = cy - reach; py <= cy + reach; ++py)
      for (int px = cx - reach; px <= cx + reach; ++px)
        if (dial_.contains(px, py) && brightness(dial_.at(px, py)) > 200) return true;
    return false;
  }

  const Image& dial() const { return dial_; }
  GaugeSession& session() { return session_; }
  HostModel& host() { return host_; }

 private:
  const IndicatorRow& row_;
  HostModel host_;
  LoadedGauge gauge_;
  GaugeSession session_;
  const Image& dial_;
};

class IndicatorDrawing : public ::testing::TestWithParam<IndicatorRow> {};

TEST_P(IndicatorDrawing, NeedlePointsTowardEachMapPointAtItsValue) {
  const Instrument& in = *GetParam().instrument;
  DrawnIndicator indicator(GetParam());
  for (const MapPoint& point : in.map) {
    SCOPED_TRACE(point.value);
    const auto drawn = indicator.needle_direction_at(point.value);
    ASSERT_TRUE(drawn) << "no needle drawn";
    const double expected = direction(point.x - in.pivot_x, point.y - in.pivot_y);
    EXPECT_LT(angle_between(*drawn, expected), direction_tolerance)
        << "drawn toward " << *drawn << " degrees, map point at " << expected;
  }
}

// The numerals stand where the needle points: at each numeral's value the
// needle lies along a long white tick of the dial and over the numeral.
TEST_P(IndicatorDrawing, NeedleAtEachNumeralsValueLiesAlongItsTickAndNumeral) {
  const Instrument& in = *GetParam().instrument;
  DrawnIndicator indicator(GetParam());
  for (double mark : in.marks) {
    SCOPED_TRACE(mark);
    const auto drawn = indicator.needle_direction_at(mark);
    ASSERT_TRUE(drawn) << "no needle drawn";
    const double radians = *drawn * std::numbers::pi / 180.0;
    const double x = std::sin(radians), y = -std::cos(radians);
    EXPECT_TRUE(indicator.mark_near(in.pivot_x + in.tick_radius * x,
                                    in.pivot_y + in.tick_radius * y, 1))
        << "no tick under the needle at " << *drawn << " degrees";
    EXPECT_TRUE(indicator.mark_near(in.pivot_x + in.numeral_radius * x,
                                    in.pivot_y + in.numeral_radius * y, 2))
        << "no numeral under the needle at " << *drawn << " degrees";
  }
}

// The map points at a numeral's value lie on that numeral's mark: its tick,
// or the numeral itself centred on the point.
TEST_P(IndicatorDrawing, MapPointsLieOnTheDialsMarks) {
  const Instrument& in = *GetParam().instrument;
  DrawnIndicator indicator(GetParam());
  for (const MapPoint& point : in.map) {
    if (std::find(in.marks.begin(), in.marks.end(), point.value) == in.marks.end()) continue;
    SCOPED_TRACE(point.value);
    EXPECT_TRUE(indicator.mark_near(point.x, point.y, in.clamped ? 3 : 1));
  }
}

TEST_P(IndicatorDrawing, NotANumberIsDrawnWithoutFailing) {
  DrawnIndicator indicator(GetParam());
  Image drawn;
  ASSERT_NO_THROW(drawn = indicator.draw(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(drawn.width(), GetParam().instrument->dial_size);
  EXPECT_EQ(drawn.height(), GetParam().instrument->dial_size);
}

TEST_P(IndicatorDrawing, ClickAnywhereFiresNothing) {
  DrawnIndicator indicator(GetParam());
  const int size = GetParam().instrument->dial_size;
  const std::uint32_t actions[] = {mouse_left_single, mouse_left_repeat,
                                   0xFFFFFFFFu};
  for (int y = 0; y < size; y += 3)
    for (int x = 0; x < size; x += 3)
      for (std::uint32_t action : actions) {
        const auto result = indicator.session().click(x, y, action);
        EXPECT_FALSE(result.area) << x << ", " << y;
        EXPECT_TRUE(result.events.empty()) << x << ", " << y;
      }
  EXPECT_TRUE(gauge_host::HostServices::instance().calls().empty());
  EXPECT_TRUE(indicator.host().history().empty());
}

TEST_P(IndicatorDrawing, HoveringAnywhereShowsTheTooltip) {
  DrawnIndicator indicator(GetParam());
  const int size = GetParam().instrument->dial_size;
  for (int y = 0; y < size; y += 3)
    for (int x = 0; x < size; x += 3) {
      const auto hover = indicator.session().hover(x, y);
      EXPECT_EQ(hover.tooltip, module_row(GetParam().name).tooltip) << x << ", " << y;
      EXPECT_EQ(hover.cursor, cursor_none) << x << ", " << y;
      EXPECT_FALSE(hover.area) << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(AllIndicators, IndicatorDrawing, ::testing::ValuesIn(indicator_rows()),
                         RowName<&IndicatorRow::name>());

std::vector<IndicatorRow> rows_of(const Instrument& instrument) {
  std::vector<IndicatorRow> rows;
  for (const IndicatorRow& row : indicator_rows())
    if (row.instrument == &instrument) rows.push_back(row);
  return rows;
}

class TachometerDrawing : public ::testing::TestWithParam<IndicatorRow> {};

// From 500 the needle sweeps clockwise the long way to 4000, so 2000 lies
// near the foot of the dial, 1500/3500 of that sweep on, not back over the
// short gap between the "5" and the "40".
TEST_P(TachometerDrawing, At2000TheNeedlePointsToTheFootOfTheDial) {
  const Instrument& in = *GetParam().instrument;
  DrawnIndicator indicator(GetParam());
  const auto drawn = indicator.needle_direction_at(2000.0);
  ASSERT_TRUE(drawn);
  const double at_500 = direction(in.map[1].x - in.pivot_x, in.map[1].y - in.pivot_y);
  const double at_4000 = direction(in.map[2].x - in.pivot_x, in.map[2].y - in.pivot_y);
  const double sweep = std::fmod(at_4000 - at_500 + 360.0, 360.0);
  EXPECT_GT(sweep, 300.0);
  const double expected = std::fmod(at_500 + sweep * 1500.0 / 3500.0, 360.0);
  EXPECT_LT(angle_between(*drawn, 180.0), 30.0) << "drawn toward " << *drawn << " degrees";
  EXPECT_LT(angle_between(*drawn, expected), direction_tolerance)
      << "drawn toward " << *drawn << " degrees, expected " << expected;
}

// The tachometers set no limit: beyond 4000 the host has the value itself.
TEST_P(TachometerDrawing, ValuesBeyondTheMapReachTheHost) {
  DrawnIndicator indicator(GetParam());
  const auto& needle = indicator.session().gauge().model().root.children.at(0);
  EXPECT_EQ(indicator.session().gauge().value(needle, 6000.0), 6000.0);
  EXPECT_EQ(indicator.session().gauge().value(needle, -100.0), -100.0);
}

INSTANTIATE_TEST_SUITE_P(Tachometers, TachometerDrawing, ::testing::ValuesIn(rows_of(tachometer)),
                         RowName<&IndicatorRow::name>());

class FuelGaugeDrawing : public ::testing::TestWithParam<IndicatorRow> {};

TEST_P(FuelGaugeDrawing, ValuesOutsideTheDialShowAsItsEnds) {
  DrawnIndicator indicator(GetParam());
  const Image empty = indicator.draw(0.0);
  const Image full = indicator.draw(100.0);
  EXPECT_NE(empty, full);
  EXPECT_EQ(indicator.draw(150.0), full);
  EXPECT_EQ(indicator.draw(-5.0), empty);
  EXPECT_EQ(indicator.draw(std::numeric_limits<double>::infinity()), full);
}

INSTANTIATE_TEST_SUITE_P(FuelGauges, FuelGaugeDrawing, ::testing::ValuesIn(rows_of(fuel_gauge)),
                         RowName<&IndicatorRow::name>());

}  // namespace
