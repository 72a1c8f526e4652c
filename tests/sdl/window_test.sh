#!/usr/bin/env bash
# The window on a real X server (Xvfb, no window manager): its default size,
# the pictures it shows (VGA text mode and graphics at 4:3; in a resized
# window at the largest whole scale, or stretched to 4:3 with
# PALOMINKA_SCALE=stretch), its name, and the input that real X events become.
#
#   window_test.sh PALOMINKA WINDOW_PROBE SOUND_NOTES CLOSE_WINDOW

source "$(dirname "$0")/xvfb.sh"
require_x_tools
probe=$2
close_window=$4

start_xvfb 1400x1100
# These cases check the whole-number scale; the sharp default has its own test.
export PALOMINKA_SCALE=integer

# start_probe [graphics]: the probe window, its event lines in $work/probe.out.
start_probe() {
  : >"$work/probe.out"
  "$probe" "$@" >"$work/probe.out" 2>"$work/probe.err" &
  probe_pid=$!
  started+=("$probe_pid")
  wid=$(wait_for_window Palominka)
  local i
  for i in $(seq 50); do
    grep -q '^ready' "$work/probe.out" && break
    sleep 0.1
  done
  grep -q '^ready' "$work/probe.out" || fail "the probe did not show its picture"
  window_geometry "$wid"
  settle
}

