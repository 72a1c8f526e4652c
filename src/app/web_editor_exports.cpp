// The page's editor of palom.dat calls these: it puts the file's bytes or the
// editor's text (UTF-8) into the input buffer, converts, and takes the output.

#include <emscripten/emscripten.h>

#include <string>

#include "app/config_text.hpp"
#include "platform/dos_text_file.hpp"

namespace {

std::string input;
editor::SavedFile output;

}  // namespace

extern "C" {

// The most characters the editor keeps: every character is a byte of the file
// at least, and the program reads no more bytes than this.
EMSCRIPTEN_KEEPALIVE int palominka_page_editor_max_chars() {
  return static_cast<int>(pc::kMaxTextFileBytes);
}

EMSCRIPTEN_KEEPALIVE char* palominka_page_editor_input(int size) {
  input.assign(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  return input.data();
}

// The input as a file: the editor's text in output; its length.
EMSCRIPTEN_KEEPALIVE int palominka_page_editor_text_of_file() {
  output = editor::SavedFile{editor::EditorTextOf(input)};
  std::string().swap(input);
  return static_cast<int>(output.bytes.size());
}

// The input as the editor's text: the file to save in output; its length.
EMSCRIPTEN_KEEPALIVE int palominka_page_editor_file_of_text() {
  output = editor::FileOfEditorText(input);
  std::string().swap(input);
  return static_cast<int>(output.bytes.size());
}

EMSCRIPTEN_KEEPALIVE const char* palominka_page_editor_output() {
  return output.bytes.data();
}

EMSCRIPTEN_KEEPALIVE int palominka_page_editor_replaced() {
  return static_cast<int>(output.replaced);
}

EMSCRIPTEN_KEEPALIVE int palominka_page_editor_cut() {
  return output.cut ? 1 : 0;
}

}  // extern "C"
