// The gauge picture as a panel builder checks its click areas: enlarged so
// that labels stay legible, every click area outlined and its event written
// inside its top-left corner.
#pragma once

#include <string>
#include <vector>

#include "host/draw/image.h"
#include "host/model/gauge_model.h"

namespace gauge_host {

struct AreaLabel {
  Box box;
  std::string text;  // e.g. the event id the area fires
};

// Nearest-pixel enlargement by a whole factor.
Image enlarged(const Image& image, int factor);

Image outline_areas(const Image& gauge, const std::vector<AreaLabel>& areas, int factor = 2);

}  // namespace gauge_host