# expect_events LINE...: the lines the probe printed since the last call.
seen=1
expect_events() {
  local expected got i
  expected=$(printf '%s\n' "$@")
  for i in $(seq 30); do
    got=$(tail -n +$((seen + 1)) "$work/probe.out")
    [ "$(wc -l <<<"$got")" -ge "$#" ] && [ -n "$got" ] && break
    sleep 0.1
  done
  [ "$got" = "$expected" ] || fail "events: got
$got
expected
$expected"
  seen=$((seen + $#))
}

# close_probe: the close button ends the probe with a quit request.
close_probe() {
  "$close_window" "$wid" || fail "could not send the close request"
  local i
  for i in $(seq 50); do
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.1
  done
  wait "$probe_pid" || fail "the probe ended with $? after the close request: $(cat "$work/probe.err")"
  grep -qx quit "$work/probe.out" || fail "closing the window gave no quit request"
  seen=1
}

# ---------------------------------------------------------------------------
echo "== text mode fills the window at 4:3; the default size is a whole scale"
start_probe
[ "$win_w" = 1280 ] && [ "$win_h" = 960 ] ||
  fail "window is ${win_w}x${win_h}; 2 x 640x480 is the largest that fits 1400x1100"
screenshot text
# 640 x 400 dots shown at 1280 x 960: a cell is 16 x 38.4 pixels.
cell_x() { echo $((win_x + $1 * 16 + 8)); }
cell_y() { echo $((win_y + ($1 * 384 + 192) / 10)); }
expect_pixel text "$(cell_x 0)" "$(cell_y 0)" FFFFFF "white block, top left"
expect_pixel text "$(cell_x 79)" "$(cell_y 0)" FFFF55 "yellow block, top right"
expect_pixel text "$(cell_x 0)" "$(cell_y 24)" FF5555 "light red block, bottom left"
expect_pixel text "$(cell_x 79)" "$(cell_y 24)" 55FF55 "light green block, bottom right"
expect_pixel text "$win_x" "$win_y" FFFFFF "the picture's first pixel at the window's corner"
expect_pixel text $((win_x + 1279)) $((win_y + 959)) 55FF55 "the last pixel at the other corner"
expect_pixel text "$(cell_x 10)" "$(cell_y 12)" 0000AA "the blue band"
expect_pixel text "$(cell_x 40)" "$(cell_y 5)" 000000 "black elsewhere"
# "PALOMINKA" from column 35: its letters are yellow dots on the band.
letters=$(convert "$work/text.png" -crop "$((9 * 16))x38+$((win_x + 35 * 16))+$(((win_y + 12 * 384 / 10)))" \
  txt: | grep -c FFFF55)
[ "$letters" -gt 400 ] || fail "the title's letters have only $letters yellow pixels"

echo "== the window is found by its name under any locale"
# WM_NAME is a STRING, as X defines it, whatever the locale's encoding.
expect_names() {
  local names
  names=$(xprop -id "$wid" WM_NAME WM_ICON_NAME _NET_WM_NAME)
  [ "$names" = 'WM_NAME(STRING) = "Palominka"
WM_ICON_NAME(STRING) = "Palominka"
_NET_WM_NAME(UTF8_STRING) = "Palominka"' ] || fail "$1: the window's names are
$names"
}
expect_names "LANG=${LANG:-}"
close_probe
locales=(C.UTF-8)
# A Slovak player's locale, made in the test's own folder when the system
# lacks it.
mkdir "$work/locales"
if localedef -i sk_SK -f UTF-8 "$work/locales/sk_SK.UTF-8" 2>/dev/null; then
  locales+=(sk_SK.UTF-8)
else
  echo "(no sk_SK locale can be made here: only C.UTF-8 is tried)"
fi
for locale in "${locales[@]}"; do
  LOCPATH="$work/locales" LANG="$locale" LC_ALL="$locale" start_probe locale
  [ "$(LOCPATH="$work/locales" LC_ALL="$locale" locale charmap 2>/dev/null)" = UTF-8 ] ||
    fail "the locale $locale is not in force"
  expect_names "LANG=$locale"
  close_probe
done
start_probe

echo "== keys typed into the window"
# Characters as typed, Enter, ESC, Backspace, Tab, the extended keys as 0 and
# their scan code; F11 and Alt+Enter are the window's own.
xdotool key --window "$wid" H h N n space greater Return Escape BackSpace Tab \
  Up Down Left Right Home End Prior Next Insert Delete F1 F4 F10 F11 F11 alt+Return alt+Return \
  ctrl+a
expect_events "key 72 0" "key 104 0" "key 78 0" "key 110 0" "key 32 0" "key 62 0" "key 13 0" \
  "key 27 0" "key 8 0" "key 9 0" "key 0 72" "key 0 80" "key 0 75" "key 0 77" "key 0 71" \
  "key 0 79" "key 0 73" "key 0 81" "key 0 82" "key 0 83" "key 0 59" "key 0 62" "key 0 68" \
  "key 1 0"
# A letter the US keymap lacks: xdotool maps it to a spare key for the moment
# of the press and maps it back at once, sometimes before the window has read
# the key; then nothing arrives and it is sent again.
for attempt in 1 2 3; do
  xdotool key --window "$wid" eacute
  settle 0.5
  [ -n "$(tail -n +$((seen + 1)) "$work/probe.out")" ] && break
done
expect_events "key 130 0"

echo "== a held key repeats"
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
xdotool keydown Down
sleep 1.2
xdotool keyup Down
settle
repeats=$(tail -n +$((seen + 1)) "$work/probe.out" | grep -c '^key 0 80$')
[ "$repeats" -ge 3 ] || fail "holding Down for 1.2 s gave $repeats keystrokes"
seen=$(wc -l <"$work/probe.out")

echo "== mouse buttons wherever the pointer is"
xdotool mousemove --window "$wid" 30 30 click 1 click 3 click 2
expect_events "buttons 1" "buttons 0" "buttons 2" "buttons 0" "buttons 4" "buttons 0"
# Both held: the full state in one number.
xdotool mousedown 1 mousedown 3 mouseup 1 mouseup 3
expect_events "buttons 1" "buttons 3" "buttons 2" "buttons 0"

echo "== the close button asks the program to end"
close_probe

# ---------------------------------------------------------------------------
echo "== graphics fill the window; a resized window shows the largest whole scale, centred"
start_probe graphics
screenshot graphics
# The 64 x 48 yellow block at the top left is 128 x 96 pixels; index 0 is cyan.
expect_pixel graphics "$win_x" "$win_y" FFFF55 "yellow block"
expect_pixel graphics $((win_x + 127)) $((win_y + 95)) FFFF55 "yellow block's far corner"
expect_pixel graphics $((win_x + 128)) $((win_y + 96)) 00AAAA "index 0 as the palette shows it"
expect_pixel graphics $((win_x + 1279)) $((win_y + 959)) FFFFFF "last pixel"
expect_pixel graphics $((win_x + 1277)) $((win_y + 957)) 00AAAA "next to the last pixel"

xdotool windowsize "$wid" 1000 600
settle 0.5
window_geometry "$wid"
screenshot wide
# 640 x 480 in the middle: bars of 180 on either side, 60 above and below.
expect_pixel wide $((win_x + 179)) $((win_y + 300)) 000000 "left bar"
expect_pixel wide $((win_x + 500)) $((win_y + 59)) 000000 "top bar"
expect_pixel wide $((win_x + 180)) $((win_y + 60)) FFFF55 "picture's top left"
expect_pixel wide $((win_x + 243)) $((win_y + 107)) FFFF55 "yellow block's far corner"
expect_pixel wide $((win_x + 244)) $((win_y + 108)) 00AAAA "index 0, one pixel on"
expect_pixel wide $((win_x + 819)) $((win_y + 539)) FFFFFF "picture's bottom right"
expect_pixel wide $((win_x + 820)) $((win_y + 300)) 000000 "right bar"
expect_pixel wide $((win_x + 500)) $((win_y + 540)) 000000 "bottom bar"
close_probe

echo "== PALOMINKA_SCALE=stretch fills a resized window at 4:3 with black bars"
export PALOMINKA_SCALE=stretch
start_probe graphics
export PALOMINKA_SCALE=integer
xdotool windowsize "$wid" 1000 600
settle 0.5
window_geometry "$wid"
screenshot wide
# 800 x 600 in the middle, bars of 100 on either side.
expect_pixel wide $((win_x + 99)) $((win_y + 300)) 000000 "left bar"
expect_pixel wide $((win_x + 100)) "$win_y" FFFF55 "picture's top left"
expect_pixel wide $((win_x + 899)) $((win_y + 599)) FFFFFF "picture's bottom right"
expect_pixel wide $((win_x + 900)) $((win_y + 300)) 000000 "right bar"
expect_pixel wide $((win_x + 500)) $((win_y + 300)) 00AAAA "picture"

xdotool windowsize "$wid" 800 1000
settle 0.5
window_geometry "$wid"
screenshot tall
expect_pixel tall $((win_x + 400)) $((win_y + 199)) 000000 "top bar"
expect_pixel tall "$win_x" $((win_y + 200)) FFFF55 "picture's top left"
expect_pixel tall $((win_x + 799)) $((win_y + 799)) FFFFFF "picture's bottom right"
expect_pixel tall $((win_x + 400)) $((win_y + 800)) 000000 "bottom bar"

# A click on a bar is a click all the same.
xdotool mousemove --window "$wid" 400 50 click 1
expect_events "buttons 1" "buttons 0"
close_probe

echo "PASS"
