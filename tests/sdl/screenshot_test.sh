#!/usr/bin/env bash
# Screenshots in the real window (Xvfb, no window manager): F12 and Print
# Screen save what the window shows as numbered PNGs in the pictures folder,
# pixel for pixel what the machine model draws, without the game ever seeing
# the key; no file is overwritten.
#
#   screenshot_test.sh PALOMINKA WINDOW_PROBE SOUND_NOTES CLOSE_WINDOW FIRST_WAIT_FRAME MODEL_SCREENSHOT

source "$(dirname "$0")/xvfb.sh"
require_x_tools
program=$1
sound_notes=$3
model_screenshot=$6

start_xvfb 1400x1100
mkdir "$work/game"
cp "$program" "$work/game/palominka"
# A folder that does not exist yet, two levels deep: it is made on demand.
pictures="$work/pictures/deep"
export XDG_PICTURES_DIR="$pictures"
export SDL_DISKAUDIOFILE="$work/sound.raw"
shots="$pictures/Palominka"

# press KEY N: KEY in the window; waits for palominka-000N.png to be complete
# (20 s at most: a sanitizer build on a busy machine is slow to write it).
press() {
  local file
  file="$shots/$(printf 'palominka-%04d.png' "$2")"
  xdotool key --window "$wid" "$1"
  local i
  for i in $(seq 200); do
    [ -s "$file" ] && grep -q "screenshot saved as $file" "$work/stderr" && return 0
    sleep 0.1
  done
  fail "$1 saved no $file; standard error: $(cat "$work/stderr")"
}

(cd "$work/game" && exec timeout 120 ./palominka) >"$work/stdout" 2>"$work/stderr" &
game_pid=$!
started+=("$game_pid")
wid=$(wait_for_window Palominka)
settle 0.5

echo "== F12 at the title screen saves the text screen as the window draws it"
press F12 1
# The title bar tells it for a few seconds: look before anything slow runs.
[ -n "$(timeout 3 xdotool search --name 'screenshot saved as palominka-0001.png' 2>/dev/null)" ] ||
  fail "the title bar does not tell where the screenshot went"
"$model_screenshot" "$work/game/palominka" title-screen "$shots/palominka-0001.png" ||
  fail "the first screenshot is not a title screen of the machine model"
first_sum=$(md5sum <"$shots/palominka-0001.png")

echo "== Print Screen too; the title screen went on, so the program saw no key"
settle 0.5
press Print 2
"$model_screenshot" "$work/game/palominka" title-screen "$shots/palominka-0002.png" ||
  fail "after two screenshot keys the window no longer shows the title screen"

echo "== F12 at the first wait saves the 640 x 480 game screen"
xdotool key --window "$wid" space
settle 1.5
press F12 3
"$model_screenshot" "$work/game/palominka" first-wait "$shots/palominka-0003.png" /u ||
  fail "the screenshot of the first wait differs from the machine model's screen"
ticks=$(notes_of 600)

echo "== a third press makes a new file; the game still waits"
press F12 4
settle 1
cmp -s "$shots/palominka-0003.png" "$shots/palominka-0004.png" ||
  fail "the game screen changed after F12"
[ "$(notes_of 600)" = "$ticks" ] || fail "F12 started the reels"
[ "$(md5sum <"$shots/palominka-0001.png")" = "$first_sum" ] || fail "palominka-0001.png changed"
[ "$(ls "$shots" | wc -l)" = 4 ] || fail "the folder holds $(ls "$shots")"

echo "== the title bar comes back to the window's own"
timeout 8 xdotool search --sync --name '^Palominka$' >/dev/null 2>&1 ||
  fail "the title bar still tells of the screenshot"

xdotool key --window "$wid" Escape 2>/dev/null
for i in $(seq 50); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
wait "$game_pid" || fail "the program ended with $?"

echo "== a user-dirs.dirs that would hang or exhaust the reader: F12 still saves, with a note"
unset XDG_PICTURES_DIR
config=$work/config
mkdir -p "$config" "$work/home"
user_dirs=$config/user-dirs.dirs
mkfifo "$user_dirs"
shots=$work/home/Pictures/Palominka
(cd "$work/game" && exec env HOME="$work/home" XDG_CONFIG_HOME="$config" timeout 120 ./palominka) \
  >"$work/stdout" 2>"$work/stderr" &
game_pid=$!
started+=("$game_pid")
wid=$(wait_for_window Palominka)
settle 0.5
press F12 1
grep -qxF "palominka: ignored $user_dirs: not a regular file" "$work/stderr" ||
  fail "no note of the FIFO: $(cat "$work/stderr")"
rm "$user_dirs"
ln -s /dev/zero "$user_dirs"
press F12 2
[ "$(grep -cxF "palominka: ignored $user_dirs: not a regular file" "$work/stderr")" = 2 ] ||
  fail "no note of the link to /dev/zero: $(cat "$work/stderr")"
rm "$user_dirs"
printf 'XDG_PICTURES_DIR="$HOME/Big"\n' >"$user_dirs"
truncate -s 100M "$user_dirs"
press F12 3
grep -qxF "palominka: ignored $user_dirs: too large" "$work/stderr" ||
  fail "no note of the 100 MB file: $(cat "$work/stderr")"
xdotool key --window "$wid" Escape 2>/dev/null
wait "$game_pid" || fail "the program ended with $? after the screenshots"
echo "PASS"
