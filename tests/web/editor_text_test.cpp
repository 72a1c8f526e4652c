// The page's editor of palom.dat shows what the program reads of the file and
// saves what the program would write.

#include "app/config_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using editor::EditorTextOf;
using editor::FileOfEditorText;

TEST(EditorText, ShowsWhatTheProgramReads) {
  struct Case {
    const char* what;
    std::string file;
    std::string text;
  };
  // Some literals are split after \x1A because a hex escape swallows every hex digit that follows,
  // here the C of "Cisar" or the a of "al".
  const Case cases[] = {
      {"CR LF lines", "Kral\r\n500\r\n", "Kral\n500\n"},
      {"a last line without its end", "Kral\r\n500", "Kral\n500\n"},
      {"a lone CR ends a line, a lone LF is a character", "a\rb\nc\r\n", "a\nb\u25D9c\n"},
      {"the text ends at a Ctrl-Z",
       "Kral\r\n500\r\n\x1A"
       "Cisar\r\n900\r\n",
       "Kral\n500\n"},
      {"a Ctrl-Z inside a line ends it and the text",
       "Kr\x1A"
       "al\r\n",
       "Kr\n"},
      {"code page 437 bytes as glyphs", "Kr\x93l \x03\r\n", "Kr\u00F4l \u2665\n"},
      {"an empty line stays", "a\r\n\r\nb\r\n", "a\n\nb\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorTextOf(c.file), c.text) << c.what;

  // A line is cut where the program cuts it.
  const std::string long_line(300, 'x');
  // The 45 characters past 255 are dropped and do not spill into a line of their own, so "y" stays
  // the second line.
  EXPECT_EQ(EditorTextOf(long_line + "\r\ny\r\n"), std::string(255, 'x') + "\ny\n");
}

TEST(EditorText, SavesAsTheProgramWrites) {
  struct Case {
    const char* what;
    std::string text;
    std::string file;
    // Counts the characters saved as '?'. A dropped '\r' is not among them.
    std::size_t replaced;
  };
  const Case cases[] = {
      {"lines end in CR LF", "Kral\n500\n", "Kral\r\n500\r\n", 0},
      {"a last line without '\\n'", "Kral\n500", "Kral\r\n500\r\n", 0},
      {"'\\r' from a pasted Windows text is dropped", "Kral\r\n500\r\n", "Kral\r\n500\r\n", 0},
      {"glyphs become their codes", "Kr\u00F4l \u2665\u25D9", "Kr\x93l \x03\n\r\n", 0},
      {"a character the PC lacks is '?'", "Kr\u0101l", "Kr?l\r\n", 1},
      {"the glyphs of CR and Ctrl-Z would end the line or the text: '?'", "a\u266Ab\u2192c",
       "a?b?c\r\n", 2},
      {"broken UTF-8 is '?'",
       "a\xFF"
       "b",
       "a?b\r\n", 1},
      {"an empty text is no file", "", "", 0},
      {"an empty line stays", "a\n\nb\n", "a\r\n\r\nb\r\n", 0},
  };
  for (const Case& c : cases) {
    const editor::SavedFile saved = FileOfEditorText(c.text);
    EXPECT_EQ(saved.bytes, c.file) << c.what;
    EXPECT_EQ(saved.replaced, c.replaced) << c.what;
    EXPECT_FALSE(saved.cut) << c.what;
  }
}

TEST(EditorText, AFileShownAndSavedIsWhatTheProgramReadsOfIt) {
  // The lone LF after 500 is a character and survives, the lone CR after X ends a line and is
  // saved as CR LF, and the text from Ctrl-Z on is lost.
  const std::string file =
      "; rebricek\r\nKral\r\n500\nX\rPOK=20\r\n\x1A"
      "DEL=1\r\n";
  EXPECT_EQ(FileOfEditorText(EditorTextOf(file)).bytes,
            "; rebricek\r\nKral\r\n500\nX\r\nPOK=20\r\n");
}

TEST(EditorText, KeepsNoMoreThanTheProgramReads) {
  // A few megabytes pasted: lines of 99 characters.
  std::string text;
  while (text.size() < 5'000'000) text += std::string(99, 'a') + '\n';
  const editor::SavedFile saved = FileOfEditorText(text);
  EXPECT_TRUE(saved.cut);
  // Each line is saved as 99 characters plus CR LF, 101 bytes. The most that fit in 1048576 are
  // 10381 lines, or 1048481 bytes, since a line that would cross the limit is left out whole.
  EXPECT_LE(saved.bytes.size(), std::size_t{1} << 20);
  EXPECT_GT(saved.bytes.size(), (std::size_t{1} << 20) - 101);
  EXPECT_EQ(saved.bytes.size() % 101, 0u) << "only whole lines";

  const editor::SavedFile long_line = FileOfEditorText(std::string(300, 'x'));
  // The flag also reports a single line shortened to 255 characters, even when the file is far
  // below the size limit.
  EXPECT_TRUE(long_line.cut);
  EXPECT_EQ(long_line.bytes, std::string(255, 'x') + "\r\n");
}

}  // namespace
