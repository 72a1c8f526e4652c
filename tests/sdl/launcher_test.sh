#!/usr/bin/env bash
# Started without a terminal (a desktop launcher: no terminal on standard
# input or output), the window is the only place the player sees the help or
# the closing banner: the program keeps that last screen in the window until a
# key (or a few seconds) instead of closing it at once. Standard output gets
# the same lines as ever. (A start from a terminal holds nothing: it opens no
# window for /h at all, which quiet_start_test shows.)
#
#   launcher_test.sh PALOMINKA ...

source "$(dirname "$0")/xvfb.sh"
require_x_tools
program=$1
start_xvfb 1400x1100
mkdir "$work/game"
cp "$program" "$work/game/palominka"

# still_holding WHAT: the program has written its last screen (its signal
# that it is done) and is still there, its window open.
still_holding() {
  local i
  for i in $(seq 400); do
    grep -q "$2" "$work/stdout" && break
    kill -0 "$game_pid" 2>/dev/null || fail "$1: the program ended: $(cat "$work/stdout")"
    sleep 0.05
  done
  grep -q "$2" "$work/stdout" || fail "$1: no last screen on standard output: $(cat "$work/stdout" "$work/stderr")"
  kill -0 "$game_pid" 2>/dev/null || fail "$1: the window closed with the last screen"
  [ -n "$(xdotool search --onlyvisible --name '^Palominka$' 2>/dev/null)" ] ||
    fail "$1: the window is gone while the program holds its last screen"
}

# drawn NAME: the window shows more than one colour (the program has drawn).
drawn() {
  window_geometry "$wid"
  screenshot "$1"
  [ "$(convert "$work/$1.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" -format %k info:)" -gt 1 ] ||
    fail "$1: the window is blank"
}

# ends_at_a_key WHAT: a key in the window ends the program, exit code 0.
# (The key's release goes to a window that is gone: xdotool's complaint is
# left out.)
ends_at_a_key() {
  xdotool key --window "$wid" space 2>/dev/null
  wait "$game_pid"
  local code=$?
  [ "$code" = 0 ] || fail "$1: exit code $code: $(cat "$work/stderr")"
}

echo "== /h: the help stays in the window until a key"
start_in_window "$work/game" ./palominka /h </dev/null
still_holding "/h" " /h   - tento help"
drawn help
ends_at_a_key "/h"
grep -qxF " /h   - tento help" "$work/stdout" || fail "/h printed: $(cat "$work/stdout")"

echo "PASS"
