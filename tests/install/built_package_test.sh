#!/usr/bin/env bash
# The package made from a package build (scripts/package --built), checked by
# package_test.sh with the tools of a build that has the tests.
#   built_package_test.sh PACKAGE_BUILD_DIR TEST_BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
[ -x "$2/tests/sdl/first_wait_frame" ] || { echo "no build with the tests in $2"; exit 77; }
package=$(BUILD_DIR=$1 "$here/../../scripts/package" --built | tail -1)
exec bash "$here/package_test.sh" "$package" "$2"
