// The service handler of a real module, driven the way the host drives it,
// against real test sound libraries: which references it takes and gives
// back, when it calls TerminateSounds, and when it hands its record over.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/loading/host_services.h"
#include "host/loading/loaded_gauge.h"
#include "tests/support/sound_library.h"

namespace {

using gauge_host::HostCall;
using gauge_host::HostServices;
using gauge_host::LoadedGauge;

// The three codes the handler reacts to: bind takes a reference to the sound library, update makes
// do with one already loaded, and release calls TerminateSounds and gives back what bind took.
constexpr std::uint32_t bind = 4, update = 6, release = 12;

class ServiceHandler : public ::testing::Test {
 protected:
  void SetUp() override { HostServices::instance().clear(); }
  void TearDown() override {
    // Modules go first, so whatever they do while unloading is over before the references are
    // counted.
    gauges_.clear();
    // Leave no library behind for the next test, but say so.
    int leaked = 0;
    // GetModuleHandleA adds no reference and each FreeLibrary drops one, so the number of passes
    // is the number of references left: two left over give 2.
    while (HMODULE left = GetModuleHandleA(sound_library_name)) {
      FreeLibrary(left);
      ++leaked;
    }
    EXPECT_EQ(leaked, 0) << "references to GaugeSound left behind";
    SetDllDirectoryA(nullptr);
  }

  // The fixture owns the module until gauges_ is cleared; the returned reference survives further
  // loads, since a growing vector moves only the pointers.
  const LoadedGauge& load(const char* path) {
    gauges_.push_back(std::make_unique<LoadedGauge>(path));
    return *gauges_.back();
  }

  static std::vector<HostCall> look_ups() {
    std::vector<HostCall> found;
    for (const HostCall& call : HostServices::instance().calls()) {
      if (call.kind == HostCall::Kind::look_up_variable) found.push_back(call);
    }
    return found;
  }

