/*
 * Decides when a text screen has stood still long enough to print. Show stamps each cell with the
 * time of its last change; TakeLines builds a picture of the cells that are old enough and hands
 * it out once the picture has stayed the same too. TakeLines must be asked repeatedly, since the
 * quiet time counts from the call that first sees a picture.
 */
#include "host/terminal/settled_screen.hpp"

#include "host/terminal/screen_lines.hpp"

namespace host {

void SettledScreen::Show(const ScreenView& view, std::int64_t now_ms) {
  if (view.mode != ScreenView::Mode::kText || view.cells == nullptr) return;
  for (std::size_t i = 0; i < kCells; ++i) {
    if (shown_ && view.cells[i] == cells_[i]) continue;
    cells_[i] = view.cells[i];
    changed_ms_[i] = now_ms;
    last_change_ms_ = now_ms;
  }
  shown_ = true;
}

int SettledScreen::MsUntilDue(std::int64_t now_ms) const {
  // A change settles kSettleMs after it, and its picture is printed kQuietMs
  // after that; asked every so often meanwhile.
  constexpr int kAskEveryMs = 50;
  // Settling and quiet take 1300 ms; asking goes on until 1600 ms after the last change, which
  // leaves room for late calls.
  if (!shown_ || now_ms - last_change_ms_ > kSettleMs + 2 * kQuietMs) return -1;
  return kAskEveryMs;
}

std::string SettledScreen::TakeLines(std::int64_t now_ms) {
  if (!shown_) return {};
  std::array<TextCell, kCells> settled{};
  for (std::size_t i = 0; i < kCells; ++i)
    if (now_ms - changed_ms_[i] >= kSettleMs) settled[i] = cells_[i];
  ScreenView view;
  view.cells = settled.data();
  std::string lines = TextScreenAsLines(view, ColourDepth::kNone);
  if (lines != candidate_) {
    candidate_ = std::move(lines);
    candidate_since_ms_ = now_ms;
    return {};
  }
  if (now_ms - candidate_since_ms_ < kQuietMs || candidate_ == printed_ || candidate_.empty())
    return {};
  printed_ = candidate_;
  return printed_;
}

}  // namespace host
