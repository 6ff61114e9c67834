// Doubles compared bit for bit: -0.0 differs from 0.0 and NaN equals the
// same NaN, which is what "handed on unchanged" means for value callbacks.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

inline void expect_same_bits(double got, double want) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
      << "got " << got << ", want " << want;
}
