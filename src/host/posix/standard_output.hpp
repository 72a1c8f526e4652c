#pragma once
// Standard output written at once (line output, the screens printed as lines,
// the last screen at the end), with the first write error kept: a full disk
// or a closed file must not pass for success, so the program reports it and
// ends with a failure code (see NativeHost::Finish).

#include <string_view>

namespace host {

void WriteStandardOutput(std::string_view bytes);
// Flushes what the C library still holds; the errno of the first failed
// write, 0 when all went out.
int StandardOutputError();

}  // namespace host
