// kel_levers loaded as the host loads it, where it differs from the other
// families (the rest is tests/modules'): its knobs and slider fields read
// both through the host's model and as raw records in the mapped image, its
// mouse-area list, and its callbacks called through the records' own
// addresses.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/loading/host_services.h"
#include "host/loading/loaded_gauge.h"
#include "runtime/records.h"
#include "tests/gauges/levers/lever_table.h"
#include "tests/support/mapped_records.h"
#include "tests/support/value_cases.h"

namespace {

using gauge_host::ElementModel;
using gauge_host::HostCall;
using gauge_host::HostServices;
using gauge_host::LoadedGauge;

// The chain as a list: background first, then each element's one child.
std::vector<const ElementModel*> chain(const LoadedGauge& gauge) {
  std::vector<const ElementModel*> elements;
  for (const ElementModel* e = &gauge.model().root;; e = &e->children[0]) {
    elements.push_back(e);
    if (e->children.size() != 1) break;
  }
  return elements;
}

class LeverRecords : public ::testing::Test {
 protected:
  LoadedGauge gauge{levers_path};
};

TEST_F(LeverRecords, ChainIsBackgroundThenTheFourKnobsInOrder) {
  const std::vector<const ElementModel*> elements = chain(gauge);
  ASSERT_EQ(elements.size(), 1 + knob_rows().size());  // the background, then the knobs
  const ElementModel& background = *elements[0];
  EXPECT_EQ(background.bitmap_id, 0x100u);
  EXPECT_EQ(background.position, (gauge_host::Point{0, 0}));
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const ElementModel& e = *elements[i];
    SCOPED_TRACE("element " + std::to_string(i + 1));
    EXPECT_EQ(e.reference, (gauge_host::Point{0, 0}));
    if (i > 0) {
      const KnobRow& knob = knob_rows()[i - 1];
      EXPECT_EQ(e.bitmap_id, knob.bitmap) << knob.name;
      EXPECT_EQ(e.position, (gauge_host::Point{knob.x, knob.y})) << knob.name;
    }
  }
}

TEST_F(LeverRecords, SlidersMoveOnlyVerticallyByTheirVariablesAndScales) {
  const std::vector<const ElementModel*> elements = chain(gauge);
  ASSERT_EQ(elements.size(), 1 + knob_rows().size());  // the background, then the knobs
  for (std::size_t i = 0; i < knob_rows().size(); ++i) {
    const KnobRow& knob = knob_rows()[i];
    SCOPED_TRACE(knob.name);
    const auto& slider = record_at<SliderElement>(gauge, elements[i + 1]->rva);
    EXPECT_EQ(slider.header.kind, kind::slider);
    EXPECT_EQ(slider.horizontal.id, 0u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(slider.horizontal_scale), 0u);
    EXPECT_EQ(slider.vertical.id, knob.variable);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(slider.vertical_scale), knob.scale_bits)
        << std::hex << std::bit_cast<std::uint64_t>(slider.vertical_scale);

    // Besides the ids both records hold zeros and 0.0 until the host writes.
    for (const VariableRecord* record : {&slider.horizontal, &slider.vertical}) {
      EXPECT_EQ(record->pointer, nullptr);
      EXPECT_EQ(record->type, 0u);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(record->value), 0u);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(record->previous), 0u);
    }

    // Every dword but the named fields is zero.
    const std::set<std::size_t> named = {
        offsetof(SliderElement, header.kind), offsetof(SliderElement, header.bitmap_id),
        offsetof(SliderElement, header.x), offsetof(SliderElement, header.y),
        offsetof(SliderElement, header.gauge), offsetof(SliderElement, header.next),
        offsetof(SliderElement, header.failures), offsetof(SliderElement, header.image_flags),
        offsetof(SliderElement, vertical.id), offsetof(SliderElement, vertical_scale),
        offsetof(SliderElement, vertical_scale) + 4, offsetof(SliderElement, horizontal_callback),
        offsetof(SliderElement, vertical_callback)};
    std::uint32_t words[sizeof(SliderElement) / 4];
    std::memcpy(words, &slider, sizeof words);
    for (std::size_t offset = 0; offset < sizeof(SliderElement); offset += 4) {
      if (!named.contains(offset)) {
        EXPECT_EQ(words[offset / 4], 0u) << "offset 0x" << std::hex << offset;
      }
    }
    EXPECT_NE(slider.horizontal_callback, nullptr);
    EXPECT_NE(slider.vertical_callback, nullptr);
  }
}

TEST_F(LeverRecords, EachAxisCallbackHandsBackItsOwnRecordUnchanged) {
  const std::vector<const ElementModel*> elements = chain(gauge);
  ASSERT_EQ(elements.size(), 1 + knob_rows().size());  // the background, then the knobs
  for (std::size_t i = 1; i < elements.size(); ++i) {
    const ElementModel& knob = *elements[i];
    SCOPED_TRACE(knob_rows()[i - 1].name);
    for (const ValueCase& c : value_cases()) {
      const double v = c.in;
      // The other axis holds something else, so a callback reading the
      // wrong record shows.
      const double other = -7.25;
      const std::uint64_t want = std::bit_cast<std::uint64_t>(v);
      gauge.vertical_value(knob, other);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(gauge.value(knob, v)), want) << "x callback, " << v;
      gauge.value(knob, other);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(gauge.vertical_value(knob, v)), want)
          << "y callback, " << v;
    }
  }
}

TEST_F(LeverRecords, MouseAreaListFollowsTheTable) {
  const std::vector<gauge_host::MouseAreaModel>& areas = gauge.model().mouse_areas;
  ASSERT_EQ(areas.size(), area_rows().size());
  const auto* raw = &record_at<MouseAreaRecord>(gauge, gauge.model().mouse_areas_rva);
  HostServices& services = HostServices::instance();
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const AreaRow& row = area_rows()[i];
    const MouseAreaRecord& record = raw[i];
    SCOPED_TRACE("mouse area " + std::to_string(i + 1));
    EXPECT_EQ(record.kind, row.kind);
    EXPECT_EQ(areas[i].box, (gauge_host::Box{row.x, row.y, row.width, row.height}));
    EXPECT_EQ(record.help_id, 0u);
    EXPECT_EQ(record.event_id, 0u);
    if (row.kind == mouse_kind::click_area) {  // the others are tests/modules'
      EXPECT_EQ(record.cursor, cursor_hand);
      EXPECT_EQ(record.flags, mouse_flags_lever);
      EXPECT_EQ(record.extra, nullptr);
      // Whatever its arguments and the host's answer, one event with value 0.
      for (std::uint32_t answer : {0u, 1u, 0xFFFFFFFFu}) {
        services.clear();
        services.answer = answer;
        EXPECT_EQ(gauge.click(areas[i], answer, ~answer), 0u);
        const std::vector<HostCall> calls = services.take_calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].kind, HostCall::Kind::fire_event);
        EXPECT_EQ(calls[0].event_id, row.event);
        EXPECT_EQ(calls[0].value, 0u);
      }
      services.answer = 0;
    }
  }
}

}  // namespace
