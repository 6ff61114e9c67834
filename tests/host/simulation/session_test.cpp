// The drawing fixture module loaded by the real loader: its pictures drawn
// through its own callbacks and its clicks reaching the host model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/base/host_error.h"
#include "host/simulation/gauge_session.h"
#include "host/simulation/mouse_actions.h"

namespace gauge_host {
namespace {

// Loads the drawing fixture, draws it through a GaugeSession and checks single pixels, then clicks
// and hovers at points and checks what reaches the host model. Control runs in a loop: a click
// performs events on the host, the host's variables change, and the next update draws them. A
// picture already returned is therefore never expected to change, and each test draws again after
// it has set a variable or clicked. The last test uses the broken twin to see bitmap errors come
// out as HostError.
constexpr Rgb black{0, 0, 0}, grey{128, 128, 128}, white{255, 255, 255}, red{255, 0, 0}, green{0, 255, 0},
    blue{0, 0, 255}, yellow{255, 255, 0};

// The order of the members matters: the session is built from the gauge and the host, so both must
// be constructed before it and destroyed after it. Each test gets its own fixture, and so starts
// with an empty host.
struct Fixture : ::testing::Test {
  LoadedGauge gauge{MODULE_kel_drawing};
  HostModel host;
  GaugeSession session{gauge, host};
};

TEST_F(Fixture, DrawsTheRootOpaqueAndItsChildrenSeeThrough) {
  const Image drawn = session.update();
  ASSERT_EQ(drawn.width(), 40);
  ASSERT_EQ(drawn.height(), 30);
  EXPECT_EQ(drawn.at(0, 0), black) << "the root's black stays";
  EXPECT_EQ(drawn.at(39, 0), blue) << "rows stored bottom first come out top first";
  EXPECT_EQ(drawn.at(0, 29), red);
  EXPECT_EQ(drawn.at(4, 4), grey) << "the icon's black border shows the root";
  EXPECT_EQ(drawn.at(5, 5), red) << "variable 903 at 0: the first icon picture";
}

TEST_F(Fixture, NeedlePointsAtEachMapPointAndTheKnobLiesOverIt) {
  // Pivot (24, 15); the needle is three rows thick, two pixels behind the pivot
  // to eight beyond. East at 0, north at 100, west at 200.
  const struct {
    double value;
    int dx, dy;
  } cases[] = {{0, 1, 0}, {100, 0, -1}, {200, -1, 0}, {-50, 1, 0}, {1000, -1, 0}};
  // The values -50 and 1000 lie outside the map's 0 to 200 and must point as its nearest end does,
  // east and west.
  for (const auto& c : cases) {
    host.set(390, c.value);
    const Image drawn = session.update();
    for (int along = -2; along <= 8; ++along)
      for (int across = -1; across <= 1; ++across) {
        // The step (dx, dy) runs along the needle and (-dy, dx) across it. At value 100 the step
        // is (0, -1), so along 8 and across 1 give x = 24 + 1 = 25 and y = 15 - 8 = 7.
        const int x = 24 + along * c.dx - across * c.dy, y = 15 + along * c.dy + across * c.dx;
        // Pointing east, the needle reaches x = 24 + 8 = 32, into the knob's rectangle, where
        // either colour may show.
        if (x >= 29 && x <= 32 && y >= 14 && y <= 16) continue;  // under the knob
        EXPECT_EQ(drawn.at(x, y), white) << c.value << " at " << x << "," << y;
      }
  }
  host.set(390, 0);
  const Image drawn = session.update();
  EXPECT_EQ(drawn.at(29, 14), yellow) << "the knob, drawn after the needle, covers its tip";
  EXPECT_EQ(drawn.at(28, 15), white) << "the knob's black lets the needle show";
}

TEST_F(Fixture, HalfwayAlongALongClockwiseSweepPointsTheLongWayRound) {
  // From east to north clockwise is 270 degrees: halfway the needle points
  // south-west (225 degrees), not north-east as the short way would.
  host.set(390, 50);
  const Image drawn = session.update();
  for (int r = 4; r <= 7; ++r) {  // beyond the two-pixel tail
    // Steps along the diagonal become whole pixels: r = 4 gives 2.83, so d = 3 and the pixel (21,
    // 18); r = 7 gives 4.95, so d = 5 and (19, 20).
    const int d = static_cast<int>(std::lround(r * 0.7071));
    EXPECT_EQ(drawn.at(24 - d, 15 + d), white) << "south-west at " << r;
    EXPECT_EQ(drawn.at(24 + d, 15 - d), grey) << "north-east at " << r;
  }
}

TEST_F(Fixture, ClickingTheSwitchTogglesTheHostVariableAndTheNextDrawingFollows) {
  EXPECT_EQ(session.update().at(5, 5), red);
  const ClickResult click = session.click(5, 5, mouse_left_single);
  ASSERT_EQ(click.events.size(), 1u);
  EXPECT_EQ(click.events[0].event, 66482u);
  EXPECT_EQ(click.events[0].variable, 903u);
  EXPECT_EQ(host.variable(903), 1.0);
  // The click changed only the host's variable; the green picture appears because this call draws
  // anew.
  EXPECT_EQ(session.update().at(5, 5), green);
  session.click(11, 11, mouse_left_single);  // the box's last pixel
  EXPECT_EQ(host.variable(903), 0.0);
  EXPECT_EQ(session.update().at(5, 5), red);
}

TEST_F(Fixture, LeverClicksMoveTheKnobOneStepAtATime) {
  // Finds the knob by scanning column 30 from the top for its first yellow pixel; -1 means that
  // the column shows none.
  const auto knob_top = [&] {
    const Image drawn = session.update();
    for (int y = 0; y < drawn.height(); ++y)
      if (drawn.at(30, y) == yellow) return y;
    return -1;
  };
  EXPECT_EQ(knob_top(), 14);
  session.click(30, 5, mouse_left_single);  // upper area: raise
  EXPECT_EQ(host.variable(128), 1024.0);
  EXPECT_EQ(knob_top(), 10) << "1024 x -1/256 lifts it 4 pixels";
  // A held button moves the lever as well. The second step brings the variable to 2048, which
  // lifts the knob 8 pixels from row 14 to row 6. Row 12 still raises, and row 13 already lowers.
  session.click(30, 12, mouse_left_repeat);
  EXPECT_EQ(knob_top(), 6);
  session.click(30, 13, mouse_left_single);  // lower area: lower
  session.click(30, 29, mouse_left_single);
  // The third lowering against two raisings: the first two bring 2048 back to 0, and this one must
  // stop there.
  session.click(30, 29, mouse_left_single);
  EXPECT_EQ(host.variable(128), 0.0) << "never below the lever's range";
  EXPECT_EQ(knob_top(), 14);
}

TEST_F(Fixture, TheFirstAreaWhoseBoxAndFlagsMatchAnswers) {
  // Points are chosen at the edges of boxes: 2, 2 hits the switch and 12, 12 misses it, while rows
  // 12 and 13 at x = 39 fall to the raising and the lowering area. An empty event means that no
  // area answers.
  const struct {
    int x, y;
    std::uint32_t action;
    std::optional<std::uint32_t> event;
  } cases[] = {
      {5, 5, mouse_left_single, 66482},  {5, 5, mouse_left_repeat, 99999},  // the switch takes no held button
      {2, 2, mouse_left_single, 66482},  {12, 12, mouse_left_single, std::nullopt},
      {20, 20, mouse_left_single, std::nullopt}, {20, 20, mouse_left_repeat, 99999},
      {39, 12, mouse_left_single, 65964}, {39, 13, mouse_left_single, 65966},
      {30, 5, 0x00000001, std::nullopt}};
  for (const auto& c : cases) {
    HostModel fresh;
    // The session keeps working on this same host object, so it is emptied by assignment, and
    // every click starts from the same state.
    host = fresh;
    const ClickResult click = session.click(c.x, c.y, c.action);
    if (!c.event) {
      EXPECT_FALSE(click.area) << c.x << "," << c.y;
      EXPECT_TRUE(click.events.empty()) << c.x << "," << c.y;
      continue;
    }
    ASSERT_EQ(click.events.size(), 1u) << c.x << "," << c.y;
    EXPECT_EQ(click.events[0].event, *c.event) << c.x << "," << c.y;
  }
  // The catch-all area's event is unknown to the host: recorded, nothing changes.
  host = HostModel();
  // An event the host does not know must still enter the history, while the variables stay empty.
  const ClickResult held = session.click(20, 20, mouse_left_repeat);
  EXPECT_FALSE(held.events[0].known);
  EXPECT_EQ(host.history().size(), 1u);
  EXPECT_TRUE(host.variables().empty());
}

TEST_F(Fixture, HoverGivesTheTooltipAndTheCursorOfTheAreaUnderThePoint) {
  const Hover over_switch = session.hover(5, 5);
  EXPECT_EQ(over_switch.tooltip, "Drawing Fixture");
  EXPECT_EQ(over_switch.cursor, cursor_hand);
  ASSERT_TRUE(over_switch.area);
  EXPECT_EQ(click_area_number(gauge.model(), *over_switch.area), 1u);
  // Hovering does not ask for a button: a single click at this point finds no area, yet the hover
  // reports one and its cursor.
  const Hover elsewhere = session.hover(20, 20);  // only the held-button area is here
  EXPECT_EQ(elsewhere.cursor, cursor_hand);
  EXPECT_EQ(click_area_number(gauge.model(), *elsewhere.area), 4u);
  const Hover outside = session.hover(50, 50);
  // The tooltip belongs to the gauge as a whole, so it is given even at a point outside the 40 x
  // 30 picture, where there is neither area nor cursor.
  EXPECT_EQ(outside.tooltip, "Drawing Fixture");
  EXPECT_EQ(outside.cursor, cursor_none);
  EXPECT_FALSE(outside.area);
}

TEST(ModulePictures, RefuseABitmapThatDoesNotAddUpNamingModuleAndId) {
  const LoadedGauge gauge(MODULE_kel_drawing_broken);
  HostModel host;
  // Building the session stands outside the try block: the bad bitmap must come to light on
  // drawing, and a HostError thrown here would fail the test.
  GaugeSession session(gauge, host);
  try {
    session.update();
    FAIL() << "drew a truncated bitmap";
  } catch (const HostError& error) {
    EXPECT_EQ(std::string(error.what()), std::string(MODULE_kel_drawing_broken) +
                                             ": bitmap 0x1300 (4864): bitmap holds 84 bytes; header, palette and "
                                             "rows make 88");
  }
  // Asks for a picture directly, without a drawing in between. The module has no bitmap 0x1102,
  // and that must throw just as a truncated one does.
  ModulePictures pictures(gauge);
  EXPECT_THROW(pictures.picture(0x1102), HostError);
}

}  // namespace
}  // namespace gauge_host
