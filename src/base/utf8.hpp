#pragma once
// UTF-8, one set of rules for everything that reads or writes it: a character
// is a lead byte C2..F4 and its continuation bytes, with no overlong form, no
// surrogate and nothing above U+10FFFF.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

struct Utf8Char {
  enum class Result {
    kChar,        // `code_point`, `length` bytes long
    kIncomplete,  // the bytes end inside a character: more may follow
    kInvalid,     // not a character: skip `length` bytes
  };
  Result result = Result::kInvalid;
  char32_t code_point = 0;
  std::size_t length = 1;
};

// The character at the start of `bytes` (which must not be empty).
Utf8Char DecodeUtf8(std::string_view bytes);

void AppendUtf8(char32_t code_point, std::string& out);

}  // namespace base
