#!/usr/bin/env bash
# Every recording of the corpus replayed in a terminal (a tmux pane, no
# display: the text screens in the pane, the graphics nowhere) gets to its
# recorded end without a message, with exit code 0, and leaves in the pane the
# text screen that the simulated host's export of it ended with (screen.txt):
# the same cells on both hosts.
#
#   terminal_replay_test.sh PALOMINKA REPLAYS_FOLDER
set -euo pipefail

program=$1
replays=$2
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
export LC_ALL=C.UTF-8
work=$(mktemp -d)
export TMUX_TMPDIR=$work
socket=palominka-replay-terminal
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
tm() { timeout 10 tmux -L "$socket" -f /dev/null "$@"; }
fail() {
  echo "FAIL: $*"
  tm capture-pane -p -t play 2>/dev/null || true
  exit 1
}

for recording in "$replays"/*.rec; do
  name=$(basename "$recording" .rec)
  rm -f "$work/exit"
  command=$(printf '%q ' env -u DISPLAY -u WAYLAND_DISPLAY TERM=xterm-256color sh -c \
    '"$0" --replay "$1" --fast 2>"$2/stderr"; echo $? >"$2/exit.tmp"; mv "$2/exit.tmp" "$2/exit"; exec sleep 600' \
    "$program" "$recording" "$work")
  tm new-session -d -s play -x 80 -y 25 "$command"
  for _ in $(seq 600); do
    [ -e "$work/exit" ] && break
    sleep 0.05
  done
  [ -e "$work/exit" ] || fail "$name: the replay did not end"
  [ "$(cat "$work/exit")" = 0 ] || fail "$name: exit code $(cat "$work/exit"): $(cat "$work/stderr")"
  grep -q "replay\|recording" "$work/stderr" && fail "$name: $(cat "$work/stderr")"
  tm capture-pane -p -t play >"$work/pane.txt"
  grep -q "Palominka v.3.1" "$work/pane.txt" || fail "$name: no closing banner in the pane"
  "$program" --replay "$recording" --export "$work/export-$name" >/dev/null 2>&1 ||
    fail "$name: the export failed"
  # The pane ends with the last text screen as lines; blank lines after it dropped.
  sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$work/pane.txt" | sed 's/ *$//' >"$work/pane-trimmed.txt"
  lines=$(wc -l <"$work/export-$name/screen.txt")
  tail -n "$lines" "$work/pane-trimmed.txt" | diff - "$work/export-$name/screen.txt" >"$work/diff.txt" ||
    fail "$name: the pane's last screen is not the export's: $(cat "$work/diff.txt")"
  tm kill-session -t play
  echo "$name: replayed in the terminal to its end"
done
