// Screenshots: the PNG bytes of what the window shows, the pictures folder the
// xdg-user-dirs way, and numbered files that never overwrite anything.

#include "host/common/screenshot.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "host/common/screen_render.hpp"
#include "host/png/png_encoder.hpp"
#include "host/posix/screenshot_files.hpp"
#include "startup/temp_dir.hpp"
#include "support/png_reader.hpp"

namespace {

using testing_support::DecodePng;
using testing_support::TempDir;

// Packs a colour as 0xRRGGBB, the form in which DecodePng's pixels are compared. Palette entry 1
// of the next test, {16, 3, 254}, becomes 0x1003FE.
std::uint32_t Rgb24(host::Rgb c) {
  return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

TEST(ScreenshotPng, GraphicsKeepTheFrameAndItsPalette) {
  std::vector<std::uint8_t> pixels(640 * 480);
  // 7 and 16 share no factor, so each run of 16 pixels uses every palette index once: 0, 7, 14, 5
  // and so on.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 % 16);
  host::ScreenView view;
  view.mode = host::ScreenView::Mode::kGraphics;
  view.pixels = pixels.data();
  // Red and blue both differ from entry to entry, so a pixel given the wrong index, or a palette
  // stored in another order, cannot compare equal.
  for (int i = 0; i < 16; ++i)
    view.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 16), 3,
                                                 static_cast<std::uint8_t>(255 - i)};
  const std::string png = host::common::ScreenshotPng(view);
  const auto image = DecodePng(png);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 640);
  ASSERT_EQ(image->height, 480);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    ASSERT_EQ(image->rgb[i], Rgb24(view.palette[pixels[i]])) << "pixel " << i;
  // Indexed colour, one byte a pixel: the PNG is the frame itself.
  EXPECT_EQ(png[25], 3);
  EXPECT_EQ(host::common::ScreenshotPng(view), png) << "the same picture gives the same bytes";
}

TEST(ScreenshotPng, TextIsDrawnAsTheWindowDrawsItInItsLitPhase) {
  std::vector<host::TextCell> cells(80 * 25, host::TextCell{' ', 0x07});
  cells[0] = {'A', 0x1E};
  cells[1] = {'B', 0x8C};  // blinking
  // The mode stays at its default, which has to be text here: 80 x 25 cells come out as 640 x 400,
  // so a cell is 8 x 16 pixels.
  host::ScreenView view;
  view.cells = cells.data();
  view.cursor_column = 5;
  view.cursor_row = 3;
  view.cursor_visible = true;
  const auto image = DecodePng(host::common::ScreenshotPng(view));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 640);
  ASSERT_EQ(image->height, 400);
  std::vector<std::uint32_t> lit(640 * 400);
  // The expected picture comes from the renderer itself, with both phase flags on, so this checks
  // that the two agree and not what the glyphs look like.
  host::common::RenderText(view, {true, true}, lit.data(), 640);
  // RenderText's pixels are 32 bits wide and the decoded ones carry only 24 bits of colour, so the
  // top byte is cleared before comparing.
  for (std::uint32_t& pixel : lit) pixel &= 0xFFFFFF;
  EXPECT_EQ(image->rgb, lit);
  // The dark phase guards the check above: if the blinking B and the cursor left no mark on the
  // picture, lit and dark would be equal and the phase would go untested.
  std::vector<std::uint32_t> dark(640 * 400);
  host::common::RenderText(view, {false, false}, dark.data(), 640);
  for (std::uint32_t& pixel : dark) pixel &= 0xFFFFFF;
  EXPECT_NE(image->rgb, dark) << "the blinking glyph and the cursor show";
}

TEST(PngEncoder, ManyColoursFallBackToRgb) {
  // 400 pixels, each of its own colour. The largest product, 399 * 40503 = 16160697, stays below
  // 2^24, so no colour repeats and the alpha byte stays 0xFF.
  std::vector<std::uint32_t> argb(40 * 10);
  for (std::size_t i = 0; i < argb.size(); ++i)
    argb[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 40503);
  const std::string png = host::png::EncodeArgb(40, 10, argb.data());
  // Byte 25 of a PNG is its colour type: 8 bytes of signature, 4 of chunk length, 4 of chunk name,
  // 4 of width, 4 of height and 1 of bit depth come before it. 2 means RGB, 3 means a palette.
  EXPECT_EQ(png[25], 2) << "400 colours do not fit a palette";
  const auto image = DecodePng(png);
  ASSERT_TRUE(image);
  for (std::size_t i = 0; i < argb.size(); ++i) ASSERT_EQ(image->rgb[i], argb[i] & 0xFFFFFF);
  // The first 256 pixels still all differ, which is the most colours a PNG palette can hold, so an
  // index cut off or off by one at the limit shows up here.
  argb.resize(256);
  const auto indexed = DecodePng(host::png::EncodeArgb(32, 8, argb.data()));
  ASSERT_TRUE(indexed);
  for (std::size_t i = 0; i < argb.size(); ++i) ASSERT_EQ(indexed->rgb[i], argb[i] & 0xFFFFFF);
}

