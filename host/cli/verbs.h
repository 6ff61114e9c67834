// The gauge host's verbs. Each takes the arguments after its name, prints its
// own --help, and returns the process exit code.
#pragma once

#include <string>
#include <vector>

namespace gauge_host::cli {

using Arguments = std::vector<std::string>;

struct Verb {
  const char* name;
  const char* summary;
  int (*run)(const Arguments& arguments);
};

int run_describe(const Arguments& arguments);
int run_render(const Arguments& arguments);
int run_click(const Arguments& arguments);
int run_check(const Arguments& arguments);
int run_preview(const Arguments& arguments);
int run_bitmaps(const Arguments& arguments);
int run_values(const Arguments& arguments);
int run_interface(const Arguments& arguments);

// Every verb, in the order --help lists them.
const std::vector<Verb>& verbs();

}  // namespace gauge_host::cli
