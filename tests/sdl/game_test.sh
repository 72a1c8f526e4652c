#!/usr/bin/env bash
# The real program in its window on a real X server (Xvfb, no window manager),
# driven by xdotool: the first-wait screen, in the window and after every
# fullscreen toggle, space starting the reels, a click stopping them,
# fullscreen keys kept from the game, a resized window, ESC and the close
# button ending the program with the closing banner. The speaker is
# recorded through SDL's disk driver and tells what the game is doing.
#
#   game_test.sh PALOMINKA WINDOW_PROBE SOUND_NOTES CLOSE_WINDOW FIRST_WAIT_FRAME

source "$(dirname "$0")/xvfb.sh"
require_x_tools
program=$1
sound_notes=$3
close_window=$4
first_wait_frame=$5

start_xvfb 1400x1100
# These cases check the whole-number scale; the sharp default has its own test.
export PALOMINKA_SCALE=integer
# A folder of its own, so that no configuration file of another test is read.
mkdir "$work/game"
cp "$program" "$work/game/palominka"
export SDL_DISKAUDIOFILE="$work/sound.raw"

# start_game ARGS...: the program in its window; sets game_pid and wid.
start_game() {
  rm -f "$work/sound.raw"
  start_in_window "$work/game" ./palominka "$@"
}

# end_game: waits for the program to end by itself; checks exit code 0 and
# the closing banner left on standard output.
end_game() {
  expect_exit_0
  grep -q "Palominka v.3.1" "$work/stdout" || fail "no closing banner: $(cat "$work/stdout")"
}


# game_pixel NAME X Y: the colour at game pixel X, Y (the window is at scale 2).
game_pixel() {
  pixel "$1" $((win_x + 2 * $2)) $((win_y + 2 * $3))
}

# ---------------------------------------------------------------------------
echo "== the first wait: a window at a whole scale, showing the game screen"
"$first_wait_frame" "$work/game/palominka" "$work/expected.ppm" /u ||
  fail "the machine model's first-wait screen could not be made"
start_game /u
[ "$win_w" = 1280 ] && [ "$win_h" = 960 ] ||
  fail "window is ${win_w}x${win_h}; 2 x 640x480 is the largest that fits 1400x1100"
# Every pixel as the machine drew it (each one 2 x 2 in the window). The
# program draws it after the window has appeared, on a busy machine seconds
# after: the window is looked at until it shows it, 20 s at most.
eventually 20 window_shows first "$work/expected.ppm"
window_shows first "$work/expected.ppm"
convert "$work/expected.ppm" -sample 200% "$work/expected-2.png"

echo "== fullscreen without a window manager: the whole screen at scale 2, after every toggle"
window_x=$win_x window_y=$win_y
toggle_fullscreen F11 fullscreen "$work/expected-2.png"
[ "$win_x,$win_y,$win_w,$win_h" = 0,0,1400,1100 ] ||
  fail "after F11 the window is ${win_w}x${win_h} at $win_x,$win_y, not the whole screen"
expect_whole_picture fullscreen "$work/expected-2.png" "after F11"
toggle_fullscreen F11 windowed "$work/expected-2.png"
[ "$win_x,$win_y,$win_w,$win_h" = "$window_x,$window_y,1280,960" ] ||
  fail "after a second F11 the window is ${win_w}x${win_h} at $win_x,$win_y"
expect_whole_picture windowed "$work/expected-2.png" "after a second F11"
toggle_fullscreen alt+Return fullscreen-again "$work/expected-2.png"
[ "$win_w,$win_h" = 1400,1100 ] || fail "after Alt+Enter the window is ${win_w}x${win_h}"
expect_whole_picture fullscreen-again "$work/expected-2.png" "after Alt+Enter"
toggle_fullscreen alt+Return windowed-again "$work/expected-2.png"
[ "$win_w,$win_h" = 1280,960 ] || fail "after a second Alt+Enter the window is ${win_w}x${win_h}"

