// PNG files the gauge host wrote, read back as pixels.
#pragma once

#include <filesystem>

#include "host/draw/image.h"

// The picture in the file, its alpha left out; a test failure, and an empty
// picture, when the file is no PNG.
gauge_host::Image read_png(const std::filesystem::path& path);
