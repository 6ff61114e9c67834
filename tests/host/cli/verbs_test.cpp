// gauge-host.exe run as a panel builder runs it: every verb's help, the
// pictures and reports it writes, and one clear line for every bad input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <future>
#include <iterator>

#include <nlohmann/json.hpp>

#include "runtime/module_interface.h"
#include "host/loading/loaded_gauge.h"
#include "host/check/gauge_check.h"
#include "host/reports/preview_states.h"
#include "tests/support/png_file.h"
#include "tests/support/verb_runner.h"

namespace {

namespace fs = std::filesystem;


TEST(Verbs, EveryVerbPrintsItsHelp) {
  for (const char* verb : {"describe", "render", "click", "check", "preview", "bitmaps", "values", "interface"}) {
    const ProgramResult r = run_host({verb, "--help"});
    EXPECT_EQ(r.exit_code, 0u) << verb;
    EXPECT_TRUE(r.out.starts_with(std::string("usage: gauge-host ") + verb)) << r.out;
    // Every verb ends with the same codes; every verb that loads modules runs
    // their code under a time limit.
    EXPECT_NE(r.out.find("4 a module did not answer"), std::string::npos) << verb;
    // interface is the one verb of the list that loads no module.
    const bool loads_modules = std::string(verb) != "interface";
    // Two booleans are compared, so the check works both ways: the options must stand in the help
    // of each verb that loads modules and must be absent from the help of interface.
    for (const char* shared : {"--time-limit SECONDS", "--in-process"})
      EXPECT_EQ(r.out.find(shared) != std::string::npos, loads_modules) << verb << ": " << shared;
  }
}

// What tools built on the host (the browser panel) learn of the interface.
TEST(Verbs, InterfacePrintsTheValuesTheHostWorksWith) {
  const ProgramResult r = run_host({"interface"});
  ASSERT_EQ(r.exit_code, 0u) << r.err;
  const nlohmann::json values = nlohmann::json::parse(r.out);
  // The expected values are the interface header's constants rather than numbers, so a changed
  // constant is followed here. A key that is missing or renamed makes at() throw, which fails the
  // test.
  EXPECT_EQ(values.at("mouse_actions").at("left"), mouse_left_single);
  EXPECT_EQ(values.at("mouse_actions").at("repeat"), mouse_left_repeat);
  EXPECT_EQ(values.at("cursors").at("none"), cursor_none);
  EXPECT_EQ(values.at("cursors").at("hand"), cursor_hand);
  EXPECT_EQ(values.at("element_kinds").at("needle"), kind::needle);
  EXPECT_EQ(values.at("mouse_kinds").at("click_area"), mouse_kind::click_area);
  EXPECT_EQ(values.at("service_codes").at("update"), service_update);
  EXPECT_EQ(values.at("service_table_entries").at("fire_event"), fire_event_offset);
  // A surplus argument is a mistake in the command line, which ends with 2, as in the bad-input
  // test below.
  EXPECT_EQ(run_host({"interface", "extra"}).exit_code, 2u);
}

// The drawing fixture: the switch's icon at (4, 4) shows red at 0 and green
// at 1 (variable 903); the needle turns about (24, 15), east at 0 and north
// at 100 (variable 390, 0x186), three rows thick and eight pixels beyond,
// under the lever's knob east of the pivot.
TEST(Verbs, RenderWritesThePictureAtTheGivenValues) {
  constexpr gauge_host::Rgb red{255, 0, 0}, green{0, 255, 0}, white{255, 255, 255};
  // Tells whether the needle lies along (dx, dy), a unit step with y growing downwards. It walks
  // from 3 to 8 pixels out from the pivot and one pixel to each side, and a single pixel that is
  // not white makes it false. Starting at 3 leaves out the pixels around the pivot, which a needle
  // pointing east and one pointing north have in common.
  const auto needle_along = [white](const gauge_host::Image& drawn, int dx, int dy) {
    for (int along = 3; along <= 8; ++along)
      for (int across = -1; across <= 1; ++across) {
        // (-dy, dx) is the step across the needle. East (1, 0) gives x = 24 + along and y = 15 +
        // across: columns 27 to 32, rows 14 to 16. North (0, -1) gives x = 24 + across and y = 15
        // - along: columns 23 to 25, rows 7 to 12.
        const int x = 24 + along * dx - across * dy, y = 15 + along * dy + across * dx;
        // The knob hides columns 29 to 32 of an east needle in all three rows, so only columns 27
        // and 28 are compared there. A north needle does not meet it, and all its 18 pixels count.
        if (x >= 29 && x <= 32 && y >= 14 && y <= 16) continue;  // under the lever's knob
        if (drawn.at(x, y) != white) return false;
      }
    return true;
  };
  const fs::path dir = scratch("render");
  const ProgramResult plain = run_host({"render", MODULE_kel_drawing, "-o", (dir / "plain.png").string()});
  ASSERT_EQ(plain.exit_code, 0u) << plain.err;
  const gauge_host::Image at_rest = read_png(dir / "plain.png");
  // The size is checked first and ends the test if wrong, because the fixed pixel positions below
  // mean something only in a picture of 40 x 30.
  ASSERT_EQ(at_rest.width(), 40);
  ASSERT_EQ(at_rest.height(), 30);
  EXPECT_EQ(at_rest.at(5, 5), red) << "the switch off";
  EXPECT_TRUE(needle_along(at_rest, 1, 0)) << "the needle east";

  // Both spellings of the option are used: the value as the next argument, and joined on with '='.
  // In --set=0x186=100 the first '=' ends the option's name and the second parts the id from the
  // value; 0x186 is 256 + 8 * 16 + 6 = 390.
  const ProgramResult r =
      run_host({"render", MODULE_kel_drawing, "--set", "903=1", "--set=0x186=100", "-o", (dir / "on.png").string()});
  EXPECT_EQ(r.exit_code, 0u) << r.err;
  const gauge_host::Image on = read_png(dir / "on.png");
  ASSERT_EQ(on.width(), 40);
  ASSERT_EQ(on.height(), 30);
  EXPECT_EQ(on.at(5, 5), green) << "the switch on";
  EXPECT_TRUE(needle_along(on, 0, -1)) << "the needle north";
  EXPECT_FALSE(needle_along(on, 1, 0)) << "nothing left of it east";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary left";
}

TEST(Verbs, ClickReportsEventsAndVariablesAndDrawsTheGaugeAfter) {
  const fs::path dir = scratch("click");
  // Variable 128 gets a known start, so that the change from 1024 to 2048 can be foretold. The
  // point lies in the box reported below: from (28, 0), 12 wide and 13 high, it takes columns 28
  // to 39 and rows 0 to 12.
  const ProgramResult r = run_host({"click", MODULE_kel_drawing, "30", "5", "--set", "128=1024", "-o",
                                      (dir / "after.png").string()});
  EXPECT_EQ(r.exit_code, 0u) << r.err;
  EXPECT_EQ(r.out,
            "click (30, 5) left\n"
            "tooltip: \"Drawing Fixture\"; cursor 5\n"
            "click area 2 (box 28, 0, 12, 13) fired 1 event(s)\n"
            "event 65964 value 0 (Left throttle up): variable 128 1024 -> 2048\n"
            "variable 128 = 2048  (Left throttle)\n");
  EXPECT_TRUE(fs::exists(dir / "after.png"));

  // This run and the next click the same point, and only the action differs. With repeat an event
  // fires, one the host has no meaning for, so it is reported and no variable changes; with the
  // default left action no area answers.
  const ProgramResult held = run_host({"click", MODULE_kel_drawing, "20", "20", "--action", "repeat"});
  EXPECT_NE(held.out.find("event 99999 value 0: unknown to the host, nothing changed\n"), std::string::npos)
      << held.out;
  const ProgramResult nothing = run_host({"click", MODULE_kel_drawing, "20", "20"});
  EXPECT_NE(nothing.out.find("no click area answers here: nothing fired\n"), std::string::npos) << nothing.out;
}

TEST(Verbs, CheckExitsZeroOnlyWithoutFaults) {
  const ProgramResult sound = run_host({"check", MODULE_kel_drawing});
  EXPECT_EQ(sound.exit_code, 0u);
  EXPECT_EQ(sound.out, std::string(MODULE_kel_drawing) + ": ok\n");
  const ProgramResult broken = run_host({"check", MODULE_kel_drawing, MODULE_kel_drawing_broken});
  EXPECT_EQ(broken.exit_code, 1u);
  // The sound module's one line, then one per finding of the broken one.
  EXPECT_EQ(lines(broken.out).size(), 1 + gauge_host::check_module(MODULE_kel_drawing_broken).size());
  EXPECT_NE(broken.out.find(std::string(MODULE_kel_drawing_broken) + ": note: click-area-past-edge: click area 6"), std::string::npos);
}

TEST(Verbs, PreviewWritesPicturesAndAnIndexOrRefusesAFolderOfNone) {
  // A page of no module would pass a wrong folder off as done.
  const fs::path empty = scratch("preview-empty");
  const ProgramResult none = run_host({"preview", empty.string(), "-o", (empty / "preview").string()});
  EXPECT_EQ(none.exit_code, 1u) << none.err;
  EXPECT_NE(none.err.find(": holds no module (no .gau file): give the folder the modules are in"), std::string::npos)
      << none.err;
  EXPECT_FALSE(fs::exists(empty / "preview"));

  const fs::path dir = scratch("preview");
  fs::copy_file(fs::path(MODULE_kel_drawing), dir / "kel_drawing.gau");
  const ProgramResult r = run_host({"preview", dir.string(), "-o", (dir / "preview").string()});
  EXPECT_EQ(r.exit_code, 0u) << r.err;
  const std::string index = read(dir / "preview" / "index.html");
  for (const char* part : {"Drawing Fixture", "Water jets", "66482", "Left throttle up", "kel_drawing-on.png",
                           "kel_drawing-full-areas.png", "kel_drawing-needle-390-between-1-2.png",
                           "kel_drawing-needle-390-above.png", "kel_drawing-needle-390-below.png"})
    EXPECT_NE(index.find(part), std::string::npos) << part;
  // The index, and each characteristic state plain and outlined.
  const gauge_host::LoadedGauge gauge(MODULE_kel_drawing);
  const auto states = gauge_host::preview_states(gauge.model(), gauge_host::EventTable::panel());
  EXPECT_EQ(states.size(), 12u) << "off, on; rest, mid, full; below, 3 points, 2 halfway, above";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "preview"), fs::directory_iterator()),
            static_cast<std::ptrdiff_t>(1 + 2 * states.size()));
}

