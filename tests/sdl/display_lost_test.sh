#!/usr/bin/env bash
# The window's edges in a real window (Xvfb): the window destroyed from outside
# (xdotool windowclose), the program's client killed (xdotool windowkill), and
# the X server itself going away, each while the game waits for its first key. Either ends the program the orderly way:
# exit code 0, the closing banner on standard output, one line on standard
# error that tells why, and never an X error.
#
#   display_lost_test.sh PALOMINKA

source "$(dirname "$0")/xvfb.sh"
require_x_tools
program=$1
mkdir "$work/game"
cp "$program" "$work/game/palominka"

# expect_orderly_end WHAT REASON: the program ends by itself with the banner
# and REASON once on standard error.
expect_orderly_end() {
  expect_exit_0 "$1"
  grep -q "^Palominka v.3.1 " "$work/stdout" || fail "$1: no closing banner: $(cat "$work/stdout")"
  [ "$(grep -c "$2" "$work/stderr")" = 1 ] ||
    fail "$1: the reason is not said once: $(cat "$work/stderr")"
  if grep -qiE "X Error|XIO|fatal IO" "$work/stderr"; then fail "$1: an X error: $(cat "$work/stderr")"; fi
}

lost="the connection to the display was lost"

echo "== the program's window destroyed from outside"
start_xvfb 1000x800
start_in_window "$work/game" ./palominka /u /s
xdotool windowclose "$wid"
expect_orderly_end "window destroyed" "the game's window was destroyed"

echo "== the program's client killed"
start_in_window "$work/game" ./palominka /u /s
xdotool windowkill "$wid"
expect_orderly_end "client killed" "$lost"

echo "== the X server going away"
start_xvfb 1000x800
server_pid=${started[-1]}
start_in_window "$work/game" ./palominka /u /s
kill "$server_pid"
expect_orderly_end "server gone" "$lost"

echo "PASS"
