#!/usr/bin/env bash
# --version, /h and /d answer in the terminal and start nothing else: no
# connection to the display server or a sound server, and no sound library's
# files in the player's home. Run in a terminal (script) on a display that is
# there, so that the window could open if anything asked for it.
#
#   quiet_start_test.sh PALOMINKA ...

source "$(dirname "$0")/xvfb.sh"
program=$1
command -v strace >/dev/null || skip "strace is not installed (scripts/setup installs it)"
command -v script >/dev/null || skip "script (util-linux) is not installed"
require_x_tools
start_xvfb 1024x768
# The real sound stack, which a start must not reach.
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE

for option in --version /h /d; do
  echo "== palominka $option"
  game="$work/game${option//\//_}"
  mkdir "$game"
  cp "$program" "$game/palominka"
  # A home that does not exist: a sound library that starts makes its folders there.
  home="$game/home"
  (cd "$game" && HOME="$home" timeout 60 script -qec \
    "strace -f -qq -e trace=connect -o '$game/trace' ./palominka $option" /dev/null) \
    >"$game/out" 2>&1 </dev/null
  grep -q . "$game/out" || fail "$option printed nothing"
  if grep -q 'connect(' "$game/trace"; then
    fail "$option connected: $(grep 'connect(' "$game/trace")"
  fi
  [ ! -e "$home" ] || fail "$option made $home: $(find "$home")"
done
echo "PASS"
