#!/usr/bin/env bash
# Installs what is missing, builds the program, the tests and the benchmarks, and runs every
# test and each benchmark at its small size. QLR_JOBS sets how many jobs run at once.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${QLR_JOBS:-$(nproc)}
"$here/scripts/install-deps.sh" --tests
"$here/scripts/build.sh" -DQLR_TESTS=ON -DQLR_BENCH=ON
export QT_QPA_PLATFORM=offscreen
cd "$here/build"
ctest --output-on-failure --parallel "$jobs" --timeout 600
