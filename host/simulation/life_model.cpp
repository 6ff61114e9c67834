#include "host/simulation/life_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "host/simulation/mouse_actions.h"
#include "host/simulation/stress_random.h"

namespace gauge_host {
namespace {

// A module's records may name hundreds of pictures or map points: the
// values kept for one variable stay few.
constexpr std::size_t most_values = 24;

void add(std::vector<double>& values, double v) {
  if (values.size() >= most_values) return;
  for (const double held : values)
    if (std::memcmp(&held, &v, sizeof v) == 0) return;
  values.push_back(v);
}

// What the host may write into an element's variable record.
std::vector<double> carried_values(const ElementModel& e, std::uint32_t variable, const EventTable& table) {
  std::vector<double> values;
  for (const ToggleEvent& t : table.toggles())
    if (t.variable == variable) return {0.0, 1.0};
  if (const LeverEvents* lever = table.lever_of_variable(variable)) {
    add(values, lever->min);
    add(values, lever->max);
    add(values, lever->min + lever->step);
    add(values, lever->max - lever->step);
    add(values, lever->min + lever->step * std::floor((lever->max - lever->min) / lever->step / 2));
    return values;
  }
  add(values, 0.0);
  if (!e.needle_map.empty()) {
    const double first = e.needle_map.front().value, last = e.needle_map.back().value;
    for (const double v : {first, last, first + (last - first) / 2, first - 1, last + 1})
      if (std::isfinite(v)) add(values, v);
  }
  if (e.kind == ElementKind::icon)
    for (std::uint32_t i = 0; i < e.picture_count; ++i) add(values, i);
  for (const double v : {-1.0, 1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()})
    add(values, v);
  return values;
}

}  // namespace

LifeModel::LifeModel(const GaugeModel& gauge, const EventTable& table) : order_(drawing_order(gauge)), gauge_(gauge) {
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const ElementModel& e = *order_[i];
    const auto number = static_cast<std::uint32_t>(i);
    if (e.kind != ElementKind::static_image && e.value_callback_rva != 0)
      values_.push_back({LifeCall::Kind::value, number, carried_values(e, e.variable.id, table)});
    if (e.kind == ElementKind::slider && e.vertical_callback_rva != 0)
      values_.push_back({LifeCall::Kind::vertical_value, number, carried_values(e, e.vertical_variable.id, table)});
  }
  for (std::size_t i = 0; i < gauge.mouse_areas.size(); ++i) {
    const MouseAreaModel& area = gauge.mouse_areas[i];
    if (area.kind != MouseKind::click_area || area.callback_rva == 0) continue;
    for (std::uint32_t bit = 1u << 31; bit != 0; bit >>= 1)
      if (area.flags & bit)
        clicks_.push_back({LifeCall::Kind::click, static_cast<std::uint32_t>(click_area_number(gauge, i)), bit, 0.0});
  }
}

Life LifeModel::random_life(std::uint32_t seed, std::uint32_t index) const {
  StressRandom random = StressRandom::for_life(seed, index);
  Life life;
  const std::uint32_t length = 1 + random.below(longest_random_life);
  for (std::uint32_t i = 0; i < length; ++i) {
    // One call in five a service code, the rest values and clicks, as many
    // of each as the gauge has of them.
    const auto kinds = static_cast<std::uint32_t>(values_.size() + clicks_.size());
    if (kinds == 0 || random.below(5) == 0) {
      const std::uint32_t pick = random.below(10);
      const std::uint32_t code = pick < 3 ? 4 : pick < 6 ? 6 : pick < 9 ? 12 : random.below(16);
      life.push_back({LifeCall::Kind::service, code, 0, 0.0});
      continue;
    }
    const std::uint32_t pick = random.below(kinds);
    if (pick < values_.size()) {
      const ValueTarget& target = values_[pick];
      const double v = target.values[random.below(static_cast<std::uint32_t>(target.values.size()))];
      life.push_back({target.kind, target.element, 0, v});
    } else {
      life.push_back(clicks_[pick - values_.size()]);
    }
  }
  return life;
}

std::string LifeModel::refusal(const LifeCall& call) const {
  switch (call.kind) {
    case LifeCall::Kind::service:
      return {};
    case LifeCall::Kind::value:
    case LifeCall::Kind::vertical_value: {
      if (call.number >= order_.size())
        return "element " + std::to_string(call.number) + ": the gauge has " + std::to_string(order_.size()) +
               " elements (0 to " + std::to_string(order_.size() - 1) + ")";
      const ElementModel& e = *order_[call.number];
      const bool vertical = call.kind == LifeCall::Kind::vertical_value;
      if (vertical && e.kind != ElementKind::slider)
        return "element " + std::to_string(call.number) + " is no slider: it has no vertical value callback";
      if ((vertical ? e.vertical_callback_rva : e.value_callback_rva) == 0 || e.kind == ElementKind::static_image)
        return "element " + std::to_string(call.number) + " has no value callback";
      return {};
    }
    case LifeCall::Kind::click:
      for (const LifeCall& click : clicks_)
        if (click.number == call.number && click.action == call.action) return {};
      for (std::size_t i = 0; i < gauge_.mouse_areas.size(); ++i)
        if (gauge_.mouse_areas[i].kind == MouseKind::click_area && click_area_number(gauge_, i) == call.number)
          return "click area " + std::to_string(call.number) + " has no callback for action " +
                 mouse_action_name(call.action);
      return "the gauge has no click area " + std::to_string(call.number);
  }
  return "no call";
}

}  // namespace gauge_host
