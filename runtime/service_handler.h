// The handler the host calls at its service points: binds the optional sound
// library on service_bind and service_update, releases it on
// service_release, ignores every other code (module_interface.h).
#pragma once

#include <cstdint>

#include "runtime/records.h"

// Shared by both forms; `lookup` is handed to the host's look_up_variable on
// every service_update when not null.
void handle_service(std::uint32_t service_code, VariableRecord* lookup);

// The plain form, named by most gauges' headers.
void GAUGE_CALL ServiceHandler(const GaugeHeader* gauge, std::uint32_t service_code,
                               std::uint32_t extra);

// The variant form: also hands the module's own `Record` to the host on every
// service_update. One instance per module, carrying that module's record.
template <VariableRecord& Record>
void GAUGE_CALL VariantServiceHandler(const GaugeHeader*, std::uint32_t service_code,
                                      std::uint32_t) {
  handle_service(service_code, &Record);
}

// Which form a gauge's row asks for (cmake/GaugeRow.cmake: SERVICE).
enum class ServiceForm { plain, variant };

// The record the variant form hands the host: variable `VariableId`, every
// other field 0. Made only in a module that names the variant form.
template <std::uint32_t VariableId>
inline constinit VariableRecord handed_record = {VariableId, nullptr, 0, 0.0, 0.0};

// The service handler a gauge names for its row's form and handed variable.
template <ServiceForm Form, std::uint32_t HandedVariable>
consteval ServiceHandlerFn service_handler_for() {
  if constexpr (Form == ServiceForm::variant) {
    return &VariantServiceHandler<handed_record<HandedVariable>>;
  } else {
    return &ServiceHandler;
  }
}
