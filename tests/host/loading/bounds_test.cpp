// Module data that would drive the gauge host to unbounded work, or out of
// the image it mapped, through the real loader and the gauge-host program:
// each is refused in one line naming the fault, or drawn, and never crashes,
// hangs or runs for minutes.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "host/loading/loaded_gauge.h"
#include "host/loading/module_bytes.h"
#include "host/loading/module_resources.h"
#include "tests/support/shipped_modules.h"
#include "tests/support/pe_file.h"
#include "tests/support/verb_runner.h"

namespace {

namespace fs = std::filesystem;
using gauge_host::ElementKind;
using gauge_host::LoadedGauge;

// File offset of the size field of bitmap `id`'s resource data entry, found
// by walking the resource directory as the file lays it out.
std::uint32_t bitmap_size_field(const PeFile& pe, std::uint32_t id) {
  // A resource data entry starts with the RVA of the data, and its size is the dword 4 bytes in.
  // The result is an offset into the file, so a test can overwrite the size there and read the
  // data's RVA from the 4 bytes before it. The first entry with the right type and id is taken,
  // whatever its language.
  for (const PeResource& resource : pe.resources())
    if (resource.type == bitmap_resource_type && resource.id == id) return pe.file_offset(resource.data_entry_rva + 4);
  // Throwing ends the test with the id that was looked for, instead of letting it patch some other
  // part of the file.
  throw std::runtime_error("no bitmap resource " + std::to_string(id));
}

// kel_drawing with the dword at an RVA of its icon element changed.
std::string icon_patched(const std::string& name, std::uint32_t field, std::uint32_t value) {
  // The gauge is loaded just to learn where its icon record lies. The change goes into a fresh
  // copy of the file's bytes, never into the loaded image, and `field` counts bytes from the start
  // of the record.
  const LoadedGauge gauge(MODULE_kel_drawing);
  const auto order = gauge_host::drawing_order(gauge.model());
  const auto icon = std::find_if(order.begin(), order.end(), [](auto* e) { return e->kind == ElementKind::icon; });
  PeFile pe = PeFile::read(MODULE_kel_drawing);
  pe.put_u32_at_rva((*icon)->rva + field, value);
  return write_module(name, pe.bytes);
}

// A module and the part of the message its refusal must contain. The same `fault` text is looked
// for in the loader's exception, in the stderr of the verbs and in the stdout of `check`, so it
// has to be wording that all three share.
struct Refusal {
  const char* label;
  std::string path;
  std::string fault;
};

// Builds the list and writes the patched modules to disk as it goes. Both icon patches change the
// dword at offset 4, the first picture's bitmap id. 0x10100 is itself too wide, and cut to 16 bits
// it would pass for 0x100. 0xFFFF still fits, but the icon's second picture then has the id 0xFFFF
// + 1 = 0x10000, so the last id must be checked as well as the first.
std::vector<Refusal> refusals() {
  PeFile drawing = PeFile::read(MODULE_kel_drawing);
  // Cut inside the bytes of its last section.
  const auto last = std::max_element(drawing.sections.begin(), drawing.sections.end(),
                                     [](const PeSection& a, const PeSection& b) { return a.raw_offset < b.raw_offset; });
  // The section that comes last in the file is found by its raw offset, since the order of the
  // section table need not be the order of the data. Keeping 16 bytes of it leaves the headers and
  // the data before it whole, so the fault met is the missing rest of that one section.
  std::vector<std::uint8_t> cut(drawing.bytes.begin(), drawing.bytes.begin() + last->raw_offset + 16);
  return {
      {"shared children", MODULE_kel_shared_kids, "is listed twice: elements may not share a child"},
      {"too many elements", MODULE_kel_many_elems, "element tree has more than 256 elements"},
      {"four billion pictures", MODULE_kel_many_pics,
       "claims 4294967295 pictures; the host shows at most 256"},
      {"image grown by its own code", MODULE_kel_grown_image, "lies outside the module image"},
      {"bitmap id past 16 bits", icon_patched("wide_bitmap_id", 4, 0x10100),
       "names bitmap 0x10100; resource ids end at 0xFFFF"},
      {"icon ids past 16 bits", icon_patched("wide_icon_ids", 4, 0xFFFF),
       "names pictures up to 0x10000; resource ids end at 0xFFFF"},
      {"file cut short", write_module("cut_short", cut), "the file is cut short: section "},
  };
}

TEST(Bounds, RecordsThatWouldRunAwayAreRefusedInOneLine) {
  // Every module is tried in this process first, then through `describe` and `bitmaps`, which
  // refuse on stderr, and last through `check`, which reports the same fault as a finding on
  // stdout.
  for (const Refusal& r : refusals()) {
    SCOPED_TRACE(r.label);
    try {
      const LoadedGauge gauge(r.path);
      // This failure does not end the test, so the verbs below are still tried on a module that
      // wrongly loaded.
      ADD_FAILURE() << "loaded";
    } catch (const gauge_host::HostError& error) {
      EXPECT_NE(std::string(error.what()).find(r.fault), std::string::npos) << error.what();
    }
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"describe", r.path}, {"bitmaps", r.path, "-o", scratch("bitmaps").string()}}) {
      const std::string& verb = arguments[0];
      const ProgramResult run = run_host_lines(arguments);
      EXPECT_FALSE(run.timed_out);
      // Code 1 stands for refused data. A module that crashed its worker would give 3 and one that
      // ran out of time 4, so this also shows that the fault was found before it could do harm.
      EXPECT_EQ(run.exit_code, 1u) << verb;
      // `rfind` with position 0 can match at the very start and nowhere else, which makes this a
      // test of the line's beginning.
      EXPECT_EQ(run.err.rfind("gauge-host: " + r.path + ": ", 0), 0u) << run.err;
      EXPECT_NE(run.err.find(r.fault), std::string::npos) << run.err;
      // Exactly one newline means one line that is also properly ended.
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    const ProgramResult check = run_host_lines({"check", r.path});
    EXPECT_EQ(check.exit_code, 1u);
    EXPECT_EQ(check.out.rfind(r.path + ": fault: ", 0), 0u) << check.out;
    EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), 1) << check.out;
    EXPECT_NE(check.out.find(r.fault), std::string::npos) << check.out;
  }
}

