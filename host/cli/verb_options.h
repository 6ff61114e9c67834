// The options the gauge host's verbs share: --set ID=VALUE, -o PATH,
// --action, --help, and positional arguments. Anything else is refused with
// one line saying what was wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/cli/verbs.h"

namespace gauge_host::cli {

// Bad command-line input; the verb prints it as one line and exits with 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct VerbOptions {
  bool help = false;
  std::vector<std::string> positional;
  std::vector<std::pair<std::uint32_t, double>> sets;
  std::optional<std::string> output;
  std::optional<std::string> action;
};

struct AcceptedOptions {
  bool set = false;
  bool output = false;
  bool action = false;
};

VerbOptions parse_verb_options(const Arguments& arguments, AcceptedOptions accepted);

// "903=1", "0x387=1", "128=-2.5e3"; throws UsageError otherwise.
std::pair<std::uint32_t, double> parse_set(const std::string& text);
// A whole decimal number; throws UsageError naming `what` otherwise.
std::int32_t parse_coordinate(const std::string& text, const char* what);

// Runs `body`, turning a UsageError into "gauge-host VERB: message" on
// stderr and exit code 2; --help text goes to stdout with exit code 0.
int run_verb(const char* verb, const char* help, const Arguments& arguments, AcceptedOptions accepted,
             int (*body)(const VerbOptions& options));

}  // namespace gauge_host::cli
