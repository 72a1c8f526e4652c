#!/usr/bin/env bash
# Fullscreen under a window manager (jwm on Xvfb), which acts on the fullscreen
# requests itself: after F11, a second F11 and Alt+Enter the window has the
# whole screen or its own size again, and shows the machine model's first-wait
# screen at scale 2, pixel for pixel, centred. (game_test.sh does the same
# without a window manager.)
#
#   window_manager_test.sh PALOMINKA WINDOW_PROBE SOUND_NOTES CLOSE_WINDOW FIRST_WAIT_FRAME ...

source "$(dirname "$0")/xvfb.sh"
require_x_tools
command -v jwm >/dev/null || skip "jwm is not installed (scripts/setup installs it)"
program=$1
first_wait_frame=$5

start_xvfb 1400x1100
# Scale 2 pixel for pixel: the whole-number scale (the sharp default has its own test).
export PALOMINKA_SCALE=integer
start_window_manager

mkdir "$work/game"
cp "$program" "$work/game/palominka"
"$first_wait_frame" "$work/game/palominka" "$work/expected.ppm" /u ||
  fail "the machine model's first-wait screen could not be made"
convert "$work/expected.ppm" -sample 200% "$work/expected-2.png"

(cd "$work/game" && exec timeout 120 ./palominka /u /s) </dev/null >"$work/stdout" 2>"$work/stderr" &
game_pid=$!
started+=("$game_pid")
wid=$(wait_for_window Palominka)
settle 1

echo "== the managed window shows the first wait at scale 2"
eventually 20 shows_whole_picture window "$work/expected-2.png"
window_geometry "$wid"
[ "$win_w,$win_h" = 1280,960 ] || fail "the window is ${win_w}x${win_h}"
screenshot window
expect_whole_picture window "$work/expected-2.png" "in the window"

echo "== F11, F11 again, Alt+Enter, Alt+Enter again"
toggle_fullscreen F11 fullscreen "$work/expected-2.png"
[ "$win_x,$win_y,$win_w,$win_h" = 0,0,1400,1100 ] ||
  fail "after F11 the window is ${win_w}x${win_h} at $win_x,$win_y, not the whole screen"
expect_whole_picture fullscreen "$work/expected-2.png" "after F11"
toggle_fullscreen F11 windowed "$work/expected-2.png"
[ "$win_w,$win_h" = 1280,960 ] || fail "after a second F11 the window is ${win_w}x${win_h}"
expect_whole_picture windowed "$work/expected-2.png" "after a second F11"
toggle_fullscreen alt+Return fullscreen-again "$work/expected-2.png"
[ "$win_x,$win_y,$win_w,$win_h" = 0,0,1400,1100 ] ||
  fail "after Alt+Enter the window is ${win_w}x${win_h} at $win_x,$win_y"
expect_whole_picture fullscreen-again "$work/expected-2.png" "after Alt+Enter"
toggle_fullscreen alt+Return windowed-again "$work/expected-2.png"
[ "$win_w,$win_h" = 1280,960 ] || fail "after a second Alt+Enter the window is ${win_w}x${win_h}"

echo "== ESC ends the program with the closing banner"
xdotool key --window "$wid" Escape
for attempt in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
wait "$game_pid" || fail "exit code $?: $(cat "$work/stderr")"
grep -q "Palominka v.3.1" "$work/stdout" || fail "no closing banner: $(cat "$work/stdout")"

echo "PASS"