TEST(Bounds, AResourceSizedPastTheImageIsAFaultOfThatBitmap) {
  const PeFile pe = PeFile::read(MODULE_kel_drawing);
  // 0x1101 is the icon's second picture, shown when variable 903 is 1. Damaging it alone lets the
  // test see that the first picture still works.
  const std::uint32_t field = bitmap_size_field(pe, 0x1101);
  const std::uint32_t data_rva = get32(pe.bytes, field - 4);
  // The middle size ends one byte past the image: with an image of 0x8000 bytes and data at 0x5000
  // it is 0x3001, where 0x3000 would still fit. The last one catches a check that adds in 32 bits,
  // because data_rva + 0xFFFFFFFF wraps to data_rva - 1 and looks as if it were inside.
  for (const std::uint32_t size : {0x7FFFFFF0u, pe.size_of_image - data_rva + 1, 0xFFFFFFFFu}) {
    SCOPED_TRACE(size);
    // Starting again from the unpatched file keeps the sizes apart, and `field` stays right
    // because no patch moves any bytes.
    PeFile patched = pe;
    put32(patched.bytes, field, size);
    const std::string path = write_module("resource_outside", patched.bytes);
    const ProgramResult check = run_host_lines({"check", path});
    EXPECT_EQ(check.exit_code, 1u) << check.out << check.err;
    // The finding names the icon by its first id and its place, 0x1100 at (4, 4), and then the
    // picture at fault, 0x1101.
    EXPECT_NE(check.out.find(path + ": fault: bitmap-malformed: icon 0x1100 (4352) at (4, 4): "), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("bitmap 0x1101: resource data at "), std::string::npos) << check.out;
    EXPECT_NE(check.out.find(" lies outside the module image"), std::string::npos) << check.out;

    // The picture shown at 0 is sound and draws; the one at 1 is refused.
    const fs::path dir = scratch("resource_outside");
    EXPECT_EQ(run_host_lines({"render", path, "-o", (dir / "off.png").string()}).exit_code, 0u);
    const ProgramResult on = run_host_lines({"render", path, "--set", "903=1", "-o", (dir / "on.png").string()});
    EXPECT_EQ(on.exit_code, 1u);
    EXPECT_NE(on.err.find("resource data at "), std::string::npos) << on.err;
    // A refused drawing must not leave a picture behind, not even an empty one.
    EXPECT_FALSE(fs::exists(dir / "on.png"));
  }
}

