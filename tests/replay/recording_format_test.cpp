// The recording's text: every fact written is read back as it was, and a
// damaged or hostile file is refused with the line that is wrong.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/replay_run.hpp"
#include "host/posix/recording_file.hpp"
#include "host/replay/recording.hpp"
#include "startup/temp_dir.hpp"

namespace {

using host::InputEvent;
using host::replay::Fact;
using host::replay::FactLine;
using host::replay::Header;
using host::replay::HeaderText;
using host::replay::ParseRecording;

const std::string kHead = "palominka-recording 1\nprogram \"3.1\"\nfacts\n";

TEST(RecordingFormat, EveryFactReadsBackAsItWasWritten) {
  Header header;
  header.program_version = "3.1";
  // The last argument holds a quote, a backslash, an escape byte and 0xFF, so the writer has to
  // escape each of them and the parser has to undo it.
  header.arguments = {"/u", "/b20", "\"odd\\ \x1b[2J\xff"};
  header.mouse = false;
  header.line_output_seen = false;
  header.start_time = {23, 59, 58, 999};
  std::vector<Fact> facts(9);
  facts[0].input = InputEvent::Press(host::Key::kF4, host::modifier::kShift | host::modifier::kAlt);
  facts[1].input = InputEvent::Press({host::Key::kKeypadEnter, host::modifier::kNumLock, true});
  facts[2].input = InputEvent::Text(U'\u00e1', true);
  facts[3].input = InputEvent::Buttons(host::kLeftButton | host::kRightButton);
  facts[4].input = InputEvent::Quit();
  facts[5].kind = Fact::Kind::kWake;
  facts[6].kind = Fact::Kind::kClock;
  // Fact 6 is stamped 160 ms below, so 9000 lies ahead of it; the parser refuses a clock that goes
  // back.
  facts[6].clock_ms = 9000;
  facts[7].kind = Fact::Kind::kFile;
  facts[7].name = "PALOM.DAT";
  // The length is given because the string holds a zero byte, at which a plain C string would end
  // after 7 bytes. The literal has 10 characters, so 11 also takes in its terminator and the
  // content ends with a second zero.
  facts[7].content = std::string("a\r\n\"b\"\\\x00\x1b\xfe", 11);
  // The end has to be the last fact, since the parser lets nothing follow it.
  facts[8].kind = Fact::Kind::kEnd;
  facts[8].exit_code = 5;
  std::string text = HeaderText(header);
  for (std::size_t i = 0; i < facts.size(); ++i) {
    // Times run 100, 110, up to 180, so the facts are in order whatever their pump is; the pump
    // cycles through 0, 1 and 2.
    facts[i].at_ms = 100 + static_cast<std::int64_t>(i) * 10;
    facts[i].pump = static_cast<int>(i % 3);
    // The extra text given with the first fact carries an escape byte, so the check of printable
    // characters covers that text too.
    text += FactLine(facts[i], i == 0 ? "bios \x1b[31m" : "");
  }
  // Nothing a terminal would take for a control sequence is in the text.
  for (const char c : text) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E)) << int(c);
  const host::replay::ParseResult parsed = ParseRecording(text);
  // An assertion that stops the test, because the lines below dereference the recording.
  ASSERT_TRUE(parsed.recording) << parsed.error;
  EXPECT_EQ(parsed.recording->header.arguments, header.arguments);
  EXPECT_FALSE(parsed.recording->header.mouse);
  EXPECT_FALSE(parsed.recording->header.line_output_seen);
  EXPECT_EQ(parsed.recording->header.start_time.millisecond, 999);
  // The sizes must agree before the loop indexes both lists by the same i.
  ASSERT_EQ(parsed.recording->facts.size(), facts.size());
  for (std::size_t i = 0; i < facts.size(); ++i) {
    const Fact& got = parsed.recording->facts[i];
    SCOPED_TRACE(FactLine(facts[i]));
    EXPECT_EQ(got.kind, facts[i].kind);
    EXPECT_EQ(got.at_ms, facts[i].at_ms);
    EXPECT_EQ(got.pump, facts[i].pump);
    // Writing both facts out again compares whatever FactLine puts in a line, without a comparison
    // for each kind of fact.
    EXPECT_EQ(FactLine(got), FactLine(facts[i]));
  }
  // Content and key are also compared as values: two equal lines would not show a loss that
  // happened in the writing itself.
  EXPECT_EQ(parsed.recording->facts[7].content, facts[7].content);
  EXPECT_EQ(parsed.recording->facts[1].input.key, facts[1].input.key);
}

