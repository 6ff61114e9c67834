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

// How many times `b` sample `a` is, cycle by cycle: the median of the ratios
// of samples taken in the same cycle, which saw the machine in much the same
// state, so that its other work cancels out better than in a ratio of
// medians.
inline double median_ratio(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) ratios.push_back(a[i] / std::max(b[i], 1e-12));
  return median(ratios);
}

// How far that ratio moves over the run: its lowest and highest value in
// `blocks` consecutive stretches of the cycles. A wide range says the machine
// was busy with something else, and by how much to trust the figure, which
// lies within it.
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