// A resource as the platform's own look-up finds it.
std::optional<std::vector<std::uint8_t>> platform_resource(HMODULE module, LPCSTR type, std::uint32_t id) {
  // MAKEINTRESOURCEA keeps the low 16 bits of the id, so a wider one would look up a different
  // resource. The language is given as well, so that the look-up is for one exact entry.
  HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), resource_language);
  if (found == nullptr) return std::nullopt;
  // The locked bytes belong to the mapped module and need no release. They are copied, so the
  // result can outlive the module.
  const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
  return std::vector<std::uint8_t>(data, data + SizeofResource(module, found));
}

TEST(Bounds, HeadersRewrittenByTheModuleAfterLoadingChangeNothing) {
  // The same records and pictures as the twin; only its entry routine
  // rewrites the mapped image's size, sections and directories.
  const ProgramResult check = run_host_lines({"check", MODULE_kel_new_headers});
  EXPECT_EQ(check.exit_code, 0u) << check.out << check.err;
  EXPECT_EQ(check.out, std::string(MODULE_kel_new_headers) + ": ok\n");
  for (const char* value : {"903=0", "903=1"}) {
    SCOPED_TRACE(value);
    const fs::path dir = scratch("rewritten");
    const ProgramResult rewritten =
        run_host_lines({"render", MODULE_kel_new_headers, "--set", value, "-o", (dir / "rewritten.png").string()});
    const ProgramResult twin =
        run_host_lines({"render", MODULE_kel_twin, "--set", value, "-o", (dir / "twin.png").string()});
    // Both runs must have succeeded before the files are read, or two missing pictures might be
    // compared.
    ASSERT_EQ(rewritten.exit_code, 0u) << rewritten.err;
    ASSERT_EQ(twin.exit_code, 0u) << twin.err;
    EXPECT_EQ(read(dir / "rewritten.png"), read(dir / "twin.png"));
  }
  // The platform's own look-up goes by the rewritten headers and finds no
  // resource at all; the host goes by the file's.
  const LoadedGauge loaded(MODULE_kel_new_headers);
  // Both look-ups ask the same loaded module for the same bitmap, so the headers they go by are
  // what makes the answers differ.
  EXPECT_EQ(platform_resource(loaded.handle(), RT_BITMAP, 0x100), std::nullopt);
  EXPECT_NE(loaded.bitmap_resource(0x100), std::nullopt);

  const ProgramResult described = run_host_lines({"describe", MODULE_kel_new_headers});
  EXPECT_EQ(described.exit_code, 0u) << described.err;
  EXPECT_NE(described.out.find("\"library_name\": \"kel_new_headers.gau\""), std::string::npos) << described.out;
}

