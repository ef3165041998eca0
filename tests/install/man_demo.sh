#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The demonstration of kx20-appliance(1)'s EXAMPLES, run from a root that the packages were
# unpacked into: the commands of its example blocks, read out of the installed man page, with
# the installed programs first on PATH and /usr/share/ taken from the root. The wizard's line
# is skipped (it needs a person at the window); the kx20ctl line after it goes through the same
# steps to the appliance's answer. Run it in a network namespace of its own.
#   man_demo.sh ROOT HOME
. "$(dirname "$0")/lib.sh"
root=$1 home=$2
page="$root/usr/share/man/man1/kx20-appliance.1.gz"
[ -f "$page" ] || fail "no $page"
ip link set lo up

# The lines between .nf and .fi in EXAMPLES, unescaped, continuation lines joined.
commands=()
joined=
while IFS= read -r line; do
    line=${line//\\-/-}
    line=${line//\\%/}
    line=${line//\\e/\\}
    [ -z "$joined" ] || line=${line#"${line%%[! ]*}"}
    if [[ $line == *\\ ]]; then
        joined+="${line%\\}"
        continue
    fi
    commands+=("$joined$line")
    joined=
done < <(zcat "$page" | awk '/^\.SH/ { examples = ($0 == ".SH EXAMPLES") }
    examples && /^\.nf/ { block = 1; next }
    examples && /^\.fi/ { block = 0 }
    examples && block')
[ "${#commands[@]}" -gt 0 ] || fail "kx20-appliance(1) shows no commands in EXAMPLES"

mkdir -p "$home"
export HOME="$home" PATH="$root/usr/bin:$PATH" LANG=C.UTF-8 LC_ALL=C.UTF-8
for program in kx20-appliance kx20ctl; do
    [ "$(command -v "$program")" = "$root/usr/bin/$program" ] || fail "$program is not the installed one"
done
emulator=
ran_ctl=
for command in "${commands[@]}"; do
    command=${command//\/usr\/share\//$root/usr/share/}
    case $command in
    kx20-setup\ *)
        echo "(not run, the wizard needs a person: $command)"
        continue
        ;;
    *' &')
        echo "\$ $command"
        eval "$command" >"$home/background.log" 2>&1
        emulator=$!
        started+=("$emulator")
        wait_for_line "$home/background.log" "ready:" "$emulator" ||
            fail "'$command' did not get ready: $(cat "$home/background.log")"
        ;;
    *)
        echo "\$ $command"
        eval "$command" >"$home/out" 2>&1 </dev/null || fail "'$command' failed: $(cat "$home/out")"
        cat "$home/out"
        case $command in *kx20ctl*) ran_ctl=1 ;; esac
        ;;
    esac
done
[ -n "$emulator" ] || fail "the examples start no emulator in the background"
[ -n "$ran_ctl" ] || fail "the examples run no kx20ctl"
# The emulator ends by the examples' own command, having seen nothing it would refuse.
timeout 10 tail --pid="$emulator" -f /dev/null || fail "the emulator did not end"
grep -qx "violations: 0" "$home/background.log" ||
    fail "the emulator saw violations: $(cat "$home/background.log")"
echo "ok: the demonstration of kx20-appliance(1) ran from the installed files"
