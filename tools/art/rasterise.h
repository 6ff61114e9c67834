// Drawing an SVG into pixels with librsvg, against pure black, with text
// limited to the project's own font files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/dib.h"

// A drawn picture, top row first: each pixel the drawing composited over pure
// black, as 0x00RRGGBB. Uncovered pixels are therefore exactly black, the
// colour the host leaves see-through.
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
};

// Makes `files` the only fonts that text can be set in, whatever fonts and
// font configuration the machine has. Call before drawing anything.
bool use_only_fonts(const std::vector<std::string>& files, std::string& error);

// Draws `svg` (its relative references resolved beside `base_path`). The SVG
// must declare exactly `width` x `height` pixels: a drawing made for another
// size would be scaled, and its pixel-exact edges lost.
bool rasterise_svg(const std::string& svg, const std::string& base_path, int width, int height,
                   Canvas& out, std::string& error);

// Writes `picture` as a PNG, to look at what was stored.
bool write_png(const dib::Dib& picture, const std::string& path, std::string& error);
