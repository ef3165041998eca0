#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the fields, dependencies and files of the two Debian packages built as the README
# says, installs both into a scratch root with dpkg-deb -x and runs both programs from there:
# by their installed paths, by the Exec lines of the installed menu entries (offscreen, in a
# private network) and in the demonstration of kx20-appliance(1). What the documents and the
# programs' messages point to must be in the packages.
#   install_deb.sh ROUTE_DIR VERSION   (ROUTE_DIR: see readme_packages.sh; VERSION with its
#                                       Debian revision, e.g. 0.1.0-1)
. "$(dirname "$0")/lib.sh"
route=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
private_network
packages_built "$route" "$version"
arch=$(dpkg --print-architecture)

# Exactly what dpkg-shlibdeps finds for the package's programs $2..., after unpacking package $1.
shlibdeps_of() {
    local deb=$1 dir
    shift
    dir=$(mktemp -d "$scratch/shlibdeps.XXXXXX")
    mkdir "$dir/debian"
    : >"$dir/debian/control"
    dpkg-deb -x "$deb" "$dir/root"
    (cd "$dir" && dpkg-shlibdeps -O "${@/#/root/usr/bin/}" 2>"$dir/err") ||
        fail "dpkg-shlibdeps $*: $(cat "$dir/err")"
}
# The programs of each package.
programs_of() {
    case $1 in
    kx20-setup) echo kx20-setup kx20ctl ;;
    *) echo "$1" ;;
    esac
}

for deb in "$setup_deb" "$appliance_deb"; do
    package=$(dpkg-deb -f "$deb" Package)
    [ "$deb" = "$route/debs/${package}_${version}_${arch}.deb" ] ||
        fail "package $package in file $(basename "$deb")"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$package: version $(dpkg-deb -f "$deb" Version)"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] ||
        fail "$package: architecture $(dpkg-deb -f "$deb" Architecture)"
    # (No `| head` under pipefail: a writer cut off by it fails the pipeline, now and then.)
    description=$(dpkg-deb -f "$deb" Description)
    summary=${description%%$'\n'*}
    long=${description#"$summary"}
    [ -n "$summary" ] && [ "${#summary}" -lt 80 ] && [ -n "$long" ] ||
        fail "$package: no summary under 80 characters and long description: $(dpkg-deb -f "$deb" Description)"

    # Dependencies: what dpkg-shlibdeps finds, nothing more, nothing less; each of them a
    # package installed here (the programs ran against them), so the names are real.
    depends=$(dpkg-deb -f "$deb" Depends)
    # shellcheck disable=SC2046
    found=$(shlibdeps_of "$deb" $(programs_of "$package"))
    [ "shlibs:Depends=$depends" = "$found" ] || fail "$package: Depends '$depends', dpkg-shlibdeps: '$found'"
    IFS=',' read -ra groups <<<"$depends"
    for group in "${groups[@]}"; do
        installed=
        IFS='|' read -ra alternatives <<<"$group"
        for alternative in "${alternatives[@]}"; do
            name=$(awk '{print $1}' <<<"$alternative")
            dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' && installed=1
        done
        [ -n "$installed" ] || fail "$package: dependency '$group' is no installed package"
    done
    ! grep -qE 'libasan|libubsan|libtsan' <<<"$depends" || fail "$package: a sanitizer build was packaged: $depends"

    # Its changelog's newest entry is this version; its copyright file is there.
    zcat <(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "./usr/share/doc/$package/changelog.Debian.gz") \
        >"$scratch/changelog" || fail "$package: no changelog.Debian.gz"
    [ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$version" ] ||
        fail "$package: the changelog's newest entry is $(dpkg-parsechangelog -l "$scratch/changelog" -S Version)"
    dpkg-deb -c "$deb" | awk '{print $6}' | grep -x "./usr/share/doc/$package/copyright" >/dev/null ||
        fail "$package: no copyright file"
    # Nothing outside /usr, nothing that belongs to the build.
    outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -vE '^\./(usr/.*)?$' || true)
    [ -z "$outside" ] || fail "$package: files outside /usr: $outside"
    [ -z "$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -E 'test|bench|peer' || true)" ] ||
        fail "$package: test programs in the package"
done
grep -qx "shlibs:Depends=.*libqt6widgets6.*" <(shlibdeps_of "$setup_deb" kx20-setup) ||
    fail "the wizard does not depend on Qt Widgets"
[ "$(dpkg-deb -f "$setup_deb" Suggests)" = "kx20-appliance, ansible-core" ] ||
    fail "kx20-setup suggests '$(dpkg-deb -f "$setup_deb" Suggests)', not kx20-appliance and ansible-core"
! grep -q qt6 <<<"$(dpkg-deb -f "$appliance_deb" Depends)" || fail "the emulator depends on Qt"

# Each package holds its own program and files; together they hold everything that
# `cmake --install` installs, and no file is in both (dpkg would refuse the second).
files_of() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print substr($6, 2)}' | sort; }
files_of "$setup_deb" >"$scratch/setup.files"
files_of "$appliance_deb" >"$scratch/appliance.files"
for f in /usr/bin/kx20-setup /usr/bin/kx20ctl /usr/share/man/man1/kx20ctl.1.gz \
    /usr/share/doc/kx20-setup/README.md /usr/share/doc/kx20-setup/fleet.md /usr/share/doc/kx20-setup/examples/site-setup.yml \
    /usr/share/applications/com.ostrel.kx20setup.desktop \
    /usr/share/applications/com.ostrel.kx20setup.service.desktop \
    /usr/share/metainfo/com.ostrel.kx20setup.metainfo.xml \
    /usr/share/icons/hicolor/256x256/apps/com.ostrel.kx20setup.png /usr/share/man/man1/kx20-setup.1.gz \
    /usr/share/ansible/collections/ansible_collections/kx20/appliance/plugins/modules/setup.py; do
    grep -qxF "$f" "$scratch/setup.files" || fail "not in kx20-setup: $f"
