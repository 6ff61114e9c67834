// The glyphs of one text request as a path of their hinted outlines, each
// glyph starting on a whole pixel and the letters as far apart as the
// design has them (see hinted_text.h).
#pragma once

#include <memory>
#include <string>

#include "tools/art/text_request.h"

class GlyphOutlines {
 public:
  GlyphOutlines();
  ~GlyphOutlines();

  // The path data of `request`'s glyphs, in the text's own user space.
  bool outline(const TextRequest& request, std::string& d, std::string& error);

 private:
  class Setter;
  std::unique_ptr<Setter> setter_;
};
