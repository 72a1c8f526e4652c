#!/usr/bin/env bash
# What the page's tests and benchmarks need: Debian's chromium, firefox-esr and
# npm, and the pinned playwright-core (package-lock.json) with its own browser
# download off.
# node_modules/ keeps a copy of the lock file it was installed from.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../../scripts/setup" --web-tests
cd "$here"
if ! cmp -s package-lock.json node_modules/.installed-from-lock 2>/dev/null; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.installed-from-lock
fi
