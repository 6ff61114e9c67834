// A stress life's text from any bytes (check --stress-replay takes it from
// the command line, and the supervisor from a worker's marks): refused as a
// LifeTextError, or a life whose one text is the text given, read back as
// the same calls; and the simpler lives shrinking makes of it are each
// shorter or plainer, and texts that read again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/simulation/life_calls.h"
#include "host/simulation/life_shrink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  gauge_host::Life life;
  try {
    life = gauge_host::parse_life(text);
  } catch (const gauge_host::LifeTextError&) {
    return 0;
  }
  if (gauge_host::life_text(life) != text) std::abort();
  if (life.size() > 64) return 0;  // shrinking's candidates grow with the square
  for (const gauge_host::Life& simpler : gauge_host::simpler_lives(life)) {
    if (simpler.size() > life.size()) std::abort();
    const gauge_host::Life again = gauge_host::parse_life(gauge_host::life_text(simpler));
    if (again.size() != simpler.size()) std::abort();
    for (std::size_t i = 0; i < again.size(); ++i)
      if (!gauge_host::same_call(again[i], simpler[i])) std::abort();
  }
  return 0;
}
