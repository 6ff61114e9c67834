// What one <text> of a drawing asks for, read from its attributes and those
// of its ancestors and checked (see hinted_text.h for what is read), and
// whether the drawing's root stands in the picture's own pixels.
#pragma once

#include <libxml/tree.h>
#include <pango/pango.h>

#include <string>

#include "tools/art/svg_transform.h"

// Sizes and spacings beyond any picture's are refused, which keeps every
// position on a line within whole numbers of pixels that the spacing can
// count in.
inline constexpr double largest_length = 1000;
inline constexpr double longest_line = 100000;

// What one <text> asks for, read and checked.
struct TextRequest {
  std::string characters;
  double x = 0, y = 0;
  std::string family;
  PangoWeight weight = PANGO_WEIGHT_NORMAL;
  PangoStyle style = PANGO_STYLE_NORMAL;
  double size = 12;
  double letter_spacing = 0;
  double word_spacing = 0;
  double anchor = 0;  // 0 start, 0.5 middle, 1 end
  Affine to_pixels;   // the text's user space to the picture's pixels
};

// Fills `out` from `text`, or names in `error` what cannot be set on the
// pixel grid.
bool read_request(const xmlNode* text, TextRequest& out, std::string& error);

// The root's user space must be the picture's pixels for text to be set on
// them: no viewBox, or one of 0 0 and the drawing's own width and height.
bool root_is_in_pixels(const xmlNode* root, std::string& error);

bool is_element(const xmlNode* node, const char* name);
// `text` without the white space at its ends.
std::string trimmed(const std::string& text);
// A number in its shortest text, never "-0".
std::string number_text(double v);
