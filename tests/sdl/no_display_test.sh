#!/usr/bin/env bash
# Without a display (no DISPLAY, no WAYLAND_DISPLAY) the window is not there:
# graphics start fails cleanly, and the failure message and its key wait happen
# in the terminal. Without a sound device the speaker is silent, and nothing
# of the audio libraries reaches standard error.
#
#   no_display_test.sh PALOMINKA WINDOW_PROBE SOUND_NOTES CLOSE_WINDOW

set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game"
cp "$program" "$work/game/palominka"
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run KEYS: the program with KEYS typed a second after it starts.
run() {
  (sleep 1 && printf "$1") |
    (cd "$work/game" &&
      exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_AUDIODRIVER -u SDL_VIDEODRIVER \
        timeout 30 ./palominka /u) >"$work/stdout" 2>"$work/stderr"
}

message=" Chyba pri inicializacii grafickej karty."

echo "== a key ends the failure wait"
run "x"
code=$?
[ "$code" = 0 ] || fail "exit code $code: $(cat "$work/stderr")"
grep -qxF "$message" "$work/stdout" || fail "no failure message: $(cat "$work/stdout")"
[ ! -s "$work/stderr" ] || fail "standard error: $(cat "$work/stderr")"

echo "== ESC in the failure wait leaves through the closing banner"
run "\033"
code=$?
[ "$code" = 0 ] || fail "exit code $code: $(cat "$work/stderr")"
grep -q "Palominka v.3.1" "$work/stdout" || fail "no closing banner: $(cat "$work/stdout")"

echo "PASS"