TEST(Verbs, NumbersAreTakenAsAPanelBuilderWritesThem) {
  const fs::path dir = scratch("numbers");
  // Infinities and nan are taken as values. 1e308 still fits a double, whose largest value is
  // about 1.8e308, unlike the 1e999 that the bad-input test expects to be refused.
  for (const char* value : {"inf", "-inf", "nan", "-.5", "+2", "1e308"}) {
    const ProgramResult r =
        run_host({"render", MODULE_kel_drawing, "--set", std::string("390=") + value, "-o", text_of(dir / "n.png")});
    EXPECT_EQ(r.exit_code, 0u) << value << ": " << r.err;
    EXPECT_EQ(r.err, "") << value;
  }
  // Negative numbers are values, wherever they stand; -- ends the options.
  const ProgramResult values = run_host({"values", MODULE_kel_drawing, "-.5", "-inf", "--", "-1"});
  EXPECT_EQ(values.exit_code, 0u) << values.err;
  // `auto` copies the array out of the parsed document, which is a temporary and gone after this
  // statement.
  const auto returns = nlohmann::json::parse(values.out, nullptr, false)["callbacks"][0]["returns"];
  // There is one pair for each VALUE, in the order given. JSON has no infinity, so -inf shows as
  // null. Numbers are compared by value, so -1 here would also match -1.0.
  EXPECT_EQ(returns, nlohmann::json::parse("[[-0.5, -0.5], [null, null], [-1, -1]]")) << values.out;
  const ProgramResult described = run_host({"describe", "--", MODULE_kel_drawing});
  EXPECT_EQ(described.exit_code, 0u) << described.err;
}

