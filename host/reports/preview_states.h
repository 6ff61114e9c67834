// The characteristic states of a gauge that a preview shows: each icon
// picture, the levers at rest, mid travel and full travel, and every needle
// at each map point, halfway between neighbours, and beyond both ends.
// A state is plain data (what it is, and the values it sets) so that the
// host words its caption and names its pictures itself from it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/model/gauge_model.h"
#include "host/simulation/host_model.h"

namespace gauge_host {

struct PreviewState {
  enum class Kind : std::uint32_t {
    still,    // nothing moves: the gauge as drawn
    off,      // a switch's two pictures, `variable` 0 and 1
    on,
    icon,     // an icon's picture `first` of `variable`
    rest,     // every lever at rest, mid and full travel
    mid,
    full,
    below,    // a needle of `variable` below its first map point
    point,    // at map point `first`
    between,  // halfway from point `first` to `first` + 1
    above,    // above its last point
  };
  Kind kind = Kind::still;
  std::uint32_t variable = 0;
  std::uint32_t first = 0;
  std::vector<std::pair<std::uint32_t, double>> variables;  // what the state sets, each once
};

// A lever variable's travel comes from the event table; a slider variable the
// table does not know is shown at 0 and 1. Needles go below their first point
// by a twentieth of the map's span and above their last by half of it (for a
// 0 to 100 dial: -5 and 150).
std::vector<PreviewState> preview_states(const GaugeModel& gauge, const EventTable& table);

// The file-name part of a state: "off", "mid", "icon-903-2", "needle-390-point-2".
std::string state_key(const PreviewState& state);
// What a person reads under its picture: "Master off (903 = 0)".
std::string state_caption(const PreviewState& state, const EventTable& table);

}  // namespace gauge_host
