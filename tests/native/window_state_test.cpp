// What the window remembers between runs: its file's text, damaged and
// hostile files, the start options over it, and the file in the state folder.

#include "host/common/window_state.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/native/window_state_file.hpp"
#include "host/posix/user_config_home.hpp"
#include "startup/temp_dir.hpp"

namespace {

using host::common::ParseStartOptions;
using host::common::ParseWindowState;
using host::common::ScaleMode;
using host::common::WindowPlacement;
using host::common::WindowState;

WindowState Sample() {
  WindowState state;
  // A negative x is a valid place, and Sample must read back with its sign.
  state.placement = WindowPlacement{-20, 35, 1000, 700};
  state.fullscreen = true;
  state.scale = ScaleMode::kFill;
  // Zero is a stored value like any other. The start option cases below expect it to survive when
  // no volume is given.
  state.volume = 0;
  return state;
}

TEST(WindowState, ReadsBackWhatItWrote) {
  for (const WindowState& state : {Sample(), WindowState{}}) {
    std::string why;
    EXPECT_EQ(ParseWindowState(host::common::FormatWindowState(state), &why), state) << why;
  }
  // Every key may be left out; comments and empty lines are skipped.
  EXPECT_EQ(ParseWindowState("", nullptr), WindowState{});
  EXPECT_EQ(ParseWindowState("# just a note\n\nvolume=5\n", nullptr)->volume, 5);
}

TEST(WindowState, RefusesADamagedOrHostileFileWhole) {
  struct Case {
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {"volume=70\nvolume=20\n", "line 2: a key given twice"},
      {"colour=red\n", "line 1: an unknown key"},
      {"volume\n", "line 1: not key=value"},
      {"volume=101\n", "line 1: a value out of range for volume"},
      {"scale=stretch\n", "line 1: a value out of range for scale"},
      {"fullscreen=yes\n", "line 1: a value out of range for fullscreen"},
      {"x=1\ny=2\nwidth=0\nheight=9\n", "line 3: a value out of range for width"},
      {"x=99999999\n", "line 1: a value out of range for x"},
      {"x=+5\n", "line 1: a value out of range for x"},
      {"x=1\ny=2\n", "a place or size without the rest"},
      {"scale=sharp\r\n", "line 1: a control byte"},
      {"# \x1b]0;owned\x07\n", "line 1: a control byte"},
      {std::string("volume=7\0", 9), "line 1: a control byte"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(ParseWindowState(c.text, &why), std::nullopt) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

TEST(StartOptions, OverrideTheRememberedStateForTheRun) {
  // Remembered are fullscreen, kFill and volume 0, so these values in a row below mean that
  // nothing was overridden.
  const WindowState remembered = Sample();
  struct Case {
    std::vector<std::string> arguments;
    const char* environment;
    bool fullscreen;
    ScaleMode scale;
    int volume;
    std::size_t complaints;
  };
  // An argument wins over the environment, which wins over the remembered state, and of --window
  // and --fullscreen the later one counts. The environment has a word of its own: "stretch" there
  // gives kSharp, though a state file with scale=stretch is refused. Each bad argument adds one
  // complaint and leaves the remembered value, hence 3 for blur, loud and -1; the bad environment
  // value adds none. In the last row all three arguments are passed over without a complaint.
  const Case cases[] = {
      {{}, nullptr, true, ScaleMode::kFill, 0, 0},
      {{"--window"}, nullptr, false, ScaleMode::kFill, 0, 0},
      {{"--window", "--fullscreen"}, nullptr, true, ScaleMode::kFill, 0, 0},
      {{"--scale=integer", "--volume=100"}, nullptr, true, ScaleMode::kInteger, 100, 0},
      {{}, "stretch", true, ScaleMode::kSharp, 0, 0},
      {{"--scale=integer"}, "fill", true, ScaleMode::kInteger, 0, 0},
      {{"--scale=blur", "--volume=loud", "--volume=-1"}, "nonsense", true, ScaleMode::kFill, 0, 3},
      // The DOS options are the program's own.
      {{"/s", "/b5", "--fullscreen=1"}, nullptr, true, ScaleMode::kFill, 0, 0},
  };
  for (const Case& c : cases) {
    const auto options = ParseStartOptions(c.arguments, c.environment);
    const WindowState run = host::common::WithStartOptions(remembered, options);
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    EXPECT_EQ(run.fullscreen, c.fullscreen);
    EXPECT_EQ(run.scale, c.scale);
    EXPECT_EQ(run.volume, c.volume);
    EXPECT_EQ(run.placement, remembered.placement);
    EXPECT_EQ(options.complaints.size(), c.complaints);
  }
  // A value shown in a complaint is shown as glyphs, never as a control sequence.
  const auto options = ParseStartOptions({"--scale=\x1b[2J"});
  // An assertion that ends the test, because the next line reads the first element.
  ASSERT_EQ(options.complaints.size(), 1u);
  EXPECT_EQ(options.complaints[0].find('\x1b'), std::string::npos) << options.complaints[0];
}

TEST(WindowStateFile, LivesInTheStateFolder) {
  EXPECT_EQ(host::UserStateHomeFrom("/x/state/", "/home/p"), "/x/state");
  // A relative folder would depend on the current directory, so it is passed over for the home
  // folder, just as if it were not set.
  EXPECT_EQ(host::UserStateHomeFrom("relative", "/home/p"), "/home/p/.local/state");
  EXPECT_EQ(host::UserStateHomeFrom(nullptr, "/home/p/"), "/home/p/.local/state");
  EXPECT_EQ(host::UserStateHomeFrom(nullptr, nullptr), "");
}

// Reads stderr's lines written while `action` ran.
template <typename Action>
std::string ErrorsOf(Action action) {
  std::FILE* errors = std::tmpfile();
  action(errors);
  // Going back to the start is needed before reading what was written, both for the position and
  // because C requires a reposition between writing and reading one stream.
  std::rewind(errors);
  std::string text;
  // An int holds each byte as well as EOF; in a signed char the byte 0xFF could not be told from
  // the end.
  for (int c; (c = std::fgetc(errors)) != EOF;) text += static_cast<char>(c);
  std::fclose(errors);
  return text;
}

TEST(WindowStateFile, SavesIntoANewFolderAndLoadsItBack) {
  testing_support::TempDir dir;
  // Neither of the two folders exists yet, so saving has to create both.
  const std::string path = dir.File("state/palominka/window");
  EXPECT_EQ(
      ErrorsOf([&](std::FILE* e) { EXPECT_EQ(host::LoadWindowState(path, e), WindowState{}); }),
      "");  // no file yet: the defaults, silently
  EXPECT_EQ(ErrorsOf([&](std::FILE* e) { EXPECT_TRUE(host::SaveWindowState(path, Sample(), e)); }),
            "");
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("state/palominka").c_str(), &st), 0);
  // The mask drops the file type bits. Only the owner may enter the new folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(ErrorsOf([&](std::FILE* e) { EXPECT_EQ(host::LoadWindowState(path, e), Sample()); }),
            "");
  // Rewritten whole, no file of its own left beside it.
  ASSERT_TRUE(host::SaveWindowState(path, WindowState{}, stderr));
  EXPECT_EQ(host::LoadWindowState(path, stderr), WindowState{});
  // A default directory_iterator marks the end, so the distance is the number of entries: the
  // state file alone. A leftover temporary file would make it 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("state/palominka")),
                          std::filesystem::directory_iterator{}),
            1);
}

