// The whole panel in one process, through the real loader, sharing one sound
// library: a long random schedule of service calls with values and clicks in
// between, every fault a panel builder's sound library may have, and loading
// and unloading many times over, with nothing left behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/loading/host_services.h"
#include "tests/soak/panel_driver.h"
#include "tests/soak/process_footprint.h"
#include "tests/support/shipped_modules.h"
#include "tests/support/environment.h"

namespace {

// `make test` runs a shorter soak than `make soak`, which sets these.
const long soak_service_calls = static_cast<long>(number_from_environment("PANEL_SOAK_SERVICE_CALLS", 20000));
const auto soak_seed = static_cast<std::uint32_t>(number_from_environment("PANEL_SOAK_SEED", 20240611));

// Committed memory grows in whole heap segments (128 KiB and up) now and
// then; what lies allocated in the heaps is counted to the byte.
constexpr Slack slack = {1024 * 1024, 1024};

// What grows over one run of `body`: first the heaps' caches are settled and
// `body` runs once to let the loader settle, then it runs again between two
// footprints, which must match. Empty when nothing grew.
template <typename Body>
std::string growth_over_second_run(Body body) {
  settle_heap_caches();
  body();
  if (::testing::Test::HasFatalFailure()) return "";
  const ProcessFootprint before = ProcessFootprint::now();
  body();
  const ProcessFootprint after = ProcessFootprint::now();
  return footprint_growth(before, after, slack);
}

template <typename Body>
void expect_no_growth(Body body) {
  EXPECT_EQ(growth_over_second_run(body), "");
}

TEST(PanelLoad, SeededScheduleOfServicesValuesAndClicksKeepsTheSoundLibraryHonest) {
  REQUIRE_SHIPPED_MODULES();
  std::printf("soak: %ld service calls over %zu modules, seed %u (PANEL_SOAK_SEED repeats it)\n",
              soak_service_calls, shipped_modules().size(), static_cast<unsigned>(soak_seed));
  expect_no_growth([&] {
    PanelDriver panel(SoundLibrary::full);
    ASSERT_EQ(panel.run_schedule(soak_seed, soak_service_calls, true), "");
    ASSERT_EQ(panel.release_all(), "") << "seed " << soak_seed;
    EXPECT_EQ(sound_counts().terminated, panel.model().terminate_calls());
  });
}

// Each fault a sound library can have, with the same schedule: the modules
// go on working and the library's references stay balanced.
class PanelSoundFault : public ::testing::TestWithParam<SoundLibrary> {};

TEST_P(PanelSoundFault, ModulesWorkOnWithNothingLostOrGivenBackTwice) {
  REQUIRE_SHIPPED_MODULES();
  PanelDriver panel(GetParam());
  ASSERT_EQ(panel.run_schedule(7, 1000, library_traits(GetParam()).loadable), "");
  ASSERT_EQ(panel.release_all(), "");
  if (!library_traits(GetParam()).loadable) {
    EXPECT_EQ(sound_counts().terminated, 0);
  }
  if (GetParam() == SoundLibrary::without_terminate) {
    EXPECT_EQ(sound_counts().terminated, 0);
  }
  if (GetParam() == SoundLibrary::without_play_stop) {
    EXPECT_GT(sound_counts().terminated, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, PanelSoundFault,
                         ::testing::Values(SoundLibrary::absent, SoundLibrary::without_terminate,
                                           SoundLibrary::without_play_stop, SoundLibrary::not_a_library,
                                           SoundLibrary::refusing_load),
                         [](const auto& info) { return std::string(sound_library_folder(info.param)); });

// The library goes away between a module's update and its release, taken
// away by the last other holder: a component outside the panel, or another
// module releasing it.
TEST(PanelLoad, LibraryUnloadedByItsLastOtherHolderBetweenUpdateAndRelease) {
  REQUIRE_SHIPPED_MODULES();
  PanelDriver panel(SoundLibrary::full);
  const std::size_t count = panel.modules().size();
  for (std::size_t m = 0; m < count; ++m) {
    SCOPED_TRACE(panel.modules()[m].name);
    ASSERT_EQ(panel.other_holder_loads(), "");
    ASSERT_EQ(panel.service(m, 6), "");
    ASSERT_EQ(panel.other_holder_frees(), "");
    ASSERT_EQ(GetModuleHandleA(sound_library_name), nullptr) << "the update took a reference";
    ASSERT_EQ(panel.module_works(m), "");
    ASSERT_EQ(panel.service(m, 12), "");

    const std::size_t other = (m + 1) % count;
    ASSERT_EQ(panel.service(other, 4), "");
    ASSERT_EQ(panel.service(m, 6), "");
    ASSERT_EQ(panel.service(other, 12), "");
    ASSERT_EQ(GetModuleHandleA(sound_library_name), nullptr);
    ASSERT_EQ(panel.service(m, 12), "");
  }
  EXPECT_EQ(sound_counts().terminated, static_cast<int>(3 * count));
  ASSERT_EQ(panel.release_all(), "");
}

// Loads, drives and unloads the module at `path`: ten times on the first
// call, a thousand times on each later one.
auto load_cycles(const std::string& path) {
  return [path, cycles = 10]() mutable {
    for (int i = 0; i < cycles; ++i) {
      const gauge_host::LoadedGauge gauge(path);
      if (i % 10 == 0) gauge.service(service_bind);
      if (i % 10 == 0) gauge.service(service_update);
      for (const auto* e : gauge_host::drawing_order(gauge.model())) {
        if (e->value_callback_rva != 0) gauge.value(*e, 42.0);
      }
      for (const auto& area : gauge.model().mouse_areas) gauge.click(area);
      if (i % 10 == 0) gauge.service(service_release);
      gauge_host::HostServices::instance().clear();
    }
    ASSERT_EQ(GetModuleHandleA(sound_library_name), nullptr);
    cycles = 1000;
  };
}

TEST(PanelLoad, EveryModuleLoadedAndUnloadedAThousandTimesLeavesNothingBehind) {
  REQUIRE_SHIPPED_MODULES();
  use_sound_library(SoundLibrary::full);
  for (const ShippedModule& shipped : shipped_modules()) {
    SCOPED_TRACE(shipped.name);
    expect_no_growth(load_cycles(shipped.path));
  }
  SetDllDirectoryA(nullptr);
}

// The check above sees a module that takes one small block from the process
// heap each time it is loaded and never gives it back.
TEST(PanelLoad, TheLoadCheckSeesAModuleLeakingOneSmallBlockPerLoad) {
  use_sound_library(SoundLibrary::full);
  const std::string growth = growth_over_second_run(load_cycles(MODULE_kel_fixture_leaking));
  SetDllDirectoryA(nullptr);
  std::printf("leaking module: %s\n", growth.c_str());
  EXPECT_NE(growth.find("heap allocations grew"), std::string::npos) << "what grew: '" << growth << "'";
}

}  // namespace
