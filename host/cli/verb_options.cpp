/*
 * Turns a verb's command line into options, runs the verb and reports usage errors in one form.
 * run_verb calls parse_verb_options, which takes only the flags the verb accepts and leaves their
 * values to the small parsers; wildcards in module arguments are expanded last. What is wrong is
 * thrown as UsageError, which run_verb turns into one line on stderr and the usage exit code.
 */
#include "host/cli/verb_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "host/cli/module_patterns.h"
#include "host/cli/verbs.h"
#include "host/model/exit_codes.h"

namespace gauge_host::cli {

namespace {

// out_of_range is kept apart because is_number counts such text as a number, and because the
// messages can then say which of the two went wrong.
enum class Parsed { ok, not_a_number, out_of_range };

// from_chars skips no blanks and takes no plus sign, and for an unsigned T no minus either, so `
// 5`, `+5` and a variable id of `-1` are all refused as not a number.
template <typename T>
Parsed parse_whole(std::string_view text, T& value, int base = 10) {
  if (text.empty()) return Parsed::not_a_number;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // Leftover text is tested before the range. For `99999999999x` from_chars reports a range error
  // but stops at the x, so the answer is not_a_number.
  if (ptr != text.data() + text.size()) return Parsed::not_a_number;
  if (ec == std::errc::result_out_of_range) return Parsed::out_of_range;
  return ec == std::errc() ? Parsed::ok : Parsed::not_a_number;
}

// Decimal or 0x-hex.
Parsed parse_id(std::string_view text, std::uint32_t& id) {
  // `0x1F` gives 31. A bare `0x` is too short for this branch and goes to the decimal parse, which
  // stops at the x and refuses it.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return parse_whole(text.substr(2), id, 16);
  return parse_whole(text, id);
}

// A decimal number with an optional sign, or inf, -inf or nan by name (any
// case). A literal beyond the range of a double is out of range, not
// infinity: a typo's extra digits should not quietly pin a needle.
Parsed parse_number(std::string_view text, double& value) {
  std::string_view digits = text;
  // from_chars knows no plus sign, so one is taken off here. Without the second test `+-5` would
  // pass as -5.
  if (digits.starts_with('+')) {
    digits.remove_prefix(1);
    if (digits.starts_with('-')) return Parsed::not_a_number;
  }
  if (digits.empty()) return Parsed::not_a_number;
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ptr != digits.data() + digits.size()) return Parsed::not_a_number;
  if (ec == std::errc::result_out_of_range) return Parsed::out_of_range;
  return ec == std::errc() ? Parsed::ok : Parsed::not_a_number;
}

// The supervisor measures a module's time with the system's tick count,
// which moves in steps of about 16 ms: a shorter limit would be decided by
// where in a step a worker happens to start.
constexpr double shortest_time_limit = 0.02;

// `!(seconds > 0)` also refuses nan, for which every ordered comparison is false, and inf fails
// the upper bound. 0.01 passes these tests and gets the second message, since it is a proper
// number but too short.
double parse_time_limit(const std::string& text) {
  double seconds = 0;
  if (parse_number(text, seconds) != Parsed::ok || !(seconds > 0) || seconds > longest_time_limit)
    throw UsageError("--time-limit '" + text + "' is not a number of seconds above 0 and at most a day");
  if (seconds < shortest_time_limit)
    throw UsageError("--time-limit '" + text + "' is shorter than the clock measures: the shortest is 0.02 seconds");
  return seconds;
}

// Parsed as a double, so `512.0` counts as whole, while `16.5` fails the floor test and nan the
// lower bound. The cast relies on the range test before it: converting a double that does not fit
// an unsigned is undefined.
unsigned parse_memory_limit(const std::string& text) {
  double mib = 0;
  if (parse_number(text, mib) != Parsed::ok || !(mib >= 16) || mib > largest_memory_limit_mib || mib != std::floor(mib))
    throw UsageError("--memory-limit '" + text + "' is not a whole number of MiB from 16 to " +
                     std::to_string(largest_memory_limit_mib));
  return static_cast<unsigned>(mib);
}

// Joins names as a sentence would: `a`, `a and b`, `a, b and c`. The test for the first name comes
// before the test for the last, so a single name gets no `and`; an empty list gives empty text.
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

constexpr const char* isolation_help =
    "  --time-limit SECONDS  how long a module's code may take before it is\n"
    "                   stopped and counted as a fault (default 5 seconds a module)\n"
    "  --memory-limit MIB  how much memory a module's worker may use before it is\n"
    "                   stopped and counted as a fault (default 512)\n"
    "  --in-process     run the module's code in this process instead of a\n"
    "                   worker of its own: faster, but a module that crashes or\n"
    "                   hangs ends the whole run\n"
    "Each module's code runs in a process of its own; this one only supervises\n"
    "and writes every output.\n";

constexpr const char* exit_codes_help =
    "Exit codes, the same for every verb (the highest that applies when there\n"
    "are several modules): 0 sound, 1 a fault found or a module refused or an\n"
    "output not written, 2 bad command line, 3 a module's code crashed,\n"
    "overflowed its stack or ended the process, 4 a module did not answer\n"
    "within the time limit.\n";

}  // namespace

