/*
 * Turns a run's header and facts into lines of text and reads such text back, with both directions
 * sharing the name tables below. For writing, FactLine puts the time stamp in front of the words
 * for the fact's kind. For reading, ParseRecording cuts the text into lines, lets SplitLine make
 * words of them, takes header lines up to "facts" and hands the later ones to ParseFact. The
 * parsing helpers throw Failure at the first thing wrong; ParseRecording catches it and returns a
 * message, so a half-read recording never gets out.
 */
#include "host/replay/recording.hpp"

#include <array>
#include <charconv>
#include <cstdio>
#include <utility>

namespace host::replay {
namespace {

// clang-format off
constexpr std::array<std::string_view, static_cast<int>(Key::kPause) + 1> kKeyNames = {
  "None",
  "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
  "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
  "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
  "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
  "Escape", "Enter", "Backspace", "Tab", "Space",
  "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Apostrophe",
  "Grave", "Comma", "Period", "Slash",
  "Up", "Down", "Left", "Right", "Home", "End", "PageUp", "PageDown", "Insert", "Delete",
  "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7",
  "Keypad8", "Keypad9", "KeypadPeriod", "KeypadEnter", "KeypadPlus", "KeypadMinus",
  "KeypadMultiply", "KeypadDivide",
  "Pause",
};
// clang-format on

constexpr std::array<std::pair<std::uint8_t, std::string_view>, 5> kModifierNames = {{
    {modifier::kShift, "shift"},
    {modifier::kCtrl, "ctrl"},
    {modifier::kAlt, "alt"},
    {modifier::kAltGr, "altgr"},
    {modifier::kNumLock, "numlock"},
}};

// These words are part of the file format: FileErrorName writes them and ParseFact matches them
// exactly, so renaming one makes recordings that hold the old word unreadable.
constexpr std::array<std::pair<FileError, std::string_view>, 9> kFileErrorNames = {{
    {FileError::kNone, "none"},
    {FileError::kNotFound, "not-found"},
    {FileError::kNoSuchDirectory, "no-such-directory"},
    {FileError::kAccessDenied, "access-denied"},
    {FileError::kTooManyOpenFiles, "too-many-open-files"},
    {FileError::kBadHandle, "bad-handle"},
    {FileError::kDiskFull, "disk-full"},
    {FileError::kReadError, "read-error"},
    {FileError::kWriteError, "write-error"},
}};

// Program times beyond this (about 31 years) are no time a run reaches.
constexpr std::int64_t kLatestMs = std::int64_t{1} << 40;
// At 2^30 this still fits an int, so ParseFact can narrow the checked 64-bit count without loss.
constexpr int kMostPumps = 1 << 30;

// The zero padding matters: for values in range the result has exactly the 12 characters ParseTime
// insists on, such as "09:05:07.040".
std::string TimeText(const TimeOfDay& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second,
                t.millisecond);
  return text;
}

// Modifiers come out in table order, whatever order they were pressed in: shift and ctrl with A
// give "shift+ctrl+A". ParseKey takes them in any order.
std::string KeyText(const KeyEvent& key) {
  std::string text;
  for (const auto& [bit, name] : kModifierNames) {
    if ((key.modifiers & bit) != 0) {
      text += name;
      text += '+';
    }
  }
  // The unsigned index makes one comparison enough: a negative key value becomes huge and falls
  // outside the table too.
  const auto index = static_cast<std::size_t>(key.key);
  text += index < kKeyNames.size() ? kKeyNames[index] : "None";
  if (key.repeat) text += " repeat";
  return text;
}

// The first word of each result is the fact kind that ParseFact branches on, so the two must
// change together.
std::string InputText(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::kKey:
      return "key " + KeyText(event.key);
    case InputEvent::Kind::kText: {
      char text[32];
      // Four digits are a minimum, not a limit: "A" is written U+0041, and a character above
      // U+FFFF takes five or six digits.
      std::snprintf(text, sizeof text, "text U+%04X", static_cast<unsigned>(event.text));
      return std::string(text) + (event.text_of_key ? " of-key" : "");
    }
    case InputEvent::Kind::kMouseButtons:
      return "buttons " + std::to_string(event.buttons);
    case InputEvent::Kind::kQuit:
      return "quit";
  }
  // Reached only if the kind holds a value outside the enumeration.
  return "quit";
}

std::string FileErrorName(FileError error) {
  for (const auto& [value, name] : kFileErrorNames)
    if (value == error) return std::string(name);
  return "none";
}

