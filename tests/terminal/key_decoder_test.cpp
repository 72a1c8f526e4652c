/*
 * Checks how raw terminal bytes become keys and mouse events, mostly through one parameterized
 * test fed by two tables. Each row's bytes go through DecodeTerminalInput, and the events are then
 * translated as for the program and compared as short text. The decoder gets its state as
 * arguments: the caller passes unused bytes and the held buttons back in. The two tests at the end
 * follow that hand-over across several calls.
 */
#include "host/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/key_meanings.hpp"

namespace host {
namespace {

// Each call starts with a fresh KeyTranslator, so no translator state passes from one described
// batch to the next. An event that gives the program nothing leaves no trace in the text.
std::string Describe(const std::vector<InputEvent>& events) {
  return testing_support::DescribeForProgram(events);
}

// One table row. The defaults suit input that is complete: the delay is over, every byte is used
// and no button was held before.
struct Case {
  const char* what;
  // A std::string rather than a char pointer, so that a row can hold a NUL byte; the Ctrl+Space
  // row appends one to an `s` literal for this reason.
  std::string bytes;
  std::string expected;
  // Rows that expect bytes to be kept set this to false. Once the delay is over, an unfinished
  // sequence is no longer waited for: ESC alone then gives c27 instead of staying back.
  bool escape_delay_over = true;
  std::size_t kept = 0;  // bytes left for the next call
  // Bit mask of held buttons: 1 left, 2 right, 4 middle.
  std::uint8_t buttons_before = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's description for a failed
// parameter instead of a dump of the object.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

class KeyDecoderTest : public testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTest, DecodesBytesIntoWhatTheProgramGets) {
  const Case& c = GetParam();
  // `decoded` carries three results: the events, the number of bytes used and the new button mask.
  // The table checks the first two; the mask is checked in the carry-over test below.
  const DecodedInput decoded = DecodeTerminalInput(c.bytes, c.escape_delay_over, c.buttons_before);
  EXPECT_EQ(Describe(decoded.events), c.expected) << c.what;
  // Needed besides the text, because an empty text alone cannot tell dropped bytes from bytes
  // still waiting. For "\x1b[<0;10" seven bytes are kept, so `used` must be 0.
  EXPECT_EQ(decoded.used, c.bytes.size() - c.kept) << c.what;
}

using namespace std::string_literals;

// Some literals are cut in two because a hex escape takes in every hex digit that follows: "\x1b"
// directly followed by "1" would be read as one escape. In the row with several keys, the kept 4
// bytes are the unfinished ESC [ 1 ; at the end. In the garbage row the overlong sequence
// vanishes, but its ~ still arrives as c126.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDecoderTest,
    testing::Values(
        Case{"characters and the control keys as the PC gives them", "aZ \r\n\t\x08\x7f\x01\x1a",
             "c97 c90 c32 c13 c10 c9 c8 c8 c1 c26"},
        Case{"Ctrl+C is a quit request, Ctrl+Space the PC's Ctrl+2", "\x03"s + '\0', "q e3"},
        Case{"ESC alone is held back until the delay is over", "\x1b", "", false, 1},
        Case{"ESC alone after the delay", "\x1b", "c27"},
        // A terminal sends Alt+key as ESC and the key's bytes; the PC gives
        // Alt with Esc, Enter, Backspace or punctuation nothing (nor does the window).
        Case{"Alt+Esc: ESC ESC in one read", "\x1b\x1b", ""},
        Case{"two ESC presses, the delay between them", "\x1b", "c27"},
        Case{"F1..F4 in application mode", "\x1bOP\x1bOQ\x1bOR\x1bOS", "e59 e60 e61 e62"},
        Case{"F1..F10 as VT220 keys",
             "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
             "e59 e60 e61 e62 e63 e64 e65 e66 e67 e68"},
        Case{"F1..F5 of the Linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
             "e59 e60 e61 e62 e63"},
        Case{"F11 and F12 are keys the PC's keyboard service drops", "\x1b[23~\x1b[24~", ""},
        Case{"arrows: Up Down Left Right, both modes",
             "\x1b[A\x1b[B\x1b[D\x1b[C\x1bOA\x1bOB\x1bOD\x1bOC", "e72 e80 e75 e77 e72 e80 e75 e77"},
        Case{"Home and End in all their forms",
             "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
             "e71 e79 e71 e79 e71 e79 e71 e79"},
        Case{"PgUp PgDn Insert Delete", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", "e73 e81 e82 e83"},
        Case{"Shift, Ctrl and Alt with function keys", "\x1b[1;2P\x1b[21;5~\x1b[1;3S\x1bO2Q",
             "e84 e103 e107 e85"},
        Case{"modifiers with the cursor keys: Shift gives the plain code",
             "\x1b[1;2A\x1b[1;5D\x1b[5;5~", "e72 e115 e132"},
        Case{"enhanced-only keys give nothing: Ctrl+Up, Alt+Down, Ctrl+Delete",
             "\x1b[1;5A\x1b[1;3B\x1b[3;5~x", "c120"},
        Case{"rxvt's modified keys", "\x1bOc\x1b[a\x1b[5^\x1b[2$\x1b[25~", "e116 e72 e132 e82 e86"},
        Case{"a modifier too large for any number is capped, not overflowed",
             "\x1bO99999999999P\x1b[1;99999999999P", "e104 e104"},
        Case{"Shift+Tab", "\x1b[Z", "e15"},
        Case{"Alt+letter and Alt+digit",
             "\x1bx\x1bQ\x1b"
             "1\x1b"
             "0",
             "e45 e16 e120 e129"},
        Case{"Alt with Enter, Backspace, Tab, punctuation: nothing",
             "\x1b\r\x1b\x7f\x1b\t\x1b,\x1b/", ""},
        Case{"Alt+Shift+1, Ctrl+Alt+A, Alt+space", "\x1b!\x1b\x01\x1b ", "e120 e30 c32"},
        Case{"Alt with a key that sends a sequence (rxvt)", "\x1b\x1bOP\x1b\x1b[A", "e104"},
        Case{"Alt+[ alone after the delay", "\x1b[", ""},
        Case{"Alt+Shift+O alone after the delay", "\x1bO", "e24"},
        Case{"keypad in application mode", "\x1bOM\x1bOp\x1bOy\x1bOk", "c13 c48 c57 c43"},
        Case{"several keys in one read, the last one still arriving", "ab\x1bOP\x1b[A\r\x1b[1;",
             "c97 c98 e59 e72 c13", false, 4},
        Case{"an unfinished sequence after the delay is what was typed", "\x1b[1;",
             "c27 c91 c49 c59"},
        Case{"UTF-8 characters of code page 437", "\xc3\xa9\xe2\x98\xba\xe2\x95\x90",
             "c130 c1 c205"},
        Case{"the no-break space is the PC's 255", "\xc2\xa0", "c255"},
        Case{"a character outside code page 437 is dropped",
             "a\xe2\x82\xac"
             "b",
             "c97 c98"},
        Case{"an unfinished UTF-8 character waits", "a\xc3", "c97", false, 1},
        Case{"an unfinished UTF-8 character after the delay is dropped", "a\xc3", "c97"},
        Case{"a broken UTF-8 character is dropped, the next byte kept",
             "\xc3"
             "a\xff",
             "c97"},
        Case{"reports and paste marks carry no key", "\x1b[I\x1b[200~hi\x1b[201~\x1b[?1;2c\x1b[O",
             "c104 c105"},
        Case{"a control byte inside a sequence ends it", "\x1b[1;2\x01", "c1"},
        Case{"garbage too long for a sequence is dropped", "\x1b[" + std::string(40, '1') + "~x",
             "c126 c120"}));

// SGR reports end in M for a press and m for a release, and number the buttons 0 left, 1 middle, 2
// right. Pressing right, then middle, then releasing right thus gives masks 2, 6 and 4. X10
// reports carry three bytes after ESC [ M, the button byte offset by 32: a space is the left
// button, # a release of all. Rows that expect no event start with the left button held, so a
// wrongly changed mask would show up as text.
INSTANTIATE_TEST_SUITE_P(
    Mouse, KeyDecoderTest,
    testing::Values(Case{"SGR: left pressed and released", "\x1b[<0;10;5M\x1b[<0;10;5m", "b1 b0"},
                    Case{"SGR: right, then middle, then right released",
                         "\x1b[<2;1;1M\x1b[<1;1;1M\x1b[<2;1;1m", "b2 b6 b4"},
                    Case{"SGR: modifiers do not change the button", "\x1b[<16;3;3M", "b1"},
                    Case{"SGR: motion and wheel change nothing",
                         "\x1b[<32;5;5M\x1b[<64;1;1M\x1b[<65;1;1M", "", true, 0, 1},
                    Case{"SGR: a report still arriving waits", "\x1b[<0;10", "", false, 7},
                    Case{"X10: left pressed, then all released", "\x1b[M !!\x1b[M#!!", "b1 b0"},
                    Case{"X10: a report still arriving waits", "\x1b[M !", "", false, 5},
                    Case{"a release of a button not held changes nothing", "\x1b[<2;1;1m", "", true,
                         0, 1}));

// The delay is never over here, so each unfinished tail must stay unused and complete itself with
// the next bytes.
TEST(KeyDecoder, ASequenceSplitAcrossReadsIsOneKey) {
  const std::string first = "x\x1b[1";
  const DecodedInput a = DecodeTerminalInput(first, false, 0);
  EXPECT_EQ(Describe(a.events), "c120");
  // Only "x" was used, so the kept ESC [ 1 joins "5~" to form F5 (e63), and the new ESC O is left
  // over in turn.
  const std::string rest = first.substr(a.used) + "5~\x1bO";
  const DecodedInput b = DecodeTerminalInput(rest, false, 0);
  EXPECT_EQ(Describe(b.events), "e63");
  // ESC O plus "S" is F4. Had the delay been over, ESC O would have been taken as Alt+Shift+O.
  const DecodedInput c = DecodeTerminalInput(rest.substr(b.used) + "S", false, 0);
  EXPECT_EQ(Describe(c.events), "e62");
}

// The mask goes 0, 1, 3, 2: each call gets the buttons returned by the one before. Passing 0 to
// the second call would give b2 instead of b3.
TEST(KeyDecoder, MouseButtonsCarryOverFromOneCallToTheNext) {
  const DecodedInput pressed = DecodeTerminalInput("\x1b[<0;1;1M", true, 0);
  const DecodedInput also = DecodeTerminalInput("\x1b[<2;1;1M", true, pressed.buttons);
  EXPECT_EQ(Describe(also.events), "b3");
  const DecodedInput released = DecodeTerminalInput("\x1b[<0;1;1m", true, also.buttons);
  EXPECT_EQ(Describe(released.events), "b2");
  EXPECT_EQ(released.buttons, kRightButton);
}

}  // namespace
}  // namespace host