TEST(RecordingFormat, RefusesADamagedRecordingWithTheLineThatIsWrong) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // Each expected error is the start of the message, so a case pins the line and the cause and
  // leaves the rest of the wording free.
  const Case cases[] = {
      {"empty", "", "the recording is empty"},
      {"not a recording", "hello\n", "line 1: this is not a Palominka recording"},
      {"a later version", "palominka-recording 2\n", "line 1: format version 2"},
      {"no facts", "palominka-recording 1\nprogram \"3.1\"\n",
       "line 2: the recording ends before its facts"},
      {"truncated in a line", kHead + "100 key Space\n200 key Spa", "line 5: the last line is cut"},
      {"garbage", kHead + "100 key Space\n\x01\xfe garbage\n",
       "line 5: the time \"\\x01\\xFE\" is not a whole number"},
      {"unknown fact", kHead + "100 dance\n", "line 4: unknown fact \"dance\""},
      {"unknown key", kHead + "100 key Hyper\n", "line 4: unknown key \"Hyper\""},
      {"unknown modifier", kHead + "100 key super+A\n", "line 4: unknown modifier \"super\""},
      {"out of order", kHead + "200 key A\n100 key B\n",
       "line 5: out of order: 100 comes after 200"},
      {"out of order in one ms", kHead + "200+3 key A\n200+1 key B\n",
       "line 5: out of order: 200+1 comes after 200+3"},
      {"buttons out of range", kHead + "100 buttons 9\n", "line 4: the buttons \"9\""},
      {"negative time", kHead + "-5 key A\n", "line 4: the time \"-5\""},
      {"time beyond reach", kHead + "99999999999999999999 key A\n", "line 4: the time"},
      {"surrogate", kHead + "100 text U+D800\n", "line 4: text character \"U+D800\""},
      {"open quote", kHead + "100 file \"palom.dat content \"x\"\n", "line 4:"},
      {"bad escape", kHead + "100 file \"a\\q\" content \"\"\n", "line 4: unknown escape"},
      {"path as a file name", kHead + "100 file \"../x\" content \"\"\n",
       "line 4: file name \"../x\" is not a plain name"},
      {"clock going back", kHead + "100 clock 50\n", "line 4: the clock must run ahead"},
      {"after the end", kHead + "100 end 0\n200 key A\n", "line 5: nothing may follow the end"},
      {"unknown header", "palominka-recording 1\nvolume 11\nfacts\n", "line 2: unknown header"},
      {"long line", kHead + "100 file \"x\" content \"" + std::string(70000, 'a') + "\"\n",
       "line 4: the line is longer than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const host::replay::ParseResult parsed = ParseRecording(c.text);
    EXPECT_FALSE(parsed.recording);
    // If the message is shorter than the expected start, substr returns all of it and the
    // comparison fails, as it should.
    EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << parsed.error;
  }
}

// What the player sees of a refused recording: one line naming the file and
// the line that is wrong, with no byte of the file that a terminal would obey,
// and an exit code of its own before anything of the game starts.
TEST(RecordingFormat, TheProgramRefusesABadRecordingWithOneClearLine) {
  testing_support::TempDir dir;
  dir.Write("truncated.rec", kHead + "100 key Space\n200 key Spa");
  // The time is read up to the first space, so the control bytes land in the field that the
  // message quotes back.
  dir.Write("garbage.rec", kHead + "100 key Space\n\x1b[2J\x07 junk\n");
  dir.Write("disorder.rec", kHead + "300 key A\n100 key B\n");
  {
    const int fd = ::open(dir.File("huge.rec").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // 100 << 20 is 104,857,600 bytes, which still fits an int.
    ASSERT_EQ(::ftruncate(fd, 100 << 20), 0);  // 100 MB (sparse: nothing to write)
    ::close(fd);
  }
  ASSERT_EQ(::mkfifo(dir.File("pipe.rec").c_str(), 0600), 0);  // would block a plain open
  struct Case {
    const char* file;
    std::string message;
  };
  // The messages start at the file name because the folder before it differs from run to run. The
  // last three stop after the name, so the reason given there is not pinned.
  const Case cases[] = {
      {"truncated.rec", "truncated.rec\" is refused: line 5: the last line is cut short"},
      {"garbage.rec", "garbage.rec\" is refused: line 5: the time \"\\x1B[2J\\x07\""},
      {"disorder.rec", "disorder.rec\" is refused: line 5: out of order: 100 comes after 300"},
      {"huge.rec", "huge.rec\": "},
      {"pipe.rec", "pipe.rec\": "},
      {"missing.rec", "missing.rec\": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> arguments = {"--replay", dir.File(c.file)};
    app::ReplayCommand command;
    // Capturing starts just before the call and ends just after it, so what is checked below is
    // the output of TakeReplayOptions alone.
    testing::internal::CaptureStderr();
    const int code = app::TakeReplayOptions(arguments, command);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, app::kExitRecordingRefused);
    EXPECT_FALSE(command.recording);
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // A byte above 0x7E fails whether char is signed or not: 0xFE is -2 or 254, and both lie
    // outside the range. The escape and bell bytes of garbage.rec must therefore arrive spelled
    // out as text.
    for (const char ch : said) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch <= 0x7E)) << said;
  }
}

// Create must return null for a path that is a link, and must do so before it touches the file the
// link points to.
TEST(RecordingFormat, TheRecordingIsNotWrittenThroughASymbolicLink) {
  testing_support::TempDir dir;
  dir.Write("target", "keep");
  ASSERT_EQ(::symlink(dir.File("target").c_str(), dir.File("link.rec").c_str()), 0);
  std::string error;
  EXPECT_EQ(host::RecordingWriter::Create(dir.File("link.rec"), &error), nullptr);
  // The null result alone would not show a target that had been emptied before the refusal.
  EXPECT_EQ(dir.Read("target"), "keep");
}

}  // namespace
