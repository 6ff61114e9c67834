#define _CRT_RAND_S  // rand_s, for a fresh seed
#include "host/cli/stress_check.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "host/base/exit_codes.h"
#include "host/check/finding.h"
#include "host/cli/check_bounds.h"
#include "host/cli/job_outcomes.h"
#include "host/isolation/module_end.h"
#include "host/isolation/module_jobs.h"
#include "host/jobs/codec.h"
#include "host/jobs/stress_records.h"
#include "host/simulation/life_shrink.h"

namespace gauge_host::cli {
namespace {

// How a life failed: its code did not come back, or a call contradicted
// an earlier one.
struct LifeFailure {
  std::optional<ModuleEnd> end;
  std::optional<StressContradiction> contradiction;

  bool same_way(const LifeFailure& other) const {
    if (end && other.end)
      return end->kind == other.end->kind && end->stage.stage == other.end->stage.stage &&
             end->stage.number == other.end->stage.number && end->stage.action == other.end->stage.action;
    if (contradiction && other.contradiction) {
      const LifeCall& a = contradiction->call;
      const LifeCall& b = other.contradiction->call;
      return a.kind == b.kind && a.number == b.number && a.action == b.action;
    }
    return false;
  }
};

// What a stress job came back with.
struct Played {
  std::uint32_t lives_run = 0;
  std::optional<std::uint32_t> failed;  // the failing life's index, as its mark or result says
  std::optional<Life> failed_life;      // and its text, read from its mark
  LifeFailure failure;
  std::optional<std::string> refused;
  std::optional<std::string> error;  // the job could not run the lives
};

Played played(const JobOutcome& outcome) {
  Played p;
  std::optional<StressMark> mark;
  // The mark may be the module's own writing: read strictly, and the life
  // it names read again from its text.
  if (outcome.answer.mark) try {
      mark = decode<StressMark>(*outcome.answer.mark);
      p.failed_life = parse_life(mark->life);
    } catch (const WireError&) {
      mark.reset();
    } catch (const std::bad_alloc&) {
      mark.reset();
    } catch (const LifeTextError&) {
      p.failed_life.reset();
    }
  if (outcome.end) {
    p.failure.end = outcome.end;
    if (mark) p.failed = mark->index;
    p.lives_run = outcome.answer.marks;
    return p;
  }
  if (outcome.answer.error) {
    p.error = outcome.answer.error->text;
    return p;
  }
  try {
    if (!outcome.answer.result || !outcome.answer.complete) throw WireError("no result");
    const StressResult result = decode<StressResult>(*outcome.answer.result);
    p.lives_run = result.lives_run;
    p.refused = result.refused;
    if (result.contradiction) {
      p.failure.contradiction = result.contradiction;
      p.failed = result.contradiction->life;
      if (!mark || mark->index != result.contradiction->life) p.failed_life.reset();
    }
  } catch (const WireError& error) {
    p.error = std::string("its worker's answer is malformed (") + error.what() + ")";
  } catch (const std::bad_alloc&) {
    p.error = "its worker's answer is larger than the host takes";
  }
  return p;
}

// Each life gets the time limit; all of them `seconds` and one time limit
// more, past which the worker is stopped.
IsolationOptions marked(IsolationOptions isolation, double seconds) {
  isolation.marked_time = seconds + isolation.time_limit;
  return isolation;
}

double seconds_since(ULONGLONG start) { return static_cast<double>(GetTickCount64() - start) / 1000.0; }

struct Shrunk {
  Life life;
  LifeFailure failure;
  bool cut_short = false;
};

// The shortest life found that fails as `life` failed, within `seconds`.
Shrunk shrink(const std::string& module, Life life, LifeFailure failure, double seconds,
              const IsolationOptions& isolation) {
  Shrunk best{std::move(life), std::move(failure)};
  const ULONGLONG start = GetTickCount64();
  std::size_t from = 0;
  for (;;) {
    const std::vector<Life> simpler = simpler_lives(best.life);
    if (from >= simpler.size()) break;
    const double left = seconds - seconds_since(start);
    if (left <= 0) {
      best.cut_short = true;
      break;
    }
    StressRequest request;
    request.seconds = left;
    for (std::size_t i = from; i < simpler.size(); ++i) request.given.push_back(life_text(simpler[i]));
    const Played p = played(run_one(stress_job(module, request), marked(isolation, left)));
    if (!p.failed) {
      // None failed: no simpler life fails. One stopped short of them all
      // (its time, or its worker lost) leaves the shrinking there.
      best.cut_short = p.error.has_value() || p.lives_run < request.given.size();
      break;
    }
    const std::size_t at = from + *p.failed;
    if (at < simpler.size() && p.failure.same_way(best.failure)) {
      best.life = simpler[at];
      best.failure = p.failure;
      from = 0;
    } else {
      from = at + 1;  // another fault: it is no simpler form of this one
    }
  }
  return best;
}

FindingId finding_of(const LifeFailure& failure) {
  if (!failure.end) return FindingId::stress_state;
  if (failure.end->kind == EndKind::hang) return FindingId::stress_hang;
  if (failure.end->kind == EndKind::bad_host_call) return FindingId::stress_bad_host_call;
  return FindingId::stress_crash;
}

std::string what_failed(const LifeFailure& failure) {
  return failure.end ? end_text(*failure.end) : failure.contradiction->text;
}

void add(ModuleCheck& check, FindingId id, const std::string& stage, const std::string& text, int code) {
  const FindingKind& kind = kind_of(id);
  check.findings.push_back({std::string(kind.name), kind.level, stage, text});
  // A life that crashed or hung the module's code is such an end, as the
  // fixed schedule's is; what the rest fails is the run's judging's to say.
  if (code >= exit_crashed) check.stop_code = worst(check.stop_code, code);
}

std::string repeat_line(const std::string& module, const Life& life) {
  // A path with more than letters, digits and . _ / \\ : - is quoted.
  const bool plain = !module.empty() && std::all_of(module.begin(), module.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("._/\\:-", c) != nullptr;
  });
  return "gauge-host check --stress-replay \"" + life_text(life) + "\" " + (plain ? module : "\"" + module + "\"");
}

// The finding of a failed life: `label` names it ("life 7 of seed 42").
void add_failure(ModuleCheck& check, const std::string& label, const Played& p, const StressOptions& stress,
                 const IsolationOptions& isolation, bool shrinking) {
  const int code = p.failure.end ? exit_code_of(*p.failure.end) : exit_fault;
  const std::string stage = p.failure.end && end_has_stage(*p.failure.end) ? stage_id(p.failure.end->stage.stage) : "";
  if (!p.failed_life) {
    // The mark was the module's writing, or none came: the life is unknown.
    add(check, finding_of(p.failure), stage,
        (p.failed ? "a life whose mark the module's code spoilt: " : "before its first life: ") +
            what_failed(p.failure),
        code);
    return;
  }
  if (!shrinking) {
    add(check, finding_of(p.failure), stage,
        label + ": " + what_failed(p.failure) + "; life (" + std::to_string(p.failed_life->size()) +
            " calls): " + life_text(*p.failed_life) + "; repeat: " + repeat_line(check.module, *p.failed_life),
        code);
    return;
  }
  const Shrunk shrunk = shrink(check.module, *p.failed_life, p.failure, stress.seconds(), isolation);
  const int shrunk_code = shrunk.failure.end ? exit_code_of(*shrunk.failure.end) : exit_fault;
  add(check, finding_of(shrunk.failure), stage,
      label + ": " + what_failed(shrunk.failure) + "; shortest failing life found (" +
          std::to_string(shrunk.life.size()) + " of its " + std::to_string(p.failed_life->size()) + " calls" +
          (shrunk.cut_short ? "; shrinking cut short" : "") + "): " + life_text(shrunk.life) +
          "; repeat: " + repeat_line(check.module, shrunk.life),
      std::max(code, shrunk_code));
}

// A module's code came back from the fixed schedule: there is a module to
// stress.
bool stressable(const ModuleCheck& check) {
  if (check.stop_code != 0) return false;
  for (const CheckFinding& f : check.findings)
    for (const FindingId id : {FindingId::module_refused, FindingId::import_unresolved, FindingId::tls_callback,
                               FindingId::host_failure})
      if (f.id == kind_of(id).name) return false;
  return true;
}

}  // namespace

