#include "host/jobs/verb_works.h"

namespace gauge_host::jobs {

// What each value callback returns for each input, elements in drawing
// order and a slider's two axes apart.
ValuesResult values_work(const LoadedGauge& gauge, const ValuesRequest& request) {
  ValuesResult result;
  const auto order = drawing_order(gauge.model());
  for (std::size_t index = 0; index < order.size(); ++index) {
    const ElementModel& e = *order[index];
    const auto axis = [&](Axis name, const VariableModel& variable, std::uint32_t callback_rva, bool vertical) {
      if (callback_rva == 0) return;
      CallbackReturns& returns = result.callbacks.emplace_back();
      returns = {static_cast<std::uint32_t>(index), e.kind, name, variable.id, {}};
      for (double in : request.inputs)
        returns.returns.push_back(vertical ? gauge.vertical_value(e, in) : gauge.value(e, in));
    };
    if (e.kind == ElementKind::static_image) continue;
    axis(e.kind == ElementKind::slider ? Axis::horizontal : Axis::value, e.variable, e.value_callback_rva, false);
    if (e.kind == ElementKind::slider) axis(Axis::vertical, e.vertical_variable, e.vertical_callback_rva, true);
  }
  return result;
}

}  // namespace gauge_host::jobs
