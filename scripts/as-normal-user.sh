#!/usr/bin/env bash
# Usage (as root): scripts/as-normal-user.sh COMMAND [ARG...]
# Runs COMMAND as the unprivileged account qlr-ci (made when missing) in a copy of this tree
# in that account's home, with ../shared copied beside it when present, so that what passes
# there passes for a normal user: no root privilege, no file of root's.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "$0: run as root" >&2; exit 2; }
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 2; }
user=qlr-ci
id -u "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
tree=$home/$(basename "$here")

rm -rf "$tree" "$home/shared"
mkdir -p "$tree"
# The sources only: the build trees are root's and are made again as the user.
tar -C "$here" --exclude=./build --exclude='./build-*' -cf - . | tar -C "$tree" -xf -
[ -d "$here/../shared" ] && cp -a "$here/../shared" "$home/shared"
chown -R "$user:" "$home"

exec runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
  PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" \
  ${QLR_JOBS:+QLR_JOBS="$QLR_JOBS"} \
  bash -c 'cd "$1" && shift && exec "$@"' as-normal-user "$tree" "$@"