TEST(Verbs, SetOfAVariableTheGaugeDoesNotReadIsNamedAndTheRunGoesOn) {
  const fs::path dir = scratch("unread");
  // The part of the message that both verbs share; each puts its own "gauge-host VERB: " in front.
  // The ids are printed in decimal, however they were typed.
  const std::string warning = std::string("warning: ") + MODULE_kel_drawing +
                              " reads no variable 99999 (it reads 903, 390, 128)\n";
  // 99999 is set twice, with a valid --set in between. One warning is expected for the two, and
  // the picture is drawn all the same.
  const ProgramResult render = run_host({"render", MODULE_kel_drawing, "--set", "99999=5", "--set", "903=1", "--set",
                                         "99999=6", "-o", text_of(dir / "out.png")});
  EXPECT_EQ(render.exit_code, 0u);
  EXPECT_EQ(render.err, "gauge-host render: " + warning);
  EXPECT_TRUE(fs::exists(dir / "out.png"));
  // 0x1869F is 99999 in hexadecimal, so the same warning text must come out for this spelling too.
  const ProgramResult click = run_host({"click", MODULE_kel_drawing, "30", "5", "--set", "0x1869F=1"});
  EXPECT_EQ(click.exit_code, 0u);
  EXPECT_EQ(click.err, "gauge-host click: " + warning);
  EXPECT_NE(click.out.find("fired 1 event(s)"), std::string::npos) << click.out;
  // 128 is among the variables the gauge reads, so nothing is warned about. From here to the end
  // of the test `read` names this result and hides the support function of that name.
  const ProgramResult read = run_host({"render", MODULE_kel_drawing, "--set", "128=1", "-o", text_of(dir / "out.png")});
  EXPECT_EQ(read.err, "");
}

