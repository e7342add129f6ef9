#!/usr/bin/env bash
# Installs what building and running qlr needs, builds it and starts it, with an optional
# data file. The tests are not built unless ./test.sh configured them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
if [ -f "$here/build/build.ninja" ]; then
  "$here/scripts/build.sh"
else
  "$here/scripts/build.sh" -DQLR_TESTS=OFF -DQLR_BENCH=OFF
fi
exec "$here/build/bin/qlr" "$@"
