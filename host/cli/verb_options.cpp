#include "host/cli/verb_options.h"

#include <charconv>
#include <cstdio>

namespace gauge_host::cli {

namespace {

bool parse_id(std::string_view text, std::uint32_t& id) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return false;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id, base);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::pair<std::uint32_t, double> parse_set(const std::string& text) {
  const auto equals = text.find('=');
  const auto bad = [&](const std::string& why) {
    return UsageError("malformed --set '" + text + "': " + why + " (expected ID=VALUE, e.g. 903=1)");
  };
  if (equals == std::string::npos) throw bad("no '='");
  std::uint32_t id = 0;
  if (!parse_id(std::string_view(text).substr(0, equals), id)) throw bad("the variable id is not a whole number");
  const std::string_view value_text = std::string_view(text).substr(equals + 1);
  double value = 0;
  const auto [ptr, ec] = std::from_chars(value_text.data(), value_text.data() + value_text.size(), value);
  if (value_text.empty() || ec != std::errc() || ptr != value_text.data() + value_text.size())
    throw bad("the value is not a number");
  return {id, value};
}

std::int32_t parse_coordinate(const std::string& text, const char* what) {
  std::int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
    throw UsageError(std::string(what) + " '" + text + "' is not a whole number of pixels");
  return value;
}

VerbOptions parse_verb_options(const Arguments& arguments, AcceptedOptions accepted) {
  VerbOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const auto value_of = [&](const char* flag) -> const std::string& {
      if (i + 1 >= arguments.size()) throw UsageError(std::string(flag) + " needs a value");
      return arguments[++i];
    };
    if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (accepted.set && a == "--set") {
      options.sets.push_back(parse_set(value_of("--set")));
    } else if (accepted.set && a.starts_with("--set=")) {
      options.sets.push_back(parse_set(a.substr(6)));
    } else if (accepted.output && (a == "-o" || a == "--output")) {
      if (options.output) throw UsageError("-o given twice");
      options.output = value_of("-o");
    } else if (accepted.action && a == "--action") {
      options.action = value_of("--action");
    } else if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9')) {
      throw UsageError("unknown option '" + a + "'");
    } else {
      options.positional.push_back(a);
    }
  }
  return options;
}

int run_verb(const char* verb, const char* help, const Arguments& arguments, AcceptedOptions accepted,
             int (*body)(const VerbOptions& options)) {
  try {
    const VerbOptions options = parse_verb_options(arguments, accepted);
    if (options.help) {
      std::fputs(help, stdout);
      return 0;
    }
    return body(options);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "gauge-host %s: %s (see gauge-host %s --help)\n", verb, error.what(), verb);
    return 2;
  }
}

}  // namespace gauge_host::cli
