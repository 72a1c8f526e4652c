#!/usr/bin/env bash
# Runs the benchmarks of the window, the speaker and the real program on a
# private Xvfb (1920 x 1080, so the window opens at 1280 x 960).
#
#   bench/run_window_benchmarks.sh [BUILD_DIR]     (default: build)

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
source "$here/../tests/sdl/xvfb.sh"
require_x_tools
start_xvfb 1920x1080

status=0
for bench in bench_pause bench_present bench_tone_edges bench_audio_path bench_pads; do
  echo "== $bench"
  "$build/bench/$bench" </dev/null || status=1
done
echo "== bench_program"
"$build/bench/bench_program" "$build/src/app/palominka" </dev/null || status=1
echo "== window_close"
bash "$here/window_close.sh" "$build" </dev/null || status=1
exit $status
