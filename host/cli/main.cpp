// gauge-host: a stand-in for the flight-simulator host, for panel builders.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

#include "host/base/exit_codes.h"
#include "host/base/printable_text.h"
#include "host/cli/last_word.h"
#include "host/cli/run_plan.h"
#include "host/cli/verbs.h"
#include "host/isolation/crash_report.h"
#include "host/isolation/interrupts.h"
#include "host/isolation/linux_confinement.h"
#include "host/isolation/worker.h"
#include "host/reports/preview_writer.h"

namespace {

void usage(std::FILE* out) {
  std::fputs("usage: gauge-host VERB [ARGS...]   (gauge-host help VERB for each)\n"
             "       gauge-host --version\n\nverbs:\n",
             out);
  for (const auto* verb : gauge_host::cli::verbs()) std::fprintf(out, "  %-10s %s\n", verb->name, verb->summary);
}

const gauge_host::cli::Verb* find_verb(const std::string& name) {
  for (const auto* verb : gauge_host::cli::verbs())
    if (name == verb->name) return verb;
  return nullptr;
}

bool all_ascii(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    for (const char* c = argv[i]; *c != '\0'; ++c) {
      if (static_cast<unsigned char>(*c) >= 0x80) return false;
    }
  }
  return true;
}

int supervise(int argc, char** argv) {
  // The same bytes on every platform: lines end in LF, not CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  gauge_host::report_module_crashes();
  // The manifest makes UTF-8 the code page; a Windows too old to honour it
  // has already replaced every letter its own code page lacks.
  if (GetACP() != CP_UTF8 && !all_ascii(argc, argv)) {
    std::fputs("gauge-host: paths beyond ASCII need Windows 10 version 1903 or later\n", stderr);
    return gauge_host::exit_usage;
  }
  if (argc < 2) {
    usage(stderr);
    return gauge_host::exit_usage;
  }
  const std::string name = argv[1];
  // `help VERB` (or --help VERB) is VERB --help; the program's own words
  // take no more than that.
  const bool help = name == "--help" || name == "-h" || name == "help";
  if (help && argc == 3) {
    if (const auto* verb = find_verb(argv[2])) return gauge_host::cli::run_verb(*verb, {"--help"});
    std::fprintf(stderr, "gauge-host: unknown verb '%s' (see gauge-host --help)\n",
                 gauge_host::printable(argv[2]).c_str());
    return gauge_host::exit_usage;
  }
  if ((help && argc > 3) || (name == "--version" && argc > 2)) {
    try {
      gauge_host::cli::expect_arguments(gauge_host::cli::Arguments(argv + 2, argv + argc),
                                        help ? std::vector<std::string>{"VERB"} : std::vector<std::string>{});
    } catch (const gauge_host::cli::UsageError& error) {
      std::fprintf(stderr, "gauge-host %s: %s\n", name.c_str(), gauge_host::printable(error.what()).c_str());
    }
    return gauge_host::exit_usage;
  }
  if (name == "--help" || name == "-h" || name == "help") {
    usage(stdout);
    return 0;
  }
  // Internal, for scripts/gauge-host.sh: what the run of the rest would read
  // and write (run_plan.h).
  if (name == "--plan") {
    std::vector<gauge_host::cli::VerbGrammar> grammar;
    for (const auto* verb : gauge_host::cli::verbs()) grammar.push_back({verb->name, verb->accepted});
    const std::string plan =
        gauge_host::cli::run_plan(gauge_host::cli::Arguments(argv + 2, argv + argc), grammar, gauge_host::preview_modules);
    return std::fwrite(plan.data(), 1, plan.size(), stdout) == plan.size() && std::fflush(stdout) == 0
               ? 0
               : gauge_host::exit_fault;
  }
  if (name == "--version") {
    std::puts("gauge-host " GAUGE_HOST_VERSION);
    return 0;
  }
  for (const auto* verb : gauge_host::cli::verbs()) {
    if (name != verb->name) continue;
    try {
      return gauge_host::cli::run_verb(*verb, gauge_host::cli::Arguments(argv + 2, argv + argc));
    } catch (const gauge_host::RunInterrupted& stop) {
      std::fflush(stdout);
      if (const std::string line = gauge_host::claim_interrupted_line(); !line.empty())
        std::fprintf(stderr, "%s\n", line.c_str());
      return stop.exit_code;
    } catch (const std::exception& error) {
      std::fflush(stdout);
      std::fprintf(stderr, "gauge-host: %s\n", gauge_host::printable(error.what()).c_str());
      return gauge_host::exit_fault;
    }
  }
  std::fprintf(stderr, "gauge-host: unknown verb '%s' (see gauge-host --help)\n",
               gauge_host::printable(name).c_str());
  return gauge_host::exit_usage;
}

}  // namespace

int main(int argc, char** argv) {
  // Started by a gauge-host of its own to run one job (see worker.h).
  if (gauge_host::started_as_worker(argc, argv)) gauge_host::run_worker(argv);
  gauge_host::keep_supervisor_out_of_reach();
  gauge_host::cli::take_last_word_token();
  gauge_host::catch_interrupts(&gauge_host::cli::say_last_word);
  return gauge_host::cli::say_last_word(supervise(argc, argv));
}
