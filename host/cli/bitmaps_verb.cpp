#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "host/cli/module_jobs.h"
#include "host/cli/verb_records.h"
#include "host/cli/verbs.h"
#include "host/draw/picture.h"
#include "host/base/exit_codes.h"
#include "host/base/path_text.h"
#include "host/reports/gauge_json.h"
#include "host/draw/png_encoding.h"
#include "host/output/output_file.h"
#include "host/reports/picture_record.h"

namespace gauge_host::cli {

namespace {

const std::string& help() {
  static const std::string text =
      "usage: gauge-host bitmaps MODULE.gau -o OUT_DIR\n"
      "Writes every bitmap the gauge's elements show as a PNG file, as the host\n"
      "draws it: the root picture opaque as OUT_DIR/ID-root.png, every other\n"
      "picture (an icon's each one) as OUT_DIR/ID.png with pure black made\n"
      "transparent. OUT_DIR is made if missing; its parent must exist. Prints\n"
      "the list of files as JSON. A bitmap that is missing or does not decode\n"
      "stops the verb before anything is written.\n";
  return text;
}


struct Wanted {
  bool opaque = false;       // drawn as the root
  bool see_through = false;  // drawn as any other element
};

// Which bitmaps the elements show, and how each is drawn.
std::map<std::uint32_t, Wanted> wanted_bitmaps(const GaugeModel& model) {
  std::map<std::uint32_t, Wanted> wanted;
  wanted[model.root.bitmap_id].opaque = true;
  for (const ElementModel* e : drawing_order(model)) {
    if (e == &model.root) continue;
    for (const std::uint32_t id : bitmap_ids(*e)) wanted[id].see_through = true;
  }
  return wanted;
}

BitmapsResult bitmaps_work(const LoadedGauge& gauge, const BitmapsRequest&) {
  std::map<std::uint32_t, Image> pictures;
  const auto wanted = wanted_bitmaps(gauge.model());
  for (const auto& [id, how] : wanted) {
    const auto bytes = gauge.bitmap_resource(id);
    if (!bytes) throw HostError(gauge.path(), "bitmap " + bitmap_name(id) + " is missing");
    pictures.emplace(id, decode_picture(*bytes, gauge.path(), id));
  }
  BitmapsResult result;
  for (const auto& [id, how] : wanted) {
    const PictureRecord record = picture_record(pictures.at(id));
    if (how.opaque) result.bitmaps.push_back({id, false, record});
    if (how.see_through) result.bitmaps.push_back({id, true, record});
  }
  return result;
}

int bitmaps(const VerbOptions& options) {
  expect_arguments(options.positional, {"MODULE.gau"});
  if (!options.output) throw UsageError("missing -o OUT_DIR");
  refuse_standard_output_for_folder("bitmaps", *options.output);
  const std::string& module = options.positional[0];
  const std::string& out_dir = *options.output;
  require_writable_folder(out_dir);

  const JobOutcome outcome = run_one({"bitmaps", module, encode(BitmapsRequest{})}, options.isolation);
  const auto result = result_of<BitmapsResult>("bitmaps", module, outcome);
  if (const Failure* failure = std::get_if<Failure>(&result)) return print_failure(*failure);

  struct File {
    std::string path, png;
  };
  std::vector<File> files;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Bitmap& b : std::get<BitmapsResult>(result).bitmaps) {
    const Image picture = picture_of(b.picture);
    const std::string name = std::to_string(b.id) + (b.see_through ? "" : "-root") + ".png";
    files.push_back({join_as_given(out_dir, name), encode_png(picture, b.see_through ? PngBlack::transparent
                                                                                      : PngBlack::opaque)});
    list.push_back({{"id", b.id},
                    {"file", name},
                    {"width", picture.width()},
                    {"height", picture.height()},
                    {"see_through", b.see_through}});
  }
  std::vector<std::string> paths;
  for (const File& file : files) paths.push_back(file.path);
  refuse_outputs_over_modules(paths, {module});
  make_output_folder(out_dir);
  for (const File& file : files) write_file_whole(file.path, file.png);
  std::fputs(json_text({{"module", module}, {"bitmaps", std::move(list)}}).c_str(), stdout);
  return exit_sound;
}

}  // namespace

const Verb bitmaps_verb = {"bitmaps",
                           "write the bitmaps a gauge shows as PNGs, see-through black transparent",
                           &help,
                           {.module_arguments = ModuleArguments::first, .output = Output::folder},
                           &bitmaps,
                           &work_on_gauge<BitmapsRequest, BitmapsResult, &bitmaps_work>};

}  // namespace gauge_host::cli
