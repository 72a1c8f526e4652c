#pragma once
// The speaker's volume, 0..100, as the peak level of its square wave. The
// gain multiplies the finished band-limited wave, so it changes no edge.

#include <optional>
#include <string_view>

namespace host::common {

inline constexpr int kLowestVolume = 0;
inline constexpr int kHighestVolume = 100;
// A square wave is as loud as its peak (its RMS level is its peak level): the
// default, about -16 dBFS, sits beside other programs without hurting.
inline constexpr int kDefaultVolume = 70;

// The peak of the wave as a share of full scale: 0 at volume 0 (silence),
// then 2 dB a step of 5, up to 0.6 (-4.4 dBFS) at 100. Volumes outside
// 0..100 are held to it.
double VolumeGain(int volume);
// The peak in dBFS (minus infinity at 0).
double VolumeDbfs(int volume);

// "0" .. "100" as written in an option or the state file; nothing otherwise.
std::optional<int> ParseVolume(std::string_view text);

}  // namespace host::common
