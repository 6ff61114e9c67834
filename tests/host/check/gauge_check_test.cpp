// The validator's findings on the drawing fixture, its broken twin and
// modules named otherwise than their files.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/check/gauge_check.h"
#include "tests/support/scratch.h"

namespace gauge_host {
namespace {

TEST(GaugeCheck, FindsNothingInASoundModule) {
  EXPECT_TRUE(check_module(MODULE_kel_drawing).empty());
}

TEST(GaugeCheck, NamesEveryFaultOfABrokenModule) {
  std::vector<std::string> lines;
  for (const Finding& f : check_module(MODULE_kel_drawing_broken))
    lines.push_back((f.level() == Level::fault ? "fault: " : "note: ") + f.text);
  const std::vector<std::string> expected = {
      "fault: icon 0x1100 (4352) at (4, 4): bitmap 0x1102 (4354) is missing",
      "fault: needle 0x1200 (4608) at (24, 15): needle map not in ascending order: point 3 has value 100 after 200",
      "fault: slider 0x1300 (4864) at (28, 13): bitmap 0x1300 (4864): bitmap holds 84 bytes; header, palette and "
      "rows make 88",
      "fault: no tooltip text",
      "fault: click area 5 (box 50, 50, 5, 5): lies wholly outside the 40 x 30 gauge",
      "note: click area 6 (box 30, 25, 20, 10): reaches past the edge of the 40 x 30 gauge",
      "fault: no version block (resource type 16, id 1)"};
  EXPECT_EQ(lines, expected);
}

// The gauge name, the library name and the file name are one word.
TEST(GaugeCheck, FaultsAGaugeNamedOtherwiseThanItsLibraryOrItsFile) {
  std::vector<std::string> texts;
  for (const Finding& f : check_module(MODULE_kel_broken_name))
    if (f.level() == Level::fault && f.text.starts_with("gauge name")) texts.push_back(f.text);
  const std::vector<std::string> expected = {
      "gauge name \"kel_other_gauge\" differs from the library name \"kel_broken_name.gau\" (expected "
      "\"kel_other_gauge.gau\")",
      "gauge name \"kel_other_gauge\" differs from the file name \"kel_broken_name.gau\" (expected "
      "\"kel_other_gauge.gau\")"};
  EXPECT_EQ(texts, expected);

  // A sound module under another file name, or the same in other letter case.
  namespace fs = std::filesystem;
  const fs::path dir = scratch("gauge-name-check");
  fs::copy_file(MODULE_kel_drawing, dir / "kel_renamed.gau");
  fs::copy_file(MODULE_kel_drawing, dir / "KEL_Drawing.GAU");
  const auto renamed = check_module((dir / "kel_renamed.gau").string());
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_EQ(renamed[0].text,
            "gauge name \"kel_drawing\" differs from the file name \"kel_renamed.gau\" (expected \"kel_drawing.gau\")");
  EXPECT_TRUE(check_module((dir / "KEL_Drawing.GAU").string()).empty());
}

TEST(GaugeCheck, ModulesWithoutBitmapsOrThatDoNotLoadAreFaults) {
  const auto findings = check_module(MODULE_kel_fixture);
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0].text, "static_image 0x100 (256) at (0, 0): bitmap 0x100 (256) is missing");
  const auto missing = check_module("Z:\\no\\such\\module.gau");
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].level(), Level::fault);
}

}  // namespace
}  // namespace gauge_host
