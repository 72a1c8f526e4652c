#pragma once
// palom.dat as the page's editor shows and saves it. The editor shows what the
// program reads of the file (its lines up to a Ctrl-Z or the size the program
// reads, each cut as the program cuts it), every byte as its code page 437
// glyph; saving writes those lines back as the program writes a text file.
// Pure: the page hands the bytes in and takes the result.

#include <cstddef>
#include <string>
#include <string_view>

namespace editor {

// The text for the editor, UTF-8: every line the program reads, followed by
// '\n'. A byte that is no line end is its glyph (a lone line feed is the
// program's ordinary character 10, shown as its glyph).
std::string EditorTextOf(std::string_view file_bytes);

struct SavedFile {
  std::string bytes;         // CR LF lines; empty for an empty text
  std::size_t replaced = 0;  // characters written as '?': no code, or a line end or Ctrl-Z code
  bool cut = false;          // a line cut, or lines left off, to what the program reads
};

// The file for the editor's `text` (UTF-8): '\n' ends a line (a '\r' is
// ignored; a last line without '\n' counts too), every other character its
// code page 437 code.
SavedFile FileOfEditorText(std::string_view text);

}  // namespace editor
