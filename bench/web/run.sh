#!/usr/bin/env bash
# The page's benchmarks in a headless Chromium (bench.js), against a web build.
#   bench/web/run.sh [WEB_BUILD_DIR]     (default: build-web; scripts/web --build makes it)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
web="$(realpath "${1:-$repo/build-web}")"
"$repo/scripts/setup" --web-tests
cd "$repo/tests/web"
if ! cmp -s package-lock.json node_modules/.installed-from-lock 2>/dev/null; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.installed-from-lock
fi
exec timeout 300 node "$here/bench.js" "$web"
