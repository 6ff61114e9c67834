// The host model: variables, and what the panel's events do to them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/base/host_error.h"
#include "host/simulation/host_model.h"
#include "tests/support/rule_cases.h"

namespace gauge_host {
namespace {

// Replays the shared JSON rule cases against the host model and the event table, so a new rule is
// mostly a new case in the data. A case sets variables, performs its events in order, then
// compares single reads, the whole variable map and, if given, the event history. The table tests
// look up names by id and feed the parser text it must refuse. JSON object keys are text, so each
// id used as a key is turned into a number here; a key that does not start with a number throws.
std::uint32_t id_of(const std::string& key) { return static_cast<std::uint32_t>(std::stoul(key)); }

// Each case: variables set, events performed in order (each outcome as the
// case expects), then the variables and the history.
TEST(HostModel, PerformsThePanelsEventsAsTheTableOfCasesSays) {
  for (const auto& c : rule_cases().at("host_model")) {
    SCOPED_TRACE(c.at("case").get<std::string>());
    // A fresh model for each case, so no variable or history entry carries over from the one
    // before.
    HostModel host;
    const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json set = c.value("set", none);
    for (const auto& [id, value] : set.items()) host.set(id_of(id), value.get<double>());
    for (const auto& step : c.at("steps")) {
      // Holds only the last repetition: with "times" 3, the expectation describes the third event,
      // whose "before" already includes the first two.
      EventOutcome outcome;
      for (int i = 0; i < step.value("times", 1); ++i)
        outcome = host.perform(step.at("event").get<std::uint32_t>(), step.value("value", 0u));
      // Such a step serves only to bring the model into a state for later steps.
      if (!step.contains("expect")) continue;
      const auto& expect = step.at("expect");
      EXPECT_EQ(outcome.event, step.at("event").get<std::uint32_t>()) << step;
      EXPECT_EQ(outcome.known, expect.at("known").get<bool>()) << step;
      if (expect.contains("value")) {
        EXPECT_EQ(outcome.value, expect.at("value").get<std::uint32_t>()) << step;
      }
      // An unknown event moves no variable, so its case gives no variable, before or after to
      // compare.
      if (!outcome.known) continue;
      EXPECT_EQ(outcome.variable, expect.at("variable").get<std::uint32_t>()) << step;
      EXPECT_EQ(outcome.before, expect.at("before").get<double>()) << step;
      EXPECT_EQ(outcome.after, expect.at("after").get<double>()) << step;
    }
    // These reads come before the map comparison, so a read that added an entry to the model would
    // be caught there.
    const nlohmann::json reads = c.value("reads", none);
    for (const auto& [id, value] : reads.items())
      EXPECT_EQ(host.variable(id_of(id)), value.get<double>()) << "variable " << id;
    // The maps must be equal as a whole: a variable the case leaves out must be absent from the
    // model too, not merely zero.
    std::map<std::uint32_t, double> expected;
    for (const auto& [id, value] : c.at("variables").items()) expected[id_of(id)] = value.get<double>();
    EXPECT_EQ(host.variables(), expected) << "only the variables named change";
    if (c.contains("history")) {
      std::vector<std::uint32_t> events;
      for (const EventOutcome& o : host.history()) events.push_back(o.event);
      EXPECT_EQ(events, c.at("history").get<std::vector<std::uint32_t>>());
    }
  }
}

TEST(EventTable, NamesEventsAndVariables) {
  const EventTable& table = EventTable::panel();
  const auto& names = rule_cases().at("names");
  for (const auto& [id, name] : names.at("events").items())
    EXPECT_EQ(table.event_name(id_of(id)), name.get<std::string>()) << "event " << id;
  for (const auto& [id, name] : names.at("variables").items())
    EXPECT_EQ(table.variable_name(id_of(id)), name.get<std::string>()) << "variable " << id;
}

TEST(EventTable, RefusesTextThatIsNoTable) {
  // In order: empty text, an unclosed object, a missing "levers" list, a negative event id, and a
  // lever whose min 1 lies above its max 0.
  const char* bad[] = {"", "{", "{\"toggles\": []}", "{\"toggles\": [{\"event\": -1, \"variable\": 2, \"name\": \"x\"}], \"levers\": []}",
                       "{\"toggles\": [], \"levers\": [{\"name\": \"x\", \"variable\": 1, \"raise\": 2, \"lower\": 3, "
                       "\"min\": 1, \"max\": 0, \"step\": 1}]}"};
  for (const char* text : bad) {
    try {
      EventTable::parse(text, "events.json");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const HostError& error) {
      // The message must open with the source name handed to parse, so that a reader knows which
      // table was refused.
      EXPECT_TRUE(std::string(error.what()).starts_with("events.json: ")) << error.what();
    }
  }
}

}  // namespace
}  // namespace gauge_host
