#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "host/base/exit_codes.h"
#include "host/cli/job_outcomes.h"
#include "host/cli/verbs.h"
#include "host/draw/png_encoding.h"
#include "host/jobs/verb_records.h"
#include "host/output/output_file.h"
#include "host/reports/gauge_json.h"
#include "host/reports/picture_record.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host bitmaps MODULE.gau -o OUT_DIR\n"
    "Writes every bitmap the gauge's elements show as a PNG file, as the host\n"
    "draws it: the root picture opaque as OUT_DIR/ID-root.png, every other\n"
    "picture (an icon's each one) as OUT_DIR/ID.png with pure black made\n"
    "transparent. OUT_DIR is made if missing; its parent must exist. Prints\n"
    "the list of files as JSON. A bitmap that is missing or does not decode\n"
    "stops the verb before anything is written.\n";

int bitmaps(const VerbOptions& options) {
  refuse_standard_output_for_folder("bitmaps", *options.output);
  const std::string& module = options.positional[0];
  const OutputFolder out_dir = OutputFolder::checked(*options.output);

  const auto answered = answer_of(module, jobs::BitmapsRequest{}, options.isolation);
  if (!answered) return answered.failure_code();
  struct File {
    OutputFile path;
    std::string png;
  };
  std::vector<File> files;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const jobs::Bitmap& b : answered->bitmaps) {
    const Image picture = picture_of(b.picture);
    const std::string name = std::to_string(b.id) + (b.see_through ? "" : "-root") + ".png";
    files.push_back(
        {out_dir.file(name), encode_png(picture, b.see_through ? PngBlack::transparent : PngBlack::opaque)});
    list.push_back({{"id", b.id},
                    {"file", name},
                    {"width", picture.width()},
                    {"height", picture.height()},
                    {"see_through", b.see_through}});
  }
  std::vector<OutputFile> paths;
  for (const File& file : files) paths.push_back(file.path);
  refuse_outputs_over_modules(paths, {module});
  out_dir.make();
  for (const File& file : files) write_file_whole(file.path, file.png);
  std::fputs(json_text({{"module", module}, {"bitmaps", std::move(list)}}).c_str(), stdout);
  return exit_sound;
}

}  // namespace

const Verb bitmaps_verb = {jobs::BitmapsRequest::verb,
                           "write the bitmaps a gauge shows as PNGs, see-through black transparent",
                           help,
                           {.module_arguments = ModuleArguments::first,
                            .output = Output::folder,
                            .arguments = "MODULE.gau",
                            .output_needed = true},
                           &bitmaps};

}  // namespace gauge_host::cli
