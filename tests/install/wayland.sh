#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The wizard from the Debian package on Wayland: Debian's weston with its headless backend,
# QT_QPA_PLATFORM=wayland, a session bus with the accessibility bus, and the packaged emulator,
# all in a private network. Each menu entry's Exec line is started as a launcher would, and
# wayland_drive.py walks the pages through the accessibility bus while the compositor reports
# each window's title and application id.
#   wayland.sh ROUTE_DIR VERSION   (ROUTE_DIR: see readme_packages.sh)
. "$(dirname "$0")/lib.sh"
route=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in weston weston-debug dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || skip "$tool missing (Debian's weston, dbus-daemon and at-spi2-core)"
done
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    skip "Python's AT-SPI binding missing (Debian's python3-gi and gir1.2-atspi-2.0)"
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    skip "Qt's Wayland platform missing (Debian's qt6-wayland)"
command -v ip >/dev/null || skip "ip missing (Debian's iproute2)"
private_network
packages_built "$route" "$version"
root="$scratch/root"
dpkg-deb -x "$setup_deb" "$root"
dpkg-deb -x "$appliance_deb" "$root"
patch="$scratch/KX20-4.2-5.pch"
echo "patch" >"$patch"

run timeout 110 "${netns[@]}" "$here/wayland_session.sh" network "$root" "$scratch" "$patch"
cat "$scratch/out"
[ "$status" -eq 0 ] || fail "the wizard on Wayland: status $status: $(cat "$scratch/out" "$scratch/err")"
echo "ok: the packaged wizard runs on Wayland (weston, headless)"
