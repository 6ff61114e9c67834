#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "host/base/exit_codes.h"
#include "host/base/printable_text.h"
#include "host/cli/job_outcomes.h"
#include "host/cli/preview_leftovers.h"
#include "host/cli/verbs.h"
#include "host/isolation/module_jobs.h"
#include "host/jobs/verb_records.h"
#include "host/output/output_file.h"
#include "host/reports/preview_writer.h"

namespace gauge_host::cli {

namespace {

constexpr const char* help =
    "usage: gauge-host preview DIR -o OUT_DIR\n"
    "Draws every module (*.gau) in DIR in its characteristic states: switches\n"
    "off and on, levers at rest, mid and full travel, needles at each map point,\n"
    "halfway between and beyond both ends. Each picture is written plain and\n"
    "enlarged with its click areas outlined and their event ids, and\n"
    "OUT_DIR/index.html lists every module with its tooltip, variables, events\n"
    "and pictures. A module the host cannot load or draw is listed with why,\n"
    "there and in one line on stderr, and none of its pictures is written.\n"
    "Modules whose names differ only in letter case get pictures apart (the\n"
    "second as NAME~2-...). OUT_DIR is made if missing; its parent must exist.\n"
    "Pictures an earlier preview wrote into OUT_DIR (those its page showed) for\n"
    "modules or states no longer in the run are removed; no other file is.\n";

// One key for each picture, in the order of the result, for stem_for to use when it chooses the
// module's file names.
std::vector<std::string> keys_of(const PreviewResult& result) {
  std::vector<std::string> keys;
  for (const PreviewPicture& p : result.pictures) keys.push_back(state_key(p.state));
  return keys;
}

int preview(const VerbOptions& options) {
  refuse_standard_output_for_folder("preview", *options.output);
  const std::string& dir = options.positional[0];
  const OutputFolder out = OutputFolder::checked(*options.output);
  const std::vector<std::string> modules = preview_modules(dir);
  // A page of nothing is no preview: most likely the wrong folder.
  if (modules.empty())
    throw HostError(dir, "holds no module (no .gau file): give the folder the modules are in; nothing was written");
  out.make();
  const std::vector<std::string> earlier = earlier_pictures(out);
  std::set<std::string> written;

  std::vector<Job> jobs;
  for (const std::string& module : modules) jobs.push_back(jobs::job_for(module, jobs::PreviewRequest{}));
  std::vector<std::string> sections;
  PreviewNames names;
  int code = exit_sound, failed = 0, pictures = 0;
  run_module_jobs(jobs, options.isolation, [&](std::size_t index, JobOutcome& outcome) {
    const std::string& module = jobs[index].module;
    // One line for each module not shown; its section says the same,
    // without the program's name in front.
    const auto refused = [&](const Failure& failure) {
      constexpr std::string_view program = "gauge-host: ";
      std::string why = failure.line;
      if (why.starts_with(program)) why.erase(0, program.size());
      print_failure(failure);
      sections.push_back(preview_failed_section(module, why));
      code = worst(code, failure.code);
      ++failed;
    };
    const auto result = result_of<jobs::PreviewRequest>(module, outcome);
    if (const Failure* failure = std::get_if<Failure>(&result)) return refused(*failure);
    const PreviewResult& drawn = std::get<PreviewResult>(result);
    if (drawn.refusal) return refused({"gauge-host: " + module + ": " + printable(*drawn.refusal), exit_fault});
    PreviewSection section;
    try {
      section = preview_section(module, names.stem_for(module, keys_of(drawn)), drawn);
    } catch (const HostError& error) {
      return refused(malformed(module, error.what()));
    }
    for (const PreviewFile& file : section.files) {
      write_file_whole(out.file(file.name), file.png);
      written.insert(file.name);
    }
    pictures += static_cast<int>(section.files.size());
    sections.push_back(std::move(section.html));
  });
  const OutputFile index = out.file("index.html");
  write_file_whole(index, preview_page(dir, modules, sections));
  remove_leftovers(out, earlier, written);
  std::printf("preview: %zu module(s), %d picture(s), %d refused -> %s\n", modules.size(), pictures, failed,
              printable(index.text()).c_str());
  return code;
}

}  // namespace

const Verb preview_verb = {jobs::PreviewRequest::verb,
                           "draw every module of a folder into PNGs and an index.html",
                           help,
                           {.module_arguments = ModuleArguments::folder,
                            .output = Output::folder,
                            .arguments = "DIR",
                            .output_needed = true},
                           &preview};

}  // namespace gauge_host::cli
