// A module's own text (its gauge name, its tooltip) holding line breaks,
// carriage returns and terminal escapes: every verb prints it escaped, so
// that each finding stays one line that starts with its module and nothing
// reaches the terminal as a control; JSON and HTML keep their own escapes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "tests/support/pe_file.h"
#include "tests/support/verb_runner.h"
#include "tests/support/xml_reader.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> module_bytes() { return PeFile::read(MODULE_kel_drawing).bytes; }

// `text` written over the one place `field` (with its terminating NUL)
// stands in the module, within `room` bytes.
std::vector<std::uint8_t> with_text(std::vector<std::uint8_t> bytes, const std::string& field, const std::string& text,
                                    std::size_t room) {
  const std::string needle = field + '\0';
  const auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
  EXPECT_NE(at, bytes.end()) << field;
  EXPECT_EQ(std::search(at + 1, bytes.end(), needle.begin(), needle.end()), bytes.end()) << field << " twice";
  EXPECT_LT(text.size(), room);
  std::fill(at, at + static_cast<std::ptrdiff_t>(room), 0);
  std::copy(text.begin(), text.end(), at);
  return bytes;
}

// The gauge name is a 32-byte field; the tooltip has the room of its own text.
constexpr std::size_t name_room = 32;
const std::string tooltip_field = "Drawing Fixture";

const struct Hostile {
  const char* file;
  std::string text;     // as the module holds it
  std::string escaped;  // as the host prints it
} hostile[] = {
    {"forged_line", "kel_drawing\nkel_drawing.gau: ok", "kel_drawing\\nkel_drawing.gau: ok"},
    {"clears_screen", "k\x1b[2J\x1b[H", "k\\x1b[2J\\x1b[H"},
    {"erases_line", "k\r\x1b[2Kok", "k\\r\\x1b[2Kok"},
};

bool has_control(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\n') || b == 0x7F;
  });
}

TEST(ModuleText, CheckPrintsAHostileGaugeNameEscapedOnTheLinesOfItsModule) {
  for (const Hostile& h : hostile) {
    SCOPED_TRACE(h.file);
    const std::string module =
        write_module(std::string("name_") + h.file, with_text(module_bytes(), "kel_drawing", h.text, name_room));
    const ProgramResult run = run_host({"check", module, MODULE_kel_drawing});
    EXPECT_EQ(run.exit_code, 1u) << run.err;
    EXPECT_FALSE(has_control(run.out)) << run.out;
    int named = 0;
    for (const std::string& line : lines(run.out)) {
      EXPECT_TRUE(line.starts_with(module + ": ") || line == std::string(MODULE_kel_drawing) + ": ok") << line;
      if (line.find("gauge-name: gauge name \"" + h.escaped + "\"") != std::string::npos) ++named;
    }
    EXPECT_EQ(named, 2) << run.out;  // against the library name and the file name
  }
}

TEST(ModuleText, ClickPrintsAHostileTooltipEscapedOnOneLine) {
  // Within the room of the fixture's own tooltip.
  const Hostile tooltips[] = {
      {"forged_line", "Fuel\nfake: ok", "Fuel\\nfake: ok"},
      {"clears_screen", "F\x1b[2J\x1b[H", "F\\x1b[2J\\x1b[H"},
      {"erases_line", "F\r\x1b[2Kok", "F\\r\\x1b[2Kok"},
  };
  for (const Hostile& h : tooltips) {
    SCOPED_TRACE(h.file);
    const std::string module = write_module(std::string("tooltip_") + h.file,
                                            with_text(module_bytes(), tooltip_field, h.text, tooltip_field.size() + 1));
    const ProgramResult run = run_host({"click", module, "5", "5"});
    ASSERT_EQ(run.exit_code, 0u) << run.err;
    EXPECT_FALSE(has_control(run.out)) << run.out;
    const auto printed = lines(run.out);
    ASSERT_GE(printed.size(), 2u);
    EXPECT_TRUE(printed[1].starts_with("tooltip: \"" + h.escaped + "\"; cursor ")) << run.out;
  }
}

// JSON escapes the same characters its own way, and reads back as the
// module's text; the preview page's HTML escapes markup.
TEST(ModuleText, DescribeAndPreviewKeepTheirOwnEscapes) {
  // 0x9D is a C1 control (OSC) even in the module's code page.
  const std::string name = "kel\n\x1b[2J\r\x7f<b>&\xc2\x9d";
  const std::string module =
      write_module("name_for_json", with_text(module_bytes(), "kel_drawing", "kel\n\x1b[2J\r\x7f<b>&\x9d", name_room));
  const ProgramResult described = run_host({"describe", module});
  ASSERT_EQ(described.exit_code, 0u) << described.err;
  EXPECT_FALSE(has_control(described.out)) << described.out;
  EXPECT_EQ(described.out.find("\xc2\x9d"), std::string::npos);
  EXPECT_NE(described.out.find("\\u009d"), std::string::npos);
  EXPECT_EQ(nlohmann::json::parse(described.out)["gauge"]["name"].get<std::string>(), name);

  const fs::path in = scratch("preview_in"), out = scratch("preview_out");
  const std::string tooltip = "<i>x</i>&\r\n\x1b";
  fs::copy_file(path_of(write_module("tooltip_for_html", with_text(module_bytes(), tooltip_field, tooltip,
                                                                   tooltip_field.size() + 1))),
                in / "kel_markup.gau");
  const ProgramResult previewed = run_host({"preview", text_of(in), "-o", text_of(out)});
  EXPECT_EQ(previewed.exit_code, 0u) << previewed.err;
  const std::string page = read(out / "index.html");
  EXPECT_NE(page.find("Tooltip: <b>&lt;i&gt;x&lt;/i&gt;&amp;\\r\\n\\x1b</b>"), std::string::npos) << page;
  EXPECT_EQ(page.find("<i>x</i>"), std::string::npos);
  EXPECT_FALSE(has_control(page));
}

