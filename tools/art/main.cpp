// gauge-art: draws one SVG into one module bitmap, in exactly the format and
// to exactly the rules the panel sets for that picture, or fails naming it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/dib.h"
#include "tools/art/arguments.h"
#include "tools/art/hinted_text.h"
#include "tools/art/quantise.h"
#include "tools/art/rasterise.h"
#include "tools/art/svg_template.h"

namespace {

int fail(const std::string& label, const std::string& message) {
  std::fprintf(stderr, "gauge-art: %s: %s\n", label.c_str(), message.c_str());
  return 1;
}

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

bool write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  // Hinting in both directions, as the fonts' own instructions give it (the
  // classic TrueType interpreter): small legends keep whole-pixel stems.
  // Set before any font is opened, and whatever the caller's environment
  // says, so that every machine draws the same pixels.
  setenv("FREETYPE_PROPERTIES", "truetype:interpreter-version=35", 1);

  PictureJob job;
  std::string error;
  const bool parsed = parse_arguments(argc, argv, job, error);
  // A failed picture must not leave an older bitmap behind for the module.
  if (!job.output_path.empty()) std::filesystem::remove(job.output_path);
  if (!parsed) {
    // Name the picture when a label was given.
    const std::string where = job.label.empty() ? "" : job.label + ": ";
    std::fprintf(stderr, "gauge-art: %s%s\n%s", where.c_str(), error.c_str(), usage_text);
    return 2;
  }
  std::string source;
  if (!read_file(job.svg_path, source)) return fail(job.label, "cannot read " + job.svg_path);
  std::string svg;
  if (!fill_template(source, job.substitutions, svg, error)) return fail(job.label, error);
  if (job.fonts.empty() && svg.find("<text") != std::string::npos) {
    return fail(job.label, "the SVG sets text but no --font was given");
  }
  if (!use_only_fonts(job.fonts, error)) return fail(job.label, error);
  std::string drawing;
  if (!set_text_as_hinted_outlines(svg, drawing, error)) return fail(job.label, error);

  Canvas canvas;
  if (!rasterise_svg(drawing, job.svg_path, job.rules.width, job.rules.height, canvas, error)) {
    return fail(job.label, error);
  }
  dib::Dib picture;
  if (job.rules.bits == 24) {
    picture = true_colour_picture(canvas);
  } else if (!palette_picture(canvas, job.rules.palette_entries, picture, error)) {
    return fail(job.label, error);
  }

  // Check what will be stored, read back as the host will read it.
  const std::vector<std::uint8_t> bytes = dib::encode_dib(picture);
  dib::Dib stored;
  if (!dib::decode_dib(bytes.data(), bytes.size(), stored, error)) {
    return fail(job.label, "stored bitmap does not read back: " + error);
  }
  const std::vector<std::string> problems = dib::check_picture(stored, job.rules);
  for (const std::string& problem : problems) fail(job.label, problem);
  if (!job.preview_path.empty() && !write_png(stored, job.preview_path, error)) {
    return fail(job.label, error);
  }
  if (!problems.empty()) return 1;

  if (!write_file(job.output_path, bytes)) return fail(job.label, "cannot write " + job.output_path);
  return 0;
}