TEST(Bounds, FieldsAtTheEndsOfTheirRangesAreCheckedDrawnAndClicked) {
  const std::string module = MODULE_kel_extremes;
  const ProgramResult check = run_host_lines({"check", module});
  EXPECT_FALSE(check.timed_out);
  EXPECT_EQ(check.exit_code, 1u) << check.err;
  EXPECT_TRUE(check.err.empty()) << check.err;
  // Boxes are x, y, width, height, and the far edges need more than 32 bits. Area 2 ends at
  // -2147483648 + 2147483647 = -1, just left of the gauge. Area 3 ends at 4294967294, which would
  // wrap to -2. Area 4 has rows inside the gauge (5 to 15) and misses it by x alone. Area 5 is
  // empty through its negative width. Area 7 ends at 73741823, far past column 40, yet covers part
  // of the gauge and so earns a note, not a fault.
  for (const char* expected :
       {": note: click-area-past-edge: click area 1 (box 0, 0, 2147483647, 2147483647): reaches past the edge of "
        "the 40 x 30 gauge",
        ": fault: click-area-off-gauge: click area 2 (box -2147483648, -2147483648, 2147483647, 2147483647): lies "
        "wholly outside",
        ": fault: click-area-off-gauge: click area 3 (box 2147483647, 2147483647, 2147483647, 2147483647): lies "
        "wholly outside",
        ": fault: click-area-off-gauge: click area 4 (box -2147483648, 5, 2147483647, 10): lies wholly outside",
        ": fault: click-area-empty: click area 5 (box 2147483647, -2147483648, -2147483648, 2147483647): empty box",
        ": note: click-area-past-edge: click area 7 (box -1000000000, 3, 1073741823, 20): reaches past the edge"}) {
    EXPECT_NE(check.out.find(module + expected), std::string::npos) << expected << "\n" << check.out;
  }

  // Everything but the background lies far off the gauge: every drawing is
  // the background alone.
  const fs::path dir = scratch("extremes");
  std::string first;
  // 1e308 is close to the largest double, about 1.8e308, so merely doubling it overflows to
  // infinity, while 5e307 doubled still fits.
  for (const char* value : {"390=0", "390=-1e308", "390=1e308", "390=5e307", "128=1e300", "903=1"}) {
    SCOPED_TRACE(value);
    const fs::path png = dir / (std::string(value).substr(0, 3) + ".png");
    const ProgramResult render = run_host_lines({"render", module, "--set", value, "-o", png.string()});
    ASSERT_EQ(render.exit_code, 0u) << render.err;
    // The first drawing is kept in memory as the one to match. The values for 390 share a file
    // name and overwrite each other's picture, which does no harm because the comparison is with
    // this copy.
    if (first.empty()) first = read(png);
    EXPECT_EQ(read(png), first);
  }

  // Areas 1 and 6 hold (5, 5); area 1 answers first.
  const ProgramResult click = run_host_lines({"click", module, "5", "5"});
  EXPECT_EQ(click.exit_code, 0u) << click.err;
  EXPECT_NE(click.out.find("click area 1 (box 0, 0, 2147483647, 2147483647) fired 1 event(s)"), std::string::npos)
      << click.out;
  // (39, 29) is the last pixel of the 40 x 30 gauge and lies within the box of area 1, so it is
  // the action `repeat`, not the place, that finds no taker.
  const ProgramResult corner = run_host_lines({"click", module, "39", "29", "--action", "repeat"});
  EXPECT_NE(corner.out.find("no click area answers here"), std::string::npos) << corner.out;
}

