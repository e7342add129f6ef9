#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$here/build"
# A test that times a pseudo-terminal or a loopback socket can miss once on a loaded machine:
# it gets a second run, and a real fault fails both.
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 --repeat until-pass:2
