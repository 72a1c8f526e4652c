#!/usr/bin/env bash
# The window's figures of two builds side by side, from one run on one private
# Xvfb (1920 x 1080): each build's present benchmark, and this build's program
# benchmark over each build's program (CPU and wake-ups at each state).
#
#   bench/compare_window_builds.sh BEFORE_BUILD_DIR AFTER_BUILD_DIR

here="$(cd "$(dirname "$0")" && pwd)"
before="$(cd "$1" && pwd)" || exit 2
after="$(cd "$2" && pwd)" || exit 2
source "$here/../tests/sdl/xvfb.sh"
require_x_tools
start_xvfb 1920x1080
# The same scaling for both: whole-number scales (the old default).
export PALOMINKA_SCALE=integer

status=0
for side in before after; do
  dir=${!side}
  echo "== $side ($dir): bench_present"
  "$dir/bench/bench_present" </dev/null || status=1
done
for side in before after; do
  dir=${!side}
  echo "== $side ($dir): bench_program"
  "$after/bench/bench_program" "$dir/src/app/palominka" </dev/null || status=1
done
exit $status
