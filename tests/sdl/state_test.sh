#!/usr/bin/env bash
# What the window remembers between runs (Xvfb, no window manager): a run that
# is resized and moved, then left; the next run opens at that size and place.
# A damaged state file is ignored with one line on standard error; the start
# options override what is remembered, for their run only.
#
#   state_test.sh PALOMINKA ...
source "$(dirname "$0")/xvfb.sh"
require_x_tools
program=$1

start_xvfb 1400x1100
mkdir "$work/game"
cp "$program" "$work/game/palominka"
state="$XDG_STATE_HOME/palominka/window"

start_game() {
  start_in_window "$work/game" ./palominka /u /s "$@"
}
# leave: ESC at the first wait, and the orderly end.
leave() {
  # The program ends at the key's press; the release goes to the server as
  # well, or the next window would find Escape held when it takes the focus.
  xdotool keydown --window "$wid" Escape 2>/dev/null
  expect_exit_0 "${1:-}"
  xdotool keyup Escape 2>/dev/null
  # The disk audio driver announces itself; the rest is the program's.
  grep -v '^CRITICAL:' "$work/stderr" >"$work/errors"
  grep -q "Palominka v.3.1" "$work/stdout" || fail "no closing banner: $(cat "$work/stdout")"
}
geometry_is() {
  window_geometry "$wid"
  [ "$win_x,$win_y,$win_w,$win_h" = "$1" ] || fail "the window is at $win_x,$win_y ${win_w}x$win_h"
}
expect_geometry() {
  eventually 10 geometry_is "$1"
  geometry_is "$1"
}
remembers() {
  grep -qxF "$1" "$state" || fail "the state file does not say $1: $(cat "$state" 2>&1)"
}

echo "== the first run opens at the default size, is resized and moved, and leaves"
[ ! -e "$state" ] || fail "a state file before the first run"
start_game
[ "$win_w,$win_h" = 1280,960 ] || fail "the first window is ${win_w}x$win_h"
xdotool windowsize "$wid" 1000 700
xdotool windowmove "$wid" 100 80
expect_geometry 100,80,1000,700
leave "the first run"
[ ! -s "$work/errors" ] || fail "standard error: $(cat "$work/errors")"
for line in x=100 y=80 width=1000 height=700 fullscreen=0 scale=sharp volume=70; do
  remembers "$line"
done

echo "== the second run opens at that size and place"
start_game
geometry_is 100,80,1000,700
leave "the second run"

echo "== --scale=integer and --volume=20 for one run; the file keeps its own"
start_game --scale=integer --volume=20
geometry_is 100,80,1000,700
# Integer mode: 640 x 480 centred, bars of 180 at the sides; the sharp box
# (933 x 700 from x 33) would show the picture there.
bar_is_black() {
  screenshot integer
  expect_pixel integer $((win_x + 100)) $((win_y + 350)) 000000 "the integer mode's left bar"
}
eventually 10 bar_is_black
bar_is_black
leave "the integer run"
remembers scale=sharp
remembers volume=70

echo "== --fullscreen covers the screen; the next run remembers it, --window overrides it"
start_game --fullscreen
expect_geometry 0,0,1400,1100
leave "the fullscreen run"
remembers fullscreen=1
remembers width=1000
start_game
expect_geometry 0,0,1400,1100
leave "the remembered fullscreen run"
start_game --window
geometry_is 100,80,1000,700
leave "the --window run"
remembers fullscreen=0

echo "== a damaged or hostile state file is ignored with one line"
printf 'x=100\ny=80\nwidth=1000\nheight=\033]0;owned\007\n' >"$state"
start_game
[ "$win_w,$win_h" = 1280,960 ] || fail "a damaged file gave a window of ${win_w}x$win_h"
leave "the run with a damaged file"
[ "$(wc -l <"$work/errors")" = 1 ] || fail "standard error: $(cat "$work/errors")"
grep -q "^palominka: the remembered window in .*/palominka/window is ignored: line 4: a control byte$" \
  "$work/errors" || fail "standard error: $(cat "$work/errors")"
remembers width=1280
echo "PASS"
