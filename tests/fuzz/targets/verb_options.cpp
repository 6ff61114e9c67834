// The command-line options of every verb: the input is a command line, its
// arguments separated by NUL bytes, parsed with each set of options a verb
// accepts; and each argument as a --set, a value, a coordinate and a mouse
// action. Bad input is a UsageError, nothing else, and what parses reads
// back the same. The run's plan of the same command line: whole records, a
// usage error alone, and the command line it gives parsed to the same.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/cli/run_plan.h"
#include "host/cli/allowed_findings.h"
#include "host/cli/verb_options.h"
#include "host/simulation/mouse_actions.h"

namespace cli = gauge_host::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cli::Arguments arguments;
  std::string current;
  for (std::size_t i = 0; i < size && arguments.size() < 64; ++i) {
    if (data[i] == 0) {
      arguments.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  arguments.push_back(current);

  for (int accepted = 0; accepted < 64; ++accepted) {
    try {
      const cli::VerbOptions options = cli::parse_verb_options(
          arguments, {.set = (accepted & 1) != 0,
                      .output = (accepted & 2) != 0 ? cli::Output::file : cli::Output::none,
                      .action = (accepted & 4) != 0,
                      .reports = (accepted & 16) != 0,
                      .judging = (accepted & 32) != 0,
                      .modules = (accepted & 8) != 0,
                      .arguments = (accepted & 4) != 0 ? "MODULE.gau X Y" : nullptr,
                      .more_arguments = (accepted & 1) != 0,
                      .output_needed = (accepted & 2) != 0});
      if (options.positional.size() > arguments.size()) std::abort();
    } catch (const cli::UsageError& error) {
      if (std::string(error.what()).empty()) std::abort();
    }
  }
  // The plan, for a verb with every option and for one with none; modules
  // without patterns, so that no folder is read.
  const std::vector<cli::VerbGrammar> grammar = {
      {"every", {.module_arguments = cli::ModuleArguments::folder, .set = true, .output = cli::Output::folder,
                 .action = true, .reports = true, .judging = true}},
      {"none", {.modules = false}}};
  cli::Arguments planned = {"every"};
  bool patterns = false;
  for (const std::string& a : arguments) {
    patterns = patterns || a.find_first_of("*?") != std::string::npos;
    planned.push_back(a);
  }
  for (const char* verb : {"every", "none"}) {
    if (patterns) break;
    planned[0] = verb;
    const std::string plan = cli::run_plan(planned, grammar, [](const std::string&) { return std::vector<std::string>{}; });
    if (!plan.empty() && plan.back() != '\0') std::abort();
    cli::Arguments again;
    bool usage = false;
    for (std::size_t at = 0; at < plan.size();) {
      const std::size_t end = plan.find('\0', at);
      const std::string record = plan.substr(at, end - at);
      at = end + 1;
      if (record.starts_with("usage ")) usage = true;
      else if (usage) std::abort();
      if (record.starts_with("argument ")) again.push_back(record.substr(9));
    }
    // The command line the plan gives means what the one it was made from means.
    if (!usage && !again.empty() && again != planned &&
        cli::run_plan(again, grammar, [](const std::string&) { return std::vector<std::string>{}; }) != plan)
      std::abort();
  }
  // The input as an allow file: its allowances or one line saying which
  // line is wrong; each allowance read back alone as it was.
  try {
    const cli::Allowances allowed = cli::parse_allow_file("allow.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    for (const cli::Allowance& a : allowed) {
      const std::string text = a.pattern.empty() ? a.id : a.id + "=" + a.pattern;
      const cli::Allowance again = cli::parse_allowance(text);
      if (again.id != a.id || again.pattern != a.pattern) std::abort();
      // An allowance of every module allows its id in any; one of a pattern
      // matches a module named as the pattern when it holds no wildcard.
      if (a.pattern.empty() && !cli::is_allowed({a}, a.id, "any/x.gau")) std::abort();
      if (!a.pattern.empty() && a.pattern.find_first_of("*?") == std::string::npos &&
          !cli::is_allowed({a}, a.id, a.pattern))
        std::abort();
    }
  } catch (const cli::UsageError& error) {
    if (!std::string(error.what()).starts_with("allow.txt, line ")) std::abort();
  }
  for (const std::string& a : arguments) {
    try {
      (void)cli::parse_set(a);
    } catch (const cli::UsageError&) {
    }
    try {
      const std::int32_t x = cli::parse_coordinate(a, "X");
      if (cli::parse_coordinate(std::to_string(x), "X") != x) std::abort();
    } catch (const cli::UsageError&) {
    }
    // A number by is_number is a value or out of range, never "not a number".
    try {
      const double v = cli::parse_value(a, "VALUE");
      if (!cli::is_number(a)) std::abort();
      char text[64];
      std::snprintf(text, sizeof text, "%.17g", v);
      const double again = cli::parse_value(text, "VALUE");
      if (!(again == v || (std::isnan(again) && std::isnan(v)))) std::abort();
    } catch (const cli::UsageError& error) {
      const bool said_not_a_number = std::string(error.what()).ends_with("is not a number");
      if (said_not_a_number == cli::is_number(a)) std::abort();
    }
    const auto action = gauge_host::parse_mouse_action(a);
    if (action && gauge_host::parse_mouse_action(gauge_host::mouse_action_name(*action)) != action) std::abort();
  }
  return 0;
}
