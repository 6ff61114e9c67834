// The lives one step simpler than a failing one, for shrinking it to the
// shortest that still fails: runs of its calls left out (half of it, then
// quarters, ... then each call alone), then each value made plainer (0,
// then 1 for a value that is neither). Whoever tries them keeps the first
// that fails the same way and asks again, until none does.
#pragma once

#include <vector>

#include "host/simulation/life_calls.h"

namespace gauge_host {

std::vector<Life> simpler_lives(const Life& life);

}  // namespace gauge_host