  std::vector<std::unique_ptr<LoadedGauge>> gauges_;
};

TEST_F(ServiceHandler, CodesOtherThanFourSixTwelveDoNothing) {
  const std::uint32_t ignored[] = {0, 1, 2, 3, 5, 7, 8, 9, 10, 11, 13, 100, 0xFFFFFFFF};
  for (const char* path : {MODULE_kel_fixture, MODULE_kel_fixture_variant}) {
    SCOPED_TRACE(path);
    // The second path expects terminated to be 0 again, so the counters have to start over between
    // the two rounds.
    use_sound_library(SoundLibrary::full);
    const LoadedGauge& gauge = load(path);
    for (std::uint32_t code : ignored) gauge.service(code);
    EXPECT_FALSE(sound_library_loaded());
    EXPECT_TRUE(HostServices::instance().calls().empty());

    // Also while bound: the binding survives them untouched.
    gauge.service(bind);
    for (std::uint32_t code : ignored) gauge.service(code);
    EXPECT_EQ(sound_counts().terminated, 0);
    gauge.service(release);
    EXPECT_FALSE(sound_library_loaded());
    EXPECT_EQ(sound_counts().terminated, 1);
    EXPECT_TRUE(look_ups().empty());
    gauges_.clear();
  }
}

TEST_F(ServiceHandler, BindOnceThenAnyUpdatesThenReleaseTakesAndGivesBackOneReference) {
  use_sound_library(SoundLibrary::full);
  const LoadedGauge& gauge = load(MODULE_kel_fixture);
  gauge.service(bind);
  EXPECT_TRUE(sound_library_loaded());
  gauge.service(bind);  // a handle already held: nothing loaded a second time
  for (int i = 0; i < 5; ++i) gauge.service(update);
  EXPECT_EQ(sound_counts().terminated, 0);
  gauge.service(release);
  EXPECT_FALSE(sound_library_loaded()) << "more references taken than given back";
  // Loading a library that is already loaded does not run its entry routine again, so this count
  // would miss a second reference. The check above catches it: two taken and one given back would
  // leave the library loaded.
  EXPECT_EQ(sound_counts().attached, 1);
  EXPECT_EQ(sound_counts().terminated, 1);
}

TEST_F(ServiceHandler, BindReleaseTwiceLoadsAndReleasesTwice) {
  use_sound_library(SoundLibrary::full);
  const LoadedGauge& gauge = load(MODULE_kel_fixture);
  // The counters run on across both rounds, so each total must equal the round number.
  for (int round = 1; round <= 2; ++round) {
    gauge.service(bind);
    EXPECT_TRUE(sound_library_loaded());
    gauge.service(release);
    EXPECT_FALSE(sound_library_loaded());
    EXPECT_EQ(sound_counts().attached, round);
    EXPECT_EQ(sound_counts().detached, round);
    EXPECT_EQ(sound_counts().terminated, round);
  }
}

TEST_F(ServiceHandler, UpdateUsesALibraryAnotherHolderLoadedWithoutTakingAReference) {
  use_sound_library(SoundLibrary::full);
  HMODULE other = LoadLibraryA(sound_library_name);
  ASSERT_NE(other, nullptr);
  const LoadedGauge& gauge = load(MODULE_kel_fixture);
  gauge.service(update);
  gauge.service(update);
  // This is the only reference if the two updates took none, so the count drops from 1 to 0 and
  // the library unloads.
  FreeLibrary(other);
  EXPECT_FALSE(sound_library_loaded()) << "the update took a reference of its own";
  // With nothing loaded any more, release finds it again, terminates, gives back.
  gauge.service(release);
  EXPECT_FALSE(sound_library_loaded());
  EXPECT_EQ(sound_counts().terminated, 1);
}

TEST_F(ServiceHandler, ReleaseNeverGivesBackAReferenceItDidNotTake) {
  use_sound_library(SoundLibrary::full);
  HMODULE other = LoadLibraryA(sound_library_name);
  ASSERT_NE(other, nullptr);
  const LoadedGauge& gauge = load(MODULE_kel_fixture);
  gauge.service(update);
  // The update found the library but took nothing, so this release must leave the count at the
  // other holder's 1.
  gauge.service(release);
  EXPECT_EQ(sound_counts().terminated, 1);  // terminates all the same
  EXPECT_TRUE(sound_library_loaded()) << "released the other holder's reference";
  gauge.service(release);  // a second release, bound to nothing of its own
  EXPECT_TRUE(sound_library_loaded());
  // This covers the opposite error too: a reference taken by either release and kept would hold
  // the library here.
  FreeLibrary(other);
  EXPECT_FALSE(sound_library_loaded());
}

TEST_F(ServiceHandler, BindWhileAnotherHolderHasItTakesAndGivesBackItsOwn) {
  use_sound_library(SoundLibrary::full);
  HMODULE other = LoadLibraryA(sound_library_name);
  const LoadedGauge& gauge = load(MODULE_kel_fixture);
  gauge.service(bind);
  // With the bind's own reference the count goes from 1 to 2 and now back to 1, so the library
  // must stay until the release.
  FreeLibrary(other);
  EXPECT_TRUE(sound_library_loaded()) << "bind took no reference";
  gauge.service(update);
  gauge.service(release);
  EXPECT_FALSE(sound_library_loaded());
}

TEST_F(ServiceHandler, AbsentLibraryIsTriedAgainAndNothingIsCalledOrReleased) {
  use_sound_library(SoundLibrary::absent);
  const LoadedGauge& gauge = load(MODULE_kel_fixture_variant);
  // Two of the seven calls are updates, which is where the two look-ups below come from; no other
  // code hands the record over.
  for (std::uint32_t code : {bind, update, update, release, release, bind, release}) gauge.service(code);
  EXPECT_FALSE(sound_library_loaded());
  EXPECT_EQ(sound_counts().terminated, 0);
  EXPECT_EQ(look_ups().size(), 2u);  // the record is handed over without the library too

  // The library appearing later is found by the next bind.
  use_sound_library(SoundLibrary::full);
  gauge.service(bind);
  EXPECT_TRUE(sound_library_loaded());
  gauge.service(release);
  EXPECT_FALSE(sound_library_loaded());
}

TEST_F(ServiceHandler, LibraryWithoutTerminateSoundsIsStillReleased) {
  use_sound_library(SoundLibrary::without_terminate);
  const LoadedGauge& gauge = load(MODULE_kel_fixture);
  gauge.service(bind);
  EXPECT_TRUE(sound_library_loaded());
  gauge.service(update);
  gauge.service(release);
  EXPECT_FALSE(sound_library_loaded());
  EXPECT_EQ(sound_counts().terminated, 0);
}

TEST_F(ServiceHandler, VariantHandsItsOwnRecordOverOnEveryUpdateOnly) {
  use_sound_library(SoundLibrary::full);
  const LoadedGauge& gauge = load(MODULE_kel_fixture_variant);
  gauge.service(bind);
  for (int i = 0; i < 3; ++i) gauge.service(update);
  gauge.service(release);
  const auto calls = look_ups();
  // Five service calls but three updates: bind and release must add nothing.
  ASSERT_EQ(calls.size(), 3u);
  const std::uint32_t record = calls[0].record_address;
  for (const HostCall& call : calls) EXPECT_EQ(call.record_address, record);
  // The record must lie in the module's image, not on the stack or heap; 0x100000 allows it 1 MiB
  // from the base. It is an ASSERT because the lines below read through this address.
  ASSERT_TRUE(gauge.base() < record && record < gauge.base() + 0x100000);
  // The fixture's record names variable 77 and is otherwise zero.
  const auto* words = reinterpret_cast<const std::uint32_t*>(static_cast<std::uintptr_t>(record));
  EXPECT_EQ(words[0], 77u);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(words[i], 0u) << "word " << i;
}

TEST_F(ServiceHandler, PlainFormNeverHandsARecordOver) {
  use_sound_library(SoundLibrary::full);
  const LoadedGauge& gauge = load(MODULE_kel_fixture);
  for (std::uint32_t code : {bind, update, update, release}) gauge.service(code);
  EXPECT_TRUE(look_ups().empty());
}

TEST_F(ServiceHandler, HeaderAddressAndThirdValueChangeNothing) {
  use_sound_library(SoundLibrary::full);
  const LoadedGauge& gauge = load(MODULE_kel_fixture_variant);
  const std::uint32_t headers[] = {0, 1, 0xFFFFFFFF, 0x12345678};
  for (std::uint32_t header : headers) {
    // The third value differs from the header here, is its complement for update and equals it for
    // release: header 1 gives 0x55AB, 0xFFFFFFFE and 1.
    gauge.service(bind, header ^ 0x55AA, header);
    gauge.service(update, ~header, header);
    gauge.service(release, header, header);
    EXPECT_FALSE(sound_library_loaded());
  }
  EXPECT_EQ(sound_counts().terminated, 4);
  EXPECT_EQ(look_ups().size(), 4u);
}

TEST_F(ServiceHandler, VariantSkipsTheHostCallWhileTheTableIsMissing) {
  use_sound_library(SoundLibrary::absent);
  const LoadedGauge& gauge = load(MODULE_kel_fixture_variant);
  // Word 1 of the exported ImportTable is where the module finds the host's table. Writing to it
  // alters only this loaded module, which is unloaded in TearDown, so nothing is put back.
  auto* import = reinterpret_cast<std::uint32_t*>(GetProcAddress(gauge.handle(), "ImportTable"));
  ASSERT_NE(import, nullptr);
  import[1] = 0;  // no table at all
  gauge.service(update);
  // Static storage outlives the call and starts zeroed, so whichever of the 64 entries is read is
  // empty.
  static const std::uint32_t empty_table[64] = {};
  import[1] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(empty_table));
  gauge.service(update);  // a table whose entry is empty
  EXPECT_TRUE(look_ups().empty());
}

}  // namespace