std::string usage_line(const char* verb, const std::string& message) {
  return std::string("gauge-host ") + verb + ": " + message + " (see gauge-host " + verb + " --help)";
}

void expect_arguments(const std::vector<std::string>& positional, const std::vector<std::string>& names, bool more) {
  std::string expected;
  for (const std::string& name : names) expected += (expected.empty() ? "" : " ") + name;
  if (more) expected += " ...";
  expected = " (expected " + (expected.empty() ? std::string("no arguments") : expected) + ")";
  if (positional.size() < names.size()) {
    // Arguments fill the names from the front, so the missing ones are the tail. The size test
    // above keeps the starting point within the list.
    const std::vector<std::string> missing(names.begin() + static_cast<std::ptrdiff_t>(positional.size()), names.end());
    throw UsageError("missing " + listed(missing) + expected);
  }
  if (positional.size() > names.size() && !more) {
    std::vector<std::string> extra;
    for (std::size_t i = names.size(); i < positional.size(); ++i) extra.push_back("'" + positional[i] + "'");
    throw UsageError(listed(extra) + (extra.size() == 1 ? " is one argument too many"
                                                         : " are " + std::to_string(extra.size()) +
                                                               " arguments too many") +
                     expected);
  }
}

void refuse_standard_output_for_folder(const char* verb, const std::string& output) {
  if (output == standard_output)
    throw UsageError(std::string("-o - would write to standard output, which holds one file; ") + verb +
                     " writes a folder of them: give a folder");
}

// A number too large still counts, so `-1e999` passes as an argument and can be refused as out of
// range instead of as an unknown option.
bool is_number(std::string_view text) {
  double ignored = 0;
  return parse_number(text, ignored) != Parsed::not_a_number;
}

double parse_value(const std::string& text, const std::string& what) {
  double value = 0;
  switch (parse_number(text, value)) {
    case Parsed::ok: return value;
    case Parsed::out_of_range: throw UsageError(what + " '" + text + "' is out of range");
    case Parsed::not_a_number: break;
  }
  throw UsageError(what + " '" + text + "' is not a number");
}

// Splits at the first `=`; a second one lands in the value and makes it no number. `0x387=1` and
// `903=1` give the same pair, 903 and 1.
std::pair<std::uint32_t, double> parse_set(const std::string& text) {
  const auto equals = text.find('=');
  // Returns the exception instead of throwing it, so each `throw` stays visible where the parse
  // ends.
  const auto bad = [&](const std::string& why) {
    return UsageError("malformed --set '" + text + "': " + why + " (expected ID=VALUE, e.g. 903=1)");
  };
  if (equals == std::string::npos) throw bad("no '='");
  std::uint32_t id = 0;
  switch (parse_id(std::string_view(text).substr(0, equals), id)) {
    case Parsed::ok: break;
    case Parsed::out_of_range: throw UsageError("--set '" + text + "': the variable id is out of range (0 to 4294967295)");
    case Parsed::not_a_number: throw bad("the variable id is not a whole number");
  }
  double value = 0;
  switch (parse_number(std::string_view(text).substr(equals + 1), value)) {
    case Parsed::ok: break;
    case Parsed::out_of_range: throw UsageError("--set '" + text + "': the value is out of range");
    case Parsed::not_a_number: throw bad("the value is not a number");
  }
  return {id, value};
}

// The type is signed, so `-5` is accepted; whether the point lies inside a picture is not tested
// here. `1.5` is refused, since the parse stops at the dot.
std::int32_t parse_coordinate(const std::string& text, const char* what) {
  std::int32_t value = 0;
  switch (parse_whole(std::string_view(text), value)) {
    case Parsed::ok: return value;
    case Parsed::out_of_range: throw UsageError(std::string(what) + " '" + text + "' is out of range");
    case Parsed::not_a_number: break;
  }
  throw UsageError(std::string(what) + " '" + text + "' is not a whole number of pixels");
}

