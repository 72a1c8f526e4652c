#!/usr/bin/env bash
# The first half second of the real program started as a desktop launcher
# starts it (a display, no terminal on standard input or output): its window
# opens in text mode with the start-up notice, before the title screen, and a
# quit request during the notice ends it with the closing banner and exit
# code 0.
#
#   start_test.sh PALOMINKA WINDOW_PROBE SOUND_NOTES CLOSE_WINDOW FIRST_WAIT_FRAME
#                 MODEL_SCREENSHOT NOTICE_FRAME WATCH_WINDOW

source "$(dirname "$0")/xvfb.sh"
require_x_tools
program=$1
notice_frame=$7
watch_window=$8

start_xvfb 1400x1100
mkdir "$work/game"
cp "$program" "$work/game/palominka"

# launch ARGS...: the program as a launcher starts it; sets game_pid.
launch() {
  (cd "$work/game" && exec timeout 60 ./palominka "$@") </dev/null >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
  started+=("$game_pid")
}

# ---------------------------------------------------------------------------
echo "== the notice stands in the window before the title screen"
"$notice_frame" "$work/game/palominka" "$work/notice.ppm" 1280 960 ||
  fail "the machine model's notice screen could not be made"
# The window read about once a millisecond: the first three text rows (the
# empty line and the notice's two, window rows 0..114) as the model draws
# them, and from text row 5 on (window row 154) nothing of the title screen
# yet. The cursor's row between them blinks. The watch starts before the
# program and finds the window by its name as soon as it shows: the notice
# stands for half a second only, which a busy machine spends on starting tools.
"$watch_window" Palominka "$work/notice.ppm" 115 154 20 &
watch_pid=$!
started+=("$watch_pid")
launch /s
wait "$watch_pid" || fail "the notice never stood in the window before the title screen"
wid=$(wait_for_window Palominka)
window_geometry "$wid"
[ "$win_w" = 1280 ] && [ "$win_h" = 960 ] || fail "window is ${win_w}x${win_h}"
[ ! -s "$work/stdout" ] || fail "the notice went to standard output too: $(cat "$work/stdout")"
kill -TERM "$game_pid"
wait "$game_pid" || fail "ended with $? after SIGTERM"

# handles_term: the program (the only child of the time limit $game_pid) has
# its handler for SIGTERM (bit 14 of SigCgt). Until then no program could
# answer a signal, and on a busy machine, in a sanitizer build, loading it may
# take longer than the notice itself.
handles_term() {
  local pid comm mask
  # The list of children ends without a new line: read then fails, yet reads.
  read -r pid 2>/dev/null <"/proc/$game_pid/task/$game_pid/children"
  [ -n "$pid" ] || return 1
  read -r comm 2>/dev/null <"/proc/$pid/comm" || return 1
  [ "$comm" = palominka ] || return 1
  mask=$(awk '$1 == "SigCgt:" {print $2}' "/proc/$pid/status" 2>/dev/null)
  [ -n "$mask" ] && (((16#$mask >> 14) & 1))
}

echo "== SIGTERM during the notice: the closing banner and exit code 0"
for at in 0.1 0.3; do
  launch /s
  for attempt in $(seq 2000); do
    handles_term && break
    sleep 0.01
  done
  sleep "$at"
  kill -TERM "$game_pid"
  wait "$game_pid"
  code=$?
  [ "$code" = 0 ] || fail "SIGTERM at $at s: exit code $code; standard error: $(cat "$work/stderr")"
  grep -q "^Palominka v.3.1 " "$work/stdout" ||
    fail "SIGTERM at $at s: no closing banner: $(cat "$work/stdout")"
  ! grep -q $'\e' "$work/stdout" || fail "SIGTERM at $at s: an escape sequence on standard output"
done

echo "PASS"
