#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing for the given purpose.
# Usage: scripts/deps.sh run|test|screenshots
set -euo pipefail

build_packages=(g++ cmake ninja-build qt6-base-dev qt6-translations-l10n fonts-dejavu-core
                libsqlite3-dev zlib1g-dev)
test_packages=(libgtest-dev libbenchmark-dev clang clang-format libclang-rt-14-dev lld xvfb xauth
               desktop-file-utils appstream poppler-utils shared-mime-info libglib2.0-bin
               man-db groff-base sqlite3 dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
               xdotool openbox weston qt6-wayland locales)
screenshot_packages=(xvfb xauth xdotool imagemagick)

case "${1:-}" in
    run) wanted=("${build_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
    screenshots) wanted=("${build_packages[@]}" "${screenshot_packages[@]}") ;;
    *) echo "usage: $0 run|test|screenshots" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
else
    as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" \
    apt-get install -y --no-install-recommends "${missing[@]}"
