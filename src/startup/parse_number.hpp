#pragma once
// The forgiving number parser of the configuration file and the /b option.

#include <cstdint>
#include <string_view>

namespace palominka {

// The number in `text`, plus one. Every character that keeps the text from
// being a number is dropped, from left to right, and what is left is read: an
// optional sign, then decimal digits or "$" and hexadecimal digits; leading
// blanks are allowed. A text in which no digit survives gives 1. Only the first
// 255 characters are looked at, and the result is held to -32768..32767.
std::int16_t ParseNumber(std::string_view text);

}  // namespace palominka
