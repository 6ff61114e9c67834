#include "tools/art/text_request.h"

#include <libxml/parser.h>

#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

#include "tools/art/owned.h"

namespace {

void free_xml(xmlChar* text) { xmlFree(text); }
using XmlText = Owned<xmlChar, free_xml>;

std::optional<std::string> attribute(const xmlNode* node, const char* name) {
  XmlText value(xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name)));
  if (!value) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(value.get()));
}

// The value of a property on the element or its nearest ancestor that sets it.
std::optional<std::string> inherited(const xmlNode* node, const char* name) {
  for (; node != nullptr && node->type == XML_ELEMENT_NODE; node = node->parent) {
    if (auto value = attribute(node, name)) return value;
  }
  return std::nullopt;
}

// A length in pixels: a number, perhaps followed by "px".
bool parse_pixels(const std::string& text, double& out) {
  const std::string value = trimmed(text);
  const char* end = value.data() + value.size();
  const auto [next, ec] = std::from_chars(value.data(), end, out);
  return ec == std::errc() && (next == end || std::string(next, end) == "px");
}

// SVG's default white-space handling: line breaks go, tabs become spaces,
// the ends are trimmed and runs of spaces become one.
std::string collapsed_characters(const std::string& raw) {
  std::string out;
  for (char c : raw) {
    if (c == '\n' || c == '\r') continue;
    if (c == '\t') c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool read_weight(const std::string& text, PangoWeight& out) {
  if (text == "normal") {
    out = PANGO_WEIGHT_NORMAL;
  } else if (text == "bold") {
    out = PANGO_WEIGHT_BOLD;
  } else {
    int number = 0;
    const auto [next, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || next != text.data() + text.size() || number < 100 || number > 900 ||
        number % 100 != 0)
      return false;
    out = static_cast<PangoWeight>(number);
  }
  return true;
}

}  // namespace

bool is_element(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool read_request(const xmlNode* text, TextRequest& out, std::string& error) {
  for (const xmlNode* child = text->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) {
      error = "child elements of <text> (such as <tspan>) cannot be set on the pixel grid";
      return false;
    }
  }
  XmlText content(xmlNodeGetContent(text));
  out.characters = collapsed_characters(content ? reinterpret_cast<const char*>(content.get()) : "");

  // Where it stands: only the root's own pixels and whole quarter turns keep
  // the glyphs' hinted edges on pixel edges.
  for (const xmlNode* n = text; n && n->type == XML_ELEMENT_NODE; n = n->parent) {
    if (attribute(n, "style")) {
      error = "style attributes are not read for text: give its properties as attributes";
      return false;
    }
    const bool root = n->parent == nullptr || n->parent->type != XML_ELEMENT_NODE;
    if (n != text && !root && !is_element(n, "g") && !is_element(n, "defs") && !is_element(n, "a")) {
      error = "text inside <" + std::string(reinterpret_cast<const char*>(n->name)) +
              "> cannot be set on the pixel grid";
      return false;
    }
    if (auto transform = attribute(n, "transform")) {
      Affine step;
      if (!parse_transform(*transform, step, error)) return false;
      out.to_pixels = step.after(out.to_pixels);
    }
  }
  if (!out.to_pixels.is_quarter_turn()) {
    error = "text \"" + out.characters + "\" is scaled, skewed or turned other than by quarter turns";
    return false;
  }

  const auto position = [&](const char* name, double& value) {
    const auto text_value = attribute(text, name);
    if (text_value && !parse_pixels(*text_value, value)) {
      error = std::string("<text> ") + name + " \"" + *text_value + "\" is not one length in pixels";
      return false;
    }
    return true;
  };
  if (!position("x", out.x) || !position("y", out.y)) return false;

  out.family = trimmed(inherited(text, "font-family").value_or(""));
  if (out.family.find(',') != std::string::npos) {
    error = "font-family \"" + out.family + "\": name one family, one of the given fonts";
    return false;
  }
  if (out.family.size() >= 2 && (out.family.front() == '\'' || out.family.front() == '"'))
    out.family = out.family.substr(1, out.family.size() - 2);
  if (out.family.empty()) {
    error = "text \"" + out.characters + "\" names no font-family";
    return false;
  }
  if (auto size = inherited(text, "font-size");
      size && (!parse_pixels(*size, out.size) || !(out.size > 0 && out.size <= largest_length))) {
    error = "font-size \"" + *size + "\" is not a size in pixels, up to " + number_text(largest_length);
    return false;
  }
  if (auto weight = inherited(text, "font-weight"); weight && !read_weight(trimmed(*weight), out.weight)) {
    error = "font-weight \"" + *weight + "\" is not normal, bold or 100 to 900";
    return false;
  }
  if (auto style = inherited(text, "font-style")) {
    const std::string s = trimmed(*style);
    if (s == "italic") {
      out.style = PANGO_STYLE_ITALIC;
    } else if (s == "oblique") {
      out.style = PANGO_STYLE_OBLIQUE;
    } else if (s != "normal") {
      error = "font-style \"" + *style + "\" is not normal, italic or oblique";
      return false;
    }
  }
  if (auto spacing = inherited(text, "letter-spacing");
      spacing && trimmed(*spacing) != "normal" &&
      (!parse_pixels(*spacing, out.letter_spacing) || !(std::abs(out.letter_spacing) <= largest_length))) {
    error = "letter-spacing \"" + *spacing + "\" is not a length in pixels, up to " + number_text(largest_length);
    return false;
  }
  if (auto spacing = inherited(text, "word-spacing");
      spacing && trimmed(*spacing) != "normal" &&
      (!parse_pixels(*spacing, out.word_spacing) || !(std::abs(out.word_spacing) <= largest_length))) {
    error = "word-spacing \"" + *spacing + "\" is not a length in pixels, up to " + number_text(largest_length);
    return false;
  }
  if (auto anchor = inherited(text, "text-anchor")) {
    const std::string a = trimmed(*anchor);
    if (a == "middle") {
      out.anchor = 0.5;
    } else if (a == "end") {
      out.anchor = 1;
    } else if (a != "start") {
      error = "text-anchor \"" + *anchor + "\" is not start, middle or end";
      return false;
    }
  }
  return true;
}

bool root_is_in_pixels(const xmlNode* root, std::string& error) {
  if (root == nullptr || !is_element(root, "svg")) {
    error = "the drawing is not an SVG";
    return false;
  }
  const auto box = attribute(root, "viewBox");
  if (!box) return true;
  std::vector<double> numbers;
  const char* p = box->data();
  const char* end = p + box->size();
  while (p < end) {
    if (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') {
      ++p;
      continue;
    }
    double v = 0;
    const auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc()) break;
    numbers.push_back(v);
    p = next;
  }
  double width = 0, height = 0;
  const bool sized = parse_pixels(attribute(root, "width").value_or(""), width) &&
                     parse_pixels(attribute(root, "height").value_or(""), height);
  if (p != end || numbers.size() != 4 || numbers[0] != 0 || numbers[1] != 0 || !sized ||
      numbers[2] != width || numbers[3] != height) {
    error = "viewBox \"" + *box + "\" is not 0 0 and the drawing's width and height: its text would not stand on whole pixels";
    return false;
  }
  return true;
}

std::string number_text(double v) {
  if (v == 0) v = 0;  // no "-0"
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}