# The reel windows before the first draw (their magenta fill) and after it
# (the white face): a spot in each that no pip covers.
reel_spots=("30 176" "170 176" "310 176")
for spot in "${reel_spots[@]}"; do
  set -- $spot
  [ "$(game_pixel first "$1" "$2")" != FFFFFF ] || fail "reel window at $1 is white before the reels start"
done

echo "== nothing sounds before the reels start; space starts them, each redraw ticks"
[ "$(notes_of 600)" = 0 ] || fail "a tick before the reels started"
xdotool key --window "$wid" space
wait_for_notes 600 6 4
screenshot spinning
for spot in "${reel_spots[@]}"; do
  set -- $spot
  [ "$(game_pixel spinning "$1" "$2")" = FFFFFF ] || fail "reel window at $1 shows no die face"
done

echo "== F11 and Alt+Enter are the window's own: the reels spin on"
stops=$(notes_of 100)
ticks=$(notes_of 600)
xdotool key --window "$wid" F11 F11 alt+Return alt+Return
settle 1.5
[ "$(notes_of 100)" = "$stops" ] || fail "a fullscreen key reached the game and stopped the reels"
[ "$(notes_of 600)" -gt "$ticks" ] || fail "the reels stopped spinning"

echo "== a left click stops the reels; the stop sounds and spinning resumes"
xdotool mousemove --window "$wid" 20 20 click 1
# The pair and no-match effects and the fanfare's tune all begin at 100 Hz.
wait_for_notes 100 $((stops + 1)) 4
ticks=$(notes_of 600)
wait_for_notes 600 $((ticks + 2)) 8

echo "== a resized window keeps the largest whole scale, centred between black bars"
xdotool windowsize "$wid" 1000 600
settle 0.6
# Inside the picture, 640 x 480 from 180, 60: two spots in plain areas (the
# prize box, the score box).
wide_picture_shown() {
  window_geometry "$wid"
  screenshot wide
  [ "$win_w,$win_h" = 1000,600 ] || fail "the window is ${win_w}x${win_h} after resizing to 1000x600"
  expect_pixel wide $((win_x + 50)) $((win_y + 300)) 000000 "left bar"
  expect_pixel wide $((win_x + 950)) $((win_y + 300)) 000000 "right bar"
  local spot want
  for spot in "440 420" "30 130"; do
    set -- $spot
    want=$(convert "$work/expected.ppm" -format "%[hex:p{$1,$2}]" info:)
    expect_pixel wide $((win_x + 180 + $1)) $((win_y + 60 + $2)) "$want" "game pixel $1,$2"
  done
}
eventually 10 wide_picture_shown
wide_picture_shown

echo "== ESC ends the program: exit code 0, the closing banner"
xdotool key --window "$wid" Escape 2>/dev/null
end_game
[ -z "$(xdotool search --name '^Palominka$' 2>/dev/null)" ] || fail "the window stayed open"

echo "== closing the window ends it the same way"
start_game /u /s
"$close_window" "$wid" || fail "could not send the close request"
end_game

echo "== a burst of fullscreen toggles: the close request behind them is served at once"
start_game /u /s
# 200 toggles, each of which holds the window's thread for some 60-100 ms
# without a window manager: taken one by one, the close would wait 12-20 s.
xdotool key --window "$wid" --delay 0 $(printf 'F11 %.0s' $(seq 200))
"$close_window" "$wid" || fail "could not send the close request"
closed_at=${EPOCHREALTIME/./}
while kill -0 "$game_pid" 2>/dev/null && [ $((${EPOCHREALTIME/./} - closed_at)) -lt 10000000 ]; do
  sleep 0.01
done
waited_ms=$(((${EPOCHREALTIME/./} - closed_at) / 1000))
echo "ended $waited_ms ms after the close request"
[ "$waited_ms" -lt 2000 ] || fail "the close request waited $waited_ms ms behind the toggles"
end_game

echo "PASS"
