/*
 * Builds the module table once from an included list; lookups return pointers into it, valid until
 * the program ends.
 */
#include "tests/support/shipped_modules.h"

const std::vector<ShippedModule>& shipped_modules() {
  static const std::vector<ShippedModule> modules = {
#include "shipped_modules.inc"
  };
  return modules;
}

const ShippedModule* find_shipped(const std::string& name) {
  for (const ShippedModule& module : shipped_modules())
    if (module.name == name) return &module;
  return nullptr;
}
