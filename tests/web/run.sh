#!/usr/bin/env bash
# The page's tests in a headless Chromium: installs Debian's chromium and the
# pinned playwright-core (package-lock.json, its own browser download off) when
# they are missing, then runs run.js against a native build (for web_expect)
# and the web build.
#   tests/web/run.sh [NATIVE_BUILD_DIR [WEB_BUILD_DIR]] [-- TEST_NAME...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
native="$(realpath "${1:-$repo/build}")"
web="$(realpath "${2:-$repo/build-web}")"
shift $(($# < 2 ? $# : 2))
[ "${1:-}" = "--" ] && shift
"$repo/scripts/setup" --web-tests
cd "$here"
# node_modules/ keeps a copy of the lock file it was installed from.
if ! cmp -s package-lock.json node_modules/.installed-from-lock 2>/dev/null; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.installed-from-lock
fi
exec timeout 600 node run.js "$native" "$web" "$@"
