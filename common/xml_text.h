// Text made safe to stand in XML or HTML, as element content or inside a
// quoted attribute. Shared by the art tool (SVG templates) and the gauge
// host (preview pages).
#pragma once

#include <string>

inline std::string xml_escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}
