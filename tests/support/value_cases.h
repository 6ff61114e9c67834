// Values a host may write into a VariableRecord before it asks the value
// callback, and what the clamped callback hands back for each: the one
// table the callback tests of the runtime, the needles, the levers and every
// callback instance run. Pass callbacks hand every value back unchanged.
#pragma once

#include <limits>
#include <vector>

struct ValueCase {
  double in;
  double clamped;  // limited to 0 to 100; NaN and -0.0 unchanged
};

inline const std::vector<ValueCase>& value_cases() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double tiny = std::numeric_limits<double>::denorm_min();
  static const std::vector<ValueCase> cases = {
      {0.0, 0.0},        {-0.0, -0.0},      {tiny, tiny},     {0.5, 0.5},         {1.0, 1.0},
      {50.0, 50.0},      {99.5, 99.5},      {100.0, 100.0},   {150.0, 100.0},     {500.0, 100.0},
      {4000.0, 100.0},   {10000.0, 100.0},  {16384.0, 100.0}, {1e9, 100.0},       {1e12, 100.0},
      {1e300, 100.0},    {-1.0, 0.0},       {-5.0, 0.0},      {-250.0, 0.0},      {-16384.0, 0.0},
      {-1e300, 0.0},     {inf, 100.0},      {-inf, 0.0},      {nan, nan},
  };
  return cases;
}