std::uint32_t stress_seed(const StressOptions& stress) {
  if (stress.seed) return *stress.seed;
  unsigned random = 0;
  if (rand_s(&random) != 0) random = static_cast<unsigned>(GetTickCount64() * 2654435761u);
  return random;
}

std::string stress_heading(const StressOptions& stress, std::uint32_t seed) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", stress.seconds());
  if (stress.replay) return std::string("stress: the life given, within --stress-time ") + seconds + " s";
  return "stress: seed " + std::to_string(seed) + ", " + std::to_string(*stress.lives) +
         " lives a module within --stress-time " + seconds + " s (repeat: --stress " +
         std::to_string(*stress.lives) + " --seed " + std::to_string(seed) + ")";
}

void add_stress_findings(std::vector<ModuleCheck>& checks, const StressOptions& stress, std::uint32_t seed,
                         const IsolationOptions& isolation, const Judging& judging) {
  StressRequest request;
  request.seed = seed;
  request.seconds = stress.seconds();
  if (stress.replay) request.given = {*stress.replay};
  else request.lives = *stress.lives;
  std::vector<Job> jobs;
  std::vector<std::size_t> which;
  for (std::size_t i = 0; i < checks.size(); ++i)
    if (stressable(checks[i])) {
      jobs.push_back(stress_job(checks[i].module, request));
      which.push_back(i);
    }
  std::vector<Played> results(jobs.size());
  run_module_jobs(jobs, marked(isolation, stress.seconds()),
                  [&](std::size_t index, JobOutcome& outcome) { results[index] = played(outcome); });
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    ModuleCheck& check = checks[which[j]];
    const Played& p = results[j];
    if (p.refused && stress.replay)
      throw UsageError("--stress-replay: " + *p.refused + " (" + check.module + ")");
    if (p.refused) {
      // A random life is drawn from the module's records: it changed them.
      add(check, FindingId::host_failure, "", "its records changed between two loads: " + *p.refused, exit_fault);
      continue;
    }
    if (p.error) {
      add(check, FindingId::host_failure, "", "the host could not run its stress lives: " + *p.error, exit_fault);
      continue;
    }
    // A worker that ended before its first mark failed all the same.
    if (p.failed || p.failure.end) {
      const std::string label = stress.replay ? std::string("the life given")
                                : p.failed   ? "life " + std::to_string(*p.failed) + " of seed " + std::to_string(seed)
                                             : std::string("before its first life");
      add_failure(check, label, p, stress, isolation, !stress.replay);
    } else if (!stress.replay && p.lives_run < *stress.lives) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%g", stress.seconds());
      add(check, FindingId::stress_cut_short, "",
          std::to_string(p.lives_run) + " of " + std::to_string(*stress.lives) + " lives run within --stress-time " +
              seconds + " s, all sound",
          exit_sound);
    }
  }
  for (ModuleCheck& check : checks) {
    judge(check, judging);
    bound_report(check);
  }
}

}  // namespace gauge_host::cli
