// What a module's image asks of the loader, checked from its file before any
// of its code runs, as Windows would hold it: every import must name a system
// library and a function that library exports (Wine's loader would fill a
// missing one with a stub and load the module all the same), and the image
// must have no TLS callbacks (code the loader runs before the entry routine,
// which loaders treat differently when it fails, and a gauge has no use for).
#pragma once

#include <string>

#include "host/loading/module_image.h"
#include "host/loading/system_libraries.h"
#include "host/check/finding.h"

namespace gauge_host {

// Sends a fault to `sink` for each unresolved import and for TLS callbacks
// of the image laid out from the module's file; true when there was none,
// so that the module may be loaded.
bool check_image_requests(const ModuleImage& image, SystemLibraries& system, const FindingSink& sink);

}  // namespace gauge_host
