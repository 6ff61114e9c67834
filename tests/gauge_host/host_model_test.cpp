// The host model: variables, and what the panel's events do to them.
#include <gtest/gtest.h>

#include "host/model/host_error.h"
#include "host/simulation/host_model.h"

namespace gauge_host {
namespace {

TEST(HostModel, VariablesReadZeroUntilSet) {
  HostModel host;
  EXPECT_EQ(host.variable(903), 0.0);
  host.set(903, 2.5);
  EXPECT_EQ(host.variable(903), 2.5);
  EXPECT_EQ(host.variables().size(), 1u);
}

// Each switch gets a fresh host, so the single variable counted at the end can only come from its
// own event. Two performs take it from 0 to 1 and back to 0.
TEST(HostModel, EverySwitchEventTogglesItsVariable) {
  const struct {
    std::uint32_t event, variable;
  } switches[] = {{66482, 903}, {66239, 368}, {65559, 15}, {66379, 619}, {65751, 14}, {65750, 10}};
  for (const auto& s : switches) {
    HostModel host;
    EventOutcome first = host.perform(s.event);
    EXPECT_TRUE(first.known);
    EXPECT_EQ(first.variable, s.variable);
    EXPECT_EQ(first.before, 0.0);
    EXPECT_EQ(host.variable(s.variable), 1.0) << s.event;
    host.perform(s.event);
    EXPECT_EQ(host.variable(s.variable), 0.0) << s.event;
    EXPECT_EQ(host.variables().size(), 1u) << "only its own variable changes";
  }
}

// Both kinds of lever have sixteen steps of travel: 16384 / 1024 and 1 / (1/16). These steps are
// exact in binary, so the sums can be compared with EXPECT_EQ.
TEST(HostModel, LeverEventsStepWithinTheirRange) {
  const struct {
    std::uint32_t raise, lower, variable;
    double step, max;
  } levers[] = {{65964, 65966, 128, 1024, 16384},
                {65969, 65971, 163, 1024, 16384},
                {66004, 66006, 559, 1.0 / 16, 1},
                {66009, 66011, 569, 1.0 / 16, 1}};
  for (const auto& l : levers) {
    HostModel host;
    // Lowering a lever already at 0 checks the bottom limit before any raise has moved it.
    host.perform(l.lower);
    EXPECT_EQ(host.variable(l.variable), 0.0) << "no lower than the rest position";
    host.perform(l.raise);
    EXPECT_EQ(host.variable(l.variable), l.step);
    for (int i = 0; i < 40; ++i) host.perform(l.raise);
    EXPECT_EQ(host.variable(l.variable), l.max) << "sixteen steps reach full travel, and no further";
    // The 40 raises went well past the sixteen needed. One step down must still land at 16384 -
    // 1024 = 15360 for the first lever, which shows that the surplus raises were not saved up.
    const EventOutcome down = host.perform(l.lower);
    EXPECT_EQ(down.before, l.max);
    EXPECT_EQ(down.after, l.max - l.step);
  }
}

// An event outside the table still returns its value, here 7, and still enters the history, while
// the variable set beforehand stays the only one.
TEST(HostModel, UnknownEventIsRecordedAndChangesNothing) {
  HostModel host;
  host.set(903, 1);
  const EventOutcome outcome = host.perform(12345, 7);
  EXPECT_FALSE(outcome.known);
  EXPECT_EQ(outcome.value, 7u);
  ASSERT_EQ(host.history().size(), 1u);
  EXPECT_EQ(host.history()[0].event, 12345u);
  EXPECT_EQ(host.variables(), (std::map<std::uint32_t, double>{{903, 1.0}}));
}

TEST(EventTable, NamesEventsAndVariables) {
  const EventTable& table = EventTable::panel();
  EXPECT_EQ(table.event_name(65751), "Search lights toggle");
  EXPECT_EQ(table.event_name(66011), "Right pitch down");
  // An id the table does not list has an empty name rather than raising an error.
  EXPECT_EQ(table.event_name(1), "");
  EXPECT_EQ(table.variable_name(390), "Left engine speed");
  EXPECT_EQ(table.variable_name(569), "Right pitch");
}

// The inputs run from empty and cut-off JSON to a negative event id and a lever whose min of 1
// lies above its max of 0. Each must raise a HostError that starts with the file name given to
// parse; an exception of another type escapes the catch and fails the test.
TEST(EventTable, RefusesTextThatIsNoTable) {
  const char* bad[] = {"", "{", "{\"toggles\": []}", "{\"toggles\": [{\"event\": -1, \"variable\": 2, \"name\": \"x\"}], \"levers\": []}",
                       "{\"toggles\": [], \"levers\": [{\"name\": \"x\", \"variable\": 1, \"raise\": 2, \"lower\": 3, "
                       "\"min\": 1, \"max\": 0, \"step\": 1}]}"};
  for (const char* text : bad) {
    try {
      EventTable::parse(text, "events.json");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const HostError& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with("events.json: ")) << error.what();
    }
  }
}

}  // namespace
}  // namespace gauge_host
