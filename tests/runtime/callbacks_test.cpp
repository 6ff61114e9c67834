// The module's value and click callbacks, called through its records the way
// the host calls them, checked bit for bit.
#include <windows.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "host/loading/host_services.h"
#include "host/loading/loaded_gauge.h"
#include "tests/support/same_bits.h"
#include "tests/support/value_cases.h"

namespace {

using gauge_host::ElementKind;
using gauge_host::ElementModel;
using gauge_host::HostCall;
using gauge_host::HostServices;
using gauge_host::LoadedGauge;
using gauge_host::MouseKind;

// Gives the first element of `kind` in drawing order. Callers keep the gauge alive for as long as
// they use the reference.
const ElementModel& find(const LoadedGauge& gauge, ElementKind kind) {
  for (const ElementModel* e : gauge_host::drawing_order(gauge.model())) {
    if (e->kind == kind) return *e;
  }
  // A reference cannot be null, so a missing element ends the test with an exception, which
  // GoogleTest reports as a failure.
  throw std::runtime_error("fixture lacks an element of that kind");
}

// Compares bits because EXPECT_EQ would fail on a NaN passed on correctly and would take -0.0 for
// 0.0.
TEST(ValueCallbacks, PassCallbacksHandEveryValueOnUnchanged) {
  const LoadedGauge gauge(MODULE_kel_fixture);
  const ElementModel& icon = find(gauge, ElementKind::icon);
  const ElementModel& slider = find(gauge, ElementKind::slider);
  for (const ValueCase& c : value_cases()) {
    SCOPED_TRACE(c.in);
    expect_same_bits(gauge.value(icon, c.in), c.in);
    expect_same_bits(gauge.value(slider, c.in), c.in);           // x: the horizontal record
    expect_same_bits(gauge.vertical_value(slider, c.in), c.in);  // y: the vertical record
  }
}

TEST(ValueCallbacks, SliderAxesReadTheirOwnRecords) {
  const LoadedGauge gauge(MODULE_kel_fixture);
  const ElementModel& slider = find(gauge, ElementKind::slider);
  gauge.value(slider, 7.0);
  // The axes get different values, so a vertical callback that read the horizontal record would
  // answer 7 here, not -3.
  EXPECT_EQ(gauge.vertical_value(slider, -3.0), -3.0);
  EXPECT_EQ(gauge.value(slider, 7.0), 7.0);
  // The values alone could still match if both axes shared one record, since each call supplies
  // its value afresh; hence the addresses are compared too.
  EXPECT_NE(slider.variable.record_rva, slider.vertical_variable.record_rva);
}

TEST(ValueCallbacks, ClampedCallbackLimitsToZeroToHundredAndPassesNaN) {
  const LoadedGauge gauge(MODULE_kel_fixture);
  const ElementModel& needle = find(gauge, ElementKind::needle);
  for (const ValueCase& c : value_cases()) {
    SCOPED_TRACE(c.in);
    expect_same_bits(gauge.value(needle, c.in), c.clamped);
  }
}

class ClickCallbacks : public ::testing::Test {
 protected:
  // The host services are one instance for the whole process, so calls recorded by an earlier test
  // have to go first.
  void SetUp() override { HostServices::instance().clear(); }
  // Puts back the answer the event test changes, so that it does not reach later tests.
  void TearDown() override { HostServices::instance().answer = 0; }
};

TEST_F(ClickCallbacks, EachAreaFiresItsOneEventWithValueZeroAndReturnsZero) {
  const LoadedGauge gauge(MODULE_kel_fixture);
  // In the order of the click areas in the model; areas of other kinds are skipped and use up no
  // entry.
  const std::uint32_t expected_events[] = {0x10017, 0x101AC, 0x101AE};
  const std::uint32_t arguments[][2] = {{0, 0}, {1, 2}, {0xFFFFFFFF, 0x80000000}, {0x20000000, 7}};
  // What the host's function returns. None of these may come through as the click's own result,
  // which stays 0.
  const std::uint32_t answers[] = {0, 1, 0xDEADBEEF};
  int area_index = 0;
  for (const auto& area : gauge.model().mouse_areas) {
    if (area.kind != MouseKind::click_area) continue;
    const std::uint32_t event = expected_events[area_index++];
    for (std::uint32_t answer : answers) {
      HostServices::instance().answer = answer;
      for (const auto& args : arguments) {
        EXPECT_EQ(gauge.click(area, args[0], args[1]), 0u);
        // Taken after every click, so the count of one applies to that click alone: 3 areas, 3
        // answers and 4 argument pairs make 36 clicks.
        const auto calls = HostServices::instance().take_calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].kind, HostCall::Kind::fire_event);
        EXPECT_EQ(calls[0].event_id, event);
        EXPECT_EQ(calls[0].value, 0u);
      }
    }
  }
  // Without this count the test would pass on a gauge that has no click area.
  EXPECT_EQ(area_index, 3);
}

TEST_F(ClickCallbacks, SkipTheHostCallWhileTheTableIsMissing) {
  const LoadedGauge gauge(MODULE_kel_fixture);
  // Seen as 32-bit words, entry 1 is the record's `table` field at offset 4.
  auto* import = reinterpret_cast<std::uint32_t*>(GetProcAddress(gauge.handle(), "ImportTable"));
  static const std::uint32_t empty_table[64] = {};
  // Two ways to be missing: a null table pointer, and a table whose entries are all null. The 64
  // entries reach past the event function, which sits at offset 0x90, entry 36.
  for (std::uint32_t table : {0u, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(empty_table))}) {
    import[1] = table;
    for (const auto& area : gauge.model().mouse_areas) {
      if (area.kind == MouseKind::click_area) {
        EXPECT_EQ(gauge.click(area, 1, 2), 0u);
      }
    }
  }
  EXPECT_TRUE(HostServices::instance().calls().empty());
}

TEST(EntryPoint, ReportsSuccessForEveryReason) {
  const LoadedGauge gauge(MODULE_kel_fixture);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(gauge.base());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(gauge.base() + dos->e_lfanew);
  // The entry routine is not an export, so it is reached through the PE headers; its address there
  // is relative to the load base.
  auto entry = reinterpret_cast<BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID)>(
      gauge.base() + nt->OptionalHeader.AddressOfEntryPoint);
  // These are plain calls beside the loader's own: the detach reason unloads nothing, and the
  // module stays mapped until the gauge goes.
  for (DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH}) {
    EXPECT_EQ(entry(gauge.handle(), reason, nullptr), TRUE) << "reason " << reason;
  }
}

TEST(Lifecycle, StartupAndShutdownChangeNoRecord) {
  const LoadedGauge gauge(MODULE_kel_fixture);
  const auto* linkage = reinterpret_cast<const std::uint8_t*>(GetProcAddress(gauge.handle(), "Linkage"));
  const auto* import = reinterpret_cast<const std::uint8_t*>(GetProcAddress(gauge.handle(), "ImportTable"));
  // Copies, since the two pointers look into the live module. 32 and 16 bytes are the full sizes
  // of the linkage and import records.
  const std::vector<std::uint8_t> before_linkage(linkage, linkage + 32), before_import(import, import + 16);
  gauge.startup();
  gauge.shutdown();
  EXPECT_EQ(std::vector<std::uint8_t>(linkage, linkage + 32), before_linkage);
  EXPECT_EQ(std::vector<std::uint8_t>(import, import + 16), before_import);
  // Unchanged bytes would prove little if the module had no startup and shutdown routines to run.
  EXPECT_NE(gauge.model().init_rva, 0u);
  EXPECT_NE(gauge.model().deinit_rva, 0u);
}

}  // namespace
