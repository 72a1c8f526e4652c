#!/usr/bin/env bash
# The page's benchmarks in a headless Chromium (bench.js), against a web build.
#   bench/web/run.sh [WEB_BUILD_DIR]     (default: build-web; scripts/web --build makes it)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
web="$(realpath "${1:-$repo/build-web}")"
"$repo/tests/web/install.sh"
exec timeout 300 node "$here/bench.js" "$web"
