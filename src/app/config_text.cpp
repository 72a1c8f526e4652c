/*
 * Turns palom.dat's bytes into UTF-8 for the editor, and the editor's text back into bytes. Saving
 * goes in two steps: characters are decoded, encoded and held to the line limit, then whole lines
 * are counted against the file limit. What is lost on the way is noted in the result.
 */
#include "app/config_text.hpp"

#include <cstdint>
#include <vector>

#include "base/cp437.hpp"
#include "base/utf8.hpp"
#include "platform/dos_text_file.hpp"

namespace editor {
namespace {

constexpr std::uint8_t kUnwritable = '?';
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kCtrlZ = 26;

}  // namespace

std::string EditorTextOf(std::string_view file_bytes) {
  std::string text;
  for (const std::string& line : pc::TextLinesOf(file_bytes)) {
    for (const char byte : line) {
      base::AppendUtf8(base::Cp437ToUnicode(static_cast<std::uint8_t>(byte)), text);
    }
    text += '\n';
  }
  return text;
}

SavedFile FileOfEditorText(std::string_view text) {
  SavedFile saved;
  std::vector<std::string> lines(1);
  while (!text.empty()) {
    const base::Utf8Char c = base::DecodeUtf8(text);
    // Clamped, because remove_prefix past the end is undefined.
    text.remove_prefix(c.length <= text.size() ? c.length : text.size());
    if (c.result == base::Utf8Char::Result::kChar && c.code_point == U'\n') {
      lines.emplace_back();
      continue;
    }
    if (c.result == base::Utf8Char::Result::kChar && c.code_point == U'\r') continue;
    // Zero means no code here, so a badly encoded sequence ends as '?' below too.
    std::uint8_t code =
        c.result == base::Utf8Char::Result::kChar ? base::UnicodeToCp437(c.code_point) : 0;
    // The program would end the line or the text at these.
    if (code == 0 || code == kCarriageReturn || code == kCtrlZ) {
      code = kUnwritable;
      ++saved.replaced;
    }
    if (lines.back().size() < pc::kMaxTextLineLength) {
      lines.back() += static_cast<char>(code);
    } else {
      saved.cut = true;
    }
  }
  if (lines.back().empty()) lines.pop_back();  // the text ended with its last line's end

  // Only whole lines, as many as the program reads.
  std::size_t size = 0;
  std::size_t kept = 0;
  // The 2 is each line's CR LF: lines of 10 and 0 characters take 12 + 2 = 14 bytes. The first
  // line that does not fit ends the count, even if a later one would.
  while (kept < lines.size() && size + lines[kept].size() + 2 <= pc::kMaxTextFileBytes) {
    size += lines[kept].size() + 2;
    ++kept;
  }
  saved.cut = saved.cut || kept < lines.size();
  lines.resize(kept);
  saved.bytes = pc::TextOfLines(lines);
  return saved;
}

}  // namespace editor
