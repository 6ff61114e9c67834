// The JSON reports as printed: beyond JSON's own escapes, every character a
// terminal acts on is written \uXXXX, and the document still reads back as
// the module's text.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "host/reports/gauge_json.h"

namespace gauge_host {
namespace {

TEST(GaugeJson, EscapesWhatATerminalActsOnAndReadsBackTheSame) {
  const struct {
    std::string in, escaped;
  } cases[] = {
      {"kel\n\x1b[2J", "kel\\n\\u001b[2J"},                        // JSON's own escapes
      {"\x7f", "\\u007f"},                                          // DEL
      {"\xc2\x9b" "2J", "\\u009b2J"},                              // C1 CSI
      {"\xc2\x85", "\\u0085"},                                      // next line
      {"a\xe2\x80\xa8" "b\xe2\x80\xa9", "a\\u2028b\\u2029"},        // line, paragraph separator
      {"\xe2\x80\xae" "txt", "\\u202etxt"},                         // right-to-left override
      {"\xe2\x80\x8e\xe2\x80\x8f", "\\u200e\\u200f"},               // left-to-right, right-to-left mark
      {"\xd8\x9c", "\\u061c"},                                      // Arabic letter mark
      {"\xe2\x81\xa6" "a\xe2\x81\xa9", "\\u2066a\\u2069"},          // isolate, pop isolate
      {"Fuel \xc2\xb0 \xe2\x82\xac", "Fuel \xc2\xb0 \xe2\x82\xac"},  // letters beyond ASCII stay
  };
  for (const auto& c : cases) {
    const std::string text = json_text(nlohmann::ordered_json{{"text", c.in}});
    EXPECT_EQ(text, "{\n  \"text\": \"" + c.escaped + "\"\n}\n") << c.in;
    EXPECT_EQ(nlohmann::json::parse(text)["text"].get<std::string>(), c.in);
  }
}

}  // namespace
}  // namespace gauge_host
