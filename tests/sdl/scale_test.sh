#!/usr/bin/env bash
# The scale modes in the real window (Xvfb, no window manager): at 1366 x 768
# and 1920 x 1080 fullscreen and in a 1000 x 700 window, in each mode, the
# first wait's picture is in the box the rule gives (black around it), and the
# device pixel at every game pixel's block centre is the model's own pixel:
# all of them where the mode's factors are whole or 2 and more, and where they
# are below 2 the share within 20 % of their colour (ImageMagick -fuzz)
# printed, at least 95 %.
#
#   scale_test.sh PALOMINKA WINDOW_PROBE SOUND_NOTES CLOSE_WINDOW FIRST_WAIT_FRAME
source "$(dirname "$0")/xvfb.sh"
require_x_tools
program=$1
first_wait_frame=$5

# box MODE W H: the picture's box in an output of W x H, as "w h x y".
box() {
  awk -v m="$1" -v W="$2" -v H="$3" 'BEGIN {
    if (m == "fill") { print W, H, 0, 0; exit }
    s = int(W / 640); if (int(H / 480) < s) s = int(H / 480)
    if (m == "integer" && s >= 1) { w = 640 * s; h = 480 * s }
    else if (W * 3 >= H * 4) { h = H; w = int(H * 4 / 3) } else { w = W; h = int(W * 3 / 4) }
    print w, h, int((W - w) / 2), int((H - h) / 2) }'
}

run_case() {  # SCREEN MODE FULLSCREEN(0/1)
  local screen=$1 mode=$2 full=$3 w h x y
  rm -rf "$XDG_STATE_HOME"
  local args=(/u /s "--scale=$mode")
  if [ "$full" = 1 ]; then
    args+=(--fullscreen)
  else
    mkdir -p "$XDG_STATE_HOME/palominka"
    printf 'x=10\ny=10\nwidth=1000\nheight=700\n' >"$XDG_STATE_HOME/palominka/window"
  fi
  start_in_window "$work/game" ./palominka "${args[@]}"
  read -r w h x y <<<"$(box "$mode" "$win_w" "$win_h")"
  shown() {
    screenshot shot
    convert "$work/shot.png" -crop "${w}x${h}+$((win_x + x))+$((win_y + y))" +repage \
      -define sample:offset=50 -sample 640x480\! "$work/centres.png"
    compare -metric AE "$work/centres.png" "$work/expected.ppm" null: 2>"$work/differing"
    compare -fuzz 20% -metric AE "$work/centres.png" "$work/expected.ppm" null: 2>"$work/far"
    [ "$(cat "$work/far")" -lt 15360 ] || fail "not yet: $(cat "$work/far") far"
  }
  eventually 20 shown
  shown
  local differing whole=0
  differing=$(cat "$work/differing")
  [ $((w % 640)) = 0 ] && [ $((h % 480)) = 0 ] && whole=1
  [ "$w" -ge 1280 ] && [ "$h" -ge 960 ] && whole=1
  if [ "$whole" = 1 ]; then
    [ "$differing" = 0 ] || fail "$screen $mode: $differing of 307200 block centres differ"
  fi
  # The nearest PC colour: within a third of the way to any other.
  local near
  near=$(cat "$work/far")
  [ $((near * 100)) -le $((307200 * 5)) ] || fail "$screen $mode: $near centres far from their colour"
  echo "$screen $mode: box ${w}x$h+$x+$y; block centres exact $((307200 - differing)) of 307200, near $((307200 - near))"
  # Black around the box.
  local colours
  colours=$(convert "$work/shot.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage \
    -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" -format "%k %[hex:p{0,0}]" info:)
  [[ "$colours" == "1 000000"* ]] || fail "$screen $mode: around the box is not all black ($colours)"
  xdotool keydown --window "$wid" Escape 2>/dev/null
  expect_exit_0 "$screen $mode"
  xdotool keyup Escape 2>/dev/null
}

for screen in 1920x1080 1366x768 window; do
  if [ "$screen" = window ]; then start_xvfb 1400x1100; else start_xvfb "$screen"; fi
  if [ ! -d "$work/game" ]; then
    mkdir "$work/game"
    cp "$program" "$work/game/palominka"
    "$first_wait_frame" "$work/game/palominka" "$work/expected.ppm" /u ||
      fail "the machine model's first-wait screen could not be made"
  fi
  for mode in sharp integer fill; do
    run_case "$screen" "$mode" $([ "$screen" = window ] && echo 0 || echo 1)
  done
done
echo "PASS"
