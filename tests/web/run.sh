#!/usr/bin/env bash
# The page's tests in headless Chromium and Firefox (run.js) against a native build (for
# web_expect) and the web build; installs what they need first (install.sh).
#   tests/web/run.sh [NATIVE_BUILD_DIR [WEB_BUILD_DIR]] [-- [--engine chromium|firefox] TEST_NAME...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
native="$(realpath "${1:-$repo/build}")"
web="$(realpath "${2:-$repo/build-web}")"
shift $(($# < 2 ? $# : 2))
[ "${1:-}" = "--" ] && shift
"$here/install.sh"
cd "$here"
exec timeout 600 node run.js "$native" "$web" "$@"
