// The logo: its bitmap as the build makes it, the program file that carries
// it, and DrawLogo reading it back from the end of the program file.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "game/game_state.hpp"
#include "logotool/logo_map.hpp"
#include "platform/pc.hpp"
#include "screen/game_screen.hpp"
#include "screen/logo.hpp"
#include "screen/picture.hpp"
#include "startup/colour_schemes.hpp"
#include "startup/temp_dir.hpp"
#include "support/run_game.hpp"

namespace {

using picture::At;
using picture::Rect;
using Bytes = std::string;

// The real logo is made of colours 2, 12 and 15 only, so on this ground a pixel that DrawLogo
// leaves alone cannot pass for a painted one.
constexpr int kGround = 6;
// DrawLogo (491, 421), as the game screen calls it, paints this.
constexpr Rect kPicture{492, 422, 622, 474};

// A file that cannot be opened gives an empty string and no error, so the caller can notice it
// only by the size.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bitmap fields are little-endian, so the loop starts at the highest byte: 8A 0E 00 00 at offset 2
// becomes 0x0E, then 0x0E8A = 3722. The whole field must lie inside `bmp`.
std::uint32_t Field(const Bytes& bmp, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int k = size - 1; k >= 0; --k)
    value = value << 8 | static_cast<std::uint8_t>(bmp[at + static_cast<std::size_t>(k)]);
  return value;
}

