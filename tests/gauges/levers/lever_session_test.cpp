// kel_levers living in the gauge host: where each knob is drawn for the host
// variables, which event a click fires at every edge of every strip, and
// clicks walking each knob up its console and back down in the host model.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/draw/picture.h"
#include "host/simulation/gauge_session.h"
#include "host/simulation/mouse_actions.h"
#include "tests/gauges/levers/lever_table.h"

namespace {

using gauge_host::GaugeSession;
using gauge_host::HostModel;
using gauge_host::Image;
using gauge_host::LoadedGauge;

std::string at(int x, int y) { return std::to_string(x) + ", " + std::to_string(y); }

// What the host must draw: the background, and each knob picture with its
// top-left corner at (knob x, top) and its pure black left out.
class ExpectedDrawing {
 public:
  explicit ExpectedDrawing(const LoadedGauge& gauge) {
    background_ = picture(gauge, 0x100);
    for (const KnobRow& knob : knob_rows()) knobs_.push_back(picture(gauge, knob.bitmap));
  }

  Image with_tops(const std::vector<int>& tops) const {
    Image out = background_;
    for (std::size_t k = 0; k < knobs_.size(); ++k) {
      const Image& knob = knobs_[k];
      for (int y = 0; y < knob.height(); ++y) {
        for (int x = 0; x < knob.width(); ++x) {
          const int gx = knob_rows()[k].x + x, gy = tops[k] + y;
          if (out.contains(gx, gy) && !gauge_host::is_see_through(knob.at(x, y))) out.at(gx, gy) = knob.at(x, y);
        }
      }
    }
    return out;
  }

  const Image& background() const { return background_; }

 private:
  static Image picture(const LoadedGauge& gauge, std::uint32_t id) {
    const auto bytes = gauge.bitmap_resource(id);
    if (!bytes) throw std::runtime_error("no bitmap " + gauge_host::bitmap_name(id));
    return gauge_host::decode_picture(*bytes, gauge.path(), id);
  }