TEST(ScreenshotFiles, PicturesFolderFollowsXdgUserDirs) {
  // The inputs are the environment value, null when unset, and the text of user-dirs.dirs; folder
  // is the result expected for the home /home/p.
  struct Case {
    const char* name;
    const char* env;
    const char* user_dirs;
    const char* folder;
  };
  // The order the cases pin down: an absolute environment value, then the last usable line of
  // user-dirs.dirs, then Pictures in the home. A value that is neither absolute nor begins with
  // $HOME as a whole word is passed over, not joined to the home.
  const Case cases[] = {
      {"nothing set", nullptr, "", "/home/p/Pictures"},
      {"the environment wins", "/media/shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/media/shots"},
      {"a relative environment value is no folder", "shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/p/Bilder"},
      {"user-dirs.dirs with $HOME", nullptr,
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Plocha\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Obr\xc3\xa1zky\"\n",
       "/home/p/Obr\xc3\xa1zky"},
      {"an absolute value, escapes taken literally", nullptr,
       "  XDG_PICTURES_DIR=\"/data/my \\\"pics\\\"\"\n", "/data/my \"pics\""},
      {"the last line counts", nullptr,
       "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"", "/home/p/B"},
      {"$HOME alone", nullptr, "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/p"},
      {"a commented line", nullptr, "#XDG_PICTURES_DIR=\"/x\"\n", "/home/p/Pictures"},
      {"a relative value", nullptr, "XDG_PICTURES_DIR=\"Pictures2\"\n", "/home/p/Pictures"},
      {"$HOMEX is not $HOME", nullptr, "XDG_PICTURES_DIR=\"$HOMEX/a\"\n", "/home/p/Pictures"},
      {"an unclosed quote", nullptr, "XDG_PICTURES_DIR=\"/x\n", "/home/p/Pictures"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host::PicturesFolder(c.env, c.user_dirs, "/home/p"), c.folder) << c.name;
}

// These tests change variables of the whole process, so the fixture puts the three of them back
// for whatever runs next.
class ScreenshotFolderEnvironment : public testing::Test {
 protected:
  void SetUp() override {
    // The values are copied into strings because a later setenv may invalidate what getenv
    // returned. An unset variable is not recorded, which keeps it apart from one set to nothing.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"})
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
  }
  void TearDown() override {
    // All three are cleared first, so one that a test set but that was unset before does not stay
    // behind.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(ScreenshotFolderEnvironment, ReadsUserDirsFromTheConfigFolder) {
  TempDir home;
  setenv("HOME", home.path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_PICTURES_DIR");
  // Each step from here on adds a source that outranks the ones before it, and the earlier ones
  // stay in place. With no .config folder yet, the default applies.
  EXPECT_EQ(host::ScreenshotFolder(), home.path() + "/Pictures/Palominka");
  std::filesystem::create_directories(home.File(".config"));
  // The slash at the end of the value must not be doubled when Palominka is appended.
  home.Write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotky/\"\n");
  EXPECT_EQ(host::ScreenshotFolder(), home.path() + "/Fotky/Palominka");
  std::filesystem::create_directories(home.File("elsewhere"));
  home.Write("elsewhere/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/pics\"\n");
  // The file in .config is still there, so this shows that XDG_CONFIG_HOME replaces that folder.
  setenv("XDG_CONFIG_HOME", home.File("elsewhere").c_str(), 1);
  EXPECT_EQ(host::ScreenshotFolder(), "/srv/pics/Palominka");
  setenv("XDG_PICTURES_DIR", "/tmp/p", 1);
  EXPECT_EQ(host::ScreenshotFolder(), "/tmp/p/Palominka");
}

// A user-dirs.dirs that would hang or exhaust the reader is passed over at
// once, with a note that names it; the default folder is used.
TEST_F(ScreenshotFolderEnvironment, AUserDirsThatIsNoSmallRegularFileIsPassedOverWithANote) {
  TempDir home;
  setenv("HOME", home.path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_PICTURES_DIR");
  std::filesystem::create_directories(home.File(".config"));
  const std::string user_dirs = home.File(".config/user-dirs.dirs");
  // A valid setting on purpose: if the oversized file were read after all, the result would be Big
  // and not the default Pictures.
  const std::string big = "XDG_PICTURES_DIR=\"$HOME/Big\"\n";
  const struct {
    const char* kind;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(user_dirs.c_str(), 0600), 0); }, "not a regular file"},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", user_dirs); },
       "not a regular file"},
      {"a 100 MB file",
       [&] {
         home.Write(".config/user-dirs.dirs", big);
         // Growing the file fills it with zeros after the valid line, up to 100 << 20 = 104857600
         // bytes, without writing them out here.
         std::filesystem::resize_file(user_dirs, 100 << 20);
       },
       "too large"},
  };
  for (const auto& c : cases) {
    // Makes room for the next kind, as mkfifo and create_symlink fail on an existing name. On the
    // link it removes the link, not /dev/zero, and a missing file is no error.
    std::filesystem::remove(user_dirs);
    c.make();
    std::string note;
    EXPECT_EQ(host::ScreenshotFolder(&note), home.path() + "/Pictures/Palominka") << c.kind;
    EXPECT_EQ(note, "ignored " + user_dirs + ": " + c.reason) << c.kind;
  }
  std::filesystem::remove(user_dirs);
  std::string note;
  host::ScreenshotFolder(&note);
  EXPECT_EQ(note, "") << "a missing user-dirs.dirs is no fault";
}

