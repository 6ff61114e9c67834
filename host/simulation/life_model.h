// What the host may do with a loaded gauge, as stress lives draw it: a
// model of the host's calls, not of a module. Between its life-cycle
// entries the host may, in any order and as often as it likes:
//   - send its service codes: bind (4), update (6) and release (12), more
//     than once each and in any order (a second bind without a release, a
//     release without a bind, an update after the release), and now and
//     then a code of another service point (0 to 15);
//   - ask any value callback (and a slider's vertical one) at a value its
//     variable may carry: a toggle's 0 and 1, a lever's travel ends and
//     steps (the panel's event table), and for any other variable 0, the
//     ends of its needle map and the middle between them, just past them,
//     its icon's pictures, -1, 1, NaN and both infinities;
//   - click any click area that has a callback, with every action its flags
//     select.
// It never draws pictures (the fixed schedule does), never calls a
// life-cycle entry twice and never calls two of a module's entries at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/model/gauge_model.h"
#include "host/simulation/host_model.h"
#include "host/simulation/life_calls.h"

namespace gauge_host {

// A life drawn at random holds 1 to this many calls.
inline constexpr std::uint32_t longest_random_life = 40;

class LifeModel {
 public:
  explicit LifeModel(const GaugeModel& gauge, const EventTable& table = EventTable::panel());

  // Life `index` of the run seeded `seed`: the same on every machine.
  Life random_life(std::uint32_t seed, std::uint32_t index) const;

  // Why the host could not make `call` of this gauge (no such element, no
  // callback, an action its flags do not select); empty when it could.
  std::string refusal(const LifeCall& call) const;

 private:
  struct ValueTarget {
    LifeCall::Kind kind;
    std::uint32_t element;
    std::vector<double> values;
  };
  std::vector<ValueTarget> values_;
  std::vector<LifeCall> clicks_;
  std::vector<const ElementModel*> order_;
  const GaugeModel& gauge_;
};

}  // namespace gauge_host