  Image background_;
  std::vector<Image> knobs_;
};

// Equal pictures, or where the first difference lies and how many pixels differ.
::testing::AssertionResult same_picture(const Image& drawn, const Image& want) {
  if (drawn.width() != want.width() || drawn.height() != want.height())
    return ::testing::AssertionFailure() << "drawn " << drawn.width() << " x " << drawn.height()
                                         << ", expected " << want.width() << " x " << want.height();
  int differ = 0, first_x = 0, first_y = 0;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      if (!(drawn.at(x, y) == want.at(x, y)) && differ++ == 0) first_x = x, first_y = y;
  if (differ == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differ << " pixels differ, the first at " << at(first_x, first_y);
}

// The top edge of the knob for `value`: its resting row lifted by value
// times the scale, rounded to whole pixels.
int top_for(const KnobRow& knob, double value) {
  return knob.y + static_cast<int>(std::round(value * std::bit_cast<double>(knob.scale_bits)));
}

class LeverSession : public ::testing::Test {
 protected:
  LoadedGauge gauge{levers_path};
  HostModel host;
  GaugeSession session{gauge, host};
  ExpectedDrawing expected{gauge};
};

struct PositionCase {
  std::string name;
  std::map<std::uint32_t, double> variables;
  std::vector<int> tops;  // left throttle, right throttle, left pitch, right pitch
};

TEST_F(LeverSession, KnobsStandWhereTheirVariablesPutThem) {
  const std::vector<PositionCase> cases = {
      {"all at rest", {}, {203, 203, 214, 214}},
      {"pitch 1.0 lifts the pitch knobs 202 px", {{559, 1.0}, {569, 1.0}}, {203, 203, 12, 12}},
      // 10000 x 0.0113460853035523 = 113.46: 113 px.
      {"throttle 10000 lifts 113 px", {{128, 10000}, {163, 10000}}, {90, 90, 214, 214}},
      {"each knob follows its own variable", {{163, 10000}, {569, 1.0}}, {203, 90, 214, 12}},
      // -1000 -> 11.35 px down, -5000 -> 56.73, -0.1 -> 20.2, -0.3 -> 60.6:
      // the module sets no limit, the last knob hangs past the foot.
      {"negative values draw below rest", {{128, -1000}, {163, -5000}, {559, -0.1}, {569, -0.3}},
       {214, 260, 234, 275}},
      // 20000 -> 226.92 px up, past the top; 1e6 and 2.0 lift clean out of
      // the picture; 1.05 -> 212.1.
      {"large values lift past the top", {{128, 20000}, {163, 1e6}, {559, 2.0}, {569, 1.05}},
       {-24, -11143, -190, 2}},
      // The horizontal records name variable 0: whatever it holds, the
      // horizontal scale 0.0 keeps every knob in its column. 8192 -> 92.95
      // px up, 16384 -> 185.89, 0.5 -> 101, 0.3 -> 60.6.
      {"variable 0 moves nothing sideways",
       {{0, 1e9}, {128, 8192}, {163, 16384}, {559, 0.5}, {569, 0.3}},
       {110, 17, 113, 153}},
      {"negative variable 0 moves nothing sideways", {{0, -123456.0}}, {203, 203, 214, 214}},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostModel fresh;
    GaugeSession s(gauge, fresh);
    for (const auto& [id, value] : c.variables) fresh.set(id, value);
    const Image drawn = s.update();
    ASSERT_EQ(drawn.width(), 300);
    ASSERT_EQ(drawn.height(), 300);
    EXPECT_TRUE(same_picture(drawn, expected.with_tops(c.tops)));
    for (std::size_t k = 0; k < knob_rows().size(); ++k) {
      EXPECT_EQ(top_for(knob_rows()[k], fresh.variable(knob_rows()[k].variable)), c.tops[k])
          << knob_rows()[k].name;
    }
  }
}

TEST_F(LeverSession, KnobsAtRestStandInTheLowerPartOfTheirConsolesAndDiffer) {
  const Image drawn = session.update();
  ASSERT_TRUE(same_picture(drawn, expected.with_tops({203, 203, 214, 214})));
  // Each knob shows: some of its pixels differ from the background at rest,
  // and none of it lies above the middle of the picture.
  for (const KnobRow& knob : knob_rows()) {
    int changed = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x)
        if (!(drawn.at(x, y) == expected.background().at(x, y))) {
          if (x >= knob.x && x < knob.x + knob.width) {
            ++changed;
            EXPECT_GE(y, knob.y) << knob.name << " at " << at(x, y);
          }
        }
    EXPECT_GT(changed, knob.width * knob.height / 3) << knob.name;
  }
}

// Where a click lands and what it must fire (0: nothing).
struct ClickCase {
  int x, y;
  std::uint32_t event;
};

// The event the table's areas give the point, or 0.
std::uint32_t table_event(int x, int y) {
  for (const AreaRow& a : area_rows())
    if (a.kind == 2 && x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height) return a.event;
  return 0;
}

void expect_click(GaugeSession& session, const ClickCase& c, std::uint32_t action) {
  SCOPED_TRACE("click at " + at(c.x, c.y) + " (" + gauge_host::mouse_action_name(action) + ")");
  const gauge_host::ClickResult result = session.click(c.x, c.y, action);
  if (c.event == 0) {
    EXPECT_FALSE(result.area.has_value());
    EXPECT_TRUE(result.events.empty());
    return;
  }
  ASSERT_EQ(result.events.size(), 1u);
  EXPECT_EQ(result.events[0].event, c.event);
  EXPECT_EQ(result.events[0].value, 0u);
  EXPECT_TRUE(result.events[0].known);
}

TEST_F(LeverSession, APointInsideEachAreaFiresExactlyItsEvent) {
  for (const AreaRow& a : area_rows()) {
    if (a.kind != 2) continue;
    for (std::uint32_t action : {mouse_left_single, mouse_left_repeat})
      expect_click(session, {a.x + a.width / 2, a.y + a.height / 2, a.event}, action);
    // An action the area's flags do not name fires nothing.
    expect_click(session, {a.x + a.width / 2, a.y + a.height / 2, 0}, 0x00010000);
  }
}

TEST_F(LeverSession, StripBoundariesFireTheRightEventOrNone) {
  const std::vector<ClickCase> rows = {
      // Left throttle: the upper box ends at row 141, where the lower begins.
      {100, 47, 0}, {100, 48, 65964}, {100, 140, 65964}, {100, 141, 65966}, {100, 247, 65966},
      {100, 248, 0},
      // Right throttle: row 139 belongs to neither box.
      {190, 48, 0}, {190, 49, 65969}, {190, 138, 65969}, {190, 139, 0}, {190, 140, 65971},
      {190, 245, 65971}, {190, 246, 0},
      // Left pitch: row 135 belongs to neither box.
      {30, 50, 0}, {30, 51, 66004}, {30, 134, 66004}, {30, 135, 0}, {30, 136, 66006},
      {30, 242, 66006}, {30, 243, 0},
      // Right pitch: row 130 belongs to neither box.
      {265, 45, 0}, {265, 46, 66009}, {265, 129, 66009}, {265, 130, 0}, {265, 131, 66011},
      {265, 238, 66011}, {265, 239, 0},
  };
  for (const ClickCase& c : rows) {
    ASSERT_EQ(table_event(c.x, c.y), c.event) << "boundary table at " << at(c.x, c.y);
    expect_click(session, c, mouse_left_single);
  }
}

TEST_F(LeverSession, EveryCornerAndTheColumnsAndRowsJustOutsideEachArea) {
  for (const AreaRow& a : area_rows()) {
    if (a.kind != 2) continue;
    const int right = a.x + a.width - 1, bottom = a.y + a.height - 1;
    for (int y : {a.y - 1, a.y, bottom, bottom + 1})
      for (int x : {a.x - 1, a.x, right, right + 1})
        expect_click(session, {x, y, table_event(x, y)}, mouse_left_single);
  }
}

TEST_F(LeverSession, ClicksWalkEachKnobUpItsConsoleAndBackDown) {
  std::vector<int> tops = {203, 203, 214, 214};
  for (std::size_t k = 0; k < knob_rows().size(); ++k) {
    const KnobRow& knob = knob_rows()[k];
    SCOPED_TRACE(knob.name);
    const AreaRow& upper = area_rows()[2 + 2 * k];
    const AreaRow& lower = area_rows()[3 + 2 * k];
    ASSERT_EQ(upper.event, knob.raise);
    ASSERT_EQ(lower.event, knob.lower);
    const int steps = static_cast<int>(knob.full / knob.step);
    int previous_top = knob.y;
    // One click past each end: the host holds the lever there.
    for (int n = 1; n <= steps + 1; ++n) {
      session.click(upper.x + upper.width / 2, upper.y + upper.height / 2, mouse_left_single);
      const double v = host.variable(knob.variable);
      ASSERT_EQ(v, std::min(n, steps) * knob.step);
      tops[k] = top_for(knob, v);
      ASSERT_LE(tops[k], previous_top);
      if (n <= steps) {
        ASSERT_LT(tops[k], previous_top) << "click " << n << " did not lift the knob";
      }
      previous_top = tops[k];
      ASSERT_TRUE(same_picture(session.update(), expected.with_tops(tops))) << "after raise " << n;
    }
    EXPECT_LT(tops[k], 50) << "full travel reaches the head of the console";
    for (int n = 1; n <= steps + 1; ++n) {
      session.click(lower.x + lower.width / 2, lower.y + lower.height / 2, mouse_left_single);
      const double v = host.variable(knob.variable);
      ASSERT_EQ(v, std::max(steps - n, 0) * knob.step);
      tops[k] = top_for(knob, v);
      ASSERT_TRUE(same_picture(session.update(), expected.with_tops(tops))) << "after lower " << n;
    }
    EXPECT_EQ(tops[k], knob.y);
  }
  // Every event moved only its own lever's variable.
  for (const gauge_host::EventOutcome& outcome : host.history()) {
    bool found = false;
    for (const KnobRow& knob : knob_rows())
      if (outcome.event == knob.raise || outcome.event == knob.lower) {
        EXPECT_EQ(outcome.variable, knob.variable);
        found = true;
      }
    EXPECT_TRUE(found) << outcome.event;
  }
}

}  // namespace
