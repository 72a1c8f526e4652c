#pragma once
// A recording of one run of the program: what it was started with and every
// fact from the outside world it observed, each at the program time it
// observed it. Written and read as a small versioned text format, one line a
// fact (docs/replay.md), so that a person can read and edit it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.hpp"

namespace host::replay {

inline constexpr int kFormatVersion = 1;
inline constexpr std::string_view kMagic = "palominka-recording";
// A recording larger than this is refused before it is read: a five-minute
// game takes a few hundred kilobytes.
inline constexpr std::uint64_t kMostRecordingBytes = 16u << 20;
// No line of a recording is longer (a palom.dat is a few hundred bytes).
inline constexpr std::size_t kMostLineBytes = 64u << 10;

// One fact, at program time `at_ms`, seen by the `pump`-th input query
// (counted from 0) since the program time last moved.
struct Fact {
  enum class Kind {
    kInput,  // `input` reached the program
    kWake,   // a wait for input ended with nothing, at this time
    kClock,  // the host's clock had run ahead to `clock_ms` (the program had fallen behind)
    kTime,   // the program read the time of day: `time`
    kFile,   // the program opened file `name` for reading: `content`, or `error`
    kEnd,    // the program ended with `exit_code`
  };
  Kind kind = Kind::kInput;
  std::int64_t at_ms = 0;
  int pump = 0;
  InputEvent input;
  std::int64_t clock_ms = 0;
  TimeOfDay time;
  std::string name;
  std::string content;
  FileError error = FileError::kNone;
  int exit_code = 0;
  int line = 0;  // where it stands in the file it was read from
};

struct Header {
  std::string program_version;
  std::vector<std::string> arguments;
  bool mouse = true;
  bool display = true;
  bool line_output_seen = true;
  TimeOfDay start_time;
};

struct Recording {
  Header header;
  std::vector<Fact> facts;
};

// The lines that open a recording, up to and including the line that starts the facts.
std::string HeaderText(const Header& header);
// One fact as a line, with `comment` (what it meant to the program) after a '#'.
std::string FactLine(const Fact& fact, std::string_view comment = {});

struct ParseResult {
  std::optional<Recording> recording;
  std::string error;  // "line N: what is wrong", when there is no recording
};
// Reads a whole recording; refuses a damaged or hostile one with the first
// line that is wrong.
ParseResult ParseRecording(std::string_view text);

// Bytes as a quoted string of printable ASCII: quotes, backslashes and every
// other byte escaped, so that no byte of a recording can reach a terminal as
// a control sequence.
std::string Quote(std::string_view bytes);

// What a fact is, in a few words, for messages ("key Space at 1500 ms").
std::string Describe(const Fact& fact);

}  // namespace host::replay
