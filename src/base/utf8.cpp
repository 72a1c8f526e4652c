/*
 * Decodes one UTF-8 character at a time and encodes code points back. The decoder takes length and
 * first bits from the lead byte, adds six bits per continuation byte, and checks the value's range
 * last.
 */
#include "base/utf8.hpp"

namespace base {

Utf8Char DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Utf8Char::Result::kChar, lead, 1};
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t smallest = 0;
  // C0 and C1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    smallest = 0x10000;
  } else {
    return {};  // a continuation byte or a byte no character starts with
  }
  for (std::size_t k = 1; k < length; ++k) {
    // Reached only if all bytes so far were valid, so a broken character is never reported as
    // incomplete.
    if (k >= bytes.size()) return {Utf8Char::Result::kIncomplete, 0, k};
    const auto continuation = static_cast<unsigned char>(bytes[k]);
    // A broken character ends before the byte that broke it.
    if ((continuation & 0xC0) != 0x80) return {Utf8Char::Result::kInvalid, 0, k};
    // For E2 82 AC the value goes from 2 to 0x82 to 0x20AC.
    code_point = code_point << 6 | (continuation & 0x3F);
  }
  // E0 80 80 decodes to 0, below 0x800, and is refused as overlong.
  if (code_point < smallest || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF))
    return {Utf8Char::Result::kInvalid, 0, length};
  return {Utf8Char::Result::kChar, code_point, length};
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace base
