/*
 * Converts a volume number into a gain and its decibel level, and reads such a number from text.
 */
#include "host/common/volume.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host::common {
namespace {

constexpr double kLoudestPeak = 0.6;
constexpr double kDecibelsPerStep = 0.4;  // 40 dB from 100 down to 0

}  // namespace

double VolumeGain(int volume) {
  volume = std::clamp(volume, kLowestVolume, kHighestVolume);
  // The formula below would still give 0.006 here, not silence.
  if (volume == 0) return 0;
  // Volume 50 is 20 dB below the loudest: 0.6 * 10^-1 = 0.06.
  return kLoudestPeak * std::pow(10.0, -(kHighestVolume - volume) * kDecibelsPerStep / 20);
}

double VolumeDbfs(int volume) {
  const double gain = VolumeGain(volume);
  return gain > 0 ? 20 * std::log10(gain) : -std::numeric_limits<double>::infinity();
}

std::optional<int> ParseVolume(std::string_view text) {
  // Three digits at most keep the sum below 1000, so it cannot overflow.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kHighestVolume) return std::nullopt;
  return value;
}

}  // namespace host::common
