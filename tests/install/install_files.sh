#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install into a scratch prefix, then every installed file is checked: the menu entries
# and the metainfo pass their validators and point at what was installed, the icon is there at
# every size, the man pages are clean and describe every option that --help lists.
#   install_files.sh BUILD_DIR SOURCE_DIR VERSION
. "$(dirname "$0")/lib.sh"
build=$1 source=$2 version=$3
prefix="$scratch/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null
id=com.ostrel.kx20setup
apps="$prefix/share/applications"
sizes=(16 22 24 32 48 64 128 256)

for f in bin/kx20-setup bin/kx20ctl bin/kx20-appliance share/applications/$id.desktop \
    share/applications/$id.service.desktop share/metainfo/$id.metainfo.xml \
    share/man/man1/kx20-setup.1.gz share/man/man1/kx20ctl.1.gz share/man/man1/kx20-appliance.1.gz \
    share/doc/kx20-setup/fleet.md share/doc/kx20-setup/examples/site-setup.yml \
    share/doc/kx20-setup/kx20ctl.schema.json \
    share/doc/kx20-setup/README.md share/doc/kx20-appliance/README.md \
    share/doc/kx20-appliance/examples/two-appliances.json share/doc/kx20-appliance/examples/demo-setup.pkg \
    share/doc/kx20-setup/copyright share/doc/kx20-appliance/copyright; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
# The installed fleet.md's links to files lead to installed files.
for target in $(grep -o '](\([^)#:]*\))' "$prefix/share/doc/kx20-setup/fleet.md" | sed 's/^](//; s/)$//'); do
    [ -f "$prefix/share/doc/kx20-setup/$target" ] || fail "installed fleet.md links to a missing $target"
done
[ -x "$prefix/bin/kx20-setup" ] && [ -x "$prefix/bin/kx20ctl" ] && [ -x "$prefix/bin/kx20-appliance" ] ||
    fail "programs not executable"

# Menu entries: valid, a program and an icon that were installed, the mode word only in the
# service entry (it selects service mode wherever it appears).
for entry in "$apps/$id.desktop" "$apps/$id.service.desktop"; do
    run desktop-file-validate "$entry"
    [ "$status" -eq 0 ] && [ ! -s "$scratch/out" ] && [ ! -s "$scratch/err" ] ||
        fail "desktop-file-validate $entry: $(cat "$scratch/out" "$scratch/err")"
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    try_exec=$(sed -n 's/^TryExec=//p' "$entry")
    [ -x "$prefix/bin/${exec_line%% *}" ] && [ -x "$prefix/bin/$try_exec" ] ||
        fail "$entry: Exec '$exec_line' or TryExec '$try_exec' is no installed program"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ "$icon" = "$id" ] || fail "$entry: icon '$icon', not $id"
done
grep -qi service <<<"$(sed -n 's/^Exec=//p' "$apps/$id.service.desktop")" ||
    fail "the service entry's Exec line does not select service mode"
! grep -qi service <<<"$(sed -n 's/^Exec=//p' "$apps/$id.desktop")" ||
    fail "the setup entry's Exec line would select service mode"
[ "$(sed -n 's/^Name=//p' "$apps/$id.desktop")" != "$(sed -n 's/^Name=//p' "$apps/$id.service.desktop")" ] ||
    fail "both entries have the same name"
# Names and comments in the languages of the text variants (1031, 1040, 1041, 1028), each its
# own and each differing between the two entries.
for lang in de it ja zh_TW; do
    for key in Name GenericName Comment; do
        setup_text=$(sed -n "s/^$key\\[$lang\\]=//p" "$apps/$id.desktop")
        service_text=$(sed -n "s/^$key\\[$lang\\]=//p" "$apps/$id.service.desktop")
        [ -n "$setup_text" ] && [ -n "$service_text" ] && [ "$setup_text" != "$service_text" ] ||
            fail "$key[$lang]: '$setup_text' and '$service_text' (missing, or the same for both entries)"
        [ "$setup_text" != "$(sed -n "s/^$key=//p" "$apps/$id.desktop")" ] ||
            fail "$key[$lang] of the setup entry is the English text"
    done
done

# The icon: a square PNG of the folder's size at every size.
for size in "${sizes[@]}"; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x${h}, not ${size}x${size}"
done

# AppStream: valid, launching the two installed entries, its newest release this version.
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
run appstreamcli validate --no-net --strict "$metainfo"
[ "$status" -eq 0 ] || fail "appstreamcli validate: $(cat "$scratch/out" "$scratch/err")"
launchables=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo" | sort)
[ "$launchables" = "$(cd "$apps" && ls ./*.desktop | sed 's:^\./::' | sort)" ] ||
    fail "metainfo launchables '$launchables' are not the installed entries"
newest=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$metainfo" | head -1)
[ "$newest" = "$version" ] || fail "metainfo's newest release is $newest, the program is $version"

# Man pages: no warnings from groff, this version in the header, every option of --help in
# the text (no hyphenation, long lines, so an option is never split).
for prog in kx20-setup kx20ctl kx20-appliance; do
    page="$prefix/share/man/man1/$prog.1.gz"
    warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$prog.1: $warnings"
    zcat "$page" | grep -q "^\.TH .* \"kx20-setup $version\"" || fail "$prog.1: not version $version"
    text=$(zcat "$page" | LC_ALL=C groff -man -Tascii -rHY=0 -rLL=300n -P-cbou 2>/dev/null)
    # The option column of --help: lines that begin with spaces and a dash.
    opts=$("$prefix/bin/$prog" --help | grep -E '^ +-' | sed 's/^ *//; s/  .*//' |
        grep -oE -- '--?[a-z][a-z-]*' | sort -u)
    [ -n "$opts" ] || fail "$prog --help lists no options"
    for opt in $opts; do
        grep -qE -- "(^|[^a-z-])$opt([^a-z-]|\$)" <<<"$text" || fail "$prog.1 does not describe $opt"
    done
    readme="$source/README.md"
    [ "$prog" = kx20-appliance ] && readme="$source/tools/appliance/README.md"
    for opt in $opts; do
        grep -qE -- "\`$opt[\` ]" "$readme" || fail "$readme does not list $opt"
    done
done
echo "ok: installed files"
