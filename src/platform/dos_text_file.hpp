#pragma once
// Text files as the program's DOS runtime kept them, over pc::Files():
// - reading goes through a small buffer, line by line; a carriage return ends a
//   line and one line feed right after it is skipped (a line feed anywhere else
//   is an ordinary character); a Ctrl-Z ends the text as if the file ended there;
// - writing goes line by line, each line ended by CR LF.
// A read error, or any error while a created file is written or closed, ends
// the program with the run-time error report (pc::RunError), as the runtime did.
//
// Names are DOS names (dos_names.hpp): reading finds palom.dat as PALOM.DAT,
// and creating replaces a PALOM.DAT instead of writing a second file beside it.
//
// Unlike DOS, a created file never replaces the old one half-written: the file
// services put it in place only when it is closed complete, and a failure on the
// way discards it, so the old file stays.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// A line holds at most this many characters; the rest of a longer one is skipped.
inline constexpr std::size_t kMaxTextLineLength = 255;
// A text file is read up to this many bytes, and its text ends there: a file
// of any size is read in a moment. (palom.dat holds a few hundred bytes.)
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{1} << 20;

struct TextFile {
  std::string path;  // as opened; named in error reports
  int handle = -1;
  // Reading.
  std::array<char, 128> buffer{};
  std::size_t buffer_position = 0;
  std::size_t buffer_length = 0;
  std::size_t bytes_read = 0;
  bool data_ended = false;
  // Writing.
  bool created = false;
  std::string unwritten;
};

// Opens an existing file for reading. Returns the DOS error number, 0 when the
// file is open: the caller decides what a failure means.
[[nodiscard]] int OpenTextFile(TextFile& file, const std::string& path);
// The next line without its line end, cut to kMaxTextLineLength characters;
// the empty text once the text has ended.
std::string ReadTextLine(TextFile& file);
// True when only the end of the file, or a Ctrl-Z, is left to read.
bool TextEnded(TextFile& file);

// The lines that reading `bytes` as a text file gives, by the rules above: what
// the program reads of a file that holds them.
std::vector<std::string> TextLinesOf(std::string_view bytes);
// The bytes that writing `lines` puts in a file.
std::string TextOfLines(const std::vector<std::string>& lines);

// Starts a file that replaces `path` when it is closed.
void CreateTextFile(TextFile& file, const std::string& path);
void WriteTextLine(TextFile& file, std::string_view line);

// Closes a file opened either way; a created file takes its place now.
void CloseTextFile(TextFile& file);

}  // namespace pc