std::string_view YesNo(bool value) {
  return value ? "yes" : "no";
}

// ---- reading ----

struct Failure {
  // Worded without a line number, since the helpers don't know it; ParseRecording puts "line N: "
  // in front.
  std::string what;
};

// The words of one line, with a quoted string as one word (unquoted).
struct Words {
  std::vector<std::string> words;
};

// Blanks separate words and an unquoted '#' starts a comment that runs to the end of the line. A
// blank or comment-only line therefore gives no words at all, which ParseRecording relies on to
// skip it.
Words SplitLine(std::string_view line) {
  Words result;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    std::string word;
    // A quote opens a string only at the start of a word; further inside an unquoted word it is an
    // ordinary character. Within the string, blanks and '#' lose their special meaning.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          word += c;
          continue;
        }
        // Checked before the next read, because the backslash may be the last character of the
        // line.
        if (i >= line.size()) throw Failure{"a quoted string ends with a backslash"};
        const char e = line[i++];
        switch (e) {
          case '\\':
            word += '\\';
            break;
          case '"':
            word += '"';
            break;
          case 'n':
            word += '\n';
            break;
          case 'r':
            word += '\r';
            break;
          case 't':
            word += '\t';
            break;
          case 'x': {
            unsigned value = 0;
            // The length is tested first so that from_chars never looks past the line. Comparing
            // the end pointer then demands both digits: "\x4G" stops after the 4 and is refused.
            if (i + 2 > line.size() ||
                std::from_chars(line.data() + i, line.data() + i + 2, value, 16).ptr !=
                    line.data() + i + 2)
              throw Failure{"\\x is not followed by two hexadecimal digits"};
            word += static_cast<char>(value);
            i += 2;
            break;
          }
          default:
            // Quote wraps the character in quotes, and substr(1, 1) takes what follows the opening
            // one. A control character shows as a backslash here, so it never gets into the
            // message raw.
            throw Failure{"unknown escape \\" + Quote(std::string_view(&e, 1)).substr(1, 1)};
        }
      }
      if (!closed) throw Failure{"a quoted string is not closed"};
      // Pushed even when empty: "" must count as a word, or an empty file's content would be
      // missing from its fact.
      result.words.push_back(std::move(word));
      continue;
    }
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '#')
      word += line[i++];
    result.words.push_back(std::move(word));
  }
  return result;
}

// The whole text must be the number. Empty text, trailing characters and values too big for 64
// bits fail along with those outside 0 to `most`, so callers may narrow the result to any type
// that holds `most`.
std::int64_t ParseWhole(std::string_view text, std::int64_t most, std::string_view what) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > most)
    throw Failure{std::string(what) + " " + Quote(text) + " is not a whole number from 0 to " +
                  std::to_string(most)};
  return value;
}

bool ParseYesNo(const std::string& word, std::string_view what) {
  if (word == "yes") return true;
  if (word == "no") return false;
  throw Failure{std::string(what) + " must be yes or no, not " + Quote(word)};
}

// The length and separators are checked first, so the fixed positions below exist: in
// "12:34:56.789" the hour starts at 0, the minute at 3, the second at 6 and the milliseconds at 9.
TimeOfDay ParseTime(std::string_view text) {
  // HH:MM:SS.mmm
  if (text.size() != 12 || text[2] != ':' || text[5] != ':' || text[8] != '.')
    throw Failure{"time of day " + Quote(text) + " is not HH:MM:SS.mmm"};
  TimeOfDay t;
  t.hour = static_cast<int>(ParseWhole(text.substr(0, 2), 23, "the hour"));
  t.minute = static_cast<int>(ParseWhole(text.substr(3, 2), 59, "the minute"));
  t.second = static_cast<int>(ParseWhole(text.substr(6, 2), 59, "the second"));
  t.millisecond = static_cast<int>(ParseWhole(text.substr(9, 3), 999, "the millisecond"));
  return t;
}

