#!/bin/bash
# Installs the Debian packages that build, run and test Molvet (Debian 12). Needs root; does nothing
# when everything is installed already.
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql qt6-serialport-dev qt6-charts-dev
    libqt6opengl6-dev libgl-dev fonts-dejavu-core
    libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev clang-format
    postgresql postgresql-client openssl libxlsxwriter-dev zlib1g-dev unzip
    # The windows on a real X display: the server, a window manager for the framed case, Qt's xcb
    # platform and its Turkish translations, xcb's headers for asking the window manager, xprop.
    xvfb openbox qt6-qpa-plugins qt6-translations-l10n libxcb1-dev x11-utils
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" != 0 ]; then
    echo "Eksik paketler (root olarak kurulmalı): ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
# The tests start a throw-away PostgreSQL cluster of their own on another port.
apt-get install -y -q --no-install-recommends "${missing[@]}"
