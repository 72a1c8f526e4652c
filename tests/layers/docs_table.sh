#!/usr/bin/env bash
# The table of the layer rules in docs/architecture.md is the one made from
# cmake/LayerRules.cmake.
#   docs_table.sh PROJECT_DIR
set -euo pipefail
project=$1
made=$(cmake -DFORMAT=table -P "$project/cmake/PrintLayerRules.cmake")
shown=$(sed -n '/^<!-- made from cmake\/LayerRules.cmake/,/^<!-- end of the table -->/p' \
  "$project/docs/architecture.md" | sed '1d;$d')
if [ "$made" != "$shown" ]; then
  echo "FAIL: docs/architecture.md shows another table than cmake/LayerRules.cmake makes:"
  diff <(echo "$shown") <(echo "$made") || true
  exit 1
fi
echo "the table is the rules'"
