#!/usr/bin/env bash
# A game played by xdotool in the real window with --record, replayed in the
# window with --replay and exported with --replay --export: at each place
# where the game waited for the player (the first wait, the question after
# the last stop) the replay in the window and the exported picture show what
# the window showed when recorded, and the WAV's sounds are the speaker's
# (SDL's disk driver) in the recorded game and in the replay: as many, each as
# long to the sample.
#
#   window_replay_test.sh PALOMINKA SOUND_NOTES

source "$(dirname "$0")/../sdl/xvfb.sh"
require_x_tools
program=$1
sound_notes=$2

start_xvfb 1400x1100
export PALOMINKA_SCALE=integer
mkdir "$work/game"
cp "$program" "$work/game/palominka"
export SDL_DISKAUDIOFILE="$work/sound.raw"

# window_picture NAME: the game's 640 x 480 picture in screenshot NAME (the
# window is at scale 2).
window_picture() {
  window_geometry "$wid"
  screenshot "$1"
  convert "$work/$1.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage \
    -sample 640x480 "$work/$1-640.png"
}
# still NAME AWK: the recording shows (AWK exits 0 on it) that the game got
# there, and the window's picture is the same in two screenshots (it waits).
still() {
  awk "$2" "$work/game.rec" || fail "not there yet"
  window_picture "$1-a"
  sleep 0.3
  window_picture "$1"
  [ "$(compare -metric AE "$work/$1-a-640.png" "$work/$1-640.png" null: 2>&1)" = 0 ] ||
    fail "still changing"
}

echo "== a game of one stop, recorded"
start_in_window "$work/game" ./palominka --record "$work/game.rec" /u /b1
# The game screen follows the reading of palom.dat.
at_first_wait='/ file / { found = 1 } END { exit !found }'
eventually 30 still first-wait "$at_first_wait"
still first-wait "$at_first_wait"
# The player looks at the screen for a while, so that the replay in the
# window below holds the picture as long: time for a busy machine to take
# several screenshots of it.
sleep 6
xdotool key --window "$wid" space
# The reels spin for a while, as a player lets them.
sleep 1.5
xdotool key --window "$wid" space
# Once the stop is scored, the random generator is seeded from the clock:
# a time line after the second space.
scored='/ key Space/ { keys++ } / time / && keys >= 2 { found = 1 } END { exit !found }'
eventually 30 still question "$scored"
still question "$scored"
sleep 6
xdotool key --window "$wid" n
expect_exit_0 "the recorded game"

echo "== replayed in the window, in real time: the same pictures where it waited"
# shows NAME: the window shows the picture of screenshot NAME.
shows() {
  window_picture "replay-$1"
  [ "$(compare -metric AE "$work/replay-$1-640.png" "$work/$1-640.png" null: 2>&1)" = 0 ] ||
    fail "not yet"
}
SDL_DISKAUDIOFILE="$work/replay-sound.raw" start_in_window "$work/game" ./palominka --replay "$work/game.rec"
for stop in first-wait question; do
  eventually 30 shows "$stop"
  shows "$stop" || fail "the replay in the window never showed the recorded $stop"
done
expect_exit_0 "the replay in the window"
[ ! -s "$work/stderr" ] || ! grep -q palominka "$work/stderr" ||
  fail "the replay in the window said: $(cat "$work/stderr")"

echo "== replayed and exported"
"$program" --replay "$work/game.rec" --export "$work/export" >"$work/export.out" 2>&1 ||
  fail "the export failed: $(cat "$work/export.out")"

# picture_at MS: the last graphics picture of the export before MS (what the
# window showed while the game waited for the key it saw at MS).
picture_at() {
  awk -v t="$1" '$1 !~ /^#/ && $2 ~ /^frame/ && $1 < t {f = $2} END {print f}' \
    "$work/export/index.txt"
}
key_ms() { grep " key $1" "$work/game.rec" | sed -n "${2}p" | cut -d' ' -f1 | cut -d+ -f1; }
for stop in "first-wait $(key_ms Space 1)" "question $(key_ms N 1)"; do
  set -- $stop
  exported=$(picture_at "$2")
  [ -n "$exported" ] || fail "no picture exported before $2 ms"
  differing=$(compare -metric AE "$work/$1-640.png" "$work/export/$exported" null: 2>&1)
  [ "$differing" = 0 ] ||
    fail "$1: $differing pixels of the window differ from the exported $exported"
  echo "$1 at $2 ms: the window showed $exported"
done

echo "== the sound: the same sounds, each as long"
tail -c +45 "$work/export/sound.wav" >"$work/export.raw"
"$sound_notes" "$work/export.raw" | awk '$1 == "tone"' >"$work/exported.txt"
# same_sounds RAW WHAT: the speaker's recording RAW has the WAV's sounds, in
# the same order and each exactly as long to the sample. The silences between
# them match to within 24 samples, the one step (0.5 ms) by which the speaker
# takes its audio clock's drift back in a silence; a silence off by more is the
# device falling behind on a busy machine (the speaker then starts the sound
# at once and keeps its length), which is reported, not failed: the length of
# every sound is the part that the speaker keeps exact.
same_sounds() {
  "$sound_notes" "$1" | awk '$1 == "tone"' >"$work/played.txt"
  [ -s "$work/played.txt" ] || fail "$2: the speaker played nothing"
  [ "$(wc -l <"$work/played.txt")" = "$(wc -l <"$work/exported.txt")" ] ||
    fail "$2: the speaker played $(wc -l <"$work/played.txt") sounds, the WAV has $(wc -l <"$work/exported.txt")"
  paste -d' ' "$work/played.txt" "$work/exported.txt" | awk '
    { played = $3 - $2; exported = $6 - $5
      if (played != exported) { print "sound " NR ": " played " samples played, " exported " in the WAV"; bad = 1 }
      if (NR > 1) { gap = ($2 - last_played) - ($5 - last_exported)
        if (gap > 24 || gap < -24) late++ }
      last_played = $3; last_exported = $6 }
    END { if (late) print late " silences off by more than the drift step (the device fell behind)" > "/dev/stderr"
          exit bad }' >"$work/sound.diff" ||
    fail "$2: the exported sound differs from the played one: $(head -5 "$work/sound.diff")"
  echo "$2: $(wc -l <"$work/played.txt") sounds, each as long as the speaker played it"
}
same_sounds "$work/sound.raw" "the recorded game"
same_sounds "$work/replay-sound.raw" "the replay in the window"
