#pragma once
// Looking at the graphics screen in tests: copies of the frame, regions of it,
// and what a box with a text looks like when the graphics adapter draws it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/graphics_adapter.hpp"
#include "platform/machine.hpp"

namespace picture {

using Frame = std::vector<std::uint8_t>;  // 640 x 480 palette indexes

struct Rect {
  int x1, y1, x2, y2;  // both corners included
};

inline std::uint8_t At(const Frame& frame, int x, int y) {
  return frame[static_cast<std::size_t>(y * pc::kScreenWidth + x)];
}

// The frame of the running program, as it is now.
inline Frame CurrentFrame() {
  const std::uint8_t* pixels = pc::CurrentMachine().graphics.pixels();
  return Frame(pixels, pixels + pc::kScreenWidth * pc::kScreenHeight);
}

inline Frame FrameOf(const pc::GraphicsAdapter& adapter) {
  return Frame(adapter.pixels(), adapter.pixels() + pc::kScreenWidth * pc::kScreenHeight);
}

inline bool Inside(const Rect& r, int x, int y) {
  return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

// Pixels of `r` where the two frames differ.
inline int Differences(const Frame& a, const Frame& b, const Rect& r) {
  int n = 0;
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) n += At(a, x, y) != At(b, x, y);
  return n;
}

// Pixels outside `r` where the two frames differ.
inline int DifferencesOutside(const Frame& a, const Frame& b, const Rect& r) {
  int n = 0;
  for (int y = 0; y < pc::kScreenHeight; ++y)
    for (int x = 0; x < pc::kScreenWidth; ++x) n += !Inside(r, x, y) && At(a, x, y) != At(b, x, y);
  return n;
}

// Pixels of `r` that do not show `colour`.
inline int NotOfColour(const Frame& frame, const Rect& r, int colour) {
  int n = 0;
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) n += At(frame, x, y) != colour;
  return n;
}

// A text as the adapter draws it: at (x, y), glyphs `size` times 8 pixels.
struct Text {
  int x, y, size, colour;
  std::string_view text;
};

// `box` filled solid with `fill` and the texts drawn into it in order.
inline Frame SolidBox(const Rect& box, int fill, const std::vector<Text>& texts = {}) {
  pc::GraphicsAdapter adapter;
  adapter.SetFillStyle(pc::kSolidFill, fill);
  adapter.Bar(box.x1, box.y1, box.x2, box.y2);
  for (const Text& t : texts) {
    adapter.SetTextStyle(0, 0, t.size);
    adapter.SetColor(t.colour);
    adapter.OutTextXY(t.x, t.y, t.text);
  }
  return FrameOf(adapter);
}

// True when `box` of `frame` looks exactly like SolidBox(box, fill, texts).
inline bool BoxShows(const Frame& frame, const Rect& box, int fill,
                     const std::vector<Text>& texts = {}) {
  return Differences(frame, SolidBox(box, fill, texts), box) == 0;
}

}  // namespace picture
