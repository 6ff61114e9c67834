#include "host/jobs/stress_lives.h"

#include <windows.h>

#include <cstring>

#include "host/base/hex_text.h"
#include "host/loading/host_services.h"
#include "host/loading/loaded_gauge.h"
#include "host/simulation/life_model.h"
#include "host/simulation/mouse_actions.h"

namespace gauge_host {
namespace {

// What one call answered: a value callback's double, or what a click fired.
struct Reply {
  double value = 0.0;
  std::vector<LoadedGauge::FiredEvent> fired;

  bool operator==(const Reply& other) const {
    if (std::memcmp(&value, &other.value, sizeof value) != 0 || fired.size() != other.fired.size()) return false;
    for (std::size_t i = 0; i < fired.size(); ++i)
      if (fired[i].event_id != other.fired[i].event_id || fired[i].value != other.fired[i].value) return false;
    return true;
  }
};

std::string reply_text(const LifeCall& call, const Reply& reply) {
  if (call.kind != LifeCall::Kind::click) return "answered " + value_text(reply.value);
  if (reply.fired.empty()) return "fired nothing";
  // A module may fire any number; a few say enough.
  constexpr std::size_t told = 4;
  std::string text = "fired";
  for (std::size_t i = 0; i < reply.fired.size() && i < told; ++i) {
    text += i == 0 ? " " : ", ";
    text += "event " + std::to_string(reply.fired[i].event_id) + " (value " + std::to_string(reply.fired[i].value) + ")";
  }
  if (reply.fired.size() > told) text += " and " + std::to_string(reply.fired.size() - told) + " more";
  return text;
}

const MouseAreaModel* area_numbered(const GaugeModel& gauge, std::uint32_t number) {
  for (std::size_t i = 0; i < gauge.mouse_areas.size(); ++i)
    if (gauge.mouse_areas[i].kind == MouseKind::click_area && click_area_number(gauge, i) == number)
      return &gauge.mouse_areas[i];
  return nullptr;
}

// One life on the module loaded afresh; the first contradiction, or why a
// call is not one the host could make of this gauge.
struct LifeOutcome {
  std::optional<StressContradiction> contradiction;
  std::optional<std::string> refused;
};

LifeOutcome play(const std::string& path, const Life& life, std::uint32_t index) {
  LifeOutcome outcome;
  const LoadedGauge gauge(path);
  // Checked against this load's records: a module may change them between loads.
  const LifeModel model(gauge.model());
  for (const LifeCall& call : life)
    if (std::string why = model.refusal(call); !why.empty()) {
      outcome.refused = call_text(call) + ": " + why;
      return outcome;
    }
  const auto order = drawing_order(gauge.model());
  HostServices& services = HostServices::instance();
  std::vector<std::pair<LifeCall, Reply>> replies;
  gauge.startup();
  for (const LifeCall& call : life) {
    Reply reply;
    switch (call.kind) {
      case LifeCall::Kind::service:
        gauge.service(call.number);
        services.clear();  // a variant's variable record handed over is no event
        continue;
      case LifeCall::Kind::value:
        reply.value = gauge.value(*order[call.number], call.value);
        break;
      case LifeCall::Kind::vertical_value:
        reply.value = gauge.vertical_value(*order[call.number], call.value);
        break;
      case LifeCall::Kind::click:
        reply.fired = gauge.events_fired(*area_numbered(gauge.model(), call.number), call.action);
        break;
    }
    for (const auto& [earlier, earlier_reply] : replies) {
      if (!same_call(earlier, call)) continue;
      if (!(earlier_reply == reply)) {
        outcome.contradiction = StressContradiction{
            index, call,
            call_text(call) + " " + reply_text(call, reply) + " where the same call earlier in the life " +
                reply_text(call, earlier_reply)};
        gauge.shutdown();
        return outcome;
      }
      break;
    }
    replies.emplace_back(call, std::move(reply));
  }
  gauge.shutdown();
  return outcome;
}

}  // namespace

StressResult run_stress(const std::string& path, const StressRequest& request, const StressMarkSink& mark) {
  StressResult result;
  std::optional<GaugeModel> model;
  std::optional<LifeModel> lives;
  if (request.given.empty()) {
    const LoadedGauge first(path);
    model = first.model();
  }
  if (model) lives.emplace(*model);
  const std::size_t count = request.given.empty() ? request.lives : request.given.size();
  const ULONGLONG start = GetTickCount64();
  for (std::size_t i = 0; i < count; ++i) {
    if (static_cast<double>(GetTickCount64() - start) / 1000.0 > request.seconds) break;
    const auto index = static_cast<std::uint32_t>(i);
    const Life life = lives ? lives->random_life(request.seed, index) : parse_life(request.given[i]);
    mark({index, life_text(life)});
    LifeOutcome outcome = play(path, life, index);
    result.lives_run = index + 1;
    if (outcome.refused) {
      result.refused = std::move(outcome.refused);
      break;
    }
    if (outcome.contradiction) {
      result.contradiction = std::move(outcome.contradiction);
      break;
    }
  }
  return result;
}

}  // namespace gauge_host
