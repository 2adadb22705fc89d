#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need. Idempotent: packages that
# are already present are skipped, and nothing is asked when everything is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev fonts-liberation xfonts-base xfonts-100dpi libpng-dev zlib1g-dev
  libsdl2-dev xvfb xdotool
  python3 python3-dbf python3-dbfread pxlib-dev libshp-dev libxbase64-dev
  libsqlite3-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:"
  echo "  apt-get update && $cmd"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$cmd