// Each argument takes the first branch that fits. A flag the verb does not accept fails its
// `accepted` test and falls through to the unknown-option error, so it is not silently ignored.
VerbOptions parse_verb_options(const Arguments& arguments, AcceptedOptions accepted) {
  VerbOptions options;
  bool only_positional = false;  // after "--"
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // Moves `i` onto the value, so the loop does not meet it again as an argument; call it once
    // for each flag. The value is taken as it stands, even with a leading dash, which `-o -`
    // depends on.
    const auto value_of = [&](const char* flag) -> const std::string& {
      if (i + 1 >= arguments.size()) throw UsageError(std::string(flag) + " needs a value");
      return arguments[++i];
    };
    if (only_positional) {
      options.positional.push_back(a);
    } else if (a == "--") {
      only_positional = true;
    } else if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (accepted.set && a == "--set") {
      options.sets.push_back(parse_set(value_of("--set")));
    } else if (accepted.set && a.starts_with("--set=")) {
      options.sets.push_back(parse_set(a.substr(6)));
    } else if (accepted.output && (a == "-o" || a == "--output")) {
      // A second -o is an error, as is a second --junit. A repeated --format, --action or limit
      // replaces the earlier one, and --set adds to the list.
      if (options.output) throw UsageError("-o given twice");
      options.output = value_of("-o");
    } else if (accepted.action && a == "--action") {
      options.action = value_of("--action");
    } else if (accepted.reports && (a == "--format" || a.starts_with("--format="))) {
      const std::string format = a == "--format" ? value_of("--format") : a.substr(9);
      if (format != "text" && format != "json") throw UsageError("--format '" + format + "' is neither text nor json");
      options.json = format == "json";
    } else if (accepted.reports && (a == "--junit" || a.starts_with("--junit="))) {
      if (options.junit) throw UsageError("--junit given twice");
      options.junit = a == "--junit" ? value_of("--junit") : a.substr(8);
      if (options.junit->empty()) throw UsageError("--junit needs a FILE");
      // Standard output holds check's own report (its lines or JSON) already.
      if (*options.junit == standard_output) throw UsageError("--junit - (standard output) is refused: name a FILE");
    } else if (accepted.modules && a == "--time-limit") {
      options.isolation.time_limit = parse_time_limit(value_of("--time-limit"));
    } else if (accepted.modules && a.starts_with("--time-limit=")) {
      options.isolation.time_limit = parse_time_limit(a.substr(13));
    } else if (accepted.modules && a == "--memory-limit") {
      options.isolation.memory_limit_mib = parse_memory_limit(value_of("--memory-limit"));
    } else if (accepted.modules && a.starts_with("--memory-limit=")) {
      options.isolation.memory_limit_mib = parse_memory_limit(a.substr(15));
    } else if (accepted.modules && a == "--in-process") {
      options.isolation.in_process = true;
    } else if (a.size() > 1 && a[0] == '-' && !is_number(a)) {
      // A lone `-` and numbers such as `-5` or `-inf` do not get here: they are kept as arguments.
      // So is everything after `--`.
      throw UsageError("unknown option '" + a + "'");
    } else {
      options.positional.push_back(a);
    }
  }
  // Skipped when help is asked for, because expand_pattern throws if nothing matches and the help
  // would then not be shown.
  if (accepted.module_arguments != ModuleArguments::none && !options.help) {
    std::vector<std::string> expanded;
    for (std::size_t i = 0; i < options.positional.size(); ++i) {
      const std::string& a = options.positional[i];
      // The index counts arguments as typed, before expansion. With `first`, a * or ? in a later
      // argument is kept as it is.
      const bool module = i == 0 || accepted.module_arguments == ModuleArguments::all;
      if (!module || !is_pattern(a)) {
        expanded.push_back(a);
        continue;
      }
      for (std::string& path : expand_pattern(a)) expanded.push_back(std::move(path));
    }
    options.positional = std::move(expanded);
  }
  return options;
}

// Warns once for each id that was set but is not read, in the order of the sets. If the module
// reads 1 and 2 and the sets are 7=0 and 7=5, there is one line, ending in `(it reads 1, 2)`.
std::vector<std::string> unread_variable_warnings(const char* verb, const std::string& module,
                                                  const std::vector<std::uint32_t>& read, const VariableSets& sets) {
  std::string reads;
  for (const std::uint32_t id : read) reads += (reads.empty() ? "" : ", ") + std::to_string(id);
  std::vector<std::uint32_t> warned;
  std::vector<std::string> warnings;
  for (const auto& [id, value] : sets) {
    if (std::find(read.begin(), read.end(), id) != read.end()) continue;
    if (std::find(warned.begin(), warned.end(), id) != warned.end()) continue;
    warned.push_back(id);
    warnings.push_back(std::string("gauge-host ") + verb + ": warning: " + module + " reads no variable " +
                       std::to_string(id) + " (it reads " + (reads.empty() ? "none" : reads) + ")");
  }
  return warnings;
}

// Only UsageError is handled here, whether it comes from the parsing or from the verb itself; any
// other exception passes to the caller.
int run_verb(const Verb& verb, const Arguments& arguments) {
  try {
    const VerbOptions options = parse_verb_options(arguments, verb.accepted);
    // Help is shown only if the whole command line parses, so `--help` beside an unknown option
    // still ends as a usage error. The isolation options are listed just for verbs that accept
    // them.
    if (options.help) {
      std::fputs(verb.help().c_str(), stdout);
      if (verb.accepted.modules) std::fputs(isolation_help, stdout);
      std::fputs(exit_codes_help, stdout);
      return exit_sound;
    }
    return verb.run(options);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "%s\n", usage_line(verb.name, error.what()).c_str());
    return exit_usage;
  }
}

}  // namespace gauge_host::cli
