// The kinds of finding by number, as a worker sends them and as the
// checker's table lists them (finding.h). Apart so that a freestanding
// module, such as a test fixture that forges a worker's answer, can name a
// kind without the C++ library.
#pragma once

#include <cstdint>

namespace gauge_host {

enum class FindingId : std::uint32_t {
  module_refused,
  import_unresolved,
  tls_callback,
  gauge_name,
  header_version,
  gauge_width,
  bitmap_missing,
  bitmap_malformed,
  image_flags,
  icon_selection_mode,
  icon_picture_count,
  needle_pivot_outside,
  root_not_at_origin,
  no_value_callback,
  no_vertical_callback,
  needle_map_empty,
  needle_map_value,
  needle_map_on_pivot,
  needle_map_order,
  no_tooltip,
  click_area_no_callback,
  click_area_no_flags,
  click_area_empty,
  click_area_off_gauge,
  click_area_past_edge,
  no_version_block,
  version_block_malformed,
  drawing_failed,
  host_failure,
  // How a module's code ended when it did not come back; the supervisor
  // makes these from the worker's end, never a worker.
  code_did_not_return,
  memory_limit,
  answer_malformed,
  answer_too_large,
  service_table_changed,
  stress_crash,
  stress_hang,
  stress_bad_host_call,
  stress_state,
  stress_cut_short,
  more_findings,
};

}  // namespace gauge_host
