/*
 * Reads and writes text files by DOS line rules. The rules are templates over a source of bytes,
 * so the same code serves an open file, refilled block by block, and bytes already in memory.
 * Written lines collect in the file's record and go out in blocks; closing writes the rest before
 * the host's close. When a read or write fails, the handle is given up first and then the program
 * ends.
 */
#include "platform/dos_text_file.hpp"

#include <algorithm>

#include "base/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/dos_names.hpp"
#include "platform/pc.hpp"

namespace pc {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCtrlZ = 26;
constexpr int kNoByte = -1;

// Written lines are handed to the file in blocks of about this size.
constexpr std::size_t kWriteBlock = 128;

[[noreturn]] void FailReading(TextFile& file, int dos_error) {
  (void)Files().Close(file.handle);
  file.handle = -1;
  RunError(dos_error, file.path);
}

// The half-written file goes, so that the old one stays as it was.
[[noreturn]] void FailWriting(TextFile& file, int dos_error) {
  if (file.handle >= 0) (void)Files().Discard(file.handle);
  file.handle = -1;
  RunError(dos_error, file.path);
}

// The byte at the reading position, without taking it; kNoByte at the end.
int PeekByte(TextFile& file) {
  // Both are 0 after opening, so the first peek already fills the buffer.
  if (file.buffer_position == file.buffer_length) {
    if (file.data_ended) return kNoByte;
    std::size_t delivered = 0;
    // Near the limit the read is cut short: with 1048500 bytes read, 76 are asked for instead of
    // 128. At the limit nothing is asked for, and the 0 bytes delivered count as the end.
    const std::size_t wanted = std::min(file.buffer.size(), kMaxTextFileBytes - file.bytes_read);
    const int error =
        wanted == 0
            ? dos_error::kNone
            : DosErrorNumber(Files().Read(file.handle, file.buffer.data(), wanted, &delivered));
    if (error != dos_error::kNone) FailReading(file, error);
    file.buffer_position = 0;
    file.buffer_length = delivered;
    file.bytes_read += delivered;
    if (delivered == 0) {
      file.data_ended = true;
      return kNoByte;
    }
  }
  // Without the cast, byte 255 could come back as -1 and pass for kNoByte.
  return static_cast<unsigned char>(file.buffer[file.buffer_position]);
}

// The line rules, over a source of bytes: Peek() gives the next byte (kNoByte
// at the end) without taking it, Skip() takes it.
template <typename Bytes>
std::string TakeLine(Bytes& bytes) {
  std::string line;
  for (;;) {
    const int c = bytes.Peek();
    if (c == kNoByte || c == kCtrlZ) return line;  // the Ctrl-Z stays: the text has ended
    bytes.Skip();
    if (c == kCarriageReturn) {
      // This peek may refill the buffer, so a CR LF pair split between two blocks still makes one
      // line end.
      if (bytes.Peek() == kLineFeed) bytes.Skip();
      return line;
    }
    // Bytes past the limit are taken but dropped, so the next call starts at the next line and not
    // in the rest of this one.
    if (line.size() < kMaxTextLineLength) line += static_cast<char>(c);
  }
}

template <typename Bytes>
bool Ended(Bytes& bytes) {
  const int c = bytes.Peek();
  return c == kNoByte || c == kCtrlZ;
}

struct FileBytes {
  TextFile& file;
  int Peek() { return PeekByte(file); }
  // Call only after a Peek that gave a byte: that peek made sure the position lies inside the
  // buffer.
  void Skip() { ++file.buffer_position; }
};

struct MemoryBytes {
  std::string_view bytes;
  std::size_t at = 0;
  int Peek() const { return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : kNoByte; }
  void Skip() { ++at; }
};

void AppendLine(std::string& text, std::string_view line) {
  text += line;
  text += kCarriageReturn;
  text += kLineFeed;
}

void WriteUnwritten(TextFile& file) {
  if (file.unwritten.empty()) return;
  const int error =
      DosErrorNumber(Files().Write(file.handle, file.unwritten.data(), file.unwritten.size()));
  if (error != dos_error::kNone) FailWriting(file, error);
  file.unwritten.clear();
}

}  // namespace

int OpenTextFile(TextFile& file, const std::string& path) {
  file = TextFile{};
  file.path = path;
  return DosErrorNumber(Files().Open(FindDosPath(path), host::Files::Mode::kRead, &file.handle));
}

std::string ReadTextLine(TextFile& file) {
  FileBytes bytes{file};
  return TakeLine(bytes);
}

bool TextEnded(TextFile& file) {
  FileBytes bytes{file};
  return Ended(bytes);
}

std::vector<std::string> TextLinesOf(std::string_view bytes) {
  // The same limit as in PeekByte, so the text ends where a file of these bytes would.
  MemoryBytes memory{bytes.substr(0, kMaxTextFileBytes)};
  std::vector<std::string> lines;
  while (!Ended(memory)) lines.push_back(TakeLine(memory));
  return lines;
}

std::string TextOfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) AppendLine(text, line);
  return text;
}

void CreateTextFile(TextFile& file, const std::string& path) {
  file = TextFile{};
  file.path = path;
  file.created = true;
  // The entry `path` names, in whatever case it has, is the one replaced.
  const host::FileError failure =
      Files().Open(FindDosPath(path), host::Files::Mode::kCreate, &file.handle);
  if (failure == host::FileError::kLinkRefused)
    WriteErrorLine("palominka: " + base::PrintableUtf8(path) +
                   " is a link that another user made in a shared folder: not followed\n");
  const int error = DosErrorNumber(failure);
  if (error != dos_error::kNone) {
    // Nothing was opened, so FailWriting must find no handle to discard.
    file.handle = -1;
    FailWriting(file, error);
  }
}

void WriteTextLine(TextFile& file, std::string_view line) {
  AppendLine(file.unwritten, line);
  // All that waits goes out at once, so a block can be longer: 120 bytes waiting and a line of 20
  // characters make 142.
  if (file.unwritten.size() >= kWriteBlock) WriteUnwritten(file);
}

void CloseTextFile(TextFile& file) {
  // Up to 127 bytes can still be waiting here, and they need the handle that the close gives up.
  if (file.created) WriteUnwritten(file);
  const int error = DosErrorNumber(Files().Close(file.handle));
  file.handle = -1;
  if (error != dos_error::kNone) RunError(error, file.path);
}

}  // namespace pc
