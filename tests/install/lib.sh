# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the install tests: a scratch folder and the programs started by a test, both
# cleaned up on every way out, and the checks that run installed programs.
set -euo pipefail

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kx20-install-test.XXXXXX")
started=() # programs started in the background and not yet reaped
cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}

# Ends background program $1 and forgets it, so that its id, once free, is never signalled.
stop() {
    local pid=$1 keep=() p
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    for p in "${started[@]}"; do
        [ "$p" = "$pid" ] || keep+=("$p")
    done
    started=("${keep[@]}")
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A check that cannot run here: skipped (ctest status 77), or failed under CI=true.
skip() {
    if [ "${CI:-}" = true ]; then
        fail "$* (CI=true: required)"
    fi
    echo "SKIP: $*"
    exit 77
}

# Runs "$@" with stdout and stderr in $scratch/out and $scratch/err; sets $status.
run() {
    status=0
    "$@" >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
}

# The command-line contract of both programs, run from their installed folder $1.
check_programs() {
    local bin=$1 version=$2 prog
    for prog in kx20-setup kx20ctl kx20-appliance; do
        run "$bin/$prog" --version
        [ "$status" -eq 0 ] && [ "$(cat "$scratch/out")" = "$prog $version" ] ||
            fail "$prog --version: status $status, printed '$(cat "$scratch/out" "$scratch/err")'"
        for help in --help -h; do
            run "$bin/$prog" "$help"
            [ "$status" -eq 0 ] && grep -q "^Usage: $prog" "$scratch/out" && [ ! -s "$scratch/err" ] ||
                fail "$prog $help: status $status, or the usage not on stdout alone"
        done
        run "$bin/$prog" --no-such-option
        [ "$status" -eq 2 ] || fail "$prog --no-such-option: status $status, not 2"
        [ ! -s "$scratch/out" ] || fail "$prog --no-such-option printed on stdout"
        # The usage, or (kx20ctl) one line and the pointer to --help.
        grep -q "no-such-option" "$scratch/err" &&
            { grep -q "^Usage: $prog" "$scratch/err" || grep -qx "Try '$prog --help'." "$scratch/err"; } ||
            fail "$prog --no-such-option: no error and usage on stderr: $(cat "$scratch/err")"
    done
    # The mode word, in any of its forms, is never taken for an unknown option.
    for word in service SERVICE /service --Service -service myservicetool; do
        run "$bin/kx20-setup" "$word" --version
        [ "$status" -eq 0 ] || fail "kx20-setup $word --version: status $status: $(cat "$scratch/err")"
    done
}

# The two Debian packages that readme_packages.sh built as the README says, in route folder
# $1 (the test InstallPackagesAsReadmeSays, a fixture of the tests that use them); sets
# setup_deb and appliance_deb to their files, named as Debian names them for version $2.
packages_built() {
    local route=$1 version=$2 arch debs
    command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps missing (Debian's dpkg-dev)"
    arch=$(dpkg --print-architecture)
    setup_deb="$route/debs/kx20-setup_${version}_${arch}.deb"
    appliance_deb="$route/debs/kx20-appliance_${version}_${arch}.deb"
    [ -d "$route/debs" ] ||
        fail "no packages in $route: the test InstallPackagesAsReadmeSays (readme_packages.sh) makes them"
    debs=$(cd "$route/debs" && ls ./*.deb | sed 's:^\./::' | sort | tr '\n' ' ')
    [ "$debs" = "$(basename "$appliance_deb") $(basename "$setup_deb") " ] ||
        fail "$route/debs holds '$debs', not the two packages $(basename "$setup_deb") and $(basename "$appliance_deb")"
}

# Wraps a command in a network namespace of its own, so nothing the wizard sends can leave it.
private_network() {
    if [ "$(id -u)" -eq 0 ]; then
        netns=(unshare --net)
    else
        netns=(unshare --net --map-root-user)
    fi
    "${netns[@]}" true 2>/dev/null ||
        skip "cannot make a network namespace (${netns[*]}): needs root or user namespaces"
}

# Waits up to 20 s for the line $2 in file $1 while process $3 lives.
wait_for_line() {
    local file=$1 line=$2 pid=$3 i
    for i in $(seq 200); do
        grep -q "$line" "$file" 2>/dev/null && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Starts the Exec line of desktop entry $1 the way a launcher does, with the installed programs
# in $2 first on PATH, offscreen and in a private network: the wizard must come up from the
# installed program, and a second start of the same line must hand over to it and end.
check_exec_line() {
    local entry=$1 bin=$2 exec_line words pid log run_dir
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    [ -n "$exec_line" ] || fail "$entry has no Exec line"
    case $exec_line in *%* | *\"* | *\\*) fail "$entry: Exec line needs a field code parser: $exec_line" ;; esac
    read -ra words <<<"$exec_line"
    run_dir=$(mktemp -d "$scratch/run.XXXXXX")
    chmod 700 "$run_dir"
    log="$run_dir/wizard.log"
    local env=(env "PATH=$bin:$PATH" QT_QPA_PLATFORM=offscreen "XDG_RUNTIME_DIR=$run_dir"
        "XDG_CACHE_HOME=$run_dir/cache" "QT_LOGGING_RULES=kx20.instance.debug=true")
    "${env[@]}" "${netns[@]}" "${words[@]}" >"$log" 2>&1 </dev/null &
    pid=$!
    started+=("$pid")
    wait_for_line "$log" "raise handler set" "$pid" ||
        fail "$entry: '$exec_line' did not bring up the wizard: $(cat "$log")"
    local exe
    exe=$(readlink "/proc/$pid/exe")
    [ "$exe" = "$bin/${words[0]}" ] || fail "$entry: '$exec_line' ran $exe, not $bin/${words[0]}"
    run timeout 20 "${env[@]}" "${netns[@]}" "${words[@]}"
    [ "$status" -eq 0 ] || fail "$entry: a second '$exec_line': status $status: $(cat "$scratch/err")"
    wait_for_line "$log" "raise request served" "$pid" ||
        fail "$entry: the running wizard was not asked to come forward: $(cat "$log")"
    stop "$pid"
    echo "ok: $(basename "$entry"): $exec_line"
}
