#include "host/cli/module_jobs.h"

#include <cstdio>
#include <exception>

#include "host/cli/verb_options.h"
#include "host/model/exit_codes.h"
#include "host/model/host_error.h"

namespace gauge_host::cli {

void answer_with(const char* verb, AnswerSink& answer, const std::function<int()>& body) {
  int code = exit_fault;
  try {
    code = body();
  } catch (const UsageError& error) {
    answer.error(usage_line(verb, error.what()));
    code = exit_usage;
  } catch (const std::exception& error) {
    answer.error(std::string("gauge-host: ") + error.what());
    code = exit_fault;
  }
  answer.done(code);
}

JobOutcome run_one(const Job& job, JobFunction run, const IsolationOptions& options) {
  JobOutcome result;
  run_jobs({job}, run, options, [&](std::size_t, JobOutcome& outcome) { result = std::move(outcome); });
  return result;
}

int report_errors(const std::string& module, const JobOutcome& outcome) {
  std::fflush(stdout);
  for (const std::string& line : outcome.answer.errors) std::fprintf(stderr, "%s\n", line.c_str());
  if (outcome.end) {
    std::fprintf(stderr, "%s\n", end_line(&module, *outcome.end).c_str());
    return exit_code_of(*outcome.end);
  }
  return outcome.answer.exit_code;
}

void write_sets(WireWriter& out, const VariableSets& sets) {
  out.u32(static_cast<std::uint32_t>(sets.size()));
  for (const auto& [id, value] : sets) out.u32(id).f64(value);
}

VariableSets read_sets(WireReader& in) {
  VariableSets sets;
  const std::uint32_t count = in.u32();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t id = in.u32();
    sets.emplace_back(id, in.f64());
  }
  return sets;
}

std::string encode_sets(const VariableSets& sets) {
  WireWriter out;
  write_sets(out, sets);
  return out.bytes();
}

VariableSets decode_sets(const std::string& parameters) {
  WireReader in(parameters);
  return read_sets(in);
}

const std::string& only_file(const Answer& answer, const std::string& name) {
  for (const OutputFile& file : answer.files)
    if (file.name == name) return file.bytes;
  throw HostError("the module's worker sent no " + name);
}

}  // namespace gauge_host::cli
