// The gauge host refuses bad modules with one clear line naming the file and
// the fault, both through its library and through the gauge-host program.
#include <windows.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "host/base/host_error.h"
#include "host/base/module_text.h"
#include "host/loading/loaded_gauge.h"
#include "tests/support/pe_file.h"
#include "tests/support/verb_runner.h"

namespace {

using gauge_host::HostError;
using gauge_host::LoadedGauge;

// A copy of the fixture with one dword changed, at an RVA found by `locate`.
std::string patched_fixture(const std::string& name, std::uint32_t (*locate)(const PeFile&),
                            std::uint32_t (*value)(const PeFile&)) {
  // Both arguments are worked out before the write, so `value` still reads the original bytes and
  // can follow addresses that the patch is about to replace. Only the copy in memory changes
  // before it is written out under the new name.
  PeFile pe = PeFile::read(MODULE_kel_fixture);
  pe.put_u32_at_rva(locate(pe), value(pe));
  return write_module(name, pe.bytes);
}

// The file stores full addresses for its preferred base, so each step reads a dword and takes
// `image_base` off to get back to an RVA. With a base of 0x10000000, a stored 0x10003040 gives
// 0x3040.
std::uint32_t header_rva(const PeFile& pe) { return pe.u32_at_rva(pe.find_export("Linkage")->rva + 0x18) - pe.image_base; }
std::uint32_t mouse_rva(const PeFile& pe) { return pe.u32_at_rva(header_rva(pe) + 0x50) - pe.image_base; }
// A full address rather than an RVA, since the patched fields hold addresses. The first address
// after the image is base plus size, and this lies 0x40 bytes beyond it.
std::uint32_t past_the_image(const PeFile& pe) { return pe.image_base + pe.size_of_image + 0x40; }

std::string text_file() {
  const std::string text = "just some notes, not a library\n";
  return write_module("notes", {text.begin(), text.end()});
}

// `path` is handed to the host and must come back at the front of its message; `fault` is a
// fragment that must occur somewhere after it. `label` only tells the cases apart in a failure
// trace.
struct BadModule {
  const char* label;
  std::string path;
  std::string fault;
};

// Each call writes the text file and the patched copies again. A fault ending in " at " stops
// where a varying address follows, and the outside-the-image test picks its cases by that ending,
// so keep it when rewording.
std::vector<BadModule> bad_modules() {
  // Mouse-area records are 44 bytes long and the patched field sits at +0x24. The tooltip case
  // changes the second record (44 + 36 = 80 bytes in), the callback case the third (88 + 36 =
  // 124). The callback's new address is that of the mouse list itself: inside the image, so a
  // range check alone would let it pass.
  return {
      {"missing", text_of(scratch("missing") / "no_such_module.gau"), "does not exist"},
      {"text file", text_file(), "not a 32-bit Windows DLL: no MZ header"},
      {"a program", gauge_host_path(), "not a 32-bit Windows DLL: it is a program"},
      {"no Linkage", MODULE_kel_no_linkage, "exports no Linkage"},
      {"module id", MODULE_kel_broken_module_id, "Linkage module id is 0x14, expected 0x13"},
      {"version", MODULE_kel_broken_interface_version, "Linkage interface version is 0x700, expected 0x800"},
      {"no gauge", MODULE_kel_broken_no_gauge, "Linkage lists no gauge"},
      {"loop", MODULE_kel_broken_loop, "element tree loops"},
      {"too deep", MODULE_kel_broken_too_deep, "element tree is deeper than 64"},
      {"no terminator", MODULE_kel_broken_no_terminator, "has no terminator within 256 records"},
      {"endless tooltip", MODULE_kel_broken_endless_tooltip, "has no NUL within 256 bytes"},
      {"header outside",
       patched_fixture("header_outside", [](const PeFile& pe) { return pe.find_export("Linkage")->rva + 0x18; },
                       past_the_image),
       "gauge header at "},
      {"mouse areas outside",
       patched_fixture("mouse_outside", [](const PeFile& pe) { return header_rva(pe) + 0x50; }, past_the_image),
       "mouse-area record at "},
      {"tooltip outside",
       patched_fixture("tooltip_outside", [](const PeFile& pe) { return mouse_rva(pe) + 44 + 0x24; },
                       past_the_image),
       "tooltip text at "},
      {"callback into data",
       patched_fixture("callback_in_data", [](const PeFile& pe) { return mouse_rva(pe) + 2 * 44 + 0x24; },
                       [](const PeFile& pe) { return pe.image_base + mouse_rva(pe); }),
       "is not in the module's code"},
  };
}

TEST(HostLoad, RefusesEachBadModuleNamingFileAndFault) {
  for (const BadModule& bad : bad_modules()) {
    SCOPED_TRACE(bad.label);
    try {
      LoadedGauge gauge(bad.path);
      // Reached only when the constructor did not throw, which means a bad module was accepted.
      ADD_FAILURE() << "loaded";
    } catch (const HostError& error) {
      const std::string message = error.what();
      // Searching backwards from position 0 can match only at the start, so this is a test for the
      // prefix.
      EXPECT_EQ(message.rfind(bad.path + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(bad.fault), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

TEST(HostLoad, OutsideAddressesAreNamedAsOutsideTheImage) {
  for (const BadModule& bad : bad_modules()) {
    // Selects the header, mouse-area and tooltip cases, whose patched address points past the
    // image.
    if (bad.fault.ends_with(" at ")) {
      SCOPED_TRACE(bad.label);
      try {
        LoadedGauge gauge(bad.path);
        ADD_FAILURE() << "loaded";
      } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("lies outside the module image"), std::string::npos)
            << error.what();
      }
    }
  }
}

TEST(HostLoad, DescribeReportsOneLineAndFailsWithoutCrashing) {
  for (const BadModule& bad : bad_modules()) {
    SCOPED_TRACE(bad.label);
    const ProgramResult run = run_host({"describe", bad.path});
    // A refused module gives 1, while the tests below expect 3 for a module stopped or crashed
    // while its own code runs.
    EXPECT_EQ(run.exit_code, 1u);
    EXPECT_TRUE(run.out.empty()) << run.out;
    // The program puts its own name before the text that the library's exception carries, and the
    // rest keeps the same form.
    EXPECT_EQ(run.err.rfind("gauge-host: " + bad.path + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(bad.fault), std::string::npos) << run.err;
    // Exactly one newline means the message is ended and nothing follows it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST(HostLoad, AModuleCallingAnotherHostEntryIsStoppedAndNamed) {
  const ProgramResult run = run_host({"describe", MODULE_kel_broken_other_entry});
  EXPECT_EQ(run.exit_code, 3u);
  EXPECT_NE(run.err.find("host service table entry at byte offset 0x94"), std::string::npos) << run.err;
}

TEST(HostLoad, AModuleThatCrashesIsNamedInOneLine) {
  const ProgramResult run = run_host({"describe", MODULE_kel_broken_crash});
  EXPECT_EQ(run.exit_code, 3u);
  // The expected text stops at "0x" because the crash address depends on where the module was
  // loaded. 0xC0000005 is the Windows code for an access violation.
  EXPECT_EQ(run.err.rfind(std::string("gauge-host: ") + MODULE_kel_broken_crash +
                              ": crashed in the callback of click area 1: exception 0xC0000005 at 0x",
                          0),
            0u)
      << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(HostLoad, SoundModuleLoadsAndModelMatchesTheRecords) {
  const LoadedGauge gauge(MODULE_kel_fixture);
  const auto& m = gauge.model();
  EXPECT_EQ(m.name, "kel_fixture");
  EXPECT_EQ(m.library_name, "kel_fixture.gau");
  EXPECT_EQ(m.header_version, gauge_header_version);
  EXPECT_EQ(m.width_mm, gauge_width_mm);
  EXPECT_EQ(m.tooltip(), "Fixture Gauge");
  const auto order = gauge_host::drawing_order(m);
  // ASSERT ends the test here when the count is wrong, so the indexing below cannot run past the
  // end.
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0]->kind, gauge_host::ElementKind::static_image);
  EXPECT_EQ(order[1]->kind, gauge_host::ElementKind::icon);
  EXPECT_EQ(order[1]->variable.id, 903u);
  EXPECT_EQ(order[1]->picture_count, 2u);
  EXPECT_EQ(order[2]->kind, gauge_host::ElementKind::needle);
  EXPECT_EQ(order[2]->reference, (gauge_host::Point{2, 1}));
  ASSERT_EQ(order[2]->needle_map.size(), 3u);
  EXPECT_EQ(order[2]->needle_map[1].x, 40);
  EXPECT_EQ(order[2]->needle_map[1].value, 50.0);
  EXPECT_EQ(order[2]->image_flags, image_flags_needle);
  EXPECT_EQ(order[3]->kind, gauge_host::ElementKind::slider);
  EXPECT_EQ(order[3]->vertical_variable.id, 128u);
  EXPECT_EQ(order[3]->vertical_scale, -2.0);
  ASSERT_EQ(m.mouse_areas.size(), 7u);
  EXPECT_EQ(m.mouse_areas[2].box, (gauge_host::Box{4, 4, 8, 8}));
  EXPECT_EQ(m.mouse_areas[2].cursor, cursor_hand);
  EXPECT_EQ(m.mouse_areas[3].flags, mouse_flags_lever);
}

// A module's 8-bit texts reach the model and every report as UTF-8.
TEST(HostLoad, ModuleTextsAreReadFromTheirCodePageIntoUtf8) {
  const gauge_host::LoadedGauge gauge(MODULE_kel_fixture_variant);
  EXPECT_EQ(gauge.model().tooltip(), "Fixture Gauge \u00E9t\u00E9 \u20AC");
  const ProgramResult run = run_host({"describe", MODULE_kel_fixture_variant});
  // Without a successful run there may be no JSON to parse, and the parser would throw instead of
  // showing the host's message.
  ASSERT_EQ(run.exit_code, 0u) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out).at("gauge").at("tooltip"), "Fixture Gauge \u00E9t\u00E9 \u20AC");
  // Byte 0x81 has no character in Windows-1252 and passes through as U+0081, while 0xFF becomes
  // U+00FF. The three input bytes become five in UTF-8, as both upper ones take two.
  EXPECT_EQ(gauge_host::utf8_from_module_text("A\x81\xFF"), "A\u0081\u00FF");
}

TEST(HostLoad, DescribePrintsTheModelWithTheEventsEachAreaFires) {
  const ProgramResult run = run_host({"describe", MODULE_kel_fixture});
  ASSERT_EQ(run.exit_code, 0u) << run.err;
  const nlohmann::json described = nlohmann::json::parse(run.out);
  EXPECT_EQ(described.at("library_name"), "kel_fixture.gau");
  const nlohmann::json& gauge = described.at("gauge");
  EXPECT_EQ(gauge.at("name"), "kel_fixture");
  EXPECT_EQ(gauge.at("tooltip"), "Fixture Gauge");
  // The needle is two levels below the root and the slider is its first child, so this also checks
  // that the printed tree keeps the nesting which the flat drawing order hides.
  const nlohmann::json& needle = gauge.at("root").at("children").at(0).at("children").at(0);
  EXPECT_EQ(needle.at("kind"), "needle");
  EXPECT_EQ(needle.at("children").at(0).at("vertical_scale"), -2.0);
  const nlohmann::json& lower = gauge.at("mouse_areas").at(4);
  EXPECT_EQ(lower.at("box"), nlohmann::json::array({20, 15, 20, 15}));
  // Comparing parsed values leaves spacing and key order out of it, but the list must hold this
  // one event and no other.
  EXPECT_EQ(lower.at("fires"), nlohmann::json::parse(R"([{"event_id": 65966, "value": 0}])"));
}

}  // namespace
