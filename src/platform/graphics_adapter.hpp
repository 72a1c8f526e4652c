#pragma once
// The 640 x 480, 16-colour graphics adapter as the BGI driver drives it: a frame
// of palette indexes, the standard PC palette with a settable background colour,
// pattern fills, the 8 x 8 font at whole-number sizes and single pixels.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/screen_rect.hpp"
#include "base/text_cell.hpp"

namespace pc {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Eight rows of an 8 x 8 fill cell, top row first, bit 7 the leftmost pixel.
using FillPattern = std::array<std::uint8_t, 8>;

inline constexpr int kSolidFill = 1;
inline constexpr int kCrossHatchFill = 8;

// The standard colours of the 16 palette indexes.
const std::array<base::Rgb, 16>& StandardPalette();

class GraphicsAdapter {
 public:
  GraphicsAdapter();

  // The state InitGraph leaves: a cleared frame and the driver's defaults.
  void Reset();

  void SetBkColor(int colour);
  void SetColor(int colour);
  void SetFillStyle(int style, int colour);
  void SetFillPattern(const FillPattern& pattern, int colour);
  void Bar(int x1, int y1, int x2, int y2);
  void SetTextStyle(int font, int direction, int size);
  void OutTextXY(int x, int y, std::string_view text);
  void PutPixel(int x, int y, int colour);

  std::uint8_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  const std::uint8_t* pixels() const { return pixels_.data(); }
  // The colours the 16 indexes show now (index 0 shows the background colour).
  std::array<base::Rgb, 16> Palette() const;

  int bk_colour() const { return bk_colour_; }
  int colour() const { return colour_; }
  int fill_colour() const { return fill_colour_; }
  const FillPattern& fill_pattern() const { return fill_pattern_; }
  int text_size() const { return text_size_; }

  // The frame pixels changed since the machine last presented the frame (all
  // of them after a reset or a change of the background colour); the machine
  // clears it once presented.
  const base::ScreenRect& changed() const { return changed_; }
  bool dirty() const { return !changed_.empty(); }
  void ClearChanged() { changed_ = {}; }
  void MarkAllChanged() { changed_ = {0, 0, kScreenWidth, kScreenHeight}; }

 private:
  static std::size_t Index(int x, int y) {
    return static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
  }
  void FillBlock(int x1, int y1, int x2, int y2, std::uint8_t colour);
  // Corners included, clipped to the frame.
  void MarkChanged(int x1, int y1, int x2, int y2);

  std::vector<std::uint8_t> pixels_;
  int bk_colour_ = 0;
  int colour_ = 15;
  int fill_colour_ = 15;
  FillPattern fill_pattern_{};
  int text_size_ = 1;
  base::ScreenRect changed_{0, 0, kScreenWidth, kScreenHeight};
};

}  // namespace pc
