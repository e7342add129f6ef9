#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6serialport6-dev qtkeychain-qt6-dev libgl-dev qt6-svg-dev
  zlib1g-dev libexpat1-dev libusb-1.0-0-dev libminiupnpc-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libproj-dev proj-bin
  xvfb xauth libxml2-utils socat gpsbabel gdal-bin
  geographiclib-tools
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
