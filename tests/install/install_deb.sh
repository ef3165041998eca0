#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its fields and dependencies, installs it into a
# scratch root with dpkg-deb -x and runs both programs from there: by their installed paths and
# by the Exec lines of the installed menu entries (offscreen, in a private network).
#   install_deb.sh BUILD_DIR VERSION
. "$(dirname "$0")/lib.sh"
build=$1 version=$2
command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps missing (Debian's dpkg-dev)"
private_network

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$scratch/cpack.log")"
debs=("$scratch"/package/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "kx20-setup_${version}_${arch}.deb" ] || fail "package file $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = kx20-setup ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "architecture $(dpkg-deb -f "$deb" Architecture)"

# Dependencies: the Qt libraries the programs link, and each of them a package that is installed
# here (the programs ran against them), so the names are real.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6; do
    grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
done
IFS=',' read -ra groups <<<"$depends"
for group in "${groups[@]}"; do
    found=
    IFS='|' read -ra alternatives <<<"$group"
    for alternative in "${alternatives[@]}"; do
        name=$(awk '{print $1}' <<<"$alternative")
        dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' && found=1
    done
    [ -n "$found" ] || fail "dependency '$group' is no installed package"
done
! grep -qE 'libasan|libubsan|libtsan' <<<"$depends" || fail "a sanitizer build was packaged: $depends"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/kx20-setup usr/bin/kx20-appliance usr/share/applications/com.ostrel.kx20setup.desktop \
    usr/share/applications/com.ostrel.kx20setup.service.desktop \
    usr/share/metainfo/com.ostrel.kx20setup.metainfo.xml \
    usr/share/icons/hicolor/256x256/apps/com.ostrel.kx20setup.png usr/share/man/man1/kx20-setup.1.gz; do
    [ -f "$root/$f" ] || fail "not in the package: /$f"
done
# Nothing outside /usr, nothing that belongs to the build.
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -vE '^\./(usr/.*)?$' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
[ -z "$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -E 'test|bench|peer' || true)" ] ||
    fail "test programs in the package"

check_programs "$root/usr/bin" "$version"
echo "ok: both programs run from $root/usr/bin"

# The installed emulator with the installed example, on the loopback of a private network.
command -v ip >/dev/null || skip "ip missing (Debian's iproute2)"
example="$root/usr/share/doc/kx20-setup/examples/two-appliances.json"
run timeout 20 "${netns[@]}" sh -c 'ip link set lo up && exec "$@"' sh \
    "$root/usr/bin/kx20-appliance" --config "$example" --bind 127.255.255.255 --strict \
    --exit-after-seconds 1
[ "$status" -eq 0 ] && grep -q "ready: 2 appliance(s)" "$scratch/out" &&
    grep -qx "violations: 0" "$scratch/out" ||
    fail "kx20-appliance with the installed example: status $status: $(cat "$scratch/out" "$scratch/err")"
echo "ok: kx20-appliance serves the installed example"
for entry in "$root"/usr/share/applications/*.desktop; do
    check_exec_line "$entry" "$root/usr/bin"
done
echo "ok: $(basename "$deb")"