// A path the user gave is printed with the same escapes as a module's text:
// a line break in it forges no line of its own and no terminal escape
// reaches the terminal; JSON keeps it as given. (Windows names hold no
// controls, so the module is not there to read: the path is named all the
// same. A pattern expanded to such a Linux name: verb_conventions_test.sh.)
TEST(ModuleText, AModulePathIsPrintedEscapedWhereverItIsNamed) {
  const std::string dir = text_of(scratch("hostile_file_names"));
  const std::string path = dir + "/kel_x\nkel_levers.gau: ok\x1b[2J.gau";
  const std::string shown = dir + "/kel_x\\nkel_levers.gau: ok\\x1b[2J.gau";
  const ProgramResult text = run_host({"check", path});
  EXPECT_EQ(text.exit_code, 1u);
  EXPECT_FALSE(has_control(text.out + text.err)) << text.out << text.err;
  EXPECT_EQ(lines(text.out).size(), 1u) << text.out;
  EXPECT_TRUE(text.out.starts_with(shown + ": fault: module-refused: ")) << text.out;
  const ProgramResult json = run_host({"check", "--format", "json", path});
  EXPECT_FALSE(has_control(json.out)) << json.out;
  EXPECT_EQ(nlohmann::json::parse(json.out)["modules"][0]["path"].get<std::string>(), path);
  // Verbs that print a module's failure on standard error, and the
  // program's own refusals.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"describe", path}, {"render", path, "-o", dir + "/x.png"}, {"preview", path, "-o", dir + "/preview"}}) {
    SCOPED_TRACE(arguments[0]);
    const ProgramResult run = run_host(arguments);
    EXPECT_NE(run.exit_code, 0u);
    EXPECT_FALSE(has_control(run.out + run.err)) << run.err;
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_TRUE(run.err.starts_with("gauge-host: " + shown + ": ")) << run.err;
  }
}

// A usage error names what the user gave; the launcher prints the one the
// run's plan gives it: the same line the verb prints, escaped the same.
TEST(ModuleText, AUsageErrorIsEscapedInThePlanAsTheVerbPrintsIt) {
  const std::string hostile = "kel\n\x1b[2J.gau";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"render", MODULE_kel_drawing, hostile, "-o", "x.png"},
        {"check", "--format", hostile, MODULE_kel_drawing},
        {"click", MODULE_kel_drawing, "1", "1", "--action", hostile}}) {
    SCOPED_TRACE(arguments[0]);
    const ProgramResult run = run_host(arguments);
    EXPECT_EQ(run.exit_code, 2u) << run.err;
    EXPECT_FALSE(has_control(run.err)) << run.err;
    EXPECT_NE(run.err.find("kel\\n\\x1b[2J.gau"), std::string::npos) << run.err;
    std::vector<std::string> planned = {"--plan"};
    planned.insert(planned.end(), arguments.begin(), arguments.end());
    const ProgramResult plan = run_host(planned);
    EXPECT_EQ(plan.exit_code, 0u);
    EXPECT_EQ(plan.out, "usage " + run.err.substr(0, run.err.size() - 1) + std::string(1, '\0'));
  }
}

// check's reports keep a hostile gauge name as data: the JSON document as
// the module's text, the JUnit file well-formed XML 1.0 (which cannot hold
// most C0 controls even escaped) with those controls written visibly.
TEST(ModuleText, CheckReportsKeepAHostileGaugeNameAsData) {
  const std::string module = write_module(
      "name_for_reports", with_text(module_bytes(), "kel_drawing", "k\x1b[2J\r\x01\x7f<b>&\"\x9d]]>", name_room));
  const std::string name = "k\x1b[2J\r\x01\x7f<b>&\"\xc2\x9d]]>";
  const std::string shown = "k\\x1b[2J\\r\\x01\\x7f<b>&\"\\u009d]]>";
  const fs::path xml = scratch("reports") / "check.xml";
  const ProgramResult run = run_host({"check", module, "--format", "json", "--junit", text_of(xml)});
  EXPECT_EQ(run.exit_code, 1u) << run.err;
  EXPECT_FALSE(has_control(run.out)) << run.out;
  const nlohmann::json document = nlohmann::json::parse(run.out);
  int named = 0;
  for (const auto& f : document["modules"][0]["findings"])
    if (f["id"] == "gauge-name" && f["text"].get<std::string>().find("\"" + name + "\"") != std::string::npos) ++named;
  EXPECT_EQ(named, 2) << run.out;

  ASSERT_EQ(xml_errors(xml), "");
  const std::string report = read(xml);
  EXPECT_FALSE(has_control(report)) << report;
  // One result a case: named by the first fault, every fault a line of it.
  EXPECT_EQ(xpath_value(xml, "count(//failure[@type='gauge-name'][contains(@message, '" + shown + "')])"), "1");
  const std::string faults = xpath_value(xml, "string(//failure)");
  std::size_t named_lines = 0;
  for (const std::string& line : lines(faults))
    named_lines += line.starts_with("fault: gauge-name: ") && line.find(shown) != std::string::npos ? 1 : 0;
  EXPECT_EQ(named_lines, 2u) << faults;
}

}  // namespace
