// The stress lives' parts that need no module: the generator against the
// published SplitMix64 outputs (so that a seed means the same lives on
// every machine), a life's text read strictly and back, and the simpler
// lives that shrinking tries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "host/simulation/life_calls.h"
#include "host/simulation/life_shrink.h"
#include "host/simulation/stress_random.h"

namespace {

using gauge_host::Life;
using gauge_host::LifeCall;
using gauge_host::LifeTextError;
using gauge_host::life_text;
using gauge_host::parse_life;

TEST(StressRandom, GivesTheReferenceOutputsOfSplitMix64) {
  gauge_host::StressRandom random(1234567);
  for (const std::uint64_t expected : {6457827717110365317ull, 3203168211198807973ull, 9817491932198370423ull,
                                       4593380528125082431ull, 16408922859458223821ull})
    EXPECT_EQ(random.next(), expected);
}

TEST(StressRandom, DrawsBelowEveryBoundWithoutFavouringAny) {
  gauge_host::StressRandom random(7);
  for (const std::uint32_t n : {1u, 2u, 3u, 10u, 0xFFFFFFFFu}) {
    for (int i = 0; i < 200; ++i) EXPECT_LT(random.below(n), n);
  }
  // Three outcomes of 30,000 draws: each near a third.
  int counts[3] = {};
  for (int i = 0; i < 30000; ++i) ++counts[random.below(3)];
  for (const int count : counts) EXPECT_NEAR(count, 10000, 500);
}

TEST(LifeText, EveryCallReadsBackAsItself) {
  const Life life = {{LifeCall::Kind::service, 4, 0, 0.0},
                     {LifeCall::Kind::service, 4294967295u, 0, 0.0},
                     {LifeCall::Kind::value, 1, 0, 0.1},
                     {LifeCall::Kind::value, 0, 0, -0.0},
                     {LifeCall::Kind::value, 2, 0, 1e300},
                     {LifeCall::Kind::value, 2, 0, std::numeric_limits<double>::quiet_NaN()},
                     {LifeCall::Kind::vertical_value, 3, 0, -std::numeric_limits<double>::infinity()},
                     {LifeCall::Kind::vertical_value, 3, 0, 16384},
                     {LifeCall::Kind::click, 1, 0x20000000, 0.0},
                     {LifeCall::Kind::click, 8, 0x00200000, 0.0},
                     {LifeCall::Kind::click, 2, 0x00000001, 0.0}};
  const std::string text = life_text(life);
  EXPECT_EQ(text, "s4 s4294967295 v1=0.1 v0=-0 v2=1e+300 v2=nan y3=-inf y3=16384 c1:left c8:repeat c2:0x00000001");
  const Life back = parse_life(text);
  ASSERT_EQ(back.size(), life.size());
  for (std::size_t i = 0; i < life.size(); ++i) EXPECT_TRUE(gauge_host::same_call(back[i], life[i])) << i;
  EXPECT_TRUE(parse_life("").empty());
}

TEST(LifeText, RefusesEveryOtherSpelling) {
  for (const char* text : {" s4", "s4 ", "s4  s6", "s", "s-1", "s04", "s+4", "s4294967296", "x1", "S4", "v1",
                           "v1=", "v=1", "v1=0.50", "v1=+1", "v1=1e999", "v1=NaN", "v1=infinity", "v1=0x10",
                           "v1=1 ", "y1=-nan", "c1", "c1:", "c1:Left", "c1:0x20000000", "c1:0x1", "c1:0x00000000",
                           "c:left", "s4\ts6", "s4\ns6"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parse_life(text), LifeTextError);
  }
}

TEST(LifeText, RefusesLivesPastItsLimits) {
  std::string calls;
  for (std::size_t i = 0; i <= gauge_host::most_life_calls; ++i) calls += i == 0 ? "s4" : " s4";
  EXPECT_THROW(parse_life(calls), LifeTextError);
  EXPECT_THROW(parse_life(std::string(gauge_host::longest_life_text + 1, '1')), LifeTextError);
}

TEST(SimplerLives, LeaveOutRunsOfCallsThenMakeValuesPlainer) {
  const Life life = parse_life("s4 v1=0.5 c1:left s12");
  std::vector<std::string> texts;
  for (const Life& simpler : gauge_host::simpler_lives(life)) texts.push_back(life_text(simpler));
  EXPECT_EQ(texts, (std::vector<std::string>{"c1:left s12", "s4 v1=0.5", "v1=0.5 c1:left s12", "s4 c1:left s12",
                                             "s4 v1=0.5 s12", "s4 v1=0.5 c1:left", "s4 v1=0 c1:left s12",
                                             "s4 v1=1 c1:left s12"}));
  // A value already plainest is left; one of a single call gives the empty life.
  EXPECT_EQ(gauge_host::simpler_lives(parse_life("v1=0")).size(), 1u);
  EXPECT_TRUE(gauge_host::simpler_lives(parse_life("v1=0"))[0].empty());
  EXPECT_TRUE(gauge_host::simpler_lives({}).empty());
}

}  // namespace
