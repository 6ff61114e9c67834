// The gauge host's verbs. Each takes the arguments after its name, prints its
// own --help, and returns the process exit code. A verb that loads modules
// has a job too: its work on one module, run in a worker of its own.
#pragma once

#include <string>
#include <vector>

#include "host/isolation/job.h"

namespace gauge_host::cli {

using Arguments = std::vector<std::string>;

struct Verb {
  const char* name;
  const char* summary;
  int (*run)(const Arguments& arguments);
  JobFunction job;  // null for a verb that loads no module
};

int run_describe(const Arguments& arguments);
int run_render(const Arguments& arguments);
int run_click(const Arguments& arguments);
int run_check(const Arguments& arguments);
int run_preview(const Arguments& arguments);
int run_bitmaps(const Arguments& arguments);
int run_values(const Arguments& arguments);
int run_interface(const Arguments& arguments);

void describe_job(const Job& job, AnswerSink& answer);
void render_job(const Job& job, AnswerSink& answer);
void click_job(const Job& job, AnswerSink& answer);
void check_job(const Job& job, AnswerSink& answer);
void preview_job(const Job& job, AnswerSink& answer);
void bitmaps_job(const Job& job, AnswerSink& answer);
void values_job(const Job& job, AnswerSink& answer);

// Every verb, in the order --help lists them.
const std::vector<Verb>& verbs();
// The job of the verb named so, or null.
JobFunction job_of(const std::string& verb);

}  // namespace gauge_host::cli
