#include "host/simulation/life_calls.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "host/simulation/mouse_actions.h"

namespace gauge_host {

std::string value_text(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::string("nan");
}

namespace {

std::uint32_t whole_number(std::string_view text, std::string_view call) {
  std::uint32_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || std::to_string(n) != text)
    throw LifeTextError("'" + std::string(call) + "' does not give a whole number in its one form");
  return n;
}

double value_number(std::string_view text, std::string_view call) {
  double v = 0;
  if (text == "nan") return std::nan("");
  if (text == "inf") return INFINITY;
  if (text == "-inf") return -INFINITY;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) ||
      value_text(v) != text)
    throw LifeTextError("'" + std::string(call) + "' does not give a number in its shortest form");
  return v;
}

LifeCall parse_call(std::string_view token) {
  if (token.empty()) throw LifeTextError("an empty call (two spaces, or one at an end)");
  LifeCall call;
  const std::string_view rest = token.substr(1);
  switch (token[0]) {
    case 's':
      call.kind = LifeCall::Kind::service;
      call.number = whole_number(rest, token);
      return call;
    case 'v':
    case 'y': {
      call.kind = token[0] == 'v' ? LifeCall::Kind::value : LifeCall::Kind::vertical_value;
      const auto equals = rest.find('=');
      if (equals == std::string_view::npos) throw LifeTextError("'" + std::string(token) + "' gives no =VALUE");
      call.number = whole_number(rest.substr(0, equals), token);
      call.value = value_number(rest.substr(equals + 1), token);
      return call;
    }
    case 'c': {
      call.kind = LifeCall::Kind::click;
      const auto colon = rest.find(':');
      if (colon == std::string_view::npos) throw LifeTextError("'" + std::string(token) + "' gives no :ACTION");
      call.number = whole_number(rest.substr(0, colon), token);
      const std::string_view action = rest.substr(colon + 1);
      const auto bits = parse_mouse_action(action);
      if (!bits || mouse_action_name(*bits) != action)
        throw LifeTextError("'" + std::string(token) + "' gives no mouse action (left, repeat or 0x and 8 hex digits)");
      call.action = *bits;
      return call;
    }
    default:
      break;
  }
  throw LifeTextError("'" + std::string(token) + "' is no call (sN, vE=X, yE=X or cA:ACTION)");
}

}  // namespace

std::string call_text(const LifeCall& call) {
  // Appended piece by piece: GCC 12 warns falsely of "x" + std::string&&.
  char letter = 's';
  switch (call.kind) {
    case LifeCall::Kind::service: letter = 's'; break;
    case LifeCall::Kind::value: letter = 'v'; break;
    case LifeCall::Kind::vertical_value: letter = 'y'; break;
    case LifeCall::Kind::click: letter = 'c'; break;
  }
  std::string text(1, letter);
  text += std::to_string(call.number);
  if (call.kind == LifeCall::Kind::value || call.kind == LifeCall::Kind::vertical_value) {
    text += '=';
    text += value_text(call.value);
  } else if (call.kind == LifeCall::Kind::click) {
    text += ':';
    text += mouse_action_name(call.action);
  }
  return text;
}

std::string life_text(const Life& life) {
  std::string text;
  for (const LifeCall& call : life) {
    if (!text.empty()) text += ' ';
    text += call_text(call);
  }
  return text;
}

Life parse_life(std::string_view text) {
  if (text.size() > longest_life_text)
    throw LifeTextError("a life of " + std::to_string(text.size()) + " characters; at most " +
                        std::to_string(longest_life_text) + " are read");
  Life life;
  if (text.empty()) return life;
  for (std::size_t at = 0;;) {
    const std::size_t space = text.find(' ', at);
    const std::string_view token = text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
    if (life.size() == most_life_calls)
      throw LifeTextError("more than " + std::to_string(most_life_calls) + " calls");
    life.push_back(parse_call(token));
    if (space == std::string_view::npos) break;
    at = space + 1;
  }
  return life;
}

bool same_call(const LifeCall& a, const LifeCall& b) {
  return a.kind == b.kind && a.number == b.number && a.action == b.action &&
         std::memcmp(&a.value, &b.value, sizeof a.value) == 0;
}

}  // namespace gauge_host