done
for f in /usr/bin/kx20-appliance /usr/share/man/man1/kx20-appliance.1.gz \
    /usr/share/doc/kx20-appliance/README.md /usr/share/doc/kx20-appliance/examples/two-appliances.json \
    /usr/share/doc/kx20-appliance/examples/demo-setup.pkg; do
    grep -qxF "$f" "$scratch/appliance.files" || fail "not in kx20-appliance: $f"
done
! grep -q kx20-appliance "$scratch/setup.files" ||
    fail "kx20-setup holds the emulator's files: $(grep kx20-appliance "$scratch/setup.files")"
both=$(comm -12 "$scratch/setup.files" "$scratch/appliance.files")
[ -z "$both" ] || fail "files in both packages: $both"
# The README's `sudo cmake --install`, run into a DESTDIR by readme_packages.sh: the same files
# under /usr/local.
(cd "$route/destdir/usr/local" && find . -type f | sed 's:^\.:/usr:' | sort) >"$scratch/tree.files"
sort -m "$scratch/setup.files" "$scratch/appliance.files" >"$scratch/packaged.files"
diff -u "$scratch/tree.files" "$scratch/packaged.files" >"$scratch/files.diff" ||
    fail "the packages do not hold what cmake --install installs: $(cat "$scratch/files.diff")"
echo "ok: both packages' fields, dependencies and files"

root="$scratch/root"
dpkg-deb -x "$setup_deb" "$root"
dpkg-deb -x "$appliance_deb" "$root"
# The changelog's newest entry and the metainfo's newest release are the same release.
changelog_date=$(date -u -d "$(dpkg-parsechangelog -l "$scratch/changelog" -S Date)" +%F)
release_date=$(sed -n 's:.*<release version="[^"]*" date="\([^"]*\)".*:\1:p;T;q' \
    "$root/usr/share/metainfo/com.ostrel.kx20setup.metainfo.xml")
[ "$changelog_date" = "$release_date" ] ||
    fail "the changelog's newest entry is of $changelog_date, the metainfo's newest release of $release_date"