// Peels modifiers off the front up to each '+', and what is left must be a key name.
// "ctrl+shift+F1" loses "ctrl", then "shift", and ends with "F1". Names are matched with their
// exact case.
KeyEvent ParseKey(const std::vector<std::string>& words, std::size_t first) {
  if (first >= words.size()) throw Failure{"key without a key name"};
  KeyEvent key;
  std::string_view rest = words[first];
  for (;;) {
    const std::size_t plus = rest.find('+');
    // A '+' at the very end has no key after it. The rest stays whole, and the key search below
    // refuses it.
    if (plus == std::string_view::npos || plus + 1 == rest.size()) break;
    const std::string_view name = rest.substr(0, plus);
    bool known = false;
    for (const auto& [bit, modifier_name] : kModifierNames) {
      if (name == modifier_name) {
        key.modifiers |= bit;
        known = true;
      }
    }
    if (!known) throw Failure{"unknown modifier " + Quote(name)};
    rest = rest.substr(plus + 1);
  }
  bool found = false;
  // The position in the table is the value of the Key, so the table must keep the order of the
  // enumeration. The search starts at 1, past "None".
  for (std::size_t i = 1; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == rest) {
      key.key = static_cast<Key>(i);
      found = true;
    }
  }
  if (!found) throw Failure{"unknown key " + Quote(rest)};
  if (first + 1 < words.size()) {
    if (words[first + 1] != "repeat" || first + 2 < words.size())
      throw Failure{"unexpected " + Quote(words[first + 1]) + " after the key"};
    key.repeat = true;
  }
  return key;
}

// Needs at least two words, since the message names the fact by words[1]; ParseFact has made sure
// of that before it calls here.
void ExpectWords(const std::vector<std::string>& words, std::size_t count) {
  if (words.size() < count) throw Failure{"too few words for " + Quote(words[1])};
  if (words.size() > count) throw Failure{"unexpected " + Quote(words[count])};
}

// Expects at least one word. The stamp is "time" or "time+count": "1500+2" is the third input
// query at 1500 ms, and a plain "1500" means count 0. The kind needs no setting for input facts,
// because kInput is the default.
Fact ParseFact(const std::vector<std::string>& words) {
  Fact fact;
  const std::string& stamp = words[0];
  const std::size_t plus = stamp.find('+');
  fact.at_ms = ParseWhole(std::string_view(stamp).substr(0, plus), kLatestMs, "the time");
  if (plus != std::string::npos)
    fact.pump = static_cast<int>(
        ParseWhole(std::string_view(stamp).substr(plus + 1), kMostPumps, "the query count"));
  if (words.size() < 2) throw Failure{"a time without a fact"};
  const std::string& kind = words[1];
  if (kind == "key") {
    fact.input = InputEvent::Press(ParseKey(words, 2));
  } else if (kind == "text") {
    // "U+" alone is refused here, so at least one character follows the prefix when the digits are
    // read.
    if (words.size() < 3 || words[2].size() < 3 || words[2].compare(0, 2, "U+") != 0)
      throw Failure{"text needs a character as U+XXXX"};
    std::uint32_t code = 0;
    const std::string& hex = words[2];
    const auto [ptr, ec] = std::from_chars(hex.data() + 2, hex.data() + hex.size(), code, 16);
    // Surrogates (D800 to DFFF) are halves of UTF-16 pairs and no characters by themselves, so
    // they are refused like values beyond the last code point, 10FFFF.
    if (ec != std::errc() || ptr != hex.data() + hex.size() || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      throw Failure{"text character " + Quote(hex) + " is no Unicode character"};
    bool of_key = false;
    if (words.size() > 3) {
      ExpectWords(words, 4);
      if (words[3] != "of-key") throw Failure{"unexpected " + Quote(words[3])};
      of_key = true;
    }
    fact.input = InputEvent::Text(static_cast<char32_t>(code), of_key);
  } else if (kind == "buttons") {
    ExpectWords(words, 3);
    fact.input =
        InputEvent::Buttons(static_cast<std::uint8_t>(ParseWhole(words[2], 7, "the buttons")));
  } else if (kind == "quit") {
    ExpectWords(words, 2);
    fact.input = InputEvent::Quit();
  } else if (kind == "wake") {
    ExpectWords(words, 2);
    fact.kind = Fact::Kind::kWake;
  } else if (kind == "clock") {
    ExpectWords(words, 3);
    fact.kind = Fact::Kind::kClock;
    fact.clock_ms = ParseWhole(words[2], kLatestMs, "the clock");
    // Equal is refused too: a jump that goes nowhere is no jump. RecordingHost writes this fact
    // only when the real clock is more than kClockJumpMs ahead.
    if (fact.clock_ms <= fact.at_ms) throw Failure{"the clock must run ahead of the time"};
  } else if (kind == "time") {
    ExpectWords(words, 3);
    fact.kind = Fact::Kind::kTime;
    fact.time = ParseTime(words[2]);
  } else if (kind == "file") {
    fact.kind = Fact::Kind::kFile;
    if (words.size() < 4) throw Failure{"file needs a name and its content or an error"};
    fact.name = words[2];
    // RecordingHost writes names without their directory, so a slash can't come from it. Refusing
    // one keeps a recording from naming a file in another directory.
    if (fact.name.empty() || fact.name.find('/') != std::string::npos)
      throw Failure{"file name " + Quote(fact.name) + " is not a plain name"};
    if (words[3] == "error") {
      ExpectWords(words, 5);
      bool known = false;
      for (const auto& [value, name] : kFileErrorNames) {
        // "error none" is refused, because kNone means the file was opened and its content
        // follows.
        if (name == words[4] && value != FileError::kNone) {
          fact.error = value;
          known = true;
        }
      }
      if (!known) throw Failure{"unknown file error " + Quote(words[4])};
    } else {
      if (words[3] != "content") throw Failure{"unexpected " + Quote(words[3])};
      ExpectWords(words, 5);
      fact.content = words[4];
    }
  } else if (kind == "end") {
    ExpectWords(words, 3);
    fact.kind = Fact::Kind::kEnd;
    fact.exit_code = static_cast<int>(ParseWhole(words[2], 255, "the exit code"));
  } else {
    throw Failure{"unknown fact " + Quote(kind)};
  }
  return fact;
}

}  // namespace