TEST(ScreenshotFiles, NumbersFollowTheHighestAndNothingIsOverwritten) {
  TempDir dir;
  // None of a, b and Palominka exists yet, so the first save has to make the parents too.
  const std::string folder = dir.File("a/b/Palominka");
  host::SavedScreenshot saved = host::SaveScreenshot(folder, "first");
  ASSERT_TRUE(saved.saved) << saved.error;
  EXPECT_EQ(saved.path, folder + "/palominka-0001.png");
  EXPECT_EQ(dir.Read("a/b/Palominka/palominka-0001.png"), "first");

  // Files of other names do not count; the highest number does, gaps stay.
  for (const char* name : {"palominka-0007.png", "palominka-x.png", "palominka-0099.txt",
                           "other-0050.png", "palominka-.png"})
    dir.Write(std::string("a/b/Palominka/") + name, "old");
  // Only 0001 and 0007 fit the pattern, so the next is 0008. Counting the .txt would give 0100,
  // counting the other prefix 0051.
  saved = host::SaveScreenshot(folder, "second");
  EXPECT_EQ(saved.path, folder + "/palominka-0008.png");
  // A name taken meanwhile, even by a link to elsewhere, is skipped, never
  // written through.
  ASSERT_EQ(symlink(dir.File("target").c_str(), (folder + "/palominka-0009.png").c_str()), 0);
  // This leaves 0001, 0006 and a foreign 0008 beside the 0009 link. The gap at 7 must not be
  // refilled, so 0010 is the first number that may be used.
  std::filesystem::remove(folder + "/palominka-0007.png");
  std::filesystem::rename(folder + "/palominka-0008.png", folder + "/palominka-0006.png");
  dir.Write("a/b/Palominka/palominka-0008.png", "kept");
  saved = host::SaveScreenshot(folder, "third");
  EXPECT_EQ(saved.path, folder + "/palominka-0010.png");
  // The link dangles, so a save that followed it would have created target.
  EXPECT_FALSE(dir.Exists("target"));
  EXPECT_EQ(dir.Read("a/b/Palominka/palominka-0008.png"), "kept");
  EXPECT_EQ(dir.Read("a/b/Palominka/palominka-0001.png"), "first");
  EXPECT_EQ(dir.Read("a/b/Palominka/palominka-0010.png"), "third");
  // Numbers grow past four digits.
  dir.Write("a/b/Palominka/palominka-12345.png", "old");
  EXPECT_EQ(host::SaveScreenshot(folder, "x").path, folder + "/palominka-12346.png");
}

TEST(ScreenshotFiles, AFolderThatCannotBeMadeSavesNothing) {
  TempDir dir;
  dir.Write("file", "not a folder");
  // A regular file stands where the parent folder should be, so creating the folder fails whatever
  // the user's rights. The failure comes back in the result, with a reason, and not as an
  // exception.
  const host::SavedScreenshot saved = host::SaveScreenshot(dir.File("file/Palominka"), "png");
  EXPECT_FALSE(saved.saved);
  EXPECT_FALSE(saved.error.empty());
  EXPECT_EQ(dir.Read("file"), "not a folder");
}

}  // namespace
