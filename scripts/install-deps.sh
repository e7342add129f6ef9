#!/usr/bin/env bash
# Installs the Debian packages that building and running qlr needs, only those missing;
# with --tests also those of the tests and the benchmarks (the outside programs that check
# our files, the X tools, the office suite, the compilers of the fuzz stage).
set -euo pipefail

program=(
  cmake ninja-build g++ pkg-config ccache gzip
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qtkeychain-qt6-dev libgl-dev qt6-svg-dev
  zlib1g-dev libdeflate-dev libexpat1-dev libusb-1.0-0-dev libminiupnpc-dev
  qt6-translations-l10n qt6-image-formats-plugins
)
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev
  libproj-dev proj-bin
  locales xvfb xauth xclip libxml2-utils socat gpsbabel gdal-bin python3 umockdev strace time
  geographiclib-tools
  xdotool openbox x11-utils x11-apps
  libwmf-bin gsfonts emf2svg
  poppler-utils
  clang libclang-rt-14-dev
  libreoffice-calc-nogui
  python3-crcmod
  python3-gpxpy
  desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin gtk-update-icon-cache
  lintian dpkg-dev libxcb1-dev devscripts udev
)

packages=("${program[@]}")
with_tests=0
for arg in "$@"; do
  case $arg in
    --tests) with_tests=1; packages+=("${tests[@]}") ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# sudo resets the environment: the frontend setting goes through env, or debconf would try
# to ask on the terminal.
if [ "$(id -u)" -eq 0 ]; then as_root=(env); else as_root=(sudo env); fi
as_root+=(DEBIAN_FRONTEND=noninteractive)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests read and write numbers and dates under a comma-decimal locale too.
if [ "$with_tests" -eq 1 ] && ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  "${as_root[@]}" sed -i 's/^# *\(pt_BR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  "${as_root[@]}" locale-gen >/dev/null
fi
