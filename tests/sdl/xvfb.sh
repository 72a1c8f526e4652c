# Shared by the real-window tests (sourced): a private Xvfb, windows found and
# measured with xdotool and xwininfo, screenshots read back with ImageMagick.
# Every wait has a time limit; everything started is stopped on exit.

set -uo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
skip() {
  echo "SKIP: $*"
  exit 77
}

require_x_tools() {
  local tool
  for tool in Xvfb xdotool xwininfo import convert compare; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup installs it)"
  done
}

work=$(mktemp -d)
started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# start_xvfb WIDTHxHEIGHT: a screen of its own on a free display number.
# Xvfb names the display it took once it listens there. Servers starting at
# the same moment elsewhere can take the number it was about to lock, and it
# ends: it is started again, a few times.
start_xvfb() {
  local attempt i server
  for attempt in 1 2 3 4 5; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -br -noreset \
      3>"$work/display" >"$work/xvfb.log" 2>&1 &
    server=$!
    started+=("$server")
    for i in $(seq 300); do
      grep -q '^[0-9]' "$work/display" 2>/dev/null && break
      kill -0 "$server" 2>/dev/null || break
      sleep 0.1
    done
    grep -q '^[0-9]' "$work/display" && break
  done
  grep -q '^[0-9]' "$work/display" || fail "Xvfb did not start: $(tail -n 5 "$work/xvfb.log")"
  export DISPLAY=":$(head -1 "$work/display")"
  unset WAYLAND_DISPLAY
  # What the window remembers between runs stays in the test's own folder.
  export XDG_STATE_HOME="$work/state"
  # The program's own sound goes to a file unless a test says otherwise.
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
  # Leak reports of a sanitizer build cover the program, not X and SDL.
  export LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp:print_suppressions=0"
}

# start_window_manager: jwm on the display, with a home of its own (no
# settings of the user's, the system's defaults); returns once it manages.
start_window_manager() {
  HOME="$work" jwm >"$work/jwm.log" 2>&1 &
  started+=($!)
  local attempt
  for attempt in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "the window manager did not start: $(cat "$work/jwm.log")"
}

# wait_for_window NAME: prints the id of the visible window called NAME.
wait_for_window() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
  [ -n "$id" ] || fail "no window called $1 appeared"
  echo "$id"
}

# start_in_window DIR PROGRAM ARGS...: PROGRAM started in DIR, its output in
# $work/stdout and $work/stderr; sets game_pid, wid and the window's geometry.
start_in_window() {
  local dir=$1 program=$2
  shift 2
  (cd "$dir" && exec timeout 120 "$program" "$@") >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
  started+=("$game_pid")
  wid=$(wait_for_window Palominka)
  window_geometry "$wid"
  settle 0.5
}

# expect_exit_0 [WHAT]: waits up to 10 s for the program started by
# start_in_window to end by itself, and checks that it ended with exit code 0.
expect_exit_0() {
  local what=${1:+$1: } i
  for i in $(seq 200); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$game_pid" 2>/dev/null && fail "${what}the program did not end"
  wait "$game_pid"
  local code=$?
  [ "$code" = 0 ] || fail "${what}exit code $code; standard error: $(cat "$work/stderr")"
}

# window_shows NAME EXPECTED: screenshot NAME of window $wid (at a whole
# scale, filled by the picture) shows the 640 x 480 picture EXPECTED, every pixel.
window_shows() {
  screenshot "$1"
  convert "$work/$1.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage \
    -sample 640x480 "$work/$1-640.png"
  local differing
  differing=$(compare -metric AE "$work/$1-640.png" "$2" null: 2>&1)
  [ "$differing" = 0 ] || fail "$differing pixels of the window differ from the machine's screen"
}

# window_geometry ID: sets win_x win_y win_w win_h.
window_geometry() {
  local info
  info=$(xwininfo -id "$1")
  win_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  win_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  win_w=$(awk '/Width:/ {print $2}' <<<"$info")
  win_h=$(awk '/Height:/ {print $2}' <<<"$info")
}

