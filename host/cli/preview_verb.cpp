#include <cstdio>

#include "host/cli/module_jobs.h"
#include "host/cli/verb_options.h"
#include "host/model/exit_codes.h"
#include "host/model/host_error.h"
#include "host/model/path_text.h"
#include "host/reports/output_file.h"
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
    "OUT_DIR is made if missing; its parent must exist.\n";

// A picture name a job may hand back: a plain .png file name, nothing that
// could reach outside OUT_DIR.
bool is_picture_name(const std::string& name) {
  return name.ends_with(".png") && !name.starts_with(".") && name.find_first_of("/\\:") == std::string::npos;
}

int preview(const VerbOptions& options) {
  if (options.positional.size() != 1) throw UsageError("expected one DIR");
  if (!options.output) throw UsageError("missing -o OUT_DIR");
  const std::string& dir = options.positional[0];
  const std::string& out = *options.output;
  require_writable_folder(out);
  const std::vector<std::string> modules = preview_modules(dir);
  make_output_folder(out);

  std::vector<Job> jobs;
  for (const std::string& module : modules) jobs.push_back({"preview", module, ""});
  std::vector<std::string> sections;
  int code = exit_sound, failed = 0, pictures = 0;
  run_jobs(jobs, &preview_job, options.isolation, [&](std::size_t index, JobOutcome& outcome) {
    const std::string& module = jobs[index].module;
    const Answer& answer = outcome.answer;
    if (outcome.end || answer.exit_code != exit_sound) {
      // One line for each module not shown; its section says the same.
      std::string why = outcome.end ? end_line(&module, *outcome.end) : "";
      if (!outcome.end) why = answer.errors.empty() ? module + ": the host cannot show it" : answer.errors.front();
      if (why.starts_with("gauge-host: ")) why.erase(0, 12);
      std::fflush(stdout);
      std::fprintf(stderr, "gauge-host: %s\n", why.c_str());
      sections.push_back(outcome.end || answer.out.empty() ? preview_failed_section(module, why) : answer.out);
      code = worst(code, outcome.end ? exit_code_of(*outcome.end) : exit_fault);
      ++failed;
      return;
    }
    for (const OutputFile& file : answer.files)
      if (!is_picture_name(file.name)) throw HostError(module, "its worker named a file '" + file.name + "'");
    for (const OutputFile& file : answer.files) write_file_whole(join_as_given(out, file.name), file.bytes);
    pictures += static_cast<int>(answer.files.size());
    sections.push_back(answer.out);
  });
  const std::string index = join_as_given(out, "index.html");
  write_file_whole(index, preview_page(dir, modules, sections));
  std::printf("preview: %zu module(s), %d picture(s), %d refused -> %s\n", modules.size(), pictures, failed,
              index.c_str());
  return code;
}

}  // namespace

void preview_job(const Job& job, AnswerSink& answer) {
  answer_with("preview", answer, [&] {
    const PreviewSection section =
        preview_section(job.module, [&](const std::string& file, std::string png) { answer.file(file, std::move(png)); });
    answer.text(section.html);
    if (section.refusal.empty()) return exit_sound;
    answer.error("gauge-host: " + section.refusal);
    return exit_fault;
  });
}

int run_preview(const Arguments& arguments) {
  return run_verb("preview", help, arguments, {.output = true}, &preview);
}

}  // namespace gauge_host::cli
