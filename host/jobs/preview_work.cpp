#include <set>

#include "host/jobs/gauge_work.h"
#include "host/jobs/verb_works.h"
#include "host/reports/preview_states.h"
#include "host/simulation/gauge_session.h"

namespace gauge_host::jobs {

namespace {

// A module the host cannot load or draw gets a refusal and no pictures; an
// EntryRoutineException passes through.
PreviewResult preview_of(const std::string& module_path) {
  PreviewResult result;
  try {
    const LoadedGauge gauge(module_path);
    const GaugeModel& model = gauge.model();
    const EventTable& table = EventTable::panel();
    HostModel host;
    GaugeSession session(gauge, host);
    result.tooltip = model.tooltip();

    // Variables the elements read.
    std::set<std::uint32_t> variables;
    for (const ElementModel* e : drawing_order(model)) {
      std::vector<std::uint32_t> ids;
      if (e->kind == ElementKind::icon || e->kind == ElementKind::needle) ids.push_back(e->variable.id);
      if (e->kind == ElementKind::slider) ids.push_back(e->vertical_variable.id);
      for (std::uint32_t id : ids)
        if (variables.insert(id).second) result.variables.push_back({id, e->kind, e->position});
    }
    // Events, learnt by calling each area's own callback.
    for (const MouseAreaModel& area : model.mouse_areas) {
      if (area.kind != MouseKind::click_area) continue;
      PreviewArea& shown = result.areas.emplace_back(PreviewArea{area.box, {}});
      for (const LoadedGauge::FiredEvent& fired : gauge.events_fired(area, 0)) shown.events.push_back(fired.event_id);
    }
    for (const PreviewState& state : preview_states(model, table)) {
      host = HostModel();
      for (const auto& [id, value] : state.variables) host.set(id, value);
      result.pictures.push_back({state, picture_record(session.update())});
    }
  } catch (const HostError& error) {
    return {error.fault(), {}, {}, {}, {}};
  }
  return result;
}

}  // namespace

void preview_work(const Job& job, AnswerSink& answer) {
  answer_errors(job, answer, [&] {
    decode<PreviewRequest>(job.request);
    answer.result(encode(preview_of(job.module)));
  });
}

}  // namespace gauge_host::jobs
