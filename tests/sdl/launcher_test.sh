#!/usr/bin/env bash
# Started from a desktop launcher (no terminal, standard output on /dev/null),
# the window is the only place the player sees the help: the program keeps
# that last screen in the window until a key (or a few seconds) instead of
# closing it at once. Standard output that goes to a file keeps those lines
# for whoever reads it, and the window closes at once as before; a start from
# a terminal opens no window for /h at all (quiet_start_test).
#
#   launcher_test.sh PALOMINKA ...

source "$(dirname "$0")/xvfb.sh"
require_x_tools
program=$1
start_xvfb 1400x1100
mkdir "$work/game"
cp "$program" "$work/game/palominka"

echo "== /h from a launcher: the help stays in the window until a key"
(cd "$work/game" && exec timeout 120 ./palominka /h) </dev/null >/dev/null 2>"$work/stderr" &
game_pid=$!
started+=("$game_pid")
wid=$(wait_for_window Palominka)
window_geometry "$wid"
# The help drawn in the window (more than one colour) is the program's sign
# that it is there; it ends only at a key.
drawn() {
  screenshot help
  [ "$(convert "$work/help.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" -format %k info:)" -gt 1 ] ||
    fail "the window is blank"
}
eventually 20 drawn
drawn
kill -0 "$game_pid" 2>/dev/null || fail "the window closed with the help"
[ -n "$(xdotool search --onlyvisible --name '^Palominka$' 2>/dev/null)" ] || fail "the window is gone"
# A press alone: its release would go to a window that is gone.
xdotool keydown --window "$wid" space 2>/dev/null
wait "$game_pid"
code=$?
[ "$code" = 0 ] || fail "exit code $code: $(cat "$work/stderr")"

echo "== /h with standard output in a file: the lines are there, the window does not wait"
(cd "$work/game" && exec timeout 60 ./palominka /h) </dev/null >"$work/stdout" 2>"$work/stderr"
code=$?
[ "$code" = 0 ] || fail "/h into a file: exit code $code: $(cat "$work/stderr")"
grep -qxF " /h   - tento help" "$work/stdout" || fail "/h printed: $(cat "$work/stdout")"

echo "PASS"
