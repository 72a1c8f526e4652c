#!/usr/bin/env bash
# A window that is unmapped or minimised is not drawn, and is drawn again once
# it shows; with nothing to draw the window's thread waits with no timer.
# Under jwm, which minimises a window when asked to.
#
#   hidden_window_test.sh HIDDEN_WINDOW_PROBE

source "$(dirname "$0")/xvfb.sh"
command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/setup installs it)"
command -v xdotool >/dev/null || skip "xdotool is not installed (scripts/setup installs it)"
command -v jwm >/dev/null || skip "jwm is not installed (scripts/setup installs it)"
start_xvfb 1400x1100
start_window_manager

mkfifo "$work/orders" "$work/answers"
timeout 120 "$1" <"$work/orders" >"$work/answers" 2>"$work/stderr" &
probe_pid=$!
started+=("$probe_pid")
exec 3>"$work/orders" 4<"$work/answers"

# expect WORD: the probe's next answer is WORD.
expect() {
  local line
  if ! read -r -t 30 line <&4; then
    exec 3>&-
    wait "$probe_pid"
    local status=$?
    [ "$status" -eq 77 ] && skip "no display"
    fail "the probe did not answer \"$1\" (exit code $status): $(cat "$work/stderr")"
  fi
  [ "$line" = "$1" ] || fail "expected \"$1\", the probe said: $line"
}

expect presented
wid=$(wait_for_window Palominka)

# hide_and_show WHAT HIDE SHOW: the window hidden with `xdotool HIDE`, a new
# picture kept undrawn, then shown with `xdotool SHOW` and drawn.
hide_and_show() {
  echo "== $1"
  xdotool "$2" --sync "$wid" || fail "xdotool $2 failed"
  echo hidden >&3
  expect kept
  xdotool "$3" --sync "$wid" || fail "xdotool $3 failed"
  echo shown >&3
  expect redrawn
}

hide_and_show "unmapped, then mapped again" windowunmap windowmap
hide_and_show "minimised, then restored" windowminimize windowactivate

exec 3>&-
wait "$probe_pid" || fail "the probe ended with exit code $?: $(cat "$work/stderr")"
