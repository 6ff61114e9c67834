// What the verbs share when they run their work on modules: turning a body
// into a job's answer, running one job, and how a module whose code did not
// come back is reported.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/isolation/supervisor.h"
#include "host/isolation/wire.h"

namespace gauge_host::cli {

// Runs `body` as a job's work; what it returns is the job's exit code. A
// UsageError becomes the verb's usage line and exit code 2, any other error
// its one line and exit code 1; an EntryRoutineException passes to whoever
// runs the job.
void answer_with(const char* verb, AnswerSink& answer, const std::function<int()>& body);

JobOutcome run_one(const Job& job, JobFunction run, const IsolationOptions& options);

// Prints the outcome's lines for standard error (the job's own, or the one
// naming how its module ended) and returns the exit code it stands for.
int report_errors(const std::string& module, const JobOutcome& outcome);

using VariableSets = std::vector<std::pair<std::uint32_t, double>>;
void write_sets(WireWriter& out, const VariableSets& sets);
VariableSets read_sets(WireReader& in);
std::string encode_sets(const VariableSets& sets);
VariableSets decode_sets(const std::string& parameters);

// The bytes of the one file named `name` in a job's answer; HostError when
// the job sent none.
const std::string& only_file(const Answer& answer, const std::string& name);

// The highest code wins: a timeout over a crash over a fault.
inline int worst(int a, int b) { return a > b ? a : b; }

}  // namespace gauge_host::cli
