#include "host/simulation/life_shrink.h"

namespace gauge_host {

std::vector<Life> simpler_lives(const Life& life) {
  std::vector<Life> simpler;
  const std::size_t n = life.size();
  for (std::size_t run = n > 1 ? n / 2 : n; run >= 1; run /= 2)
    for (std::size_t at = 0; at < n; at += run) {
      Life shorter(life.begin(), life.begin() + static_cast<std::ptrdiff_t>(at));
      if (at + run < n) shorter.insert(shorter.end(), life.begin() + static_cast<std::ptrdiff_t>(at + run), life.end());
      simpler.push_back(std::move(shorter));
    }
  for (std::size_t i = 0; i < n; ++i) {
    if (life[i].kind != LifeCall::Kind::value && life[i].kind != LifeCall::Kind::vertical_value) continue;
    for (const double plainer : {0.0, 1.0}) {
      Life changed = life;
      changed[i].value = plainer;
      if (same_call(changed[i], life[i])) continue;
      // 1 is plainer only than a value that is not 0.
      if (plainer == 1.0 && same_call(life[i], {life[i].kind, life[i].number, 0, 0.0})) continue;
      simpler.push_back(std::move(changed));
    }
  }
  return simpler;
}

}  // namespace gauge_host