# screenshot NAME: the whole screen into $work/NAME.png.
screenshot() {
  import -window root "$work/$1.png" || fail "screenshot $1 failed"
}

# pixel NAME X Y: the colour (RRGGBB) at screen position X, Y of a screenshot.
pixel() {
  convert "$work/$1.png" -format "%[hex:p{$2,$3}]" info:
}

# expect_pixel NAME X Y RRGGBB WHAT
expect_pixel() {
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$5: pixel $2,$3 of $1 is $got, expected $4"
}

# settle: let the window's thread handle what was sent and present.
settle() {
  sleep "${1:-0.3}"
}

# notes_of PITCH: how many notes of about PITCH Hz the speaker's recording
# $work/sound.raw holds so far (read by the tool in $sound_notes).
notes_of() {
  "$sound_notes" "$work/sound.raw" |
    awk -v p="$1" '$1 == "note" && $4 > p - 2 && $4 < p + 2 {n++} END {print n + 0}'
}

# wait_for_notes PITCH COUNT SECONDS: until COUNT notes of PITCH were played.
wait_for_notes() {
  local i
  for i in $(seq $(($3 * 10))); do
    [ "$(notes_of "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "after $3 s only $(notes_of "$1") notes of $1 Hz, expected $2"
}

# eventually SECONDS CHECK...: runs CHECK (a check that ends through fail) in
# a subshell every 0.2 s until it passes, for at most SECONDS: a busy machine is
# slow to resize and redraw a window. The checks that follow tell what is wrong
# when it never passes.
eventually() {
  local give_up=$((SECONDS + $1))
  shift
  until ("$@") >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$give_up" ] || return 0
    sleep 0.2
  done
}

# shows_whole_picture NAME EXPECTED: screenshot NAME of window $wid shows the
# picture EXPECTED whole (see expect_whole_picture).
shows_whole_picture() {
  window_geometry "$wid"
  screenshot "$1"
  expect_whole_picture "$1" "$2" "$1"
}

# toggle_fullscreen KEY NAME [EXPECTED]: presses KEY in window $wid, lets the
# window settle (with EXPECTED, until it has changed its size and shows that
# picture whole, 10 s at most), measures it and takes screenshot NAME.
toggle_fullscreen() {
  local size_before="$win_w,$win_h"
  xdotool key --window "$wid" "$1"
  settle 0.8
  [ -z "${3:-}" ] || eventually 10 toggled_to "$size_before" "$2" "$3"
  window_geometry "$wid"
  screenshot "$2"
}
toggled_to() {
  window_geometry "$wid"
  [ "$win_w,$win_h" != "$1" ] || fail "still $1"
  shows_whole_picture "$2" "$3"
}

# expect_whole_picture NAME EXPECTED WHAT: the window (win_x, win_y, win_w,
# win_h) in screenshot NAME shows the picture EXPECTED (the machine's screen
# already scaled by 2, 1280 x 960), centred, and black around it.
expect_whole_picture() {
  local box_x=$(((win_w - 1280) / 2)) box_y=$(((win_h - 960) / 2)) differing colours
  convert "$work/$1.png" -crop "1280x960+$((win_x + box_x))+$((win_y + box_y))" +repage \
    "$work/$1-box.png"
  differing=$(compare -metric AE "$work/$1-box.png" "$2" null: 2>&1)
  [ "$differing" = 0 ] || fail "$3: $differing pixels differ from the machine's screen at scale 2"
  colours=$(convert "$work/$1.png" -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage \
    -fill black -draw "rectangle $box_x,$box_y $((box_x + 1279)),$((box_y + 959))" \
    -format "%k %[hex:p{0,0}]" info:)
  [[ "$colours" == "1 000000"* ]] || fail "$3: around the picture is not all black ($colours)"
}
