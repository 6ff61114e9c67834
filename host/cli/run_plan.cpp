#include "host/cli/run_plan.h"

#include <cstdio>
#include <exception>

#include "host/base/printable_text.h"
#include "host/cli/module_patterns.h"

namespace gauge_host::cli {

namespace {

void add(std::string& plan, const char* kind, const std::string& value = {}) {
  plan += kind;
  plan += ' ';
  plan += value;
  plan += '\0';
}

std::string as_given(const Arguments& arguments) {
  std::string plan;
  for (const std::string& a : arguments) add(plan, "argument", a);
  return plan;
}

// A module, and the name the run prints it by (escaped as every name is).
void add_module(std::string& plan, const std::string& path) {
  add(plan, "module", path);
  add(plan, "printed", printable(path));
}

std::string seconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

std::string run_plan(const Arguments& arguments, const std::vector<VerbGrammar>& verbs,
                     const std::function<std::vector<std::string>(const std::string&)>& folder_modules) {
  if (arguments.empty()) return {};
  const VerbGrammar* verb = nullptr;
  for (const VerbGrammar& v : verbs) {
    if (arguments[0] == v.name) verb = &v;
  }
  if (verb == nullptr) return as_given(arguments);
  VerbOptions options;
  try {
    options = parse_verb_options(Arguments(arguments.begin() + 1, arguments.end()), verb->accepted);
  } catch (const UsageError& error) {
    std::string plan;
    // Printed by the launcher as it is: escaped as the verb would print it.
    add(plan, "usage", printable(usage_line(verb->name, error.what())));
    return plan;
  }
  if (options.help || options.list) return as_given(arguments);

  std::string plan;
  add(plan, "argument", verb->name);
  for (const std::string& a : options.option_arguments) add(plan, "argument", a);
  add(plan, "argument", "--");
  for (const std::string& a : options.positional) add(plan, "argument", a);

  const ModuleArguments kind = verb->accepted.module_arguments;
  for (std::size_t i = 0; i < options.positional.size(); ++i) {
    const std::string& a = options.positional[i];
    if (kind == ModuleArguments::modules_or_folders && is_folder(a)) {
      add(plan, "folder", a);
      std::vector<std::string> modules;
      try {
        modules = cli::folder_modules(a, options.recursive);
      } catch (const UsageError&) {
      }
      for (const std::string& module : modules) add_module(plan, module);
    } else if (kind == ModuleArguments::all || kind == ModuleArguments::modules_or_folders ||
               (kind == ModuleArguments::first && i == 0)) {
      add_module(plan, a);
    } else if (kind == ModuleArguments::folder && i == 0) {
      add(plan, "folder", a);
      // A folder that cannot be listed is the run's own error to give.
      std::vector<std::string> modules;
      try {
        modules = folder_modules(a);
      } catch (const std::exception&) {
      }
      for (const std::string& module : modules) add_module(plan, module);
    }
  }
  for (const OptionValue& value : option_values(options, verb->accepted))
    add(plan,
        value.kind == OptionValue::folder_written ? "output-folder"
        : value.kind == OptionValue::file_read    ? "input"
                                                  : "file",
        value.path);
  if (verb->accepted.modules) {
    add(plan, "time-limit", seconds(options.isolation.time_limit));
    if (options.stress.wanted()) add(plan, "stress-time", seconds(options.stress.seconds()));
    if (options.isolation.in_process) add(plan, "in-process");
  }
  return plan;
}

}  // namespace gauge_host::cli
