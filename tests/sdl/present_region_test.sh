#!/usr/bin/env bash
# One reel redrawn in a real window is drawn and sent as that reel's
# rectangle, scaled, and nothing more.
#
#   present_region_test.sh PRESENT_REGION_PROBE

source "$(dirname "$0")/xvfb.sh"
command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/setup installs it)"
start_xvfb 1400x1100
PALOMINKA_SCALE=integer timeout 60 "$1" >"$work/out" 2>&1
status=$?
cat "$work/out"
[ "$status" -eq 77 ] && skip "no display"
[ "$status" -eq 0 ] || fail "the window did not send the reel's rectangle alone"
