#include "host/cli/verb_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "host/base/path_text.h"
#include "host/base/printable_text.h"
#include "host/cli/module_patterns.h"
#include "host/simulation/life_calls.h"
#include "host/simulation/mouse_actions.h"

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

// A whole number of `what` from `least` to `most`, read as a value reads
// ("512", "5e2", "8.0").
unsigned parse_amount(const std::string& text, const char* option, unsigned least, unsigned most, const char* what) {
  double amount = 0;
  if (parse_number(text, amount) != Parsed::ok || !(amount >= least) || amount > most || amount != std::floor(amount))
    throw UsageError(std::string(option) + " '" + text + "' is not a whole number of " + what + " from " +
                     std::to_string(least) + " to " + std::to_string(most));
  return static_cast<unsigned>(amount);
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Joins names as a sentence would: `a`, `a and b`, `a, b and c`. The test for the first name comes
// before the test for the last, so a single name gets no `and`; an empty list gives empty text.
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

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

namespace {

template <typename T>
T parse_count(const std::string& text, const char* option, T least, T most, const char* what) {
  T n = 0;
  if (parse_whole(std::string_view(text), n) != Parsed::ok || n < least || n > most)
    throw UsageError(std::string(option) + " '" + text + "' is not " + what + " from " + std::to_string(least) +
                     " to " + std::to_string(most));
  return n;
}

double parse_stress_time(const std::string& text) {
  double seconds = 0;
  if (parse_number(text, seconds) != Parsed::ok || !(seconds > 0) || seconds > longest_time_limit)
    throw UsageError("--stress-time '" + text + "' is not a number of seconds above 0 and at most a day");
  return seconds;
}

template <typename T>
void once(const std::optional<T>& held, const char* option) {
  if (held) throw UsageError(std::string(option) + " given twice");
}

// The stress options given, as they go together.
void check_stress(const StressOptions& stress) {
  if (stress.lives && stress.replay) throw UsageError("--stress and --stress-replay do not go together: give one");
  if (stress.seed && !stress.lives) throw UsageError("--seed chooses the lives of --stress N: give --stress too");
  if (stress.time && !stress.wanted())
    throw UsageError("--stress-time bounds --stress or --stress-replay: give one of them");
}

// What an option's value names, for a launcher that must know which files a
// run reads and writes (run_plan.h).
enum class Names { nothing, output, written_file, read_file };

// Which verbs take an option: those whose accepted options say so.
enum class TakenBy { every, set, output, action, reports, judging, stress, modules };

bool taken(TakenBy by, const AcceptedOptions& a) {
  switch (by) {
    case TakenBy::every: return true;
    case TakenBy::set: return a.set;
    case TakenBy::output: return a.output != Output::none;
    case TakenBy::action: return a.action;
    case TakenBy::reports: return a.reports;
    case TakenBy::judging: return a.judging;
    case TakenBy::stress: return a.stress;
    case TakenBy::modules: return a.modules;
  }
  return false;
}

// One option: its name (and another spelling), the value it takes (given
// as the next argument, or as --NAME=VALUE to a spelling that begins with
// --), which verbs take it, what its value names, its lines in the help of
// every verb that takes it (in this order; none where each verb words it
// itself) and what it does to the options.
struct OptionRow {
  const char* name;
  const char* other_name;
  const char* value;  // null: a flag
  TakenBy taken_by;
  Names names;
  const char* help;
  void (*apply)(VerbOptions& options, const std::string& value);
};

const OptionRow option_table[] = {
    {"--help", "-h", nullptr, TakenBy::every, Names::nothing, nullptr,
     [](VerbOptions& o, const std::string&) { o.help = true; }},
    {"--set", nullptr, "ID=VALUE", TakenBy::set, Names::nothing, nullptr,
     [](VerbOptions& o, const std::string& v) { o.sets.push_back(parse_set(v)); }},
    {"-o", "--output", "PATH", TakenBy::output, Names::output, nullptr,
     [](VerbOptions& o, const std::string& v) {
       if (o.output) throw UsageError("-o given twice");
       o.output = v;
     }},
    {"--action", nullptr, "ACTION", TakenBy::action, Names::nothing, nullptr,
     [](VerbOptions& o, const std::string& v) {
       o.action = parse_mouse_action(v);
       if (!o.action) throw UsageError("unknown --action '" + v + "': use left, repeat or 0x-hex bits");
     }},
    {"--recursive", "-r", nullptr, TakenBy::judging, Names::nothing,
     "  --recursive, -r  a FOLDER's subfolders too\n",
     [](VerbOptions& o, const std::string&) { o.recursive = true; }},
    {"--list", nullptr, nullptr, TakenBy::judging, Names::nothing,
     "  --list           every finding id below with what it means and what to do;\n"
     "                   checks nothing\n",
     [](VerbOptions& o, const std::string&) { o.list = true; }},
    {"--quiet", "-q", nullptr, TakenBy::judging, Names::nothing,
     "  --quiet, -q      only the lines that fail the run, then the tally\n",
     [](VerbOptions& o, const std::string&) { o.quiet = true; }},
    {"--strict", nullptr, nullptr, TakenBy::judging, Names::nothing,
     "  --strict         a note fails the run as a fault does (exit 1)\n",
     [](VerbOptions& o, const std::string&) { o.strict = true; }},
    {"--allow", nullptr, "ID[=MODULE]", TakenBy::judging, Names::nothing,
     "  --allow ID[=MODULE]  the finding ID is expected (in MODULE only: a file name,\n"
     "                   or a path with a folder; * and ? as in module arguments):\n"
     "                   still printed, as \"allowed note\" or \"allowed fault\", but\n"
     "                   counted nowhere; repeatable. Crashes, hangs, module-refused\n"
     "                   and host-failure are never allowed\n",
     [](VerbOptions& o, const std::string& v) { o.allowances.push_back(parse_allowance(v)); }},
    {"--allow-file", nullptr, "FILE", TakenBy::judging, Names::read_file,
     "  --allow-file FILE  the same, one ID[=MODULE] a line (# begins a comment)\n",
     [](VerbOptions& o, const std::string& v) {
       if (v.empty()) throw UsageError("--allow-file needs a FILE");
       o.allow_files.push_back(v);
     }},
    {"--format", nullptr, "FORMAT", TakenBy::reports, Names::nothing,
     "  --format json    instead of the lines, one JSON document on stdout:\n"
     "                   {\"tool\", \"version\", \"modules\": [{\"path\", \"verdict\" (ok,\n"
     "                   notes, faults), \"exit_code\", \"seconds\", \"findings\": [{\"id\",\n"
     "                   \"level\", \"stage\" (null but for KIND-in-STAGE and\n"
     "                   stress-crash, -hang, -bad-host-call), \"allowed\", \"text\"}]}],\n"
     "                   \"totals\": {\"modules\", \"ok\", \"notes\", \"faults\",\n"
     "                   \"crashed_or_hung\", \"allowed\", \"seconds\"}, \"exit_code\",\n"
     "                   \"exit_meaning\"}; under stress first \"stress\": {\"seed\",\n"
     "                   \"lives\", \"replay\", \"seconds\"}\n"
     "                   (--format text, the lines, is the default)\n",
     [](VerbOptions& o, const std::string& v) {
       if (v != "text" && v != "json") throw UsageError("--format '" + v + "' is neither text nor json");
       o.json = v == "json";
     }},
    {"--junit", nullptr, "FILE", TakenBy::reports, Names::written_file,
     "  --junit FILE     also write a JUnit XML report for a CI server: one test\n"
     "                   case per module with its time; an <error> when its code\n"
     "                   crashed, hung or ended the process or it was refused, else\n"
     "                   a <failure> when it has a fault (one result a case, every\n"
     "                   fault a line of it), its notes as the case's system-out;\n"
     "                   the tool and its version as properties (written whole or\n"
     "                   not at all; never over a module of the run; not -, as\n"
     "                   standard output holds the report above)\n",
     [](VerbOptions& o, const std::string& v) {
       if (o.junit) throw UsageError("--junit given twice");
       if (v.empty()) throw UsageError("--junit needs a FILE");
       // Standard output holds check's own report (its lines or JSON) already.
       if (v == standard_output) throw UsageError("--junit - (standard output) is refused: name a FILE");
       o.junit = v;
     }},
    {"--junit-suite", nullptr, "NAME", TakenBy::reports, Names::nothing,
     "  --junit-suite NAME  the JUnit suite's name (default: the one folder of\n"
     "                   the modules as given, else \"gauge-host check\")\n",
     [](VerbOptions& o, const std::string& v) {
       if (v.empty()) throw UsageError("--junit-suite needs a NAME");
       o.junit_suite = v;
     }},
    {"--stress", nullptr, "N", TakenBy::stress, Names::nothing,
     "  --stress N       after the fixed schedule, N random lives of the host's\n"
     "                   calls a module (service codes 4, 6, 12 in any order and\n"
     "                   others, value callbacks at values their variables may\n"
     "                   carry, NaN and infinities, every click area and action);\n"
     "                   a life that fails is shrunk to the shortest that fails\n"
     "                   the same way and printed with the line that repeats it\n",
     [](VerbOptions& o, const std::string& v) {
       once(o.stress.lives, "--stress");
       o.stress.lives = parse_count<std::uint32_t>(v, "--stress", 1, most_stress_lives, "a number of lives");
     }},
    {"--seed", nullptr, "S", TakenBy::stress, Names::nothing,
     "  --seed S         the lives of that seed (0 to 4294967295; default a fresh\n"
     "                   one, printed first): the same on every machine\n",
     [](VerbOptions& o, const std::string& v) {
       once(o.stress.seed, "--seed");
       o.stress.seed = parse_count<std::uint32_t>(v, "--seed", 0, 0xFFFFFFFFu, "a whole number");
     }},
    {"--stress-replay", nullptr, "LIFE", TakenBy::stress, Names::nothing,
     "  --stress-replay LIFE  one life given, as a finding prints it: calls\n"
     "                   parted by a space, sN (service code N), vE=X (value\n"
     "                   callback of element E at X), yE=X (a slider's vertical\n"
     "                   one), cA:M (click area A, action left, repeat or 0x...)\n",
     [](VerbOptions& o, const std::string& v) {
       once(o.stress.replay, "--stress-replay");
       try {
         parse_life(v);
       } catch (const LifeTextError& error) {
         throw UsageError("--stress-replay: " + std::string(error.what()));
       }
       o.stress.replay = v;
     }},
    {"--stress-time", nullptr, "SECONDS", TakenBy::stress, Names::nothing,
     "  --stress-time SECONDS  how long a module's lives may take, and their\n"
     "                   shrinking as long again (default 60); each life gets\n"
     "                   the time limit\n",
     [](VerbOptions& o, const std::string& v) {
       once(o.stress.time, "--stress-time");
       o.stress.time = parse_stress_time(v);
     }},
    {"--time-limit", nullptr, "SECONDS", TakenBy::modules, Names::nothing,
     "  --time-limit SECONDS  how long a module's code may take before it is\n"
     "                   stopped and counted as a fault (default 5 seconds a module)\n",
     [](VerbOptions& o, const std::string& v) { o.isolation.time_limit = parse_time_limit(v); }},
    {"--memory-limit", nullptr, "MIB", TakenBy::modules, Names::nothing,
     "  --memory-limit MIB  how much memory a module's worker may use before it is\n"
     "                   stopped and counted as a fault (default 512)\n",
     [](VerbOptions& o, const std::string& v) {
       o.isolation.memory_limit_mib = parse_amount(v, "--memory-limit", 16, largest_memory_limit_mib, "MiB");
     }},
    {"--in-process", nullptr, nullptr, TakenBy::modules, Names::nothing,
     "  --in-process     run the module's code in this process instead of a\n"
     "                   worker of its own: faster, but a module that crashes or\n"
     "                   hangs ends the whole run\n",
     [](VerbOptions& o, const std::string&) { o.isolation.in_process = true; }},
    {"--jobs", "-j", "N", TakenBy::modules, Names::nothing,
     "  --jobs N, -j N   N workers at once, 1 to 8 (default: one per processor,\n"
     "                   at most 8), for a machine shared with other work\n",
     [](VerbOptions& o, const std::string& v) {
       o.isolation.side_by_side = parse_amount(v, "--jobs", 1, most_workers_at_once, "workers");
     }},
};

struct OptionMatch {
  const OptionRow* row = nullptr;
  std::optional<std::string> joined_value;  // from NAME=VALUE
};

// `a` as `spelling`=VALUE: the value, when `spelling` is a long one.
std::optional<std::string> value_after_equals(const std::string& a, const char* spelling) {
  if (spelling == nullptr || !std::string_view(spelling).starts_with("--")) return std::nullopt;
  const std::string prefix = std::string(spelling) + "=";
  if (!a.starts_with(prefix)) return std::nullopt;
  return a.substr(prefix.size());
}

OptionMatch match_option(const std::string& a, const AcceptedOptions& accepted) {
  for (const OptionRow& row : option_table) {
    if (!taken(row.taken_by, accepted)) continue;
    if (a == row.name || (row.other_name != nullptr && a == row.other_name)) return {&row, std::nullopt};
    if (row.value == nullptr) continue;
    for (const char* spelling : {row.name, row.other_name})
      if (auto value = value_after_equals(a, spelling)) return {&row, std::move(value)};
  }
  return {};
}

// A verb of modules given none, while an option that writes a file took a
// module's name for it: `check --junit kel_jets.gau` swallowed the module,
// which the run would have replaced with its report.
void refuse_swallowed_module(const VerbOptions& options, const AcceptedOptions& accepted) {
  const Arguments& given = options.option_arguments;
  for (std::size_t i = 0; i < given.size(); ++i) {
    const OptionMatch match = match_option(given[i], accepted);
    if (match.row == nullptr || !(match.row->value != nullptr)) continue;
    const std::string value = match.joined_value ? *match.joined_value : i + 1 < given.size() ? given[++i] : "";
    if (match.row->names == Names::nothing || !lower_case(value).ends_with(".gau")) continue;
    const std::string option = match.row->name;
    throw UsageError("missing MODULE.gau: " + option + " took '" + printable(value) +
                     "', a module, for the file it writes; give " + option + " a file of its own first (" + option +
                     " " + (option == "--junit" ? "check.xml" : "OUT") + " " + printable(value) + ")");
  }
}

}  // namespace

VerbOptions parse_verb_options(const Arguments& arguments, AcceptedOptions accepted) {
  VerbOptions options;
  bool only_positional = false;  // after "--"
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (only_positional) {
      options.positional.push_back(a);
      continue;
    }
    if (a == "--") {
      only_positional = true;
      continue;
    }
    const OptionMatch match = match_option(a, accepted);
    if (match.row == nullptr) {
      if (a.size() > 1 && a[0] == '-' && !is_number(a)) throw UsageError("unknown option '" + a + "'");
      options.positional.push_back(a);
      continue;
    }
    options.option_arguments.push_back(a);
    std::string value;
    if (match.joined_value) {
      value = *match.joined_value;
    } else if ((match.row->value != nullptr)) {
      if (i + 1 >= arguments.size()) throw UsageError(std::string(match.row->name) + " needs a value");
      value = arguments[++i];
      options.option_arguments.push_back(value);
    }
    match.row->apply(options, value);
  }
  check_stress(options.stress);
  if ((accepted.module_arguments == ModuleArguments::first || accepted.module_arguments == ModuleArguments::all ||
       accepted.module_arguments == ModuleArguments::modules_or_folders) &&
      !options.help && !options.list) {
    std::vector<std::string> expanded;
    for (std::size_t i = 0; i < options.positional.size(); ++i) {
      const std::string& a = options.positional[i];
      const bool module = i == 0 || accepted.module_arguments != ModuleArguments::first;
      if (!module || !is_pattern(a)) {
        expanded.push_back(a);
        continue;
      }
      for (std::string& path : expand_pattern(a)) expanded.push_back(std::move(path));
    }
    options.positional = std::move(expanded);
  }
  if (options.list && !options.help && !options.positional.empty())
    throw UsageError("--list lists the finding ids and checks no module: give it alone");
  if (accepted.module_arguments != ModuleArguments::none && !options.help && !options.list &&
      options.positional.empty())
    refuse_swallowed_module(options, accepted);
  if (!options.help && !options.list) {
    if (accepted.arguments != nullptr)
      expect_arguments(options.positional, words(accepted.arguments), accepted.more_arguments);
    if (accepted.output_needed && !options.output)
      throw UsageError(accepted.output == Output::folder ? "missing -o OUT_DIR" : "missing -o OUT.png");
  }
  return options;
}

std::vector<OptionValue> option_values(const VerbOptions& options, AcceptedOptions accepted) {
  std::vector<OptionValue> values;
  const Arguments& given = options.option_arguments;
  for (std::size_t i = 0; i < given.size(); ++i) {
    const OptionMatch match = match_option(given[i], accepted);
    if (match.row == nullptr) continue;
    const std::string value = match.joined_value ? *match.joined_value
                              : (match.row->value != nullptr) && i + 1 < given.size() ? given[++i]
                                                                               : std::string();
    if (match.row->names == Names::output)
      values.push_back({accepted.output == Output::folder ? OptionValue::folder_written : OptionValue::file_written, value});
    else if (match.row->names == Names::written_file)
      values.push_back({OptionValue::file_written, value});
    else if (match.row->names == Names::read_file)
      values.push_back({OptionValue::file_read, value});
  }
  return values;
}

std::string options_help(const AcceptedOptions& accepted, bool loading) {
  std::string text;
  for (const OptionRow& row : option_table)
    if (row.help != nullptr && taken(row.taken_by, accepted) && (row.taken_by == TakenBy::modules) == loading)
      text += row.help;
  return text;
}

}  // namespace gauge_host::cli
