#include "host/cli/verbs.h"

namespace gauge_host::cli {

const std::vector<const Verb*>& verbs() {
  static const std::vector<const Verb*> table = {&describe_verb, &render_verb, &click_verb,  &check_verb,
                                                 &preview_verb,  &bitmaps_verb, &values_verb, &interface_verb};
  return table;
}

}  // namespace gauge_host::cli
