// From drawn pixels to the stored picture: 24-bit as drawn, or 8-bit with a
// palette of exactly the size the module's table gives.
#pragma once

#include <string>

#include "common/dib.h"
#include "tools/art/rasterise.h"

dib::Dib true_colour_picture(const Canvas& canvas);

// Quantises to exactly `entries` palette entries with libimagequant. Pure
// black stays exact and is the only colour stored as black: it is palette
// entry 0 whenever the picture holds it, and no other pixel, however dark,
// is turned into it (the host would leave that pixel see-through). A picture
// with fewer colours than `entries` keeps all of them exactly, and the spare
// entries are filled with in-between shades that no pixel uses.
bool palette_picture(const Canvas& canvas, int entries, dib::Dib& out, std::string& error);
