/*
 * A transform list is read from left to right into one matrix, each new transform multiplied in on
 * the inner side, so the last one written acts on a point first. Whole quarter turns are built
 * from a table of exact values rather than from sines and cosines, which would leave tiny
 * remainders in place of zeros.
 */
#include "tools/art/svg_transform.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

// The order matters: translate(10 0) after scale(2) sends x = 3 to 16, while scale(2) after
// translate(10 0) sends it to 26.
Affine Affine::after(const Affine& inner) const {
  return {a * inner.a + c * inner.b,     b * inner.a + d * inner.b,
          a * inner.c + c * inner.d,     b * inner.c + d * inner.d,
          a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
}

void Affine::apply(double x, double y, double& out_x, double& out_y) const {
  out_x = a * x + c * y + e;
  out_y = b * x + d * y + f;
}

Affine Affine::inverse_of_quarter_turn() const {
  // The linear part is orthogonal with entries 0 and +-1, so its inverse is
  // its transpose; the offset is moved back through it.
  const Affine linear{a, c, b, d, 0, 0};
  double back_x = 0, back_y = 0;
  // For translate(10 20) rotate(90), a point maps to (10 - y, x + 20); this step gives the offset
  // (-20, 10), and the inverse maps to (y - 20, 10 - x).
  linear.apply(-e, -f, back_x, back_y);
  return {a, c, b, d, back_x, back_y};
}

bool Affine::is_quarter_turn() const {
  // The margin absorbs rounding, such as that left by rotate(45) applied twice. The offset is not
  // looked at, so a fractional translation makes no difference to the answer.
  const auto unit = [](double v) { return std::abs(v) < 1e-9 || std::abs(std::abs(v) - 1) < 1e-9; };
  const double det = a * d - b * c;
  return unit(a) && unit(b) && unit(c) && unit(d) && std::abs(std::abs(det) - 1) < 1e-9;
}

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void skip_separators(const std::string& text, std::size_t& pos, bool comma_allowed) {
  while (pos < text.size() && is_space(text[pos])) ++pos;
  // Takes one comma at most: in "1,,2" the second stays behind and the number parser refuses it.
  if (comma_allowed && pos < text.size() && text[pos] == ',') {
    ++pos;
    while (pos < text.size() && is_space(text[pos])) ++pos;
  }
}

Affine rotation(double degrees) {
  // Quarter turns come out exact, so that text on them stays on the grid.
  const double turns = degrees / 90.0;
  if (turns == std::round(turns)) {
    static constexpr int cosines[] = {1, 0, -1, 0};
    // The remainder of a negative number is negative in C++, hence the added 4. For -90 degrees,
    // turns is -1 and k is 3: the cosine is 0 and the sine, read one quarter turn back in the same
    // table, is -1.
    const int k = static_cast<int>(((static_cast<long long>(turns) % 4) + 4) % 4);
    const double cos_v = cosines[k], sin_v = cosines[(k + 3) % 4];
    return {cos_v, sin_v, -sin_v, cos_v, 0, 0};
  }
  const double r = degrees * std::numbers::pi / 180.0;
  return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

// One transform from its name and arguments, or false when the count is wrong.
bool make_transform(const std::string& name, const std::vector<double>& v, Affine& out) {
  const std::size_t n = v.size();
  if (name == "matrix" && n == 6) {
    out = {v[0], v[1], v[2], v[3], v[4], v[5]};
  } else if (name == "translate" && (n == 1 || n == 2)) {
    out = {1, 0, 0, 1, v[0], n == 2 ? v[1] : 0};
  } else if (name == "scale" && (n == 1 || n == 2)) {
    // A single factor scales both axes, whereas a single translate argument leaves y unmoved.
    out = {v[0], 0, 0, n == 2 ? v[1] : v[0], 0, 0};
  } else if (name == "rotate" && (n == 1 || n == 3)) {
    out = rotation(v[0]);
    if (n == 3) {
      const Affine to_centre{1, 0, 0, 1, v[1], v[2]}, from_centre{1, 0, 0, 1, -v[1], -v[2]};
      // Moves the centre to the origin, turns, and moves back: with rotate(90 10 0), (11, 0) goes
      // to (1, 0), then (0, 1), then (10, 1).
      out = to_centre.after(out).after(from_centre);
    }
  } else if (name == "skewX" && n == 1) {
    out = {1, 0, std::tan(v[0] * std::numbers::pi / 180.0), 1, 0, 0};
  } else if (name == "skewY" && n == 1) {
    out = {1, std::tan(v[0] * std::numbers::pi / 180.0), 0, 1, 0, 0};
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool parse_transform(const std::string& text, Affine& out, std::string& error) {
  // Starts from the identity, which is also the successful result for empty or blank text.
  out = Affine{};
  std::size_t pos = 0;
  skip_separators(text, pos, false);
  while (pos < text.size()) {
    const std::size_t name_start = pos;
    while (pos < text.size() && std::isalpha(static_cast<unsigned char>(text[pos]))) ++pos;
    const std::string name = text.substr(name_start, pos - name_start);
    skip_separators(text, pos, false);
    if (name.empty() || pos >= text.size() || text[pos] != '(') {
      error = "transform \"" + text + "\" cannot be read";
      return false;
    }
    ++pos;
    std::vector<double> values;
    skip_separators(text, pos, false);
    while (pos < text.size() && text[pos] != ')') {
      double value = 0;
      if (text[pos] == '+') ++pos;  // allowed by SVG, not by from_chars
      // Stops at the first character that cannot continue the number, so "10-5" gives two values
      // without a separator.
      const auto [next, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
      if (ec != std::errc()) {
        error = "transform \"" + text + "\" cannot be read";
        return false;
      }
      values.push_back(value);
      pos = static_cast<std::size_t>(next - text.data());
      skip_separators(text, pos, true);
    }
    Affine one;
    // The loop above also ends when the text runs out, so a missing ')' is caught here, before the
    // name and count are judged.
    if (pos >= text.size() || !make_transform(name, values, one)) {
      error = "transform \"" + text + "\" cannot be read";
      return false;
    }
    // In translate(39.5 143) rotate(90), (1, 0) is first turned to (0, 1), then moved to (39.5,
    // 144). If a later transform fails, the product so far stays in the output.
    out = out.after(one);
    ++pos;
    skip_separators(text, pos, true);
  }
  return true;
}
