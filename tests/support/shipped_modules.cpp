#include "tests/support/shipped_modules.h"

const std::vector<ShippedModule>& shipped_modules() {
  static const std::vector<ShippedModule> modules = {
#include "shipped_modules.inc"
  };
  return modules;
}
