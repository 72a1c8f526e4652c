#!/usr/bin/env bash
# Without a display (no DISPLAY, no WAYLAND_DISPLAY) the window is not there:
# graphics start fails cleanly, the failure message and its key wait happen in
# the terminal, and one English line on standard error says why. Without a
# sound device the speaker is silent, and nothing of the audio libraries
# reaches standard error. --help, -h and --version answer in a pipe, and a
# standard output that cannot be written fails the run.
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
hint="palominka: no display server is named (DISPLAY and WAYLAND_DISPLAY are unset), so the game's window cannot open"

echo "== a key ends the failure wait; standard error has the reason in one line"
run "x"
code=$?
[ "$code" = 0 ] || fail "exit code $code: $(cat "$work/stderr")"
grep -qxF "$message" "$work/stdout" || fail "no failure message: $(cat "$work/stdout")"
[ "$(cat "$work/stderr")" = "$hint" ] || fail "standard error: $(cat "$work/stderr")"

echo "== ESC in the failure wait leaves through the closing banner"
run "\033"
code=$?
[ "$code" = 0 ] || fail "exit code $code: $(cat "$work/stderr")"
grep -q "Palominka v.3.1" "$work/stdout" || fail "no closing banner: $(cat "$work/stdout")"

# pipe ARGS...: the program's standard output through a pipe, nothing typed.
pipe() {
  (cd "$work/game" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 ./palominka "$@") \
    </dev/null 2>"$work/stderr" | cat >"$work/stdout"
  code=${PIPESTATUS[0]}
  [ "$code" = 0 ] || fail "$* ended with $code: $(cat "$work/stderr")"
  [ ! -s "$work/stderr" ] || fail "$*: standard error: $(cat "$work/stderr")"
  ! grep -q $'\e' "$work/stdout" || fail "$*: an escape sequence in the pipe"
}

echo "== --version: one line, at once"
pipe --version
[ "$(cat "$work/stdout")" = "Palominka 3.1" ] || fail "--version printed: $(cat "$work/stdout")"

echo "== --help and -h print what /h prints, then the window's options and keys"
pipe /h
cp "$work/stdout" "$work/dos-help"
grep -qxF " /h   - tento help" "$work/dos-help" || fail "/h printed: $(cat "$work/dos-help")"
[ "$(wc -l <"$work/dos-help")" = 14 ] || fail "/h printed $(wc -l <"$work/dos-help") lines"
for option in --help -h; do
  pipe "$option"
  head -n 14 "$work/stdout" | cmp -s - "$work/dos-help" || fail "$option printed: $(cat "$work/stdout")"
  for named in --fullscreen --window --scale=sharp --volume=70 --version F11 F12; do
    grep -q -- "^ $named" "$work/stdout" || fail "$option does not name $named: $(cat "$work/stdout")"
  done
done

echo "== a standard output that takes nothing (full disk) is an error, told and in the exit code"
for option in --version /h; do
  (cd "$work/game" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 ./palominka "$option") \
    </dev/null >/dev/full 2>"$work/stderr"
  code=$?
  [ "$code" != 0 ] || fail "$option into /dev/full ended with 0"
  grep -qxF "palominka: cannot write to standard output: No space left on device" "$work/stderr" ||
    fail "$option into /dev/full: standard error: $(cat "$work/stderr")"
done

echo "PASS"
