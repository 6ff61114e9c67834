// The host's drawing rules on small hand-made pictures, where every expected
// pixel is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/base/host_error.h"
#include "host/draw/area_outlines.h"
#include "host/draw/blit.h"
#include "host/draw/element_rules.h"
#include "host/draw/gauge_drawing.h"
#include "tests/support/rule_cases.h"

namespace gauge_host {
namespace {

// Checks the drawing rules at two levels: single functions that turn a value into a picture
// number, angle or shift, and whole gauges drawn onto canvases small enough to predict pixel by
// pixel. The rule tests loop over the tables of rule_cases(). The gauge tests build a model in
// Scene or Dial, change its elements or the numbers in its Values, then call draw() and look at
// single pixels. Later tests push positions, values and boxes to the ends of their types, where
// 32-bit sums would wrap round and put something on the canvas that belongs far outside it.
constexpr Rgb black{0, 0, 0}, grey{128, 128, 128}, white{255, 255, 255}, red{255, 0, 0}, green{0, 255, 0},
    blue{0, 0, 255};

// A picture drawn as text: one character a pixel.
Image picture(const std::vector<std::string>& rows, const std::map<char, Rgb>& colours) {
  // The first row sets the width, so there must be at least one row and the others must be as
  // long. A character without an entry in the colours makes at() throw.
  Image image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.at(x, y) = colours.at(rows[y][x]);
  return image;
}

// Pictures by bitmap id. An id that was not put in throws HostError, which
// MissingPictureIsReported relies on. The reference handed out points into the map and holds until
// that entry is erased.
class Pictures : public PictureSource {
 public:
  std::map<std::uint32_t, Image> images;
  const Image& picture(std::uint32_t id) override {
    const auto it = images.find(id);
    if (it == images.end()) throw HostError("test", "bitmap " + std::to_string(id) + " is missing");
    return it->second;
  }
};

// Values by variable id, as the callbacks would return them.
class Values : public ValueSource {
 public:
  std::map<std::uint32_t, double> of;
  // Reading with [] gives 0 for a variable no test has set, so a fresh scene draws its first icon
  // picture and an unshifted slider.
  double value(const ElementModel& e) override { return of[e.variable.id]; }
  double vertical_value(const ElementModel& e) override { return of[e.vertical_variable.id]; }
};

// An icon gets two pictures, the given bitmap and the one numbered next: bitmap 10 stands for 10
// and 11. Other kinds get a count of 0.
ElementModel element(ElementKind kind, std::uint32_t bitmap, Point at, std::uint32_t variable = 0) {
  ElementModel e;
  e.kind = kind;
  e.bitmap_id = bitmap;
  e.position = at;
  e.variable.id = variable;
  e.picture_count = kind == ElementKind::icon ? 2 : 0;
  e.selection_mode = 3;
  return e;
}

Point point(const nlohmann::json& xy) { return {xy.at(0).get<std::int32_t>(), xy.at(1).get<std::int32_t>()}; }

TEST(IconChoice, RoundsToTheNearestPictureWithinTheCount) {
  // The cases come from the shared table, so a new one needs no change here. A failure prints the
  // whole entry.
  for (const auto& c : rule_cases().at("icon_picture")) {
    EXPECT_EQ(icon_picture_index(case_number(c.at("value")), c.at("count").get<std::uint32_t>()),
              c.at("index").get<std::uint32_t>())
        << c;
  }
}

TEST(NeedleDirection, PointsClockwiseFromStraightUp) {
  for (const auto& c : rule_cases().at("direction_toward")) {
    // Angles are compared within the tolerance each case carries, since they are computed in
    // floating point.
    EXPECT_NEAR(direction_toward(point(c.at("from")), point(c.at("to"))), c.at("degrees").get<double>(),
                c.at("within").get<double>())
        << c;
  }
}

TEST(NeedleDirection, TurnsClockwiseFromPointToPointEvenTheLongWay) {
  const auto& maps = rule_cases().at("needle_maps");
  for (const auto& c : rule_cases().at("needle_direction")) {
    // Cases name their map, so several can share one set of points and one pivot.
    const auto& map = maps.at(c.at("map").get<std::string>());
    std::vector<NeedlePoint> points;
    for (const auto& p : map.at("points"))
      points.push_back({p.at(0).get<std::int32_t>(), p.at(1).get<std::int32_t>(), case_number(p.at(2)), 0.0});
    EXPECT_NEAR(needle_direction(points, point(map.at("pivot")), case_number(c.at("value"))),
                c.at("degrees").get<double>(), c.at("within").get<double>())
        << c;
  }
}

TEST(SliderShift, IsValueTimesScaleRoundedToWholePixels) {
  for (const auto& c : rule_cases().at("slider_shift")) {
    const double value = case_number(c.at("value"));
    const double scale = case_number(c.at("scale"));
    const std::int32_t shift = c.at("shift").get<std::int32_t>();
    // Each axis on its own, the other standing still.
    EXPECT_EQ(slider_shift(value, scale, 0, 0), (Point{shift, 0})) << c;
    // The same case must give the same shift on the vertical axis, so the two axes cannot drift
    // apart in rounding or sign.
    EXPECT_EQ(slider_shift(0, 0, value, scale), (Point{0, shift})) << c;
  }
}

// A root with a black pixel, an icon over it, and a slider over the icon.
struct Scene {
  Pictures pictures;
  Values values;
  GaugeModel gauge;

