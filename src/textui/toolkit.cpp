/*
 * Draws text windows and fits text to widths on top of the console calls. Cells count from the
 * current text window, so OpenFramedWindow switches to the whole screen to draw the frame and
 * leaves the inside as the window for its caller. The animation takes its pace from
 * frameStepDelayMs, which ToolkitStartup sets, so that call belongs before the first window.
 */
#include "textui/toolkit.hpp"

#include <algorithm>

#include "platform/pc.hpp"

namespace palominka {

// Zero at program start, which would open a window without pauses.
std::uint16_t frameStepDelayMs;

// The values are matched to FrameStyle's fields by position, so a change in the field order must
// be made here too.
const std::array<FrameStyle, 4> FrameStyleTable = {{
    {0xCD, 0xBB, 0xBA, 0xBC, 0xC8, 0xC9},
    {0xC4, 0xB7, 0xBA, 0xBD, 0xD3, 0xD6},
    {0xCD, 0xB8, 0xB3, 0xBE, 0xD4, 0xD5},
    {0xC4, 0xBF, 0xB3, 0xD9, 0xC0, 0xDA},
}};

namespace {

constexpr std::int16_t kNoticeWidth = 72;
constexpr std::string_view kNoticeUnit =
    " Tento program pouziva textovy modul TEXTUI projektu Palominka.";
constexpr std::string_view kNoticeHome =
    " Domov modulu TEXTUI: \\PALOMINKA\\SRC\\TEXTUI\\ (projekt Palominka)";
constexpr int kStartupPauseMs = 500;
constexpr std::uint16_t kFrameStepDelayMs = 30;

constexpr std::string_view kRightsNotice =
    " (c) projekt Palominka, port hry; povodna verzia hry z roku ";
static_assert(kRightsNotice.size() == 60);
// 15 for the title, 60 for the notice, four for a year and one for the full stop make 80, a full
// screen line.
constexpr std::int16_t kBannerTitleWidth = 15;

constexpr std::int16_t kBlanksSupply = 80;
constexpr std::uint8_t kCursorHidden = 0x20;

// One step of the opening animation: the growing rectangle, shown for a step's time.
void AnimationStep(int x1, int y1, int x2, int y2) {
  pc::SetTextWindow(x1, y1, x2, y2);
  // The wait comes before the clearing, so the previous rectangle is what stays in view during it.
  pc::DelayMs(frameStepDelayMs);
  pc::ClearWindow();
}

void WriteCharAt(int column, int row, std::uint8_t character) {
  // There is no terminating zero, so the view below is given its length.
  const char text[1] = {static_cast<char>(character)};
  WriteAt(static_cast<std::int16_t>(column), static_cast<std::int16_t>(row),
          std::string_view(text, 1));
}

// The frame, one character at a time, clockwise from the top-left corner.
void DrawFrame(int x1, int y1, int x2, int y2, const FrameStyle& style) {
  // Each side runs through the corner cells, and the corner is written over it afterwards; the
  // top-left one comes last because the left side ends on it.
  for (int x = x1; x <= x2; ++x) WriteCharAt(x, y1, style.horizontal);
  WriteCharAt(x2, y1, style.topRight);
  for (int y = y1 + 1; y <= y2; ++y) WriteCharAt(x2, y, style.vertical);
  WriteCharAt(x2, y2, style.bottomRight);
  for (int x = x2 - 1; x >= x1; --x) WriteCharAt(x, y2, style.horizontal);
  WriteCharAt(x1, y2, style.bottomLeft);
  for (int y = y2 - 1; y >= y1; --y) WriteCharAt(x1, y, style.vertical);
  WriteCharAt(x1, y1, style.topLeft);
}

}  // namespace

void ToolkitStartup() {
  pc::WriteText("", true);
  pc::WriteText(PadOrCut(kNoticeUnit, kNoticeWidth), true);
  pc::WriteText(PadOrCut(kNoticeHome, kNoticeWidth), true);
  pc::DelayMs(kStartupPauseMs);
  frameStepDelayMs = kFrameStepDelayMs;
}

void SetColours(std::int16_t background, std::int16_t foreground) {
  if (background != -1) pc::SetTextBackground(background);
  if (foreground != -1) pc::SetTextColour(foreground);
}

void SetCursorVisible(bool visible) {
  std::uint8_t start = 0;
  std::uint8_t end = 0;
  pc::ReadCursorShape(start, end);
  // Only the hidden bit changes, so the size survives: a start line of 0x06 becomes 0x26 when
  // hidden and 0x06 again when shown.
  start = visible ? static_cast<std::uint8_t>(start & ~kCursorHidden)
                  : static_cast<std::uint8_t>(start | kCursorHidden);
  pc::SetCursorShape(start, end);
}

std::string Blanks(std::int16_t count) {
  if (count <= 0) return {};
  return std::string(static_cast<std::size_t>(count < kBlanksSupply ? count : kBlanksSupply), ' ');
}

std::string PadOrCut(std::string_view text, std::int16_t width) {
  if (width <= 0) return {};
  // Blanks supplies at most 80, whatever the shortfall.
  const auto shortfall = static_cast<long long>(width) - static_cast<long long>(text.size());
  std::string fitted =
      std::string(text) +
      Blanks(static_cast<std::int16_t>(std::clamp<long long>(shortfall, 0, kBlanksSupply)));
  // The smaller size keeps resize from growing the text with zero characters: three characters at
  // width 200 get 80 blanks and stay at 83. A text that is too long is cut here, as "abc" to "ab"
  // at width 2.
  fitted.resize(std::min(fitted.size(), static_cast<std::size_t>(width)));
  return fitted;
}

void WriteAt(std::int16_t column, std::int16_t row, std::string_view text) {
  pc::GoToCell(column, row);
  pc::WriteText(text);
}

void OpenFramedWindow(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                      std::string_view title, std::int16_t style) {
  // Half the width and height, rounded down: corners (7, 1) and (75, 24) give hw = 34 and hh = 11.
  const int hw = (x2 - x1) / 2;
  const int hh = (y2 - y1) / 2;
  SetCursorVisible(false);
  if (hw > hh) {
    // A bar through the centre row, then growing in both directions.
    for (int k = 1; k <= hw - hh; ++k) AnimationStep(x1 + hw - k, y1 + hh, x1 + hw + k, y1 + hh);
    // k goes on from the bar's last size, and the rows now open at the same pace as the columns.
    // With hw = 34 and hh = 11 the bar grows for k = 1..23 on row 12; then k = 23..34 opens it to
    // columns 7..75 and rows 1..23.
    for (int k = hw - hh; k <= hw; ++k)
      AnimationStep(x1 + hw - k, y1 + hw - k, x1 + hw + k, y1 + 2 * hh - hw + k);
  } else {
    // A bar through the centre column, then growing in both directions.
    for (int k = 1; k <= hh - hw; ++k) AnimationStep(x1 + hw, y1 + hh - k, x1 + hw, y1 + hh + k);
    // With equal halves the bar loop above has no pass, and this one starts at the centre cell
    // with k = 0.
    for (int k = hh - hw; k <= hh; ++k)
      AnimationStep(x1 + hh - k, y1 + hh - k, x1 + 2 * hw - hh + k, y1 + hh + k);
  }
  // The animation leaves out a last column or row when the size is odd.
  pc::SetTextWindow(x1, y1, x2, y2);
  pc::ClearWindow();
  // The frame's corners are screen cells, so the window must be the whole screen while the frame
  // and title are written.
  pc::SetTextWindow(1, 1, 80, 25);
  // Style must be 1 to 4, as it becomes the index 0 to 3.
  DrawFrame(x1, y1, x2, y2, FrameStyleTable[static_cast<std::size_t>(style - 1)]);
  if (!title.empty()) {
    // For nine letters on a frame from column 7 to 75 this is 7 + 34 - 4 = 37; with its two blanks
    // the title takes columns 37 to 47.
    const auto column = static_cast<std::int16_t>(x1 + hw - static_cast<int>(title.size()) / 2);
    WriteAt(column, y1, std::string(" ").append(title).append(" "));
  }
  pc::SetTextWindow(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
}

void ShowClosingBanner(std::string_view title, std::string_view year) {
  SetColours(0, -1);
  pc::ClearWindow();
  // Set after the clearing, so the cleared window keeps background 0 and only the text written
  // from here on gets these colours.
  SetColours(1, 14);
  pc::WriteText("", true);
  pc::WriteText(
      PadOrCut(title, kBannerTitleWidth) + std::string(kRightsNotice) + std::string(year) + ".",
      true);
}

void FlushKeyboard() {
  pc::FlushKeyboardBuffer();
}

}  // namespace palominka
