#!/usr/bin/env bash
# The program's own file in a real window (Xvfb): deleted while the game runs,
# the next game still draws the logo from it; a stripped copy shows an empty
# logo panel and says so once on standard error.
#
#   program_file_test.sh PALOMINKA WINDOW_PROBE SOUND_NOTES CLOSE_WINDOW FIRST_WAIT_FRAME

source "$(dirname "$0")/xvfb.sh"
require_x_tools
program=$1
sound_notes=$3
first_wait_frame=$5
command -v strip >/dev/null || skip "strip is not installed"

start_xvfb 1400x1100
mkdir "$work/game"
cp "$program" "$work/game/palominka"
export SDL_DISKAUDIOFILE="$work/sound.raw"
"$first_wait_frame" "$work/game/palominka" "$work/expected.ppm" /u ||
  fail "the machine model's first-wait screen could not be made"



# logo_region NAME: the logo's rectangle of a screenshot, at the game's size.
logo_region() {
  convert "$work/$1.png" -crop "262x106+$((win_x + 984))+$((win_y + 844))" +repage \
    -sample 131x53 "$work/$1-logo.png"
}

echo "== a stripped program: an empty logo panel, and one line on standard error"
strip -o "$work/game/palominka-stripped" "$program"
start_in_window "$work/game" ./palominka-stripped /u /s
screenshot stripped
logo_region stripped
[ "$(convert "$work/stripped-logo.png" -format %k info:)" = 1 ] || fail "the logo panel is not empty"
[ "$(grep -c "does not end with its logo picture" "$work/stderr")" = 1 ] ||
  fail "not said once on standard error: $(cat "$work/stderr")"
xdotool key --window "$wid" Escape 2>/dev/null
expect_exit_0


echo "== the program file deleted while the game runs: the next game still draws the logo"
# A display of its own: a window just closed on the first one can still be
# sent events there.
start_xvfb 1400x1100
export SDL_DISKAUDIOFILE="$work/sound.raw"
convert "$work/expected.ppm" -crop 131x53+492+422 +repage "$work/expected-logo.png"
rm -f "$work/sound.raw"
start_in_window "$work/game" ./palominka /u /b1
rm "$work/game/palominka"
xdotool key --window "$wid" space
wait_for_notes 600 2 4
xdotool mousemove --window "$wid" 20 20 click 1
# The one attempt is used: the stop's effect (a fanfare lasts about 5 s), then
# the play-again question; any key but N starts the next game.
wait_for_notes 100 1 4
settle 7
xdotool key --window "$wid" a
settle 1.5
kill -0 "$game_pid" 2>/dev/null || fail "the program ended: $(cat "$work/stderr")"
screenshot next_game
logo_region next_game
differing=$(compare -metric AE "$work/next_game-logo.png" "$work/expected-logo.png" null: 2>&1)
[ "$differing" = 0 ] || fail "$differing pixels of the logo differ in the next game"
xdotool key --window "$wid" Escape 2>/dev/null
expect_exit_0

echo "PASS"