// Image column `column` of stored row `row` (0 = bottom) of a bitmap file.
int Nibble(const Bytes& bmp, int row, int column) {
  // Pixels start at 118, after 14 + 40 header bytes and 16 palette entries of 4 bytes. A row of
  // 133 half-byte pixels needs 67 bytes and is padded to 68, a multiple of 4. Row 1, column 3 is
  // the low half of byte 118 + 68 + 1 = 187.
  const auto byte =
      static_cast<std::uint8_t>(bmp[118 + static_cast<std::size_t>(row * 68 + column / 2)]);
  return column % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// A bitmap file whose every pixel says where it is, built byte by byte from the
// file layout (stored row 0 at the bottom), not by the logo tool.
// The header of the game's bitmap: what makes a trailer the logo.
void WriteLogoHeader(Bytes& bmp) {
  // The sizes depend on each other: 53 rows of 68 bytes make 3604, and the 118 bytes in front
  // bring the file to 3722. Header fields not listed keep what the caller put in `bmp`, which must
  // already have its full length.
  const struct {
    std::size_t at;
    int size;
    std::uint32_t value;
  } fields[] = {{2, 4, 3722}, {10, 4, 118}, {14, 4, 40}, {18, 4, 133}, {22, 4, 53},
                {26, 2, 1},   {28, 2, 4},   {30, 4, 0},  {34, 4, 3604}};
  bmp[0] = 'B';
  bmp[1] = 'M';
  // The lowest byte goes first, the order Field undoes: 3722 is stored as 8A 0E 00 00.
  for (const auto& f : fields)
    for (int k = 0; k < f.size; ++k)
      bmp[f.at + static_cast<std::size_t>(k)] = static_cast<char>(f.value >> (8 * k) & 0xFF);
}

// One row up changes the two halves of a byte by 3 and 1, one byte to the right by 1 and 5, so a
// picture shifted that way shows as wrong pixels. Two salts from 0 to 15 differ at every pixel.
// With salt 0, byte 1 of row 0 is 0x15.
Bytes TellTaleBitmap(int salt) {
  Bytes bmp(3722, '\0');
  WriteLogoHeader(bmp);
  for (int row = 0; row < 53; ++row)
    for (int m = 0; m < 68; ++m)
      bmp[118 + static_cast<std::size_t>(row * 68 + m)] =
          static_cast<char>(((row * 3 + m + salt) % 16) << 4 | (row + m * 5 + salt) % 16);
  return bmp;
}

// A second call with the same name replaces the file under the same path, because the folder is
// created once and kept until the process ends.
std::string WriteTempFile(const std::string& name, const Bytes& bytes) {
  // A folder of this run's own: the same test may run in another build at once.
  static const testing_support::TempDir dir;
  const std::string path = dir.File(name);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the path is handed out.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

// The screen after DrawLogo (491, 421) on a solid ground.
sim::SimResult DrawnLogo(sim::SimOptions options = testing_support::WithProgramFile()) {
  return testing_support::RunOnMachine(
      [] {
        // The ground covers the whole screen first, so anything DrawLogo paints, or fails to
        // paint, can be told from it at every pixel.
        pc::SetFillStyle(pc::kSolidFill, kGround);
        pc::Bar(0, 0, 639, 479);
        palominka::DrawLogo(491, 421);
      },
      std::move(options));
}

// The painted pixels as the bitmap gives them: only x 492..622 by y 422..474,
// image column c at x 490 + c, stored row r at y 474 - r.
int ExpectedPixel(const Bytes& bmp, int x, int y) {
  // Image columns 0 and 1 would fall at x 490 and 491, outside the picture, and are expected to
  // stay ground. Pixel (492, 474) is column 2 of row 0, and (622, 422) is column 132 of row 52.
  if (!picture::Inside(kPicture, x, y)) return kGround;
  return Nibble(bmp, 474 - y, x - 490);
}

// Counts over the full screen, not just the picture, so paint that strays outside it is wrong too.
int WrongPixels(const picture::Frame& frame, const Bytes& bmp) {
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) wrong += At(frame, x, y) != ExpectedPixel(bmp, x, y);
  return wrong;
}

TEST(LogoBitmap, HeaderAndPixelsAreThoseTheGameExpects) {
  const Bytes bmp = ReadAll(PALOMINKA_LOGO_BMP);
  // This has to stop the test: the reads below index into `bmp` without a bounds check, and a file
  // that could not be read is empty.
  ASSERT_EQ(bmp.size(), 3722u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  struct {
    std::size_t at;
    int size;
    std::uint32_t value;
  } const fields[] = {{2, 4, 3722},  {6, 4, 0},     {10, 4, 118}, {14, 4, 40}, {18, 4, 133},
                      {22, 4, 53},   {26, 2, 1},    {28, 2, 4},   {30, 4, 0},  {34, 4, 3604},
                      {38, 4, 3790}, {42, 4, 3800}, {46, 4, 0},   {50, 4, 0}};
  for (const auto& f : fields) EXPECT_EQ(Field(bmp, f.at, f.size), f.value) << "offset " << f.at;
  std::map<int, int> values;
  for (int row = 0; row < 53; ++row) {
    for (int column = 0; column < 133; ++column) ++values[Nibble(bmp, row, column)];
    // The 133 pixels end in the high half of byte 66, which leaves its low half and byte 67 as
    // padding.
    EXPECT_EQ(Nibble(bmp, row, 133), 0) << "padding nibble, row " << row;
    EXPECT_EQ(bmp[118 + static_cast<std::size_t>(row * 68 + 67)], 0) << "padding byte, row " << row;
  }
  // The size has to be checked before the lines below, since `values[...]` inserts a missing
  // colour and would raise the count. Three colours here, and counts above zero for 2, 12 and 15,
  // leave no room for any other colour.
  EXPECT_EQ(values.size(), 3u);
  EXPECT_GT(values[2], values[15]) << "a ground of 2 with lettering in 15 and 12";
  EXPECT_GT(values[12], 0);
  EXPECT_GT(values[15], 0);
}

TEST(LogoBitmap, TopRowOfTheMapIsTheLastStoredRow) {
  logotool::Pixels pixels{};
  std::string error;
  ASSERT_TRUE(logotool::ParseMap(ReadAll(PALOMINKA_LOGO_MAP), pixels, error)) << error;
  const Bytes bmp = ReadAll(PALOMINKA_LOGO_BMP);
  int wrong = 0;
  // Map row 0 is compared with stored row 52 and map row 52 with stored row 0. All 133 columns
  // count here, also the two that DrawLogo does not paint.
  for (int y = 0; y < 53; ++y)
    for (int x = 0; x < 133; ++x)
      wrong += Nibble(bmp, 52 - y, x) !=
               pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  EXPECT_EQ(wrong, 0);
}

TEST(LogoBitmap, MapErrorsNameTheirLine) {
  const std::string ground_row(133, '.');
  std::string rows;
  for (int k = 0; k < 53; ++k) rows += ground_row + "\n";
  const std::string legend = "# comment\ncolour . 2\n";
  struct {
    const char* name;
    std::string map;
    const char* error;
  } const cases[] = {
      {"complete", legend + rows, ""},
      {"row missing", legend + rows.substr(134), "52 rows"},
      {"short row", legend + rows.substr(0, 133 * 2 + 2) + "...\n" + rows.substr(134 * 3),
       "line 5"},
      {"character without colour", legend + "x" + rows.substr(1), "line 3: character 'x'"},
      {"bad colour line", "colour . 16\n" + rows, "line 1"},
  };
  for (const auto& c : cases) {
    logotool::Pixels pixels{};
    std::string error;
    const bool parsed = logotool::ParseMap(c.map, pixels, error);
    EXPECT_EQ(parsed, std::string(c.error).empty()) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

TEST(ProgramFile, EndsWithTheLogoBitmap) {
  const Bytes bmp = ReadAll(PALOMINKA_LOGO_BMP);
  for (const std::string& path :
       {std::string(PALOMINKA_PROGRAM), testing_support::DefaultProgramPath()}) {
    const Bytes program = ReadAll(path);
    // The bitmap must start beyond offset 65535, a place that 16 bits cannot hold. The check also
    // keeps the subtraction below from wrapping on a short or unreadable file.
    ASSERT_GT(program.size(), 65535u + 3722u) << path;
    EXPECT_EQ(program.substr(program.size() - 3722), bmp) << path;
  }
}

TEST(DrawLogo, PaintsTheBitmapAtTheEndOfAProgramFileOfAnySize) {
  // The stand-in program file is longer than 64 KiB.
  const Bytes program = ReadAll(testing_support::DefaultProgramPath());
  EXPECT_EQ(WrongPixels(DrawnLogo().frame, program.substr(program.size() - 3722)), 0);

  // Rows bottom up, columns 2..132: a picture whose every pixel is different.
  const Bytes bmp = TellTaleBitmap(0);
  // The bitmap starts at offset 1000 here and beyond 65535 in the program file above, so its place
  // has to be worked out from the size of the file.
  sim::SimOptions options;
  options.program_path = WriteTempFile("telltale", Bytes(1000, 'x') + bmp);
  EXPECT_EQ(WrongPixels(DrawnLogo(std::move(options)).frame, bmp), 0);
}

TEST(DrawLogo, ReplacedTrailerChangesThePictureAndNothingElse) {
  // The test works on a copy because it overwrites the file while the program runs.
  const std::string path =
      WriteTempFile("replaced", ReadAll(testing_support::DefaultProgramPath()));
  picture::Frame first, second;
  sim::SimOptions options;
  options.program_path = path;
  testing_support::RunOnMachine(
      [&] {
        // The game screen is drawn with the game's own globals and colours, so both are set up
        // before the first draw.
        palominka::ZeroFillGlobals();
        palominka::SelectColourScheme(pc::kVgaDriver);
        palominka::DrawGameScreen(0);
        first = picture::CurrentFrame();
        // The file is read again on every draw.
        Bytes program = ReadAll(path);
        // The new trailer has the length of the old one, so the file keeps its size and only the
        // picture changes.
        program.replace(program.size() - 3722, 3722, TellTaleBitmap(5));
        // The same name gives the path already set in `options.program_path`, so the running
        // program meets the new content there.
        WriteTempFile("replaced", program);
        palominka::DrawGameScreen(0);
        second = picture::CurrentFrame();
      },
      std::move(options));
  EXPECT_EQ(picture::DifferencesOutside(first, second, kPicture), 0);
  const Bytes bmp = TellTaleBitmap(5);
  int wrong = 0;
  // WrongPixels does not fit here, as it expects kGround around the picture and this screen shows
  // the game there.
  for (int y = kPicture.y1; y <= kPicture.y2; ++y)
    for (int x = kPicture.x1; x <= kPicture.x2; ++x)
      wrong += At(second, x, y) != Nibble(bmp, 474 - y, x - 490);
  EXPECT_EQ(wrong, 0);
  // Columns 490, 491 and rows 420, 421, 475 of the logo panel keep its colour.
  for (const Rect& r :
       {Rect{490, 420, 491, 475}, Rect{490, 420, 622, 421}, Rect{490, 475, 622, 475}})
    EXPECT_EQ(picture::NotOfColour(second, r, 2), 0) << r.x1 << "," << r.y1;
}

// File services that serve one program file, with a directory entry and
// failures of the test's choosing.
class ProgramFileOnly : public host::Files {
 public:
  std::string path, content;
  // Kept apart from `content` so that a test can let the directory and the file disagree.
  std::uint64_t listed_size = 0;                 // what the directory search reports
  // The operations looked up are "open", "read", "seek", "close" and "find"; one without an entry
  // succeeds.
  std::map<std::string, host::FileError> fails;  // operation -> its failure

  host::FileError Open(const std::string& p, Mode, int* handle) override {
    if (p != path) return host::FileError::kNotFound;
    *handle = 1;
    position_ = 0;
    return Failure("open");
  }
  host::FileError Read(int, void* buffer, std::size_t count, std::size_t* delivered) override {
    *delivered = 0;
    // A failing read delivers nothing: the count is already 0 and the buffer is left alone.
    if (const host::FileError error = Failure("read"); error != host::FileError::kNone)
      return error;
    // The clamp keeps the subtraction below from wrapping when the position is past the end; such
    // a read delivers 0 bytes without an error. From position 100 in 3722 bytes, a read of 3722
    // delivers 3622.
    const std::size_t from = std::min<std::size_t>(position_, content.size());
    *delivered = std::min(count, content.size() - from);
    std::copy_n(content.data() + from, *delivered, static_cast<char*>(buffer));
    return host::FileError::kNone;
  }
  host::FileError Write(int, const void*, std::size_t) override {
    return host::FileError::kAccessDenied;
  }
  host::FileError Seek(int, std::uint64_t at) override {
    position_ = at;
    return Failure("seek");
  }
  host::FileError Close(int) override { return Failure("close"); }
  host::FileError Discard(int) override { return host::FileError::kNone; }
  host::FileError FindSize(const std::string& p, std::uint64_t* size) override {
    if (p != path) return host::FileError::kNotFound;
    *size = listed_size;
    return Failure("find");
  }
  bool MayCreateIn(const std::string&) override { return false; }
  host::FileError MakeDirectories(const std::string&) override {
    return host::FileError::kAccessDenied;
  }
  // A directory that cannot be listed: names are taken as they are given.
  std::vector<std::string> EntryNames(const std::string&) override { return {}; }

 private:
  host::FileError Failure(const std::string& operation) const {
    const auto it = fails.find(operation);
    return it == fails.end() ? host::FileError::kNone : it->second;
  }
  std::uint64_t position_ = 0;
};

// The options keep only a pointer, so `files` must outlive the run. Its path is set together with
// the program path because Open and FindSize compare the two.
sim::SimOptions Serving(ProgramFileOnly& files) {
  sim::SimOptions options;
  options.program_path = files.path = "/game/palominka";
  options.files = &files;
  return options;
}

TEST(DrawLogo, FileErrorsEndTheProgramWithTheirNumberAndDrawNothing) {
  struct {
    const char* operation;
    host::FileError failure;
    int error;  // the DOS error number it ends with
  } const cases[] = {
      {"open", host::FileError::kAccessDenied, 5}, {"find", host::FileError::kNoSuchDirectory, 3},
      {"seek", host::FileError::kReadError, 100},  {"read", host::FileError::kReadError, 100},
      {"close", host::FileError::kBadHandle, 6},   {"missing", host::FileError::kNotFound, 2}};
  for (const auto& c : cases) {
    ProgramFileOnly files;
    files.content = TellTaleBitmap(1);
    // The listed size and the bitmap are right, so the failure chosen for the case is the only
    // thing that can go wrong.
    files.listed_size = files.content.size();
    // "missing" is not an operation but a program path that `files` does not know, which makes
    // Open and FindSize answer kNotFound.
    if (std::string(c.operation) != "missing") files.fails[c.operation] = c.failure;
    sim::SimOptions options = Serving(files);
    if (std::string(c.operation) == "missing") options.program_path = "/game/gone";
    const sim::SimResult result = DrawnLogo(std::move(options));
    EXPECT_EQ(result.exit_code, c.error) << c.operation;
    EXPECT_NE(result.error_output.find("Runtime error " + std::to_string(c.error)),
              std::string::npos)
        << c.operation << ": " << result.error_output;
    // This holds for a failing close too, so nothing may be painted until the file has been closed
    // without an error.
    EXPECT_EQ(picture::NotOfColour(result.frame, {0, 0, 639, 479}, kGround), 0) << c.operation;
  }
}

// A program file that does not end with the bitmap (a stripped one, a short
// one, another picture) paints nothing in the panel, and says so once.
TEST(DrawLogo, ATrailerThatIsNotTheBitmapPaintsNothingAndIsReportedOnce) {
  const Bytes bmp = TellTaleBitmap(3);
  // Each use spoils one header byte of a bitmap that is otherwise right, so every one of these
  // fields has to be checked. Byte 2 turns the file size 0x0E8A into 0x0E7B = 3707, and byte 18
  // turns the width 133 into 127.
  const auto with = [&bmp](std::size_t at, char value) {
    Bytes changed = bmp;
    changed[at] = value;
    return changed;
  };
  struct {
    const char* name;
    Bytes content;
    std::uint64_t listed_size;
  } const cases[] = {
      {"the pixel array alone", bmp.substr(118), 3604},
      {"shorter than the bitmap", bmp.substr(0, 1000), 1000},
      {"empty", "", 0},
      {"listed longer than it reads", bmp, 3822},
      {"code where the bitmap should be", Bytes(5000, '\x90'), 5000},
      {"another signature", with(0, 'P'), 3722},
      {"another file size", with(2, 0x7B), 3722},
      {"another width", with(18, 0x7F), 3722},
      {"8 bits a pixel", with(28, 8), 3722},
      {"compressed", with(30, 2), 3722},
  };
  for (const auto& c : cases) {
    ProgramFileOnly files;
    files.content = c.content;
    files.listed_size = c.listed_size;
    const sim::SimResult result = testing_support::RunOnMachine(
        [] {
          palominka::ZeroFillGlobals();
          pc::SetFillStyle(pc::kSolidFill, kGround);
          pc::Bar(0, 0, 639, 479);
          palominka::DrawLogo(491, 421);
          palominka::DrawLogo(491, 421);
        },
        Serving(files));
    // Unlike a file error, a wrong trailer lets the program run on to its normal end.
    EXPECT_EQ(result.exit_code, 0) << c.name;
    EXPECT_EQ(picture::NotOfColour(result.frame, {0, 0, 639, 479}, kGround), 0) << c.name;
    // The whole output is compared, not searched, so a second message from the second DrawLogo
    // would fail here.
    EXPECT_EQ(result.error_output,
              "palominka: the program file does not end with its logo picture (was it "
              "stripped?); the logo panel stays empty\n")
        << c.name;
  }
  // The listed size is 3822, as in the case that reads short above, but here the content is that
  // long and ends with the bitmap, so it is painted without a message.
  ProgramFileOnly files;
  files.content = Bytes(100, 'x') + bmp;
  files.listed_size = files.content.size();
  const sim::SimResult result = DrawnLogo(Serving(files));
  EXPECT_EQ(WrongPixels(result.frame, bmp), 0) << "the bitmap itself is painted";
  EXPECT_EQ(result.error_output, "");
}

}  // namespace
