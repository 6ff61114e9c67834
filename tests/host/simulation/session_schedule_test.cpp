// The host's service schedule as a gauge session runs it: 4 when the gauge is
// built, 6 before every drawing, 12 when it is torn down, seen through what a
// real module does with the sound library at each of them.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "host/simulation/gauge_session.h"
#include "tests/support/sound_library.h"

namespace {

using namespace gauge_host;

TEST(SessionSchedule, BindsOnBuildUpdatesBeforeDrawingReleasesOnTearDown) {
  use_sound_library(SoundLibrary::full);
  const LoadedGauge gauge(MODULE_kel_drawing);
  HostModel host;
  {
    std::optional<GaugeSession> session;
    EXPECT_FALSE(sound_library_loaded());
    session.emplace(gauge, host);
    EXPECT_TRUE(sound_library_loaded()) << "no bind when the gauge was built";
    for (int i = 0; i < 3; ++i) session->update();
    EXPECT_EQ(sound_counts().attached, 1);
    EXPECT_EQ(sound_counts().terminated, 0);
  }
  EXPECT_FALSE(sound_library_loaded()) << "not released when the gauge was torn down";
  EXPECT_EQ(sound_counts().terminated, 1);
  SetDllDirectoryA(nullptr);
}

}  // namespace
