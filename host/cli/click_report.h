// The lines click prints: the point and the action, the tooltip and the
// cursor there, the click area that answered, each event fired and what it
// did, and every variable afterwards.
#pragma once

#include <string>

#include "host/jobs/verb_records.h"

namespace gauge_host::cli {

std::string click_report(const jobs::ClickRequest& request, const jobs::ClickResult& result);

}  // namespace gauge_host::cli
