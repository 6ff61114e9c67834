// The options the gauge host's verbs share: --set ID=VALUE, -o PATH,
// --action, --format FORMAT, --junit FILE, --time-limit SECONDS,
// --memory-limit MIB, --in-process, --help, check's --list and positional
// arguments, each one row of the option table in verb_options.cpp: its
// names, its value (the next argument, or --NAME=VALUE), which verbs take
// it, its help and what it sets. Anything else is refused with one line
// saying what was wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/cli/allowed_findings.h"
#include "host/isolation/supervisor.h"
#include "host/jobs/usage_error.h"

namespace gauge_host::cli {

using Arguments = std::vector<std::string>;

using gauge_host::UsageError;

// check's random lives: --stress N [--seed S] [--stress-time SECONDS], or
// one life given as text, --stress-replay LIFE.
inline constexpr double default_stress_seconds = 60.0;
inline constexpr std::uint32_t most_stress_lives = 1000000;
struct StressOptions {
  std::optional<std::uint32_t> lives;
  std::optional<std::uint32_t> seed;
  std::optional<double> time;         // --stress-time
  std::optional<std::string> replay;  // its text checked already

  bool wanted() const { return lives || replay; }
  // A module's lives may take this long, and its shrinking as long again.
  double seconds() const { return time.value_or(default_stress_seconds); }
};

struct VerbOptions {
  bool help = false;
  bool list = false;  // check --list: every finding id with what it means and what to do
  std::vector<std::string> positional;
  std::vector<std::pair<std::uint32_t, double>> sets;
  std::optional<std::string> output;
  std::optional<std::uint32_t> action;  // --action: mouse-flag bits, read by name or as hex
  bool json = false;                 // --format json (--format text: the default)
  std::optional<std::string> junit;  // --junit FILE
  std::optional<std::string> junit_suite;  // --junit-suite NAME
  bool quiet = false;                      // --quiet, -q
  bool strict = false;                     // --strict
  Allowances allowances;                   // --allow ID[=MODULE-PATTERN]
  std::vector<std::string> allow_files;    // --allow-file FILE, read when the verb runs
  bool recursive = false;                  // --recursive: folders' subfolders too
  IsolationOptions isolation;  // --time-limit, --memory-limit, --in-process, --jobs
  StressOptions stress;
  // Every option as given, each with its value, in order: with "--" and the
  // positional arguments after them, a command line that means the same.
  Arguments option_arguments;
};

// Which positional arguments name modules, whose wildcards the host expands
// itself (module_patterns.h); `folder`: the first names a folder of modules;
// `modules_or_folders`: each names a module or a folder of modules.
enum class ModuleArguments { none, first, all, folder, modules_or_folders };

// What -o names: nothing (not taken), a file or a folder of files.
enum class Output { none, file, folder };

struct AcceptedOptions {
  ModuleArguments module_arguments = ModuleArguments::none;
  bool set = false;
  Output output = Output::none;
  bool action = false;
  bool reports = false;  // --format, --junit and --junit-suite
  bool stress = false;   // --stress, --seed, --stress-time, --stress-replay
  bool judging = false;  // check's --quiet, --strict, --allow, --allow-file, --recursive and --list
  bool modules = true;  // loads modules: --time-limit, --memory-limit, --in-process and --jobs
  // The positional arguments as the usage line names them ("MODULE.gau X
  // Y", "" for none), their number checked once the options are read; with
  // `more_arguments` any number more of the last. Null: any arguments.
  const char* arguments = nullptr;
  bool more_arguments = false;
  bool output_needed = false;  // -o must be given
};

// Arguments after "--" are all positional; before it, an argument that
// reads as a number ("-.5", "-inf", "-1e300") is a value, not an option.
// Throws UsageError, also for positional arguments other than `accepted`
// names (after the module patterns are expanded) and for a missing -o the
// verb needs; with --help or --list neither is asked for.
VerbOptions parse_verb_options(const Arguments& arguments, AcceptedOptions accepted);

// The files and folders a parsed command line's options name for writing
// (-o and --junit) and reading (--allow-file), for the run's plan
// (run_plan.h); `-` is standard output.
struct OptionValue {
  enum Kind { file_written, folder_written, file_read } kind;
  std::string path;
};
std::vector<OptionValue> option_values(const VerbOptions& options, AcceptedOptions accepted);

// The help lines of the options a verb takes, in the table's order: those
// of loading modules (--time-limit, --memory-limit, --in-process, --jobs)
// with `loading`, the others without. An option each verb words itself
// (--set, -o, --action) has none here.
std::string options_help(const AcceptedOptions& accepted, bool loading);

// "903=1", "0x387=1", "128=-2.5e3", "390=inf"; throws UsageError otherwise,
// saying "out of range" for an id or value that no 32-bit id or double holds.
std::pair<std::uint32_t, double> parse_set(const std::string& text);
// A decimal number, "inf", "-inf" or "nan"; throws UsageError naming `what`
// ("VALUE '1e999' is out of range", "VALUE 'half' is not a number").
double parse_value(const std::string& text, const std::string& what);
// Whether `text` reads as a number for parse_value (in range or not).
bool is_number(std::string_view text);
// A whole decimal number; throws UsageError naming `what` otherwise.
std::int32_t parse_coordinate(const std::string& text, const char* what);

// Throws UsageError naming what is missing or one too many, when
// `positional` is not `names` (followed by any number more of the last with
// `more`): "missing X and Y (expected MODULE.gau X Y)", "'b.gau' is one
// argument too many (expected MODULE.gau)".
void expect_arguments(const std::vector<std::string>& positional, const std::vector<std::string>& names,
                      bool more = false);

// -o - names standard output, for a verb that writes one file.
inline constexpr const char* standard_output = "-";
// Throws UsageError for -o - where `verb` writes a folder of files.
void refuse_standard_output_for_folder(const char* verb, const std::string& output);

// "gauge-host VERB: message (see gauge-host VERB --help)"
std::string usage_line(const char* verb, const std::string& message);

}  // namespace gauge_host::cli
