#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages the way the README's "Installing" section says, with the commands
# read out of README.md itself, in a copy of the source tree: its fenced block is run line by
# line in one shell (the `sudo apt-get install` lines are not run; the files they name must be
# there), then the section's `sudo cmake --install` line into a scratch DESTDIR. The other
# install tests use what this leaves in ROUTE_DIR:
#   ROUTE_DIR/debs/      the two packages          ROUTE_DIR/destdir/  what cmake --install made
#   readme_packages.sh SOURCE_DIR ROUTE_DIR VERSION
. "$(dirname "$0")/lib.sh"
source_dir=$1 route=$2 version=$3
command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps missing (Debian's dpkg-dev)"
readme="$source_dir/README.md"

# The section's first fenced sh block, and its `sudo cmake --install ...` line.
section=$(awk '/^## / { in_section = ($0 == "## Installing") } in_section' "$readme")
[ -n "$section" ] || fail "$readme has no section '## Installing'"
block=$(awk '/^```sh$/ { inside = 1; next } inside && /^```$/ { exit } inside' <<<"$section")
[ -n "$block" ] || fail "the README's Installing section has no \`\`\`sh block"
install_line=$(sed -n 's/.*`sudo \(cmake --install [^`]*\)`.*/\1/p' <<<"$section")
[ -n "$install_line" ] || fail "the README's Installing section names no 'sudo cmake --install'"

# A copy of the tree as a checkout holds it: no build folders, no repository.
rm -rf "$route"
mkdir -p "$route/source" "$route/debs"
tar -C "$source_dir" --exclude=./build --exclude-vcs -cf - . | tar -C "$route/source" -xf -

# The block's lines in one shell, from the copy's top folder, as a user types them. They run
# at low priority: the build shares the processors with tests that measure time.
renice -n 15 -p $$ >/dev/null
cd "$route/source"
apt_files=()
while IFS= read -r line; do
    case $line in
    sudo\ apt-get\ install\ *)
        # The files it would install, as the shell would expand them here.
        read -ra words <<<"${line%%#*}"
        for word in "${words[@]:3}"; do
            case $word in -*) continue ;; esac
            # shellcheck disable=SC2206 # the README's glob, expanded as the shell would
            matches=($word)
            [ "${#matches[@]}" -eq 1 ] && [ -f "${matches[0]}" ] ||
                fail "'$line' in $PWD: '$word' names '${matches[*]}', not one file"
            apt_files+=("$PWD/${matches[0]}")
        done
        ;;
    sudo\ *) fail "a command of the README's block needs root, and a test does not run it: $line" ;;
    *)
        echo "\$ $line"
        eval "$line" >>"$route/build.log" 2>&1 ||
            fail "'$line' in $PWD failed: $(tail -n 40 "$route/build.log")"
        ;;
    esac
done <<<"$block"

arch=$(dpkg --print-architecture)
names=()
for deb in "${apt_files[@]}"; do
    names+=("$(basename "$deb")")
    cp "$deb" "$route/debs/"
done
[ "$(printf '%s\n' "${names[@]}" | sort | tr '\n' ' ')" = \
    "kx20-appliance_${version}_${arch}.deb kx20-setup_${version}_${arch}.deb " ] ||
    fail "the README's apt-get lines install '${names[*]}', not the two packages of $version"

cd "$route/source"
echo "\$ $install_line   (DESTDIR=$route/destdir)"
(export DESTDIR="$route/destdir" && eval "$install_line") >>"$route/build.log" 2>&1 ||
    fail "'$install_line' failed: $(tail -n 20 "$route/build.log")"
echo "ok: the packages built as the README says: ${names[*]}"
