// Files the host writes, written whole or not at all: the bytes go to a
// temporary file beside the target, which is then renamed over it, so a
// failed run never leaves half a picture or half a page behind.
#pragma once

#include <string>
#include <string_view>

#include "host/draw/image.h"

namespace gauge_host {

// Throws HostError naming the path when it cannot be written.
void write_file_whole(const std::string& path, std::string_view bytes);

std::string encode_png(const Image& image);
void write_png(const std::string& path, const Image& image);

// Throws HostError unless `path` names a file that could be written: its
// folder exists and it is not itself a folder. Lets a verb refuse a bad
// output path before it does any work.
void require_writable_path(const std::string& path);

}  // namespace gauge_host
