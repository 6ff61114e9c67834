#include "host/base/exit_codes.h"
#include "host/cli/check_report.h"
#include "host/cli/job_outcomes.h"

namespace gauge_host::cli {

void judge(ModuleCheck& check, const Judging& judging) {
  check.verdict = Verdict::ok;
  check.exit_code = check.stop_code;
  for (CheckFinding& f : check.findings) {
    // The finding of a module's end is a KIND-in-STAGE or worker id, which
    // no allowance can name.
    f.allowed = is_allowed(judging.allowances, f.id, check.module);
    f.fails = !f.allowed && (f.level == Level::fault || judging.strict);
    if (f.allowed) continue;
    if (f.level == Level::fault) check.verdict = Verdict::faults;
    else if (check.verdict == Verdict::ok) check.verdict = Verdict::notes;
    if (f.fails) check.exit_code = worst(check.exit_code, exit_fault);
  }
}

}  // namespace gauge_host::cli
