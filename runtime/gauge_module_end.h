// What every gauge module's description ends with (see
// gauge_module_start.h): the element-list slot that holds `root`, the gauge
// header over it, `mouse_areas` and the row's service handler, and the
// module's Linkage export.
#pragma once

namespace {

constinit ElementHeader* const element_slot = root;

constinit const GaugeHeader gauge = gauge_header(name, &element_slot, mouse_areas.data(),
                                                 service_handler_for<row::service, row::handed_variable>());

}  // namespace

extern "C" constinit const ModuleLinkage Linkage = module_linkage(&gauge);
