/*
 * Times code and reduces the samples to printed figures; an empty sample set gives 0.
 */
#pragma once
// Small helpers shared by the benchmarks: a steady clock in milliseconds and
// medians.

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double NowMs() {
  // The clock's epoch is arbitrary, so only the difference between two calls means anything.
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  // Sorts the by-value copy, so the caller's samples keep their order.
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // No interpolation: p = 50 of 4 samples takes index 2, the third smallest; the min keeps p = 100
  // inside the vector.
  return v[std::min(v.size() - 1,
                    static_cast<std::size_t>(p / 100 * static_cast<double>(v.size())))];
}

inline double Max(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

inline const char* Verdict(bool met) {
  return met ? "met" : "NOT MET";
}

}  // namespace bench