TEST(Verbs, BadInputGetsOneClearLineAndNothingWritten) {
  const fs::path dir = scratch("bad");
  const std::string out = text_of(dir / "out.png");
  const struct {
    // Several cases sit just past a limit: 4294967296 is 2^32, one above the largest id;
    // 2147483648 is 2^31, one above the largest 32-bit signed number; x = 40 is the first column
    // outside a gauge whose columns run from 0 to 39. After "--" nothing is an option any more, so
    // "-o" and its path become two arguments too many.
    std::vector<std::string> arguments;
    // 2 stands for a mistake in the command line, a point outside the gauge included, although
    // that shows only once the gauge's size is known. 1 stands for a module that is refused.
    unsigned long exit_code;
    // The whole of standard error, newline included, so a second line of complaint fails the case
    // as well.
    std::string message;
  } cases[] = {
      {{"render", MODULE_kel_drawing, "--bogus", "-o", out}, 2,
       "gauge-host render: unknown option '--bogus' (see gauge-host render --help)\n"},
      {{"render", MODULE_kel_drawing, "--set", "903", "-o", out}, 2,
       "gauge-host render: malformed --set '903': no '=' (expected ID=VALUE, e.g. 903=1) (see gauge-host render "
       "--help)\n"},
      {{"render", MODULE_kel_drawing, "--set", "x=1", "-o", out}, 2,
       "gauge-host render: malformed --set 'x=1': the variable id is not a whole number (expected ID=VALUE, e.g. "
       "903=1) (see gauge-host render --help)\n"},
      {{"render", MODULE_kel_drawing, "--set", "903=on", "-o", out}, 2,
       "gauge-host render: malformed --set '903=on': the value is not a number (expected ID=VALUE, e.g. 903=1) (see "
       "gauge-host render --help)\n"},
      {{"render", MODULE_kel_drawing, "--set", "390=1e999", "-o", out}, 2,
       "gauge-host render: --set '390=1e999': the value is out of range (see gauge-host render --help)\n"},
      {{"render", MODULE_kel_drawing, "--set", "4294967296=1", "-o", out}, 2,
       "gauge-host render: --set '4294967296=1': the variable id is out of range (0 to 4294967295) (see gauge-host "
       "render --help)\n"},
      {{"render", MODULE_kel_drawing, "--set", "390=+-1", "-o", out}, 2,
       "gauge-host render: malformed --set '390=+-1': the value is not a number (expected ID=VALUE, e.g. 903=1) (see "
       "gauge-host render --help)\n"},
      {{"render", "--", MODULE_kel_drawing, "-o", out}, 2,
       "gauge-host render: '-o' and '" + out + "' are 2 arguments too many (expected MODULE.gau) (see gauge-host "
       "render --help)\n"},
      {{"values", MODULE_kel_drawing, "-1e999"}, 2,
       "gauge-host values: VALUE '-1e999' is out of range (see gauge-host values --help)\n"},
      {{"values", MODULE_kel_drawing, "-x"}, 2, "gauge-host values: unknown option '-x' (see gauge-host values --help)\n"},
      {{"click", MODULE_kel_drawing, "5", "2147483648"}, 2,
       "gauge-host click: Y '2147483648' is out of range (see gauge-host click --help)\n"},
      {{"describe", "--colour", MODULE_kel_drawing}, 2,
       "gauge-host describe: unknown option '--colour' (see gauge-host describe --help)\n"},
      {{"render", MODULE_kel_drawing, "--set"}, 2,
       "gauge-host render: --set needs a value (see gauge-host render --help)\n"},
      {{"render", MODULE_kel_drawing}, 2, "gauge-host render: missing -o OUT.png (see gauge-host render --help)\n"},
      {{"click", MODULE_kel_drawing, "40", "5", "-o", out}, 2,
       "gauge-host click: point (40, 5) is outside the gauge (40 x 30 pixels) (see gauge-host click --help)\n"},
      {{"click", MODULE_kel_drawing, "-1", "5", "-o", out}, 2,
       "gauge-host click: point (-1, 5) is outside the gauge (40 x 30 pixels) (see gauge-host click --help)\n"},
      {{"click", MODULE_kel_drawing, "5", "y"}, 2,
       "gauge-host click: Y 'y' is not a whole number of pixels (see gauge-host click --help)\n"},
      {{"click", MODULE_kel_drawing, "5", "5", "--action", "middle"}, 2,
       "gauge-host click: unknown --action 'middle': use left, repeat or 0x-hex bits (see gauge-host click --help)\n"},
      {{"render", MODULE_kel_drawing_broken, "-o", out}, 1,
       "gauge-host: " + std::string(MODULE_kel_drawing_broken) +
           ": bitmap 0x1300 (4864): bitmap holds 84 bytes; header, palette and rows make 88\n"},
      {{"check"}, 2, "gauge-host check: missing MODULE.gau (expected MODULE.gau ...) (see gauge-host check --help)\n"},
      {{"check", MODULE_kel_drawing, "--time-limit", "0"}, 2,
       "gauge-host check: --time-limit '0' is not a number of seconds above 0 and at most a day (see gauge-host "
       "check --help)\n"},
      {{"render", MODULE_kel_drawing, "-o", out, "--time-limit=soon"}, 2,
       "gauge-host render: --time-limit 'soon' is not a number of seconds above 0 and at most a day (see "
       "gauge-host render --help)\n"},
      {{"describe", MODULE_kel_drawing, "--time-limit"}, 2,
       "gauge-host describe: --time-limit needs a value (see gauge-host describe --help)\n"},
      {{"interface", "--time-limit", "3"}, 2,
       "gauge-host interface: unknown option '--time-limit' (see gauge-host interface --help)\n"},
      {{"preview", text_of(dir)}, 2, "gauge-host preview: missing -o OUT_DIR (see gauge-host preview --help)\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult r = run_host(c.arguments);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.message;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "") << c.message;
    // All cases share this folder, so it must be empty after each one; a file left by one case
    // would make the later cases fail here too.
    EXPECT_TRUE(fs::is_empty(dir)) << "something was written for: " << c.message;
  }
}

// Every option that takes a value takes it as the next argument or after
// "=": both spellings reach the option's own check of its value, and say
// the same of it.
TEST(Verbs, EveryValuedOptionTakesItsValueNextOrAfterEquals) {
  const fs::path dir = scratch("valued");
  const std::string module = MODULE_kel_drawing;
  const std::string no_file = text_of(dir / "no-such-allow.txt");
  const struct {
    std::vector<std::string> before;
    std::string option, value;
    std::string said;  // what the line says after "gauge-host VERB: "
  } cases[] = {
      {{"render", module, "-o", text_of(dir / "out.png")}, "--set", "903", "malformed --set '903': no '='"},
      {{"bitmaps", module}, "--output", "-", "-o - would write to standard output"},
      {{"click", module, "5", "5"}, "--action", "middle", "unknown --action 'middle'"},
      {{"check", module}, "--format", "xml", "--format 'xml' is neither text nor json"},
      {{"check", module}, "--junit", "-", "--junit - (standard output) is refused"},
      {{"check", module}, "--junit-suite", "", "--junit-suite needs a NAME"},
      {{"check", module}, "--allow", "no-such-id", "--allow 'no-such-id': 'no-such-id' is no finding id"},
      {{"check", module}, "--allow-file", no_file, "--allow-file '" + no_file + "' cannot be read"},
      {{"check", module}, "--stress", "0", "--stress '0' is not a number of lives"},
      {{"check", module, "--stress", "1"}, "--seed", "x", "--seed 'x' is not a whole number"},
      {{"check", module, "--stress", "1"}, "--stress-time", "0", "--stress-time '0' is not a number of seconds"},
      {{"check", module}, "--stress-replay", "s4 q", "--stress-replay: "},
      {{"describe", module}, "--time-limit", "0", "--time-limit '0' is not a number of seconds"},
      {{"describe", module}, "--memory-limit", "8", "--memory-limit '8' is not a whole number of MiB"},
      {{"check", module}, "--jobs", "9", "--jobs '9' is not a whole number of workers"},
  };
  std::vector<std::future<ProgramResult>> next, joined;
  for (const auto& c : cases) {
    std::vector<std::string> apart = c.before, together = c.before;
    apart.insert(apart.end(), {c.option, c.value});
    together.push_back(c.option + "=" + c.value);
    next.push_back(std::async(std::launch::async, [apart] { return run_host(apart); }));
    joined.push_back(std::async(std::launch::async, [together] { return run_host(together); }));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.option);
    const ProgramResult a = next[i].get(), b = joined[i].get();
    EXPECT_EQ(a.exit_code, 2u) << a.err;
    EXPECT_TRUE(a.err.starts_with("gauge-host " + c.before[0] + ": " + c.said)) << a.err;
    EXPECT_EQ(b.exit_code, a.exit_code);
    EXPECT_EQ(b.err, a.err);
    EXPECT_EQ(b.out, a.out);
  }
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