// SplitLine undoes each escape used here, so any bytes survive the round trip. A line end in the
// content becomes the two characters \n, which keeps a fact on one line.
std::string Quote(std::string_view bytes) {
  std::string text = "\"";
  for (const char c : bytes) {
    // Through unsigned char, a byte such as 0xE9 compares as 233 and prints as \xE9; a signed char
    // would be negative and print with extra F digits.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\t') {
      text += "\\t";
    } else if (b < 0x20 || b > 0x7E) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      text += hex;
    } else {
      text += c;
    }
  }
  return text + "\"";
}

// The "facts" line has to come last, as the parser reads everything after it as facts. Arguments
// keep their order, one line each.
std::string HeaderText(const Header& header) {
  std::string text = std::string(kMagic) + " " + std::to_string(kFormatVersion) + "\n";
  text += "program " + Quote(header.program_version) + "\n";
  for (const std::string& argument : header.arguments) text += "argument " + Quote(argument) + "\n";
  text += "mouse " + std::string(YesNo(header.mouse)) + "\n";
  text += "display " + std::string(YesNo(header.display)) + "\n";
  text += "line-output " + std::string(YesNo(header.line_output_seen)) + "\n";
  text += "start " + TimeText(header.start_time) + "\n";
  text += "facts\n";
  return text;
}

// The stamp leaves out a count of 0, so the usual line reads "1500 key Space". The comment is lost
// on reading, since SplitLine stops at the '#'.
std::string FactLine(const Fact& fact, std::string_view comment) {
  std::string line = std::to_string(fact.at_ms);
  if (fact.pump != 0) line += "+" + std::to_string(fact.pump);
  line += ' ';
  switch (fact.kind) {
    case Fact::Kind::kInput:
      line += InputText(fact.input);
      break;
    case Fact::Kind::kWake:
      line += "wake";
      break;
    case Fact::Kind::kClock:
      line += "clock " + std::to_string(fact.clock_ms);
      break;
    case Fact::Kind::kTime:
      line += "time " + TimeText(fact.time);
      break;
    case Fact::Kind::kFile:
      line += "file " + Quote(fact.name);
      if (fact.error != FileError::kNone)
        line += " error " + FileErrorName(fact.error);
      else
        line += " content " + Quote(fact.content);
      break;
    case Fact::Kind::kEnd:
      line += "end " + std::to_string(fact.exit_code);
      break;
  }
  if (!comment.empty()) {
    line += "  # ";
    // A line end inside the comment would start a new line of the recording; like other bytes that
    // aren't printable ASCII, it becomes '?'.
    for (const char c : comment) line += (c >= 0x20 && c <= 0x7E) ? c : '?';
  }
  return line + "\n";
}

std::string Describe(const Fact& fact) {
  std::string text = FactLine(fact);
  // Drops the line end that FactLine adds.
  text.pop_back();
  const std::size_t space = text.find(' ');
  return text.substr(space + 1) + " at " + text.substr(0, space) + " ms (line " +
         std::to_string(fact.line) + ")";
}

