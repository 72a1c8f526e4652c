#include "startup/parse_number.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace palominka {
namespace {

// Texts are at most this long.
constexpr std::size_t kMaxTextLength = 255;
// Beyond this the digits no longer matter: the result is held to 16 bits.
constexpr std::int32_t kMagnitudeLimit = 1'000'000;

struct Conversion {
  std::int32_t value = 0;
  // 0 when the text converted; otherwise the 1-based position of the first
  // character that breaks the form, or one past the end when the text ends early.
  std::size_t error_position = 0;
};

int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

Conversion Convert(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return {0, i + 1};
  std::int32_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return {0, i + 1};
    magnitude = std::min(magnitude * base + digit, kMagnitudeLimit);
  }
  return {negative ? -magnitude : magnitude, 0};
}

}  // namespace

std::int16_t ParseNumber(std::string_view text) {
  std::string work(text.substr(0, kMaxTextLength));
  Conversion conversion = Convert(work);
  while (!work.empty() && conversion.error_position != 0) {
    // Past the end of a text that is not empty: only blanks, a sign or "$" are
    // left, and there is nothing to delete. No digit survived.
    if (conversion.error_position > work.size()) break;
    work.erase(conversion.error_position - 1, 1);
    conversion = Convert(work);
  }
  return static_cast<std::int16_t>(
      std::clamp(conversion.value + 1, std::int32_t{INT16_MIN}, std::int32_t{INT16_MAX}));
}

}  // namespace palominka