  Scene() {
    // Positions count from the gauge's corner, also for a child of a child. The icon at (1, 1) has
    // red at x 1 and 2 and black at x 3; the knob at (0, 1) has black at (0, 1) and blue at (1,
    // 1).
    pictures.images[1] = picture({"kgggg", "ggggg", "ggggg", "ggggg"}, {{'k', black}, {'g', grey}});
    pictures.images[10] = picture({"rr.", "rr."}, {{'r', red}, {'.', black}});
    pictures.images[11] = picture({"gg.", "gg."}, {{'g', green}, {'.', black}});
    pictures.images[20] = picture({".b"}, {{'b', blue}, {'.', black}});
    gauge.root = element(ElementKind::static_image, 1, {0, 0});
    ElementModel icon = element(ElementKind::icon, 10, {1, 1}, 903);
    ElementModel knob = element(ElementKind::slider, 20, {0, 1}, 0);
    knob.vertical_variable.id = 128;
    knob.vertical_scale = 1.0;
    knob.horizontal_scale = 1.0;
    // push_back copies, so the knob must go into the icon before the icon goes into the root.
    // Later changes have to go through gauge.root.children.
    icon.children.push_back(knob);
    gauge.root.children.push_back(icon);
  }
  Image draw() { return draw_gauge(gauge, pictures, values); }
};

TEST(GaugeDrawing, RootIsOpaqueAndBlackIsSeeThroughInEveryOtherPicture) {
  Scene scene;
  const Image drawn = scene.draw();
  ASSERT_EQ(drawn.width(), 5);
  ASSERT_EQ(drawn.height(), 4);
  EXPECT_EQ(drawn.at(0, 0), black) << "the root's own black is drawn";
  // Pixel (2, 2) is the icon's lower right red one, which the knob does not reach; (1, 1) would be
  // blue.
  EXPECT_EQ(drawn.at(2, 2), red);
  EXPECT_EQ(drawn.at(3, 1), grey) << "the icon's black lets the root show";
  EXPECT_EQ(drawn.at(0, 1), grey) << "the knob's black lets the root show";
}

TEST(GaugeDrawing, ChildrenAreDrawnOverTheirParentsInListOrder) {
  Scene scene;
  // The knob, the icon's child, covers the icon's top-left pixel.
  EXPECT_EQ(scene.draw().at(1, 1), blue);

  // Two children of the root: the second of the list lies over the first.
  scene.gauge.root.children[0].children.clear();
  // This knob has the same place as the one removed but is now the icon's sibling, so list order
  // alone decides who covers (1, 1).
  ElementModel knob = element(ElementKind::slider, 20, {0, 1});
  scene.gauge.root.children.push_back(knob);
  EXPECT_EQ(scene.draw().at(1, 1), blue);
  std::swap(scene.gauge.root.children[0], scene.gauge.root.children[1]);
  EXPECT_EQ(scene.draw().at(1, 1), red);
}

TEST(GaugeDrawing, IconShowsThePictureItsValueChooses) {
  Scene scene;
  // The knob would hide the icon's pixel at (1, 1), so it goes first.
  scene.gauge.root.children[0].children.clear();
  const struct {
    double value;
    // With two pictures, 0.4 rounds to the first and 0.6 to the second. 5 stops at the last, while
    // -1 and NaN give the first.
    Rgb shown;
  } cases[] = {{0, red}, {1, green}, {0.4, red}, {0.6, green}, {5, green}, {-1, red}, {NAN, red}};
  for (const auto& c : cases) {
    scene.values.of[903] = c.value;
    const Image drawn = scene.draw();
    EXPECT_EQ(drawn.at(1, 1), c.shown) << c.value;
    EXPECT_EQ(drawn.at(2, 2), c.shown) << c.value;
  }
}

TEST(GaugeDrawing, SliderStandsShiftedByValueTimesScale) {
  Scene scene;
  // At rest the knob's blue pixel, its second, lies at (1, 2). With the vertical scale of -0.5 a
  // positive value moves it up: for h 1 and v 3 the shifts are 1 and -1.5, which rounds to -2, so
  // it lands at (2, 0).
  scene.gauge.root.children[0].children[0].position = {0, 2};
  scene.gauge.root.children[0].children[0].vertical_scale = -0.5;
  const struct {
    double h, v;
    int x, y;  // where the knob's blue pixel lands
  } cases[] = {{0, 0, 1, 2}, {2, 0, 3, 2}, {0, 2, 1, 1}, {1, 3, 2, 0}, {0, -2, 1, 3}};
  for (const auto& c : cases) {
    scene.values.of[0] = c.h;
    scene.values.of[128] = c.v;
    const Image drawn = scene.draw();
    int found = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if (drawn.at(x, y) == blue) {
          ++found;
          EXPECT_EQ(x, c.x) << c.h << "," << c.v;
          EXPECT_EQ(y, c.y) << c.h << "," << c.v;
        }
    // Without this count a knob that was not drawn at all would pass, because the checks inside
    // the loop would never run.
    EXPECT_EQ(found, 1) << c.h << "," << c.v;
  }
}

// A needle lying flat, tip right, pivot (1, 1), on a grey 15 x 15 dial with
// its pivot at the centre (7, 7). Map: east 0, south 10, west 20.
struct Dial {
  Pictures pictures;
  Values values;
  GaugeModel gauge;
  Dial() {
    pictures.images[1] = Image(15, 15, grey);
    pictures.images[2] = picture({"......", "wwwwww", "......"}, {{'.', black}, {'w', white}});
    gauge.root = element(ElementKind::static_image, 1, {0, 0});
    ElementModel needle = element(ElementKind::needle, 2, {7, 7}, 390);
    // The pivot is the second pixel of the white row, which leaves one white pixel behind it and
    // four beyond: six in all.
    needle.reference = {1, 1};
    needle.needle_map = {{14, 7, 0.0}, {7, 14, 10.0}, {0, 7, 20.0}};
    gauge.root.children.push_back(needle);
  }
  Image draw(double value) {
    values.of[390] = value;
    return draw_gauge(gauge, pictures, values);
  }
};

std::vector<Point> white_pixels(const Image& image) {
  std::vector<Point> found;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.at(x, y) == white) found.push_back({x, y});
  return found;
}

TEST(NeedleDrawing, PointsExactlyAtMapPointsOnQuarterTurns) {
  Dial dial;
  const struct {
    double value;
    // y grows downward, so (0, 1) is south. Values outside the map stop at its ends: -5 points
    // east like 0, and 99 points west like 20.
    int dx, dy;  // the needle runs from one pixel behind the pivot to 4 beyond, this way
  } cases[] = {{0, 1, 0}, {10, 0, 1}, {20, -1, 0}, {-5, 1, 0}, {99, -1, 0}};
  for (const auto& c : cases) {
    std::vector<Point> expected;
    for (int i = -1; i <= 4; ++i) expected.push_back({7 + i * c.dx, 7 + i * c.dy});
    // Puts the pixels in the row by row order of white_pixels. For west they were made from x 8
    // down to x 3, which is the wrong way round.
    std::sort(expected.begin(), expected.end(), [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    const Image drawn = dial.draw(c.value);
    EXPECT_EQ(white_pixels(drawn), expected) << c.value;
    int grey_count = 0;
    for (const Rgb& p : drawn.pixels()) grey_count += p == grey;
    EXPECT_EQ(grey_count, 15 * 15 - 6) << "only the needle's own pixels change at " << c.value;
  }
}

TEST(NeedleDrawing, HalfwayOnALongClockwiseSweepPointsTheLongWayRound) {
  Dial dial;
  // From north to west clockwise is 270 degrees: halfway lies south-east, not
  // north-west, which a turn the short way would give.
  dial.gauge.root.children[0].needle_map = {{7, 0, 0.0}, {0, 7, 100.0}};
  // Halfway through 270 degrees is 135. Pixel (10, 10) lies about 4.2 pixels from the pivot, just
  // within the needle's reach, while (4, 4) is as far behind it, well past the one pixel tail.
  const Image drawn = dial.draw(50);
  const auto brightness = [&](int x, int y) { return drawn.at(x, y).r; };
  EXPECT_GT(brightness(10, 10), 200) << "toward the south-east";
  EXPECT_EQ(drawn.at(4, 4), grey) << "nothing toward the north-west beyond the tail";
  EXPECT_EQ(drawn.at(10, 4), grey);
  EXPECT_EQ(drawn.at(4, 10), grey);
}

TEST(NeedleDrawing, FiltersWithoutADarkHalo) {
  Dial dial;
  dial.gauge.root.children[0].needle_map = {{14, 7, 0.0}, {14, 14, 10.0}};
  const Image drawn = dial.draw(3.3);  // an odd angle, so every edge is filtered
  int blended = 0;
  // The see-through pixels beside the white row are stored as black. If their colour entered the
  // mix, edge pixels would come out darker than the grey of 128.
  for (const Rgb& p : drawn.pixels()) {
    // White over grey mixes only white and grey: never darker than the dial.
    EXPECT_GE(p.r, 128);
    EXPECT_TRUE(p.r == p.g && p.g == p.b);
    blended += p.r > 128 && p.r < 255;
  }
  EXPECT_GT(blended, 4) << "edges are blended, not cut";
}

TEST(GaugeDrawing, MissingPictureIsReported) {
  Scene scene;
  scene.pictures.images.erase(11);
  // Value 1 makes the icon ask for its second picture, bitmap 11, the one just erased.
  scene.values.of[903] = 1;
  EXPECT_THROW(scene.draw(), HostError);
}

// A second name for the colour, because the next test has a local list called red that hides the
// constant.
constexpr Rgb red_of_icon = red;

// The gauge's pixels that differ from `before`.
std::vector<std::pair<int, int>> changed(const Image& before, const Image& after) {
  // Both pictures must have the same size, since the loops take their bounds from the second
  // alone.
  std::vector<std::pair<int, int>> at;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (!(before.at(x, y) == after.at(x, y))) at.push_back({x, y});
  return at;
}

// A picture's corner lies at position minus reference. In 32 bits INT_MIN - INT_MAX wraps to 1 and
// INT_MAX - INT_MIN to -1, and either would put red pixels on the canvas, so the first two cases
// expect none. At (-1, -1) only the icon's fourth red pixel is left, at (0, 0).
TEST(GaugeDrawing, PlacesAtTheEndsOfTheRangeDrawOnlyWhatLandsOnTheCanvas) {
  Scene scene;
  ElementModel& icon = scene.gauge.root.children[0];
  icon.children.clear();
  using Pixels = std::vector<std::pair<int, int>>;
  const struct {
    Point position, reference;
    Pixels red;  // where the icon's four red pixels land on the 5 x 4 canvas
  } cases[] = {
      {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {}},
      {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {}},
      {{INT_MIN, 0}, {0, 0}, {}},
      {{-1, -1}, {0, 0}, {{0, 0}}},
      {{INT_MAX, INT_MAX}, {INT_MAX - 3, INT_MAX - 2}, {{3, 2}, {4, 2}, {3, 3}, {4, 3}}},
      {{INT_MIN, INT_MIN}, {INT_MIN, INT_MIN}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.position.x) + ", " + std::to_string(c.reference.x));
    icon.position = c.position;
    icon.reference = c.reference;
    const Image drawn = scene.draw();
    Pixels red;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if (drawn.at(x, y) == red_of_icon) red.push_back({x, y});
    std::sort(red.begin(), red.end(), [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    EXPECT_EQ(red, c.red);
  }
}

TEST(GaugeDrawing, ExtremeNeedlesAndSlidersDrawAFiniteGauge) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  Image needle_picture = picture({"rrrr", "rrrr"}, {{'r', red}});
  for (const Point pivot : {Point{0, 0}, Point{INT_MIN, INT_MAX}, Point{INT_MAX, INT_MIN}})
    for (const Point place : {Point{2, 2}, Point{INT_MIN, INT_MIN}, Point{INT_MAX, 0}})
      for (const double degrees : {0.0, 45.0, -1e300, inf, nan}) {
        Image canvas(5, 4, grey);
        draw_turned(canvas, needle_picture, pivot, place, degrees);
        // The pivot is the picture's own first pixel and stays on (2, 2) however the picture
        // turns, even for an infinite or NaN angle. The other pairs must leave it grey: INT_MIN -
        // INT_MAX wrapped to 1 would lay the unturned picture over it.
        const bool on_canvas = pivot == Point{0, 0} && place == Point{2, 2};
        EXPECT_EQ(canvas.at(2, 2) == grey, !on_canvas) << pivot.x << " " << place.x << " " << degrees;
      }
  // The last map point is also the pivot used below, so it gives no direction of its own, and the
  // infinite values leave no finite span to divide by.
  const std::vector<NeedlePoint> map = {{INT_MIN, INT_MIN, -inf, 0}, {INT_MAX, INT_MAX, 0, 0}, {INT_MAX, INT_MIN, inf, 0}};
  for (const double value : {-inf, -1.0, 0.0, 1.0, inf, nan}) {
    const double d = needle_direction(map, {INT_MAX, INT_MIN}, value);
    // NaN fails both comparisons, so this also proves that the result is a number.
    EXPECT_TRUE(d >= 0.0 && d < 360.0) << value << " gives " << d;
  }
  // Both products overflow to infinity, and the shift stops at a million pixels either way.
  EXPECT_EQ(slider_shift(1e308, 1e308, -1e308, 1e308), (Point{1000000, -1000000}));
  // Infinity times 0 is NaN, as is NaN times 1; both count as no shift.
  EXPECT_EQ(slider_shift(inf, 0.0, nan, 1.0), (Point{0, 0}));
}

TEST(AreaOutlines, BoxesAreCutToThePictureBeforeAnyWorkPerPixel) {
  const Image gauge(20, 15, grey);
  // The same enlargement without outlines, so that the pixels that differ are those the outlines
  // and labels painted.
  const Image plain = enlarged(gauge, 2);
  // The label of an area is a plate of the outline's colour, 2 x 9 pixels
  // for an empty text, inside the top-left corner when that is on the picture.
  constexpr std::size_t plate = 18;
  // Boxes are in gauge pixels and the counts in doubled ones. The second box ends before 10, so
  // its last column and row are at 19: two edges of 20 sharing a corner make 39, and its own
  // top-left corner is off the picture, so there is no plate.
  const struct {
    Box box;
    std::size_t outlined;  // pixels of the 40 x 30 picture in the outline's colour
  } cases[] = {
      {{0, 0, 1000000000, 1000000000}, 40 + 30 - 1 + plate},  // top row and left column only
      {{-5, -5, 15, 15}, 20 + 20 - 1},                        // right and bottom edges, at 19
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0},              // ends at (-1, -1)
      {{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, 0},
      {{INT_MIN, 3, INT_MAX, 1}, 0},
      {{5, 5, INT_MIN, INT_MIN}, plate},  // empty: no edge, the label alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.box.x) + ", " + std::to_string(c.box.width));
    const Image outlined = outline_areas(gauge, {{c.box, ""}});
    std::size_t outline = 0;
    for (const auto& [x, y] : changed(plain, outlined))
      if (outlined.at(x, y) == (Rgb{255, 230, 0})) ++outline;
    EXPECT_EQ(outline, c.outlined);
  }
}

// A box holds its first column and row but not the one at position plus size.
TEST(AreaBoxes, HoldPointsWithoutOverflowAtTheEndsOfTheRange) {
  EXPECT_TRUE((Box{0, 0, INT_MAX, INT_MAX}.contains(INT_MAX - 1, 5)));
  EXPECT_FALSE((Box{0, 0, INT_MAX, INT_MAX}.contains(INT_MAX, 5)));
  EXPECT_FALSE((Box{INT_MAX, INT_MAX, INT_MAX, INT_MAX}.contains(5, 5)));
  // INT_MAX + INT_MAX wraps to -2, so comparing with a 32-bit sum would deny the box its own
  // corner.
  EXPECT_TRUE((Box{INT_MAX, INT_MAX, INT_MAX, INT_MAX}.contains(INT_MAX, INT_MAX)));
  // The box ends before INT_MIN + INT_MAX = -1, so -2 is the last place inside. A 32-bit 0 -
  // INT_MIN wraps to a negative distance, which would seem to be within the width.
  EXPECT_FALSE((Box{INT_MIN, INT_MIN, INT_MAX, INT_MAX}.contains(0, 0)));
  EXPECT_TRUE((Box{INT_MIN, INT_MIN, INT_MAX, INT_MAX}.contains(-2, -2)));
  // A negative size makes a box that holds nothing, not even its own corner.
  EXPECT_FALSE((Box{5, 5, INT_MIN, INT_MIN}.contains(5, 5)));
}

}  // namespace
}  // namespace gauge_host
