// The handler the host calls at its service points: binds the optional sound
// library on codes 4 and 6, releases it on code 12, ignores every other code.
#pragma once

#include <cstdint>

#include "runtime/records.h"

// Shared by both forms; `lookup` is handed to the host's look_up_variable on
// every code 6 when not null.
void handle_service(std::uint32_t service_code, VariableRecord* lookup);

// The plain form, named by most gauges' headers.
void GAUGE_CALL ServiceHandler(const GaugeHeader* gauge, std::uint32_t service_code,
                               std::uint32_t extra);

// The variant form: also hands the module's own `Record` to the host on every
// service code 6. One instance per module, carrying that module's record.
template <VariableRecord& Record>
void GAUGE_CALL VariantServiceHandler(const GaugeHeader*, std::uint32_t service_code,
                                      std::uint32_t) {
  handle_service(service_code, &Record);
}