check_programs "$root/usr/bin" "${version%-*}"
echo "ok: both programs run from $root/usr/bin"

# What the installed documents point to is installed: each path under /usr/share/ that a man
# page or a README names, and each relative link of the user's README (but the screenshots and
# the developers' documents, in the source tree's docs/).
for doc in "$root"/usr/share/man/man1/*.1.gz "$root"/usr/share/doc/kx20-*/*.md; do
    case $doc in
    *.gz) zcat "$doc" | LC_ALL=C groff -man -Tascii -rHY=0 -rLL=300n -P-cbou 2>/dev/null ;;
    *) cat "$doc" ;;
    esac >"$scratch/doc.txt"
    for path in $(grep -oE '/usr/share/[A-Za-z0-9._/-]*kx20[A-Za-z0-9._/-]*' "$scratch/doc.txt" | sort -u); do
        [ -e "$root$path" ] || fail "${doc#"$root"} names $path, which the packages do not hold"
    done
done
readme="$root/usr/share/doc/kx20-setup/README.md"
for link in $(grep -oE '\]\([^)#:]+' "$readme" | sed 's/^](//' | sort -u); do
    case $link in docs/*) continue ;; esac
    [ -e "$(dirname "$readme")/$link" ] || fail "the installed README links to $link, which is not installed"
done
# The man pages of both programs that search hold the advice. The messages that point to it,
# shown by the installed kx20ctl (the wizard shows the same texts) in a private network where
# nothing answers, and again with port 7789 held: each names a section of a man page that is
# there.
for page in kx20-setup kx20ctl; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -qx '\.SH TROUBLESHOOTING' ||
        fail "$page(1) has no TROUBLESHOOTING"
done
command -v ip >/dev/null || skip "ip missing (Debian's iproute2)"
holder='import socket, subprocess, sys
held = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
held.bind(("0.0.0.0", 7789))
sys.exit(subprocess.run(sys.argv[1:]).returncode)'
for case in "nothing answers:No appliance found" "port 7789 held:Bind error"; do
    what=${case%%:*} section=${case#*:}
    hold=()
    [ "$section" = "Bind error" ] && hold=(python3 -c "$holder")
    run timeout 20 env KX20_TEST_TIME_SCALE=0.2 "${netns[@]}" sh -c 'ip link set lo up && exec "$@"' sh \
        "${hold[@]}" "$root/usr/bin/kx20ctl" --broadcast 127.255.255.255 list
    [ "$status" -eq 3 ] || fail "kx20ctl list, $what: status $status, not 3: $(cat "$scratch/out" "$scratch/err")"
    grep -qF "\"$section\" in man kx20-setup" "$scratch/err" ||
        fail "kx20ctl list, $what: no pointer to \"$section\" in man kx20-setup: $(cat "$scratch/err")"
    ! grep -q 'README' "$scratch/err" || fail "kx20ctl list, $what: names the README: $(cat "$scratch/err")"
    grep -oE '"[^"]+" in man [a-z0-9-]+' "$scratch/err" | sort -u >"$scratch/references"
    while IFS= read -r reference; do
        named=${reference#\"} named=${named%%\"*} page=${reference##* }
        zcat "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -qxF ".SS \"$named\"" ||
            fail "kx20ctl points to \"$named\" in man $page, which has no such section"
    done <"$scratch/references"
done
echo "ok: what the documents and the messages point to is in the packages"

# The demonstration of kx20-appliance(1), from the installed files in a private network.
run timeout 60 "${netns[@]}" "$here/man_demo.sh" "$root" "$scratch/home"
[ "$status" -eq 0 ] || fail "the demonstration of kx20-appliance(1): status $status: $(cat "$scratch/out" "$scratch/err")"
cat "$scratch/out"
for entry in "$root"/usr/share/applications/*.desktop; do
    check_exec_line "$entry" "$root/usr/bin"
done
echo "ok: $(basename "$setup_deb") and $(basename "$appliance_deb")"
