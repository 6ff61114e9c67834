// What a module's file shows, checked from its bytes alone before any of
// its code runs: the image and its imports, TLS callbacks, and every record
// the host follows from Linkage (header, names, elements and their bitmaps,
// needle maps, click areas, version block). The supervisor runs this
// itself, so no module's code can hide a fault its file holds; a worker
// adds only what running the code shows (gauge_check.h).
#pragma once

#include <string>

#include "host/check/finding.h"

namespace gauge_host {

// What the run-time part may do after the file check.
struct FileVerdict {
  bool loadable = false;  // the loader may map it and its records are readable
  bool drawable = false;  // every picture is there and decodes: the drive draws
};

// Reads the file once, sends each finding to `sink` as it is made; a file
// that cannot be read or laid out, or whose records cannot be read, is one
// module-refused fault and not loadable.
FileVerdict check_file(const std::string& path, const FindingSink& sink);

}  // namespace gauge_host
