#!/usr/bin/env bash
# The speaker heard through SDL's disk audio driver while the reels spin,
# measured in the recorded samples (48 kHz): every reel tick is 600 Hz for
# exactly 30 ms then 200 Hz for exactly 40 ms with no gap, and a spin pass lasts
# the spin delay + 70 ms, through Up and typed "H" (each 20 ms faster).
#
#   sound_test.sh PALOMINKA WINDOW_PROBE SOUND_NOTES CLOSE_WINDOW

source "$(dirname "$0")/xvfb.sh"
require_x_tools
program=$1
sound_notes=$3

start_xvfb 1400x1100
mkdir "$work/game"
cp "$program" "$work/game/palominka"
export SDL_DISKAUDIOFILE="$work/sound.raw"

# steady_audio_clock PID: SDL's disk driver is a thread that writes a buffer
# and then sleeps for the buffer's length. On a busy machine it wakes late at
# every buffer and its clock falls behind the program's by 2 or 3 % (a sound
# card's keeps time, however busy the machine), then now and then by several
# milliseconds at once: more than the drift this test allows for. Each audio
# thread of the program started by PID (one for every opening of the device)
# is given a real-time policy, so that it wakes on time as a card's clock
# would tick; where the system does not allow that, the test runs as it is.
steady_audio_clock() {
  local parent=$1 pid="" task comm given=" "
  while kill -0 "$parent" 2>/dev/null; do
    # PID is the time limit's process; the program is its only child.
    [ -n "$pid" ] || read -r pid 2>/dev/null <"/proc/$parent/task/$parent/children"
    for task in ${pid:+/proc/$pid/task/*}; do
      [[ "$given" == *" ${task##*/} "* ]] && continue
      read -r comm 2>/dev/null <"$task/comm" || continue
      [[ "$comm" == SDLAudio* ]] || continue
      chrt -f -p 10 "${task##*/}" >/dev/null 2>&1
      given+="${task##*/} "
    done
    sleep 0.02
  done
}

# The program's threads get a real-time policy too: on a machine busy with
# other work a reel tick would wait for the scheduler, where the PC ran
# nothing but this program. Where the system does not allow it, as it is.
real_time=()
chrt -f 5 true 2>/dev/null && real_time=(chrt -f 5)
(cd "$work/game" && exec "${real_time[@]}" timeout 120 ./palominka /u) >"$work/stdout" 2>"$work/stderr" &
game_pid=$!
started+=("$game_pid")
steady_audio_clock "$game_pid" &
started+=($!)
wid=$(wait_for_window Palominka)
settle 0.5

# The spin delay starts at 300 ms: passes of 370 ms. Three Up presses and then
# three typed "H" (72, like Up) take 20 ms off each; 0.8 s apart, more than two
# passes, as the game reads at most one key a pass and flushes the rest.
xdotool key --window "$wid" space
sleep 3.2
for key in Up Up Up; do
  xdotool key --window "$wid" "$key"
  sleep 0.8
done
sleep 2.5
for key in H H H; do
  xdotool key --window "$wid" "$key"
  sleep 0.8
done
sleep 2.5
xdotool key --window "$wid" Escape 2>/dev/null
for i in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
wait "$game_pid" || fail "the program ended with $?; standard error: $(cat "$work/stderr")"

"$sound_notes" "$work/sound.raw" >"$work/notes" || fail "could not read the recording"
[ -s "$work/notes" ] || fail "nothing was recorded"

# Each tone with its notes on one line: start end pitch1 from1 to1 pitch2 ...
awk '$1 == "tone" { if (line) print line; line = $2 " " $3; next }
     $1 == "note" { line = line " " $4 " " $2 " " $3 }
     END { if (line) print line }' "$work/notes" >"$work/tones"

awk '
  function near(a, b, tolerance) { return a >= b - tolerance && a <= b + tolerance }
  function bad(text) { print "FAIL: " text " (tone at sample " $1 ": " $0 ")"; failed = 1 }
  NR == 1 {
    # The three quick draws of a game: three ticks with no gap, 210 ms.
    if ($2 - $1 != 3 * 3360) bad("the quick draws last " ($2 - $1) " samples, not 10080")
    next
  }
  {
    # A tick: 600 Hz (1193180 / 1988 = 600.19) for 1440 samples, at once
    # 200 Hz (1193180 / 5965 = 200.03) for 1920; 3360 samples from start to stop.
    if (NF != 8) { bad("not a tick of two notes"); next }
    if (!near($3, 600.19, 1) || !near($6, 200.03, 1)) bad("pitches " $3 " and " $6)
    if (!near($5 - $4, 1440, 2)) bad("600 Hz for " ($5 - $4) " samples, not 1440")
    if (!near($8 - $7, 1920, 2)) bad("200 Hz for " ($8 - $7) " samples, not 1920")
    if ($5 != $7) bad("a gap between the notes")
    if ($2 - $1 != 3360) bad("the tick lasts " ($2 - $1) " samples, not 3360")
    ticks++
    if (previous) periods[++n] = $1 - previous
    previous = $1
  }
  END {
    if (ticks < 20) { print "FAIL: only " ticks " ticks"; exit 1 }
    # The periods: 370 ms, then 350, 330 and 310 after each Up, then 290, 270
    # and 250 after each "H", each within 0.5 ms: the drift between the audio
    # and the program clocks is taken back by at most that much per silence.
    # The SDL disk driver drifts by 1 %, more than that keeps up with: then one
    # pass is shortened by up to 30 ms and a little, and the latency is reset.
    # The driver never makes up a call that came late, so on a loaded machine
    # the drift at a reset may exceed 30 ms by such a delay: 45 ms is allowed.
    split("370 310 250", steady, " ")
    stage = 1
    for (i = 1; i <= n; i++) {
      ms = periods[i] / 48
      matched = 0
      for (e = 370; e >= 250; e -= 20)
        if (ms >= e - 45 && ms <= e + 0.5) matched = 1
      if (!matched) { print "FAIL: a pass of " ms " ms"; failed = 1 }
      for (s = 1; s <= 3; s++)
        if (near(periods[i], steady[s] * 48, 24)) {
          exact[s]++
          if (s < stage) { print "FAIL: a pass of " steady[s] " ms after the delay changed"; failed = 1 }
          if (periods[i] != steady[s] * 48) moved++
          stage = s
        }
    }
    for (s = 1; s <= 3; s++) {
      if (exact[s] < 3) { print "FAIL: " exact[s] + 0 " passes of " steady[s] " ms"; failed = 1 }
      printf "passes of %d ms (within 0.5 ms): %d\n", steady[s], exact[s]
    }
    printf "ticks: %d, all 1440 + 1920 samples; %d passes moved by a drift step\n", ticks, moved
    exit failed
  }' "$work/tones" || { cat "$work/tones" >&2; fail "the recorded sound"; }

echo "PASS"
