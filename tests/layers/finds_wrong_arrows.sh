#!/usr/bin/env bash
# The include graph check run on a small tree with known wrong arrows: it must
# fail and name exactly those, not the allowed ones beside them.
#
#   finds_wrong_arrows.sh INCLUDE_GRAPH WRONG_SRC
set -uo pipefail
output=$("$1" "$2")
status=$?
echo "$output"
[ "$status" -ne 0 ] || { echo "FAIL: the check passed a tree with wrong arrows"; exit 1; }
expected="  base/wrong.hpp:1: base -> host/host.hpp
  game/wrong.cpp:2: program -> <SDL2/SDL.h>
  game/wrong.cpp:3: program -> <unistd.h>
  game/wrong.cpp:5: program -> host/host.hpp
  game/wrong.cpp:6: program -> platform/machine.hpp
  host/sim/wrong.cpp:3: host/sim -> platform/machine.hpp
  platform/wrong.cpp:2: platform -> host/sdl/sdl_display.hpp
  screen/climb.cpp:1: program -> ../host/host.hpp"
found=$(echo "$output" | sed -n '/^arrows the layers forbid:/,$p' | tail -n +2)
if [ "$found" != "$expected" ]; then
  echo "FAIL: expected these forbidden arrows:"
  echo "$expected"
  exit 1
fi
echo "the check names every wrong arrow and no allowed one"
