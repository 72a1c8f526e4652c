// Code page 437 back from Unicode, and the one set of UTF-8 rules that every
// host reads and writes text with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.hpp"
#include "base/utf8.hpp"

namespace {

using base::Utf8Char;
using Result = Utf8Char::Result;

TEST(Cp437Reverse, EveryGlyphTypesAsItsCode) {
  // Codes 1..254 each have a glyph of their own (0 and 255 show as blanks).
  for (int code = 1; code < 255; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(base::UnicodeToCp437(base::Cp437ToUnicode(static_cast<std::uint8_t>(code))), code);
  }
  EXPECT_EQ(base::UnicodeToCp437(U'\u00A0'), 255) << "the no-break space is the PC's 255";
  EXPECT_EQ(base::UnicodeToCp437(U' '), ' ');
  EXPECT_EQ(base::UnicodeToCp437(U'\u20AC'), 0) << "the euro sign has no code";
  EXPECT_EQ(base::UnicodeToCp437(U'\x01'), 0) << "a control character is not a glyph";
}

TEST(Utf8, DecodesOneCharacterByTheRules) {
  struct Case {
    const char* what;
    std::string bytes;
    Result result;
    char32_t code_point;
    std::size_t length;
  };
  const Case cases[] = {
      {"ASCII", "a", Result::kChar, U'a', 1},
      {"two bytes", "\xC3\xA9x", Result::kChar, U'\u00E9', 2},
      {"three bytes", "\xE2\x99\xA5", Result::kChar, U'\u2665', 3},
      {"four bytes", "\xF0\x9F\x98\x80", Result::kChar, U'\U0001F600', 4},
      {"the last code point", "\xF4\x8F\xBF\xBF", Result::kChar, U'\U0010FFFF', 4},
      {"cut short", "\xE2\x99", Result::kIncomplete, 0, 2},
      {"a lead byte alone", "\xC3", Result::kIncomplete, 0, 1},
      {"a stray continuation byte", "\x80", Result::kInvalid, 0, 1},
      {"C0 never starts a character", "\xC0\x80", Result::kInvalid, 0, 1},
      {"F5 never starts a character", "\xF5\x80\x80\x80", Result::kInvalid, 0, 1},
      {"broken after the lead: the next byte is kept",
       "\xC3"
       "a",
       Result::kInvalid, 0, 1},
      {"broken in the middle",
       "\xE2\x99"
       "a",
       Result::kInvalid, 0, 2},
      {"an overlong form", "\xE0\x80\xAF", Result::kInvalid, 0, 3},
      {"a surrogate", "\xED\xA0\x80", Result::kInvalid, 0, 3},
      {"above U+10FFFF", "\xF4\x90\x80\x80", Result::kInvalid, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Utf8Char got = base::DecodeUtf8(c.bytes);
    EXPECT_EQ(got.result, c.result);
    if (c.result == Result::kChar) {
      EXPECT_EQ(got.code_point, c.code_point);
    }
    EXPECT_EQ(got.length, c.length);
  }
}

TEST(Utf8, WhatIsWrittenReadsBack) {
  for (char32_t c :
       {U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uFFFD', U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    base::AppendUtf8(c, bytes);
    const Utf8Char got = base::DecodeUtf8(bytes);
    EXPECT_EQ(got.result, Result::kChar) << static_cast<std::uint32_t>(c);
    EXPECT_EQ(got.code_point, c);
    EXPECT_EQ(got.length, bytes.size());
  }
}

}  // namespace

namespace {

// Text from outside reaches a terminal without a byte that could start a
// control sequence: printable UTF-8 stays, the rest shows as PC glyphs.
TEST(PrintableUtf8, ControlBytesBecomeGlyphsAndPrintableTextStays) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"/home/p/Obr\xC3\xA1zky", "/home/p/Obr\xC3\xA1zky"},  // á stays
      {"a\x1B[2Jb", "a\xE2\x86\x90[2Jb"},                    // ESC is the left arrow
      {"\x07\r\n", "\xE2\x80\xA2\xE2\x99\xAA\xE2\x97\x99"},  // bell, CR, LF
      {"\x7F", "\xE2\x8C\x82"},                              // DEL is the house
      {"\xC2\x9B"
       "2J",
       "\xE2\x94\xAC\xC2\xA2"
       "2J"},                         // C1 CSI as two PC glyphs
      {"\xFF\xC3", " \xE2\x94\x9C"},  // no characters at all (255 shows as a blank)
  };
  for (const auto& c : cases) EXPECT_EQ(base::PrintableUtf8(c.in), c.out) << c.in;
}

}  // namespace