TEST(WindowStateFile, IgnoresADamagedOrStrangeFileWithOneLine) {
  testing_support::TempDir dir;
  dir.Write("damaged", "width=1000\nx=");
  // A line of '#' is a valid comment, so it is the size that must get this file refused.
  dir.Write("huge", std::string(5000, '#'));
  std::filesystem::create_directory(dir.File("folder"));
  // Opening a fifo for reading normally blocks until someone opens it for writing, and nobody does
  // here. A loader that opened it like a plain file would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  // The value is out of range so that a message is due, and the message must name a path that
  // holds an escape sequence without passing it on.
  dir.Write("bad\x1b[31mname", "volume=300\n");
  for (const char* name : {"damaged", "huge", "folder", "fifo", "bad\x1b[31mname"}) {
    SCOPED_TRACE(name);
    const std::string errors = ErrorsOf(
        [&](std::FILE* e) { EXPECT_EQ(host::LoadWindowState(dir.File(name), e), WindowState{}); });
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("palominka: the remembered window in "), std::string::npos) << errors;
    EXPECT_EQ(errors.find('\x1b'), std::string::npos) << errors;
  }
  const std::string errors =
      ErrorsOf([&](std::FILE* e) { host::LoadWindowState(dir.File("damaged"), e); });
  EXPECT_NE(errors.find("ignored: line 2: a value out of range for x"), std::string::npos)
      << errors;
}

}  // namespace
