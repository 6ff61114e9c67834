// SVG transform lists (the `transform` attribute) as affine matrices.
#pragma once

#include <string>

// x' = a x + c y + e, y' = b x + d y + f, as SVG writes matrix(a b c d e f).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  // This transform applied after `inner`.
  Affine after(const Affine& inner) const;
  void apply(double x, double y, double& out_x, double& out_y) const;
  // Undoes a transform whose linear part is a quarter turn or a mirror of
  // one (a, b, c, d each 0, 1 or -1): its inverse is its transpose.
  Affine inverse_of_quarter_turn() const;
  // True when the linear part maps the pixel grid onto itself: a whole
  // number of quarter turns, perhaps mirrored, at scale 1.
  bool is_quarter_turn() const;
};

// Parses a transform list such as "translate(39.5 143) rotate(90)". Fails on
// anything SVG does not allow, naming it.
bool parse_transform(const std::string& text, Affine& out, std::string& error);
