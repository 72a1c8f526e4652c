#pragma once
// Code page 437, the PC character set, as Unicode glyphs.

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// The glyph that the PC shows for `code`, including the pictures of the control
// codes 1..31 and 127 (1 is a face, 3 a heart, ...). 0 and 255 show as blanks.
char32_t Cp437ToUnicode(std::uint8_t code);

// `bytes` as UTF-8, every byte shown as its glyph (no byte is passed through as
// a control character).
std::string Cp437ToUtf8(std::string_view bytes);

// Bytes from outside (a path, a line of a file) made safe for a terminal:
// printable UTF-8 characters stay as they are, and every other byte (a control
// code, DEL, a C1 control, a byte of no character) becomes its glyph, so that
// nothing in them can act as a control sequence.
std::string PrintableUtf8(std::string_view bytes);

// The code whose glyph `c` is: the reverse of Cp437ToUnicode for codes 1..254,
// and 255 for the no-break space (the PC's code 255 is one). 0 when code page
// 437 has no such character.
std::uint8_t UnicodeToCp437(char32_t c);

}  // namespace base
