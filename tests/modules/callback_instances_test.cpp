// Every shipped module, loaded as the host loads it: each click area, each
// element and each axis of a slider names a callback of its own, and every
// value callback instance hands the host what its kind says, read from the
// record its axis names.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/loading/loaded_gauge.h"
#include "tests/support/shipped_modules.h"
#include "tests/support/same_bits.h"
#include "tests/support/value_cases.h"

namespace {

using gauge_host::ElementKind;
using gauge_host::ElementModel;
using gauge_host::LoadedGauge;
using gauge_host::MouseKind;

// What one value callback reads and hands on.
enum class ValueKind {
  passed,    // first record (icon, needle, slider x), unchanged
  passed_y,  // a slider's vertical record, unchanged
  limited,   // first record, limited to 0..100
};

// Each module's value callbacks in drawing order; a slider's x before its y.
const std::map<std::string, std::vector<ValueKind>>& expected_value_callbacks() {
  using enum ValueKind;
  static const std::map<std::string, std::vector<ValueKind>> table = {
      {"kel_jets", {passed}},
      {"kel_mast", {passed}},
      {"kel_screen", {passed}},
      {"kel_running", {passed}},
      {"kel_search", {passed}},
      {"kel_dash", {passed}},
      {"kel_levers", {passed, passed_y, passed, passed_y, passed, passed_y, passed, passed_y}},
      {"kel_tach_port", {passed}},
      {"kel_tach_stbd", {passed}},
      {"kel_tank_port", {limited}},
      {"kel_tank_stbd", {limited}},
  };
  return table;
}

struct ValueCallback {
  const ElementModel* element;
  bool vertical;
  std::uint32_t rva;
};

std::vector<ValueCallback> value_callbacks(const LoadedGauge& gauge) {
  std::vector<ValueCallback> list;
  for (const ElementModel* e : gauge_host::drawing_order(gauge.model())) {
    if (e->kind == ElementKind::static_image) continue;
    list.push_back({e, false, e->value_callback_rva});
    if (e->kind == ElementKind::slider) list.push_back({e, true, e->vertical_callback_rva});
  }
  return list;
}

TEST(CallbackInstances, NoTwoCallbacksOfAModuleAreOneFunction) {
  REQUIRE_SHIPPED_MODULES();
  for (const ShippedModule& m : shipped_modules()) {
    SCOPED_TRACE(m.name);
    const LoadedGauge gauge(m.path);
    std::set<std::uint32_t> seen;
    std::size_t named = 0;
    const auto take = [&](std::uint32_t rva, const std::string& what) {
      ++named;
      EXPECT_NE(rva, 0u) << what;
      EXPECT_TRUE(seen.insert(rva).second) << what << " shares its function at RVA 0x" << std::hex << rva;
    };
    for (const ValueCallback& c : value_callbacks(gauge)) {
      std::ostringstream what;
      what << kind_name(c.element->kind) << " at RVA 0x" << std::hex << c.element->rva
           << (c.vertical ? ", vertical axis" : "");
      take(c.rva, what.str());
    }
    for (const auto& area : gauge.model().mouse_areas) {
      if (area.kind == MouseKind::click_area) take(area.callback_rva, "click area");
    }
    EXPECT_EQ(seen.size(), named);
  }
}

TEST(CallbackInstances, EveryValueCallbackHandsOnWhatItsKindSays) {
  REQUIRE_SHIPPED_MODULES();
  const auto& table = expected_value_callbacks();
  for (const ShippedModule& m : shipped_modules()) {
    SCOPED_TRACE(m.name);
    const auto expected = table.find(m.name);
    ASSERT_NE(expected, table.end()) << "no expected callbacks for this module";
    const LoadedGauge gauge(m.path);
    const std::vector<ValueCallback> callbacks = value_callbacks(gauge);
    ASSERT_EQ(callbacks.size(), expected->second.size());
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
      const ValueCallback& c = callbacks[i];
      const ValueKind kind = expected->second[i];
      SCOPED_TRACE("value callback " + std::to_string(i + 1));
      ASSERT_EQ(c.vertical, kind == ValueKind::passed_y);
      for (const ValueCase& v : value_cases()) {
        SCOPED_TRACE(v.in);
        // The other record of a slider holds something else, so a callback
        // that reads the wrong record shows.
        const double other = -7.25;
        double got;
        if (c.vertical) {
          gauge.value(*c.element, other);
          got = gauge.vertical_value(*c.element, v.in);
        } else {
          if (c.element->kind == ElementKind::slider) gauge.vertical_value(*c.element, other);
          got = gauge.value(*c.element, v.in);
        }
        expect_same_bits(got, kind == ValueKind::limited ? v.clamped : v.in);
      }
    }
  }
}

}  // namespace