TEST(Bounds, PreviewOutlinesAreasBillionsOfPixelsWideAtTheGaugesSize) {
  const fs::path modules = scratch("preview-modules");
  fs::copy_file(MODULE_kel_extremes, modules / "kel_extremes.gau");
  const fs::path out = scratch("preview");
  const ProgramResult run = run_host_lines({"preview", modules.string(), "-o", out.string()});
  EXPECT_FALSE(run.timed_out);
  // The click areas that make `check` exit with 1 do not stop a preview: the module is drawn and
  // not counted as refused.
  EXPECT_EQ(run.exit_code, 0u) << run.err;
  EXPECT_NE(run.out.find("1 module(s)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(", 0 refused"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(out / "kel_extremes-on-areas.png"));
}

// Every field of a model, one per line, to compare two readings of a module.
std::string model_text(const gauge_host::GaugeModel& m) {
  // A field added to the model has to be added here too, or a difference in it would go unnoticed.
  std::ostringstream out;
  out << m.library_name << " " << m.module_id << " " << m.interface_version << " " << m.linkage_flags << " "
      << m.priority << " " << m.init_rva << " " << m.deinit_rva << " " << m.name << " " << m.header_rva << " "
      << m.header_version << " " << m.width_mm << " " << m.service_handler_rva << " " << m.mouse_areas_rva << "\n";
  // The elements come as a flat list, so the number of children ends the fixed part of each line
  // to show differences in nesting.
  for (const gauge_host::ElementModel* e : gauge_host::drawing_order(m)) {
    out << e->rva << " " << static_cast<int>(e->kind) << " " << e->bitmap_id << " " << e->position.x << ","
        << e->position.y << " " << e->reference.x << "," << e->reference.y << " " << e->image_flags << " "
        << e->failure_list_rva << " " << e->variable.id << "@" << e->variable.record_rva << " " << e->value_callback_rva
        << " " << e->selection_mode << " " << e->picture_count << " " << e->horizontal_scale << " "
        << e->vertical_variable.id << "@" << e->vertical_variable.record_rva << " " << e->vertical_scale << " "
        << e->vertical_callback_rva << " " << e->children.size();
    for (const auto& p : e->needle_map) out << " (" << p.x << "," << p.y << "," << p.value << "," << p.angle << ")";
    out << "\n";
  }
  for (const auto& a : m.mouse_areas)
    out << static_cast<int>(a.kind) << " " << a.box.x << "," << a.box.y << "," << a.box.width << "," << a.box.height
        << " " << a.cursor << " " << a.help_id << " " << a.flags << " " << a.event_id << " " << a.callback_rva << " "
        << a.tooltip << " " << a.extra_rva << "\n";
  return out.str();
}

TEST(Bounds, TheFileLaidOutInMemoryReadsAsTheLoadedModule) {
  // What the native tools and fuzz targets read, without the loader, is what
  // the host reads from the loaded module: the same records at the same RVAs.
  std::vector<std::string> paths = {MODULE_kel_drawing, MODULE_kel_extremes};
  // The shipped modules are read along with the two test modules, so the two ways of reading are
  // compared on real gauges too.
  for (const ShippedModule& m : shipped_modules()) paths.push_back(m.path);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const LoadedGauge loaded(path);
    const std::vector<std::uint8_t> file = PeFile::read(path).bytes;
    const gauge_host::ModuleBytes bytes(file.data(), file.size(), path);
    const gauge_host::GaugeModel from_bytes = bytes.model();
    // The texts can match although the two images lie at different addresses, because the records
    // are located by RVA and not by pointer.
    EXPECT_EQ(model_text(from_bytes), model_text(loaded.model()));
    // Two readings that both found nothing would agree as well, so a model must have more than one
    // element to count.
    EXPECT_GT(gauge_host::drawing_order(from_bytes).size(), 1u);
    for (const gauge_host::ElementModel* e : gauge_host::drawing_order(from_bytes))
      for (const std::uint32_t id : gauge_host::bitmap_ids(*e)) {
        const auto found = loaded.bitmap_resource(id);
        // The bitmap's bytes are compared three ways: from the file laid out in memory, from the
        // loaded module and, on the next line, from the platform. The platform can serve as a
        // measure here because it finds the same resources in these modules, unlike in one that
        // rewrites its headers.
        EXPECT_EQ(gauge_host::find_resource(bytes.image(), bitmap_resource_type, id), found) << id;
        EXPECT_EQ(found, platform_resource(loaded.handle(), RT_BITMAP, id)) << id;
      }
    // The version resource has the id 1 by the platform's convention. A module without one passes
    // if both sides find nothing.
    EXPECT_EQ(loaded.version_resource(), platform_resource(loaded.handle(), RT_VERSION, 1));
  }
}

}  // namespace
