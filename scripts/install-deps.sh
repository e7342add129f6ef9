#!/usr/bin/env bash
# Installs the Debian packages that building and running qlr needs, only those missing;
# with --tests also those of the tests and the benchmarks (the outside programs that check
# our files, the X tools, the office suite, the compilers of the fuzz stage).
# Where releases name a package differently, an entry lists the names as `a|b`: the first one
# that this release's archive has (backports aside) is taken.
set -euo pipefail

program=(
  cmake ninja-build g++ pkg-config ccache gzip
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qtkeychain-qt6-dev libgl-dev qt6-svg-dev
  zlib1g-dev libdeflate-dev libexpat1-dev libusb-1.0-0-dev libminiupnpc-dev
  qt6-translations-l10n qt6-image-formats-plugins
  # udev's folder for the Garmin rule, from udev's pkg-config file (Debian 13 moved it to
  # systemd-dev).
  'systemd-dev|udev'
  # `cpack -G DEB`, which the README gives after ./run.sh too: dpkg-shlibdeps and file.
  dpkg-dev file
)
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev
  libproj-dev proj-bin
  locales xvfb xauth xclip libxml2-utils socat gpsbabel gdal-bin python3 umockdev strace time
  geographiclib-tools
  xdotool openbox x11-utils x11-apps
  libwmf-bin gsfonts emf2svg
  poppler-utils
  clang libclang-rt-dev
  libreoffice-calc-nogui
  python3-crcmod
  python3-gpxpy
  desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin gtk-update-icon-cache
  lintian libxcb1-dev devscripts udev
)

packages=("${program[@]}")
with_tests=0
for arg in "$@"; do
  case $arg in
    --tests) with_tests=1; packages+=("${tests[@]}") ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
  esac
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
in_archive() { apt-cache madison "$1" 2>/dev/null | grep -v -- '-backports' | grep -q .; }

# sudo resets the environment: the frontend setting goes through env, or debconf would try
# to ask on the terminal.
if [ "$(id -u)" -eq 0 ]; then as_root=(env); else as_root=(sudo env); fi
as_root+=(DEBIAN_FRONTEND=noninteractive)

# The name an entry stands for on this release, from the package lists apt has (none on a
# fresh machine: then they are fetched first).
choose() {
  local p names
  IFS='|' read -r -a names <<<"$1"
  [ ${#names[@]} -eq 1 ] && { echo "$1"; return 0; }
  for p in "${names[@]}"; do
    if in_archive "$p"; then echo "$p"; return 0; fi
  done
  return 1
}
updated=0
missing=()
for entry in "${packages[@]}"; do
  if ! p=$(choose "$entry"); then
    [ $updated -eq 1 ] || { "${as_root[@]}" apt-get update -qq; updated=1; }
    p=$(choose "$entry") || { echo "$0: no package of '$entry' in this release" >&2; exit 1; }
  fi
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  [ $updated -eq 1 ] || "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests read and write numbers and dates under a comma-decimal locale too.
if [ "$with_tests" -eq 1 ] && ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  "${as_root[@]}" sed -i 's/^# *\(pt_BR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  "${as_root[@]}" locale-gen >/dev/null
fi
