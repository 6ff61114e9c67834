// The bench's clock and its summary of repeated measurements.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// Seconds on the performance counter.
inline double now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / frequency;
}

// The middle sample: what a run costs, with the machine's hiccups left out.
inline double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples.empty() ? 0 : samples[samples.size() / 2];
}

// The ratio of the medians of `a` and `b`, samples taken side by side.
inline double median_ratio(const std::vector<double>& a, const std::vector<double>& b) {
  return median(a) / std::max(median(b), 1e-12);
}

// How far that ratio moves over the run: the lowest and the highest of it
// in each of `blocks` consecutive stretches of the samples. A wide range says
// the machine was busy with something else, and by how much to trust it.
inline std::pair<double, double> ratio_range(const std::vector<double>& a, const std::vector<double>& b,
                                             std::size_t blocks = 5) {
  const std::size_t n = std::min(a.size(), b.size());
  if (n < blocks || blocks == 0) return {median_ratio(a, b), median_ratio(a, b)};
  double low = 0, high = 0;
  for (std::size_t i = 0; i < blocks; ++i) {
    const auto first = static_cast<std::ptrdiff_t>(i * n / blocks);
    const auto last = static_cast<std::ptrdiff_t>((i + 1) * n / blocks);
    const double r = median_ratio(std::vector<double>(a.begin() + first, a.begin() + last),
                                  std::vector<double>(b.begin() + first, b.begin() + last));
    low = i == 0 ? r : std::min(low, r);
    high = i == 0 ? r : std::max(high, r);
  }
  return {low, high};
}
