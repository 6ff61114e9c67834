// Every module the build ships, as configured: the panel-wide tests cover
// each one, so they grow as gauges are added.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct ShippedModule {
  std::string name;  // the module's, its gauge's and its file's name
  std::string path;  // where the build put it, a Windows path
};

const std::vector<ShippedModule>& shipped_modules();

// The shipped module of that name; null when the build does not ship it.
const ShippedModule* find_shipped(const std::string& name);

// A suite with one case per row of a table of shipped modules, each row's
// `module` naming one: `path` is that module's, or the case fails, the build
// not shipping it.
template <typename Row>
class EveryShippedModule : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    const ShippedModule* shipped = find_shipped(this->GetParam().module);
    ASSERT_NE(shipped, nullptr) << this->GetParam().module << " is in the table but the build does not ship it";
    path = shipped->path;
  }
  std::string path;
};

// For the panel-wide tests: fails the calling test when the build ships no
// module, so that an empty panel never passes as a tested one.
#define REQUIRE_SHIPPED_MODULES() ASSERT_FALSE(shipped_modules().empty()) << "the build ships no module"