ParseResult ParseRecording(std::string_view text) {
  ParseResult result;
  Recording recording;
  int line_number = 0;
  std::size_t at = 0;
  bool in_facts = false;
  bool ended = false;
  std::int64_t last_ms = 0;
  int last_pump = 0;
  try {
    // Tested before any line is read, so line_number is still 0 and the message carries no line
    // number.
    if (text.size() > kMostRecordingBytes)
      throw Failure{"the recording is larger than " + std::to_string(kMostRecordingBytes >> 20) +
                    " MB"};
    while (at < text.size()) {
      ++line_number;
      const std::size_t newline = text.find('\n', at);
      // Every written line ends with a line end, so a missing one means the last line may have
      // lost its tail. Without this check "end 25" cut down to "end 2" would pass as a valid fact.
      if (newline == std::string_view::npos)
        throw Failure{"the last line is cut short (no line end): the recording is truncated"};
      std::string_view line = text.substr(at, newline - at);
      at = newline + 1;
      if (line.size() > kMostLineBytes)
        throw Failure{"the line is longer than " + std::to_string(kMostLineBytes) + " bytes"};
      // Accepts files saved with CR LF line ends.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line_number == 1) {
        const std::string magic = std::string(kMagic) + " ";
        if (line.substr(0, magic.size()) != magic)
          throw Failure{"this is not a Palominka recording"};
        const std::int64_t version = ParseWhole(line.substr(magic.size()), 1000, "the version");
        if (version != kFormatVersion)
          throw Failure{"format version " + std::to_string(version) +
                        " is not one this program reads (it reads " +
                        std::to_string(kFormatVersion) + ")"};
        continue;
      }
      const std::vector<std::string> words = SplitLine(line).words;
      // Comes before the check for the end, so blank lines and comments may still follow the "end"
      // fact.
      if (words.empty()) continue;
      if (ended) throw Failure{"nothing may follow the end of the program"};
      // Header lines may stand in any order and may be missing, in which case the defaults of
      // Header hold. A repeated one replaces the earlier value, except "argument", which adds to
      // the list.
      if (!in_facts) {
        const std::string& key = words[0];
        Header& h = recording.header;
        if (key == "facts") {
          if (words.size() != 1) throw Failure{"unexpected " + Quote(words[1])};
          in_facts = true;
        } else if (key == "program" && words.size() == 2) {
          h.program_version = words[1];
        } else if (key == "argument" && words.size() == 2) {
          if (h.arguments.size() >= 256) throw Failure{"more than 256 arguments"};
          h.arguments.push_back(words[1]);
        } else if (key == "mouse" && words.size() == 2) {
          h.mouse = ParseYesNo(words[1], "mouse");
        } else if (key == "display" && words.size() == 2) {
          h.display = ParseYesNo(words[1], "display");
        } else if (key == "line-output" && words.size() == 2) {
          h.line_output_seen = ParseYesNo(words[1], "line-output");
        } else if (key == "start" && words.size() == 2) {
          h.start_time = ParseTime(words[1]);
        } else {
          throw Failure{"unknown header line " + Quote(line)};
        }
        continue;
      }
      Fact fact = ParseFact(words);
      fact.line = line_number;
      // Stamps are ordered by time, then by count, and equal ones are allowed because one query
      // can deliver several events. After 1500+2, another 1500+2 or 1501 is fine, but 1500+1 is
      // refused.
      if (fact.at_ms < last_ms || (fact.at_ms == last_ms && fact.pump < last_pump))
        throw Failure{"out of order: " + words[0] + " comes after " + std::to_string(last_ms) +
                      (last_pump != 0 ? "+" + std::to_string(last_pump) : "")};
      last_ms = fact.at_ms;
      last_pump = fact.pump;
      // Nothing requires an "end" fact: a recording that stops without one, as after a killed run,
      // is still accepted.
      ended = fact.kind == Fact::Kind::kEnd;
      recording.facts.push_back(std::move(fact));
    }
    if (line_number == 0) throw Failure{"the recording is empty"};
    if (!in_facts) throw Failure{"the recording ends before its facts begin"};
  } catch (const Failure& failure) {
    result.error = line_number == 0 ? failure.what
                                    : "line " + std::to_string(line_number) + ": " + failure.what;
    return result;
  }
  result.recording = std::move(recording);
  return result;
}

}  // namespace host::replay
