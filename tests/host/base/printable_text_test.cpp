// A module's own text as the host prints it on a line: nothing in it may end
// the line, move the cursor or drive the terminal.
#include <gtest/gtest.h>

#include "host/base/module_text.h"
#include "host/base/printable_text.h"

namespace {

using gauge_host::printable;

TEST(PrintableText, EscapesEverythingThatWouldLeaveTheLine) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"kel_mast", "kel_mast"},
      {"", ""},
      {"kel_mast\nkel_mast.gau: ok", "kel_mast\\nkel_mast.gau: ok"},
      {"a\rb", "a\\rb"},
      {"a\tb", "a\\tb"},
      {"\x1b[2J", "\\x1b[2J"},
      {"\x1b[2K\r", "\\x1b[2K\\r"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x07\x08\x0b\x0c\x1f", "\\x07\\x08\\x0b\\x0c\\x1f"},
      {"\x7f", "\\x7f"},
      {"C:\\panel\\x.gau", "C:\\panel\\x.gau"},  // a backslash stays one
      {"Fuel \xc2\xb0 \xe2\x82\xac", "Fuel \xc2\xb0 \xe2\x82\xac"},  // letters beyond ASCII stay
      {"\xc2\x9b" "2J", "\\u009b2J"},                              // C1 CSI
      {"\xc2\x85", "\\u0085"},                                      // next line
      {"a\xe2\x80\xa8" "b\xe2\x80\xa9", "a\\u2028b\\u2029"},        // line, paragraph separator
      {"\xe2\x80\xae" "txt", "\\u202etxt"},                         // right-to-left override
      {"\xe2\x81\xa6", "\\u2066"},                                  // left-to-right isolate
      {"\xff\xfe", "\\xff\\xfe"},                                   // no UTF-8
      {"\xc3", "\\xc3"},                                            // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},                                   // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                          // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(printable(c.in), c.out) << c.in;
}

// What a module's code page leaves as control characters (the five bytes
// 1252 has no letter for) arrive as C1 controls and are shown so.
TEST(PrintableText, ModuleTextReadFromItsCodePageStaysOnItsLine) {
  const std::string module_bytes = "A\x81\x8d\x8f\x90\x9d\x80\x0d\x0a\x1b";
  EXPECT_EQ(printable(gauge_host::utf8_from_module_text(module_bytes)),
            "A\\u0081\\u008d\\u008f\\u0090\\u009d\xe2\x82\xac\\r\\n\\x1b");
}

}  // namespace
