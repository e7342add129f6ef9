#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qtkeychain-qt6-dev libgl-dev qt6-svg-dev
  zlib1g-dev libdeflate-dev libexpat1-dev libusb-1.0-0-dev libminiupnpc-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libproj-dev proj-bin
  locales xvfb xauth xclip libxml2-utils socat gpsbabel gdal-bin python3 umockdev strace
  geographiclib-tools
  xdotool
  libwmf-bin gsfonts emf2svg
  poppler-utils
  qt6-translations-l10n
  clang libclang-rt-14-dev
  libreoffice-calc-nogui
  qt6-image-formats-plugins
  python3-crcmod
  python3-gpxpy
  desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin lintian dpkg-dev libxcb1-dev devscripts udev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests read and write numbers and dates under a comma-decimal locale too.
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  "${sudo[@]}" sed -i 's/^# *\(pt_BR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  "${sudo[@]}" locale-gen >/dev/null
fi
