#!/usr/bin/env bash
# A gamepad in a real game: SDL's virtual pad, attached inside the real program
# by a preloaded helper, starts the reels, changes the speed, turns the sound
# off and on, stops the reels and leaves the game. The same play on the
# keyboard (xdotool) must give the program the same keystrokes, as its
# recording (--record) lists them.
#
#   pad_game_test.sh PALOMINKA SOUND_NOTES VIRTUAL_PAD_PRELOAD

source "$(dirname "$0")/xvfb.sh"
require_x_tools
program=$1
sound_notes=$2
preload=$3

start_xvfb 1400x1100
mkdir "$work/game"
cp "$program" "$work/game/palominka"
export SDL_DISKAUDIOFILE="$work/sound.raw"
# The helper is loaded before a sanitizer's runtime in a sanitized build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# keys_of RECORDING: the keystrokes and typed text the program took, without
# their times.
keys_of() {
  sed -n 's/^[0-9+]* \(\(key\|text\) .*\)$/\1/p' "$1"
}

# wait_for_log LINE: until the pad helper has logged LINE (20 s at most).
wait_for_log() {
  local i
  for i in $(seq 200); do
    grep -qx "$1" "$work/pad.log" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the pad helper did not log '$1': $(cat "$work/pad.log" 2>/dev/null)"
}

# play PRESS: one game, each step through PRESS STEP (1..7): start, speed up,
# speed down, sound off, sound on, stop, leave.
play() {
  local press=$1
  # A mouse move wakes the window's thread, which then finds a new pad.
  xdotool mousemove --window "$wid" 20 20
  "$press" 1
  wait_for_notes 600 4 20
  "$press" 2
  "$press" 3
  "$press" 4
  "$press" 5
  local ticks
  ticks=$(notes_of 600)
  wait_for_notes 600 $((ticks + 2)) 20
  "$press" 6
  wait_for_notes 100 1 20
  # Spinning resumes after the stop's sound; then the game is left.
  ticks=$(notes_of 600)
  wait_for_notes 600 $((ticks + 2)) 20
  "$press" 7
  expect_exit_0 "after the last press ($(grep -c ' key ' "$work"/*.rec) keys recorded)"
}

pad_buttons=(6 11 12 3 3 0 1)  # Start, D-pad up, D-pad down, Y, Y, A, B
pad_press() {
  echo "${pad_buttons[$1 - 1]}" >&3
  wait_for_log "done $1"
}

keyboard_keys=(space Up Down F4 F4 space Escape)
keyboard_press() {
  xdotool key --window "$wid" "${keyboard_keys[$1 - 1]}"
}

echo "== the pad plays a game"
mkfifo "$work/pad.fifo"
VIRTUAL_PAD_COMMANDS="$work/pad.fifo" VIRTUAL_PAD_LOG="$work/pad.log" LD_PRELOAD="$preload" \
  start_in_window "$work/game" ./palominka /u --record "$work/pad.rec"
wait_for_log attached
exec 3>"$work/pad.fifo"
play pad_press
exec 3>&-

echo "== the keyboard plays the same game"
rm -f "$work/sound.raw"
start_in_window "$work/game" ./palominka /u --record "$work/keyboard.rec"
play keyboard_press

keys_of "$work/pad.rec" >"$work/pad.keys"
keys_of "$work/keyboard.rec" >"$work/keyboard.keys"
# Seven keys; each space also types its text.
[ "$(wc -l <"$work/keyboard.keys")" = 9 ] ||
  fail "the keyboard's play gave $(wc -l <"$work/keyboard.keys") keystrokes and texts, not 9: $(cat "$work/keyboard.keys")"
diff "$work/keyboard.keys" "$work/pad.keys" >"$work/keys.diff" ||
  fail "the pad's keystrokes differ from the keyboard's: $(cat "$work/keys.diff")"
cat "$work/pad.keys"
echo "PASS"
