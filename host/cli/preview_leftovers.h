// Pictures an earlier `preview` left in its output folder for modules that
// are no longer in the run (or states a module no longer has): found by the
// earlier page, which names every picture it shows, and removed only when a
// name is of preview's own making, so that no file of anyone else's goes.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "host/output/output_path.h"

namespace gauge_host::cli {

// The pictures the page OUT/index.html shows, as plain file names of
// preview's naming; none without a page.
std::vector<std::string> earlier_pictures(const OutputFolder& out);

// Removes from `out` each of `earlier` that is not in `written` (names
// compared without case, as Windows does); returns how many went.
int remove_leftovers(const OutputFolder& out, const std::vector<std::string>& earlier,
                     const std::set<std::string>& written);

// Whether `name` is a picture name preview makes: STEM-STATE.png or
// STEM-STATE-areas.png, STATE one of its states.
bool is_preview_picture(const std::string& name);

}  // namespace gauge_host::cli
