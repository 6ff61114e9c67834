// Legends set for the pixel grid. librsvg draws text from unhinted outlines,
// which leaves small type soft: stems fall across pixel edges. Before the
// drawing is handed to librsvg, every <text> is therefore replaced by a
// <path> of its glyphs' hinted outlines (the font's own hinting, at the
// text's size), each glyph starting on a whole pixel. The path keeps the
// text's other attributes (fill, stroke, transform, id), so it is drawn
// where, how and in the order the text would have been.
//
// The letters stand as far apart as the design has them, not as the hinted
// advances would put them (see letter_spacing.h). A centred text
// (text-anchor middle) is centred on its glyphs' ink rather than on their
// advances, so that a legend stands in the middle to the pixel whatever the
// side bearings of its first and last letters.
//
// What is read of a <text>: its x and y (one number each), its characters
// (no child elements), and font-family, font-size (pixels), font-weight,
// font-style, text-anchor, letter-spacing and word-spacing (pixels added
// after each letter, and after each space), from its own attributes or
// those of its ancestors in the document (not from a <use> that shows it,
// nor from style attributes). It must stand in the root's own pixels,
// turned only by whole quarter turns. Anything else is refused with a
// message saying what, rather than drawn other than it reads.
#pragma once

#include <string>

// Fills `out` with `svg`, its text set as outlines; `svg` itself when it
// has no text. The fonts are those made current with use_only_fonts(); a
// family or weight that none of them has is refused.
bool set_text_as_hinted_outlines(const std::string& svg, std::string& out, std::string& error);
