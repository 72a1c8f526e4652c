#include "host/common/sharp_scale.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace host::common {
namespace {

// One destination pixel along an axis: the two source pixels it mixes and
// the weight of the second, out of 256 (0 inside a block).
struct Tap {
  int first = 0, second = 0;
  std::uint32_t weight = 0;
};

// Each destination pixel covers 1/scale of a source pixel: inside one source
// pixel it takes its colour; across the edge of two it takes both in
// proportion to how much of it each covers. In integers (source units times
// `destination`), so that every host gets the same pixels.
std::vector<Tap> AxisTaps(int destination, int source) {
  std::vector<Tap> taps(static_cast<std::size_t>(destination));
  const std::int64_t d_len = destination, s_len = source;
  for (std::int64_t d = 0; d < d_len; ++d) {
    const std::int64_t start = d * s_len, end = (d + 1) * s_len;  // over d_len
    Tap tap;
    tap.first = static_cast<int>(start / d_len);
    const std::int64_t boundary = (tap.first + 1) * d_len;
    if (end > boundary && tap.first + 1 < source) {
      tap.second = tap.first + 1;
      // The share of this pixel beyond the edge (all of it past one source
      // pixel when the box is smaller than the picture).
      const std::int64_t beyond = std::min(end - boundary, s_len);
      tap.weight = static_cast<std::uint32_t>((beyond * 256 + s_len / 2) / s_len);
      if (tap.weight == 0) tap.second = tap.first;
    } else {
      tap.second = tap.first;
    }
    taps[static_cast<std::size_t>(d)] = tap;
  }
  return taps;
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  if (weight == 0) return a;
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t rb = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight + 0x800080u) >> 8;
  const std::uint32_t g = ((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight + 0x008000u) >> 8;
  return 0xFF000000u | (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

// The destination pixels [first, last) whose taps reach into [start, end).
void Span(const std::vector<Tap>& taps, int start, int end, int& first, int& last) {
  first = 0;
  while (first < static_cast<int>(taps.size()) &&
         taps[static_cast<std::size_t>(first)].second < start)
    ++first;
  last = static_cast<int>(taps.size());
  while (last > first && taps[static_cast<std::size_t>(last - 1)].first >= end) --last;
}

}  // namespace

Region ScaleSharp(const std::uint32_t* src, int src_w, int src_h, Region source_region,
                  std::uint32_t* dst, int dst_pitch, Region box) {
  if (box.empty() || source_region.empty()) return {};
  const std::vector<Tap> columns = AxisTaps(box.w, src_w);
  const std::vector<Tap> rows = AxisTaps(box.h, src_h);
  int dx0 = 0, dx1 = 0, dy0 = 0, dy1 = 0;
  Span(columns, source_region.x, source_region.x + source_region.w, dx0, dx1);
  Span(rows, source_region.y, source_region.y + source_region.h, dy0, dy1);
  if (dx0 >= dx1 || dy0 >= dy1) return {};

  for (int dy = dy0; dy < dy1; ++dy) {
    const Tap& row_tap = rows[static_cast<std::size_t>(dy)];
    const std::uint32_t* upper = src + static_cast<std::ptrdiff_t>(row_tap.first) * src_w;
    const std::uint32_t* lower = src + static_cast<std::ptrdiff_t>(row_tap.second) * src_w;
    std::uint32_t* out = dst + static_cast<std::ptrdiff_t>(box.y + dy) * dst_pitch + box.x;
    for (int dx = dx0; dx < dx1; ++dx) {
      const Tap& c = columns[static_cast<std::size_t>(dx)];
      const std::uint32_t top = Mix(upper[c.first], upper[c.second], c.weight);
      out[dx] = row_tap.weight == 0
                    ? top
                    : Mix(top, Mix(lower[c.first], lower[c.second], c.weight), row_tap.weight);
    }
  }
  return {box.x + dx0, box.y + dy0, dx1 - dx0, dy1 - dy0};
}

Region ScaleInMode(ScaleMode mode, const std::uint32_t* src, int src_w, int src_h,
                   Region source_region, std::uint32_t* dst, int dst_pitch, Region box) {
  return mode == ScaleMode::kInteger
             ? ScaleNearest(src, src_w, src_h, source_region, dst, dst_pitch, box)
             : ScaleSharp(src, src_w, src_h, source_region, dst, dst_pitch, box);
}

}  // namespace host::common
