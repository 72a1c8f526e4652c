#pragma once
// Turns the bytes a terminal sends for keys and mouse buttons into key events
// (which key, which modifiers), typed text and mouse button changes. What a
// key means to the program is the platform's business, not the terminal's.
//
// Understood: printable characters (UTF-8), control characters as the keys
// that send them (Enter, Backspace, Tab, Ctrl+letter), ESC alone once the
// escape delay has passed, the escape sequences of xterm, the Linux console,
// rxvt, tmux and screen for F1..F12, the arrows, Home, End, PgUp, PgDn, Insert
// and Delete with Shift, Ctrl and Alt, the keypad in application mode,
// Alt+letter and Alt+digit, and mouse reports in the SGR (1006) and the older
// X10 encoding.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/host.hpp"

namespace host {

// How long a terminal may take between the bytes of one escape sequence; an
// ESC followed by nothing for this long is the ESC key.
inline constexpr int kEscapeDelayMs = 25;

struct DecodedInput {
  std::vector<InputEvent> events;
  // Bytes of the input that the events account for. The rest is the start of a
  // sequence still arriving: pass it again, with what follows it, next time.
  std::size_t used = 0;
  // The mouse buttons held down after these bytes.
  std::uint8_t buttons = 0;
};

// The key that sends control byte `b` (below 0x20, or 0x7F): Enter, Tab,
// Backspace, ESC, or Ctrl with a letter or a sign.
InputEvent KeyOfControlByte(std::uint8_t b);

// Decodes `bytes`. `escape_delay_over` says that no byte has arrived for
// kEscapeDelayMs: an unfinished sequence at the end is then taken as typed
// (ESC, then its other bytes as keys) instead of being kept back.
// `buttons` are the mouse buttons held before `bytes`.
DecodedInput DecodeTerminalInput(std::string_view bytes, bool escape_delay_over,
                                 std::uint8_t buttons);

}  // namespace host
