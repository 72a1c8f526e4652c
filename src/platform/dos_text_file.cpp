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
  if (file.buffer_position == file.buffer_length) {
    if (file.data_ended) return kNoByte;
    std::size_t delivered = 0;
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
  return static_cast<unsigned char>(file.buffer[file.buffer_position]);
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
  std::string line;
  for (;;) {
    const int c = PeekByte(file);
    if (c == kNoByte || c == kCtrlZ) return line;  // the Ctrl-Z stays: the text has ended
    ++file.buffer_position;
    if (c == kCarriageReturn) {
      if (PeekByte(file) == kLineFeed) ++file.buffer_position;
      return line;
    }
    if (line.size() < kMaxTextLineLength) line += static_cast<char>(c);
  }
}

bool TextEnded(TextFile& file) {
  const int c = PeekByte(file);
  return c == kNoByte || c == kCtrlZ;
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
    file.handle = -1;
    FailWriting(file, error);
  }
}

void WriteTextLine(TextFile& file, std::string_view line) {
  file.unwritten += line;
  file.unwritten += "\r\n";
  if (file.unwritten.size() >= kWriteBlock) WriteUnwritten(file);
}

void CloseTextFile(TextFile& file) {
  if (file.created) WriteUnwritten(file);
  const int error = DosErrorNumber(Files().Close(file.handle));
  file.handle = -1;
  if (error != dos_error::kNone) RunError(error, file.path);
}

}  // namespace pc
