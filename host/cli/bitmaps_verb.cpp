#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "host/cli/module_jobs.h"
#include "host/cli/verb_options.h"
#include "host/draw/picture.h"
#include "host/loading/loaded_gauge.h"
#include "host/model/exit_codes.h"
#include "host/model/host_error.h"
#include "host/model/path_text.h"
#include "host/reports/gauge_json.h"
#include "host/reports/output_file.h"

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

struct Written {
  std::uint32_t id;
  std::string file;
  int width, height;
  bool see_through;
};

// A file name a job may hand back: "256.png" or "256-root.png", nothing
// that could reach outside OUT_DIR.
bool is_bitmap_file_name(const std::string& name) {
  const std::size_t digits = name.find_first_not_of("0123456789");
  return digits > 0 && digits != std::string::npos && digits <= 10 &&
         (name.substr(digits) == ".png" || name.substr(digits) == "-root.png");
}

int bitmaps(const VerbOptions& options) {
  if (options.positional.size() != 1) throw UsageError("expected one MODULE.gau");
  if (!options.output) throw UsageError("missing -o OUT_DIR");
  const std::string& out_dir = *options.output;
  require_writable_folder(out_dir);

  const Job job{"bitmaps", options.positional[0], ""};
  const JobOutcome outcome = run_one(job, &bitmaps_job, options.isolation);
  const int code = report_errors(job.module, outcome);
  if (code != exit_sound) return code;
  for (const OutputFile& file : outcome.answer.files)
    if (!is_bitmap_file_name(file.name)) throw HostError(job.module, "its worker named a file '" + file.name + "'");

  make_output_folder(out_dir);
  for (const OutputFile& file : outcome.answer.files) write_file_whole(join_as_given(out_dir, file.name), file.bytes);
  std::fputs(outcome.answer.out.c_str(), stdout);
  return exit_sound;
}

}  // namespace

void bitmaps_job(const Job& job, AnswerSink& answer) {
  answer_with("bitmaps", answer, [&] {
    const LoadedGauge gauge(job.module);
    std::map<std::uint32_t, Image> pictures;
    for (const auto& [id, how] : wanted_bitmaps(gauge.model())) {
      const auto bytes = gauge.bitmap_resource(id);
      if (!bytes) throw HostError(gauge.path(), "bitmap " + bitmap_name(id) + " is missing");
      pictures.emplace(id, decode_picture(*bytes, gauge.path(), id));
    }
    std::vector<Written> written;
    for (const auto& [id, how] : wanted_bitmaps(gauge.model())) {
      const Image& picture = pictures.at(id);
      const auto write = [&](bool see_through) {
        const std::string file = std::to_string(id) + (see_through ? "" : "-root") + ".png";
        answer.file(file, encode_png(picture, see_through ? PngBlack::transparent : PngBlack::opaque));
        written.push_back({id, file, picture.width(), picture.height(), see_through});
      };
      if (how.opaque) write(false);
      if (how.see_through) write(true);
    }

    nlohmann::ordered_json bitmaps = nlohmann::ordered_json::array();
    for (const Written& w : written)
      bitmaps.push_back({{"id", w.id},
                         {"file", w.file},
                         {"width", w.width},
                         {"height", w.height},
                         {"see_through", w.see_through}});
    answer.text(json_text({{"module", gauge.path()}, {"bitmaps", std::move(bitmaps)}}));
    return exit_sound;
  });
}

int run_bitmaps(const Arguments& arguments) {
  return run_verb("bitmaps", help, arguments, {.output = true}, &bitmaps);
}

}  // namespace gauge_host::cli
