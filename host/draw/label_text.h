// Small labels written into a picture with a built-in bitmap font (digits,
// letters, punctuation; about 6 x 8 pixels a character), on a plate of their
// own so they stay readable over any picture.
#pragma once

#include <string>

#include "host/draw/image.h"

namespace gauge_host {

int label_width(const std::string& text);
int label_height();

// Writes `text` with its plate's top-left corner at (x, y); whatever falls
// outside the image is cut off.
void draw_label(Image& image, int x, int y, const std::string& text, Rgb ink, Rgb plate);

}  // namespace gauge_host
