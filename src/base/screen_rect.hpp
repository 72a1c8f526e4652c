#pragma once
// A rectangle of the screen: frame pixels in graphics mode, cells in text mode.

#include <algorithm>

namespace base {

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const ScreenRect&) const = default;
};

// The smallest rectangle that holds both.
constexpr ScreenRect Union(ScreenRect a, ScreenRect b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

// The part of `r` inside a screen of `width` x `height` (empty when none is).
constexpr ScreenRect Clip(ScreenRect r, int width, int height) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
  if (x0 >= x1 || y0 >= y1) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace base
