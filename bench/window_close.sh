#!/usr/bin/env bash
# How soon the program ends after its window is asked to close (the window
# manager's close button: WM_DELETE_WINDOW), in each state it can be in: the
# title screen with its tones, the first wait for a key, the reels spinning,
# the effect after a stop (the pair and no-match tunes or the fanfare), and
# the question at the end. Each ends with exit code 0 and the closing banner
# on standard output; the time is from the close request to the process's
# end (bash's wait), ROUNDS runs a state, on a private Xvfb.
#
#   bench/window_close.sh [BUILD_DIR] [ROUNDS]     (default: build, 5)

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
rounds=${2:-5}
source "$here/../tests/sdl/xvfb.sh"
require_x_tools
start_xvfb 1400x1100
sound_notes="$build/tests/sdl/sound_notes"
close_window="$build/tests/sdl/close_window"
mkdir "$work/game"
cp "$build/src/app/palominka" "$work/game/palominka"
export SDL_DISKAUDIOFILE="$work/sound.raw"

# close_and_time: asks window $wid to close; sets took to the ms until the
# program ended (in this shell: only the shell that started it can wait for it).
close_and_time() {
  "$close_window" "$wid" || fail "could not send the close request"
  local asked=${EPOCHREALTIME/./}
  wait "$game_pid"
  local code=$? ended=${EPOCHREALTIME/./}
  [ "$code" = 0 ] || fail "exit code $code: $(cat "$work/stderr")"
  grep -q "Palominka v.3.1" "$work/stdout" || fail "no closing banner: $(cat "$work/stdout")"
  took=$(((ended - asked) / 1000))
}

# reach STATE: starts the program and brings it into STATE.
reach() {
  rm -f "$work/sound.raw"
  case $1 in
    title)
      start_in_window "$work/game" ./palominka
      wait_for_notes 100 1 10 ;;
    first-wait)
      start_in_window "$work/game" ./palominka /u ;;
    spinning)
      start_in_window "$work/game" ./palominka /u
      xdotool key --window "$wid" space
      wait_for_notes 600 3 10 ;;
    effect)
      start_in_window "$work/game" ./palominka /u
      xdotool key --window "$wid" space
      wait_for_notes 600 3 10
      xdotool mousemove --window "$wid" 20 20 click 1
      # Every effect begins at 100 Hz.
      wait_for_notes 100 1 10 ;;
    question)
      start_in_window "$work/game" ./palominka /u /b1
      xdotool key --window "$wid" space
      wait_for_notes 600 3 10
      xdotool mousemove --window "$wid" 20 20 click 1
      wait_for_notes 100 1 10
      # The effect is over and the program waits for an answer: silence.
      local before
      for _ in $(seq 100); do
        before=$(stat -c %s "$work/sound.raw")
        sleep 0.3
        [ "$(stat -c %s "$work/sound.raw")" = "$before" ] && break
      done ;;
  esac
}

printf '%-12s %s\n' state "ms from the close request to the end, $rounds runs (median, max)"
for state in title first-wait spinning effect question; do
  times=()
  for _ in $(seq "$rounds"); do
    reach "$state"
    close_and_time
    times+=("$took")
  done
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  median=$(sed -n "$(((rounds + 1) / 2))p" <<<"$sorted")
  max=$(tail -1 <<<"$sorted")
  printf '%-12s median %4d  max %4d   (%s)\n' "$state" "$median" "$max" "${times[*]}"
done
