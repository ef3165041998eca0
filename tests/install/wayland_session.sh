#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two halves of wayland.sh's run, each bounded in time.
#   wayland_session.sh network ROOT SCRATCH PATCH
#       In the private network: lo up, weston headless and the packaged emulator; then, for
#       each packaged menu entry, a session bus of its own running the second half.
#   wayland_session.sh bus APP_ID MODE PATCH COMMAND...
#       On that bus: the wizard started by its menu entry's command, driven by
#       wayland_drive.py; the wizard must end by itself once the driver has answered it.
here=$(cd "$(dirname "$0")" && pwd)
# lib.sh ends what is in `started` on every way out; a signal is one too.
. "$here/lib.sh"
trap 'exit 1' TERM INT

network() {
    local root=$1 scratch=$2 patch=$3 entry app_id mode words
    ip link set lo up
    export XDG_RUNTIME_DIR="$scratch/runtime" WAYLAND_DISPLAY=kx20-wayland
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # --debug lets weston-debug read the scene graph: titles and application ids.
    timeout 120 weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
        --debug --log="$scratch/weston.log" >/dev/null 2>&1 &
    started+=($!)
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
        sleep 0.1
    done
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] ||
        { echo "weston did not start: $(cat "$scratch/weston.log")"; return 1; }
    "$root/usr/bin/kx20-appliance" --bind 127.255.255.255 --exit-after-seconds 100 \
        --config "$root/usr/share/doc/kx20-appliance/examples/two-appliances.json" \
        >"$scratch/emulator.log" 2>&1 &
    started+=($!)
    for entry in "$root"/usr/share/applications/*.desktop; do
        app_id=$(basename "$entry" .desktop)
        read -ra words <<<"$(sed -n 's/^Exec=//p' "$entry")"
        mode=setup
        [[ " ${words[*]} " == *" service "* ]] && mode=service
        echo "== $app_id: ${words[*]}"
        # The installed programs first on PATH, the waits shortened (a discovery of 1 s),
        # English texts, folders of the test's own. Headless weston has no seat, and Qt 6.4's
        # Wayland text input then crashes on the first focused edit box (it asks the missing
        # seat for its text input): the compose input method, as on X11, takes its place.
        PATH="$root/usr/bin:$PATH" QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
            QT_IM_MODULE=compose \
            KX20_TEST_TIME_SCALE=0.2 LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME="$scratch" \
            XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" \
            WIZARD_LOG="$scratch/wizard-$mode.log" timeout 90 dbus-run-session -- \
            "$here/wayland_session.sh" bus "$app_id" "$mode" "$patch" "${words[@]}" 2>"$scratch/bus-$mode.log" ||
            { echo "wizard output: $(cat "$scratch/wizard-$mode.log")"; return 1; }
    done
}

bus() {
    local app_id=$1 mode=$2 patch=$3 wizard status=0
    shift 3
    "$@" --broadcast 127.255.255.255 >"$WIZARD_LOG" 2>&1 &
    wizard=$!
    timeout 80 /usr/bin/python3 "$here/wayland_drive.py" "$app_id" "$mode" "$patch" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        kill "$wizard" 2>/dev/null
        wait "$wizard" 2>/dev/null
        return "$status"
    fi
    timeout 10 tail --pid="$wizard" -f /dev/null ||
        { echo "the wizard did not end"; kill "$wizard"; return 1; }
    wait "$wizard" || { echo "the wizard ended with status $?"; return 1; }
    echo "ok: the wizard ended"
}

"$@"
