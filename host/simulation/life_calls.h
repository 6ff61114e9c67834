// A stress life: the calls the host makes of a loaded gauge between its
// life-cycle entries, in order, and their text, which a command line
// carries (check --stress-replay "s4 v1=0.5 c1:left s12"):
//   sN       the service handler with service code N
//   vE=X     the value callback of element E (drawing order, root 0) at X
//   yE=X     a slider's vertical value callback of element E at X
//   cA:M     the callback of click area A (from 1) for mouse action M
//            (left, repeat, or its bits as 0x and eight hex digits)
// one space between calls. Numbers are written in their one shortest form
// that reads back as the same double (nan, inf and -inf by name); any other
// spelling is refused, so every life has one text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gauge_host {

struct LifeCall {
  enum class Kind : std::uint32_t { service = 1, value, vertical_value, click };
  Kind kind = Kind::service;
  std::uint32_t number = 0;  // the service code, the element or the click area
  std::uint32_t action = 0;  // a click's mouse bits
  double value = 0.0;        // what a value callback is given
};

using Life = std::vector<LifeCall>;

// A life read from its text is at most this long: it came from outside.
inline constexpr std::size_t longest_life_text = 16384;
inline constexpr std::size_t most_life_calls = 1024;

class LifeTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string call_text(const LifeCall& call);
// A value as a call writes it: "0.5", "-0", "nan", "inf".
std::string value_text(double value);
std::string life_text(const Life& life);
// Throws LifeTextError naming the first call that is not one, or a text
// past the limits above.
Life parse_life(std::string_view text);

// Two calls the same, values compared bit for bit (NaN is NaN).
bool same_call(const LifeCall& a, const LifeCall& b);

}  // namespace gauge_host
