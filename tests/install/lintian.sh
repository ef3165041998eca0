#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's own checker on both packages: no error and no warning. An override is accepted only
# with a comment above it that says why it is right.
#   lintian.sh ROUTE_DIR VERSION   (ROUTE_DIR: see readme_packages.sh)
. "$(dirname "$0")/lib.sh"
route=$1 version=$2
command -v lintian >/dev/null || skip "lintian missing (Debian's lintian)"
packages_built "$route" "$version"

run lintian --fail-on error,warning "$setup_deb" "$appliance_deb"
tags=$(grep -E '^[EW]: ' "$scratch/out" || true)
[ "$status" -eq 0 ] && [ -z "$tags" ] || fail "lintian: status $status: $(cat "$scratch/out" "$scratch/err")"
echo "ok: lintian reports no error and no warning"

for deb in "$setup_deb" "$appliance_deb"; do
    package=$(dpkg-deb -f "$deb" Package)
    overrides=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/lintian/overrides/$package" 2>/dev/null) ||
        continue
    # Every override line follows a comment line (or another override under the same comment).
    awk -v package="$package" '
        /^#/ { commented = 1; next }
        /^[[:space:]]*$/ { commented = 0; next }
        !commented { print package ": override without a comment: " $0; bad = 1 }
        END { exit bad }' <<<"$overrides" >"$scratch/uncommented" || fail "$(cat "$scratch/uncommented")"
done
echo "ok: every lintian override says why"
