/*
 * Turns code page 437 text into UTF-8 lines, from a screen of cells or from a run of bytes. For a
 * screen, each row is first trimmed of the cells at its end that show nothing; the rest are
 * converted one by one, with a colour sequence only where the look changes.
 */
#include "host/terminal/screen_lines.hpp"

#include "base/cp437.hpp"

namespace host {
namespace {

bool BlankGlyph(std::uint8_t character) {
  return character == ' ' || character == 0x00 || character == 0xFF;
}

// Whether the cell shows nothing at the end of a line.
bool Invisible(const TextCell& cell, ColourDepth depth) {
  return BlankGlyph(cell.character) &&
         (depth == ColourDepth::kNone || base::Background(cell.attribute) == 0);
}

}  // namespace

std::string TextScreenAsLines(const ScreenView& screen, ColourDepth depth) {
  std::string text;
  // Blank rows wait here until a row with content follows; those still waiting at the end are
  // dropped. Text on rows 0 and 3 alone gives four lines.
  std::string pending_blank_rows;
  for (int row = 0; row < kTextRows; ++row) {
    const TextCell* cells = screen.cells + row * kTextColumns;
    int end = kTextColumns;
    while (end > 0 && Invisible(cells[end - 1], depth)) --end;
    if (end == 0) {
      pending_blank_rows += '\n';
      continue;
    }
    text += pending_blank_rows;
    pending_blank_rows.clear();
    bool coloured = false;
    std::uint8_t shown = 0;
    for (int column = 0; column < end; ++column) {
      const TextCell& cell = cells[column];
      if (depth != ColourDepth::kNone) {
        // A blank shows only its background: it needs no change for the rest.
        const bool same =
            coloured && (BlankGlyph(cell.character)
                             ? base::Background(cell.attribute) == base::Background(shown)
                             : cell.attribute == shown);
        if (!same) {
          text += SgrForAttribute(cell.attribute, depth);
          shown = cell.attribute;
          coloured = true;
        }
      }
      text +=
          base::Cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(&cell.character), 1));
    }
    if (coloured) text += "\x1b[0m";
    text += '\n';
  }
  return text;
}

std::string LineOutputAsUtf8(std::string_view cp437_bytes) {
  std::string text;
  std::size_t start = 0;
  // Goes one step past the last byte so that text without a final line end is converted too:
  // "ab\ncd" yields "ab" at i = 2 and "cd" at i = 5.
  for (std::size_t i = 0; i <= cp437_bytes.size(); ++i) {
    if (i == cp437_bytes.size() || cp437_bytes[i] == '\n') {
      text += base::Cp437ToUtf8(cp437_bytes.substr(start, i - start));
      if (i < cp437_bytes.size()) text += '\n';
      start = i + 1;
    }
  }
  return text;
}

}  // namespace host
