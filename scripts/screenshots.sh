#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshots in docs/ from the real wizard under Xvfb: the welcome page, the
# host information page (Next twice), the service welcome page, and the service selection and
# disk pages, reached through an emulated appliance in a private network namespace (needs
# root and iproute2); the setup's finish page, its review of the changes and its package
# transfer under way; the server list of seven appliances at its first size and 800 pixels
# wide, the login dialog, the finish page's wait, the page of a held UDP port 7789, and the
# Japanese welcome page and server list. Captions are regular expressions (xdotool search
# --name); the wizard's first window is found by its class, in any language.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/run/src/kx20-setup}
out=${OUT:-docs}
export XDG_RUNTIME_DIR=$(mktemp -d)
# The window size the wizard keeps goes here, not to the user's settings.
export XDG_CONFIG_HOME=$XDG_RUNTIME_DIR/config
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
# The package that Finish sends: the demonstration package, filled up with comment lines to
# 20 KiB (20 chunks).
package=$XDG_RUNTIME_DIR/setup.pkg
{
    cat tools/appliance/examples/demo-setup.pkg
    awk 'BEGIN { for (i = 0; i < 10240; i++) print "#" }'
} >"$package"
truncate -s 20480 "$package"

shoot() { # name caption keys... : starts the wizard, presses keys, captures the window
    local name=$1 args=$2 caption=$3; shift 3
    xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
        bin=$1 args=$2 caption=$3 file=$4; shift 4
        $bin $args & pid=$!
        for _ in $(seq 50); do win=$(xdotool search --onlyvisible --class kx20-setup 2>/dev/null | head -1) && [ -n "$win" ] && break; sleep 0.2; done
        xdotool mousemove 500 400
        for key in "$@"; do xdotool key --window "$win" "$key"; sleep 0.5; done
        for _ in $(seq 50); do win=$(xdotool search --name "$caption" 2>/dev/null | head -1) && [ -n "$win" ] && break; sleep 0.2; done
        if [ -z "$win" ]; then echo "no window titled \"$caption\"" >&2; kill $pid; exit 1; fi
        sleep 0.5
        timeout 10 import -window "$win" "$file"
        kill $pid' _ "$bin" "$args" "$caption" "$out/$name.png" "$@"
}

# The setup pages after the server list: an emulator on loopback answers the wizard, both in
# a network namespace of their own with only loopback, and the keys walk through the pages
# with typed values (xdotool types into the focused window). The wizard runs in a work folder
# holding the package as setup.pkg, so that Finish sends it.
# WIZARD_ARGS: more options for the wizard, such as "--lang 1041"; WALK_CONFIG: the emulated
# appliances (default: the example's new and configured one).
walk() { # name caption steps... : each step is "key:NAME", "type:TEXT", "wait:SECONDS",
    #        "shot:NAME:CAPTION" (a capture on the way) or "focus" (the wizard's window again,
    #        which X leaves without focus when a dialog of it closes)
    local name=$1 caption=$2 config=${WALK_CONFIG:-tools/appliance/examples/two-appliances.json}
    shift 2
    WIZARD_ARGS=${WIZARD_ARGS:-} unshare -n bash -c 'ip link set lo up && exec "$@"' _ \
        xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
        bin=$(realpath "$1") caption=$2 file=$3 out=$4 config=$5 package=$6; shift 6
        appliance=$(dirname "$bin")/../tools/appliance/kx20-appliance
        state=$(mktemp -d) work=$(mktemp -d)
        cp "$package" "$work/setup.pkg"
        $appliance --config "$config" --bind 127.255.255.255 --state "$state" \
            --exit-after-seconds 120 >/dev/null & emu=$!
        (cd "$work" && exec "$bin" --broadcast 127.255.255.255 $WIZARD_ARGS) & pid=$!
        trap "kill $pid $emu 2>/dev/null; rm -rf $state $work" EXIT
        capture() { # caption file
            local win
            win=$(xdotool search --name "$1" 2>/dev/null | head -1)
            if [ -z "$win" ]; then echo "no window titled \"$1\"" >&2; exit 1; fi
            sleep 0.5
            timeout 10 import -window "$win" "$2"
        }
        for _ in $(seq 50); do win=$(xdotool search --onlyvisible --class kx20-setup 2>/dev/null | head -1) && [ -n "$win" ] && break; sleep 0.2; done
        xdotool windowfocus --sync "$win"
        for step in "$@"; do
            case $step in
            key:*) xdotool key "${step#key:}" ;;
            type:*) xdotool type --delay 20 "${step#type:}" ;;
            wait:*) sleep "${step#wait:}" ;;
            shot:*) shot=${step#shot:}; capture "${shot#*:}" "$out/${shot%%:*}.png" ;;
            focus) xdotool windowfocus --sync "$win" ;;
            esac
            sleep 0.3
        done
        capture "$caption" "$file"' _ "$bin" "$caption" "$out/$name.png" "$out" "$config" \
        "$package" "$@"
}

# The service pages after the server list: an emulator with one new appliance that reports a
# mirror, and the wizard, both inside a network namespace of their own with only loopback, so
# no datagram can reach a real interface. Next from the welcome page, a click on the first
# row once discovery has ended, then `nexts` more presses of Next.
service_in_namespace() { # appliance config caption file nexts (runs inside the namespace)
    local appliance=$1 config=$2
    ip link set lo up
    "$appliance" --config "$config" --bind 127.255.255.255 --exit-after-seconds 120 >/dev/null &
    local emulator=$!
    # xvfb-run is a POSIX shell script, which passes no exported functions on: hand it the text.
    xvfb-run -a -s '-screen 0 1024x768x24' \
        bash -c "$(declare -f service_on_display); service_on_display \"\$@\"" _ "$bin" "${@:3}" ||
        status=$?
    kill "$emulator" 2>/dev/null || true
    wait "$emulator" 2>/dev/null || true
    return "${status:-0}"
}
service_on_display() { # bin caption file nexts (runs under Xvfb)
    local bin=$1 caption=$2 file=$3 nexts=$4 win=
    $bin service --broadcast 127.255.255.255 &
    local pid=$!
    for _ in $(seq 50); do win=$(xdotool search --onlyvisible --class kx20-setup 2>/dev/null | head -1) && [ -n "$win" ] && break; sleep 0.2; done
    xdotool key --window "$win" Return
    # Discovery ends 5 s after the last answer; then the list shows the row.
    sleep 7
    win=$(xdotool search --name "View All" | head -1)
    xdotool mousemove --window "$win" 260 113 click 1
    sleep 0.5
    for _ in $(seq 0 "$nexts"); do xdotool key --window "$win" Return; sleep 0.7; done
    win=
    for _ in $(seq 50); do win=$(xdotool search --name "$caption" 2>/dev/null | head -1) && [ -n "$win" ] && break; sleep 0.2; done
    if [ -z "$win" ]; then echo "no window titled \"$caption\"" >&2; kill $pid; return 1; fi
    sleep 0.5
    timeout 10 import -window "$win" "$file"
    kill $pid
}
export -f service_in_namespace service_on_display
shoot_service() { # name caption nexts
    local config
    config=$(mktemp)
    cat >"$config" <<'JSON'
{"appliances": [{"serverId": 3, "address": "127.0.0.2", "versionText": "SetupVersion-1",
  "record": {"hostName": "", "description": "", "mirrorFlag": true}}]}
JSON
    bin=$bin unshare -n bash -c 'service_in_namespace "$@"' _ \
        "${bin%/src/kx20-setup}/tools/appliance/kx20-appliance" "$config" "$2" "$out/$1.png" "$3"
    rm -f "$config"
}

# The server list on a computer with two networks: the simulated LAN of two segments
# (tests/lan/lan.sh up2, needs root, iproute2 and nftables) with two new appliances and a
# configured one, the wizard inside the PC's namespace searching both without --broadcast.
# `empty`: no appliance runs, so the page shows what it searched.
shoot_server_list() { # name empty
    local name=$1 empty=$2 prefix=kxs$$ appliance dir
    appliance=${bin%/src/kx20-setup}/tools/appliance/kx20-appliance
    dir=$(mktemp -d)
    tests/lan/lan.sh up2 "$prefix" 1 1 1 >/dev/null
    # shellcheck disable=SC2064
    trap "tests/lan/lan.sh down $prefix >/dev/null; rm -rf '$dir' '$XDG_RUNTIME_DIR'" EXIT
    if [ "$empty" = no ]; then
        local i address host description
        for i in 1 2 3; do
            case $i in
            1) address=10.77.0.11 host="" description="" ;;
            2) address=10.78.0.12 host="" description="" ;;
            3) address=10.77.0.13 host=fileserver description="Second floor file server" ;;
            esac
            printf '{"appliances": [{"serverId": %d, "address": "%s", "versionText": "SetupVersion-1", "record": {"hostName": "%s", "description": "%s"}}]}\n' \
                $((100 + i)) "$address" "$host" "$description" >"$dir/a$i.json"
            tests/lan/lan.sh exec "$prefix" "a$i" "$appliance" --config "$dir/a$i.json" \
                --exit-after-seconds 60 >/dev/null &
        done
        sleep 0.5
    fi
    tests/lan/lan.sh exec "$prefix" pc xvfb-run -a -s '-screen 0 1024x768x24' \
        bash -c "$(declare -f server_list_on_display); server_list_on_display \"\$@\"" _ \
        "$bin" "$out/$name.png" "$empty"
    tests/lan/lan.sh down "$prefix" >/dev/null
    rm -rf "$dir"
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
}
server_list_on_display() { # bin file empty (runs under Xvfb in the PC's namespace)
    local bin=$1 file=$2 empty=$3 win=
    $bin &
    local pid=$!
    for _ in $(seq 50); do win=$(xdotool search --onlyvisible --class kx20-setup 2>/dev/null | head -1) && [ -n "$win" ] && break; sleep 0.2; done
    xdotool key --window "$win" Return
    # The search ends 5 s after the last answer; then a row is chosen, or the warning closed.
    sleep 7
    win=$(xdotool search --name "View All" | head -1)
    if [ "$empty" = no ]; then
        xdotool mousemove --window "$win" 260 113 click 1
    else
        xdotool key Return
    fi
    sleep 0.7
    timeout 10 import -window "$win" "$file"
    kill $pid
}
export -f server_list_on_display

# The server list of seven emulated appliances, at the window's first size and 800 pixels wide,
# the login dialog of a configured one, the finish page during the wait for the result, and
# the page when another program holds UDP port 7789: each in a network namespace of its own
# with only loopback (needs root and iproute2), the wizard searching 127.255.255.255.
views_config() { # the seven appliances; the configured ones accept admin / kx20demo
    local i host
    printf '{"appliances": ['
    for i in 1 2 3 4 5 6 7; do
        case $i in 1 | 2 | 3) host="" ;; 4 | 5) host=fileserver ;; 6) host=mail ;; 7) host=backup-office ;; esac
        [ "$i" -gt 1 ] && printf ','
        printf '{"serverId": %d, "address": "127.0.0.%d", "versionText": "SetupVersion-1",' $((40 + i)) $((20 + i))
        [ -n "$host" ] && printf ' "user": "admin", "password": "kx20demo",'
        printf ' "record": {"hostName": "%s", "description": "%s", "domainName": "kx20.lan",' \
            "$host" "$([ -n "$host" ] && echo "Second floor file server")"
        printf ' "localIp": "127.0.0.%d", "subnetMask": "255.0.0.0", "gateway": "127.0.0.1",' $((20 + i))
        printf ' "primaryDns": "127.0.0.53", "language": 850, "adminPath": "admin"},'
        printf ' "results": {"0": {"code": 0, "delayMs": 60000}}}'
    done
    printf ']}\n'
}
views_in_namespace() { # appliance config outdir (runs inside the namespace)
    local appliance=$1 config=$2 dir=$3
    ip link set lo up
    "$appliance" --config "$config" --bind 127.255.255.255 --exit-after-seconds 120 >/dev/null &
    local emulator=$!
    xvfb-run -a -s '-screen 0 1024x768x24' \
        bash -c "$(declare -f views_on_display); views_on_display \"\$@\"" _ "$bin" "$dir" ||
        status=$?
    # Port 7789 held by another program while the wizard searches.
    python3 -c 'import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("", 7789))
time.sleep(30)' &
    local holder=$!
    sleep 0.5
    xvfb-run -a -s '-screen 0 1024x768x24' \
        bash -c "$(declare -f held_port_on_display); held_port_on_display \"\$@\"" _ "$bin" "$dir" ||
        status=$?
    kill "$emulator" "$holder" 2>/dev/null || true
    wait "$emulator" "$holder" 2>/dev/null || true
    return "${status:-0}"
}
views_on_display() { # bin outdir (runs under Xvfb)
    local bin=$1 dir=$2 win= pid
    cp tools/appliance/examples/demo-setup.pkg "$dir/work/setup.pkg"
    (cd "$dir/work" && exec "$OLDPWD/$bin" --broadcast 127.255.255.255) &
    pid=$!
    for _ in $(seq 50); do win=$(xdotool search --name "Welcome To Setup" 2>/dev/null | head -1) && [ -n "$win" ] && break; sleep 0.2; done
    xdotool windowfocus --sync "$win"
    xdotool key Return
    sleep 7
    win=$(xdotool search --name "View All" | head -1)
    # The first configured appliance: the first row, then down three.
    xdotool mousemove --window "$win" 260 113 click 1
    sleep 0.3
    for _ in 1 2 3; do xdotool key Down; sleep 0.2; done
    sleep 0.5
    timeout 10 import -window "$win" "$out/server-list-seven.png"
    xdotool windowsize "$win" 800 560
    sleep 1
    timeout 10 import -window "$win" "$out/server-list-800.png"
    xdotool key Return
    local login=
    for _ in $(seq 25); do login=$(xdotool search --name "Authentication" 2>/dev/null | head -1) && [ -n "$login" ] && break; sleep 0.2; done
    sleep 0.5
    timeout 10 import -window "$login" "$out/login.png"
    xdotool type --delay 20 admin
    xdotool key Return
    xdotool type --delay 20 kx20demo
    xdotool key Return
    sleep 1.5
    # Host, local network, ISP, Internet address, language: as the appliance reported them.
    for _ in 1 2 3 4 5; do xdotool key Return; sleep 0.7; done
    win=$(xdotool search --name "Finish Up" | head -1)
    xdotool windowsize "$win" 600 458 # the first size again
    sleep 0.5
    xdotool key Return # Finish
    sleep 6
    timeout 10 import -window "$win" "$out/finish-wait.png"
    kill "$pid"
}
held_port_on_display() { # bin outdir (runs under Xvfb)
    local bin=$1 win= box= pid
    $bin --broadcast 127.255.255.255 &
    pid=$!
    for _ in $(seq 50); do win=$(xdotool search --name "Welcome To Setup" 2>/dev/null | head -1) && [ -n "$win" ] && break; sleep 0.2; done
    xdotool windowfocus --sync "$win"
    xdotool key Return
    sleep 2
    box=$(xdotool search --name "KX20 Setup" 2>/dev/null | head -1)
    [ -n "$box" ] && timeout 10 import -window "$box" "$out/server-list-port-held-message.png"
    xdotool key Return
    sleep 1
    win=$(xdotool search --name "View All" | head -1)
    timeout 10 import -window "$win" "$out/server-list-port-held.png"
    kill "$pid"
}
export -f views_in_namespace views_on_display held_port_on_display
shoot_views() {
    local config dir
    dir=$(mktemp -d)
    mkdir -p "$dir/work"
    config=$dir/seven.json
    views_config >"$config"
    bin=$bin out=$out unshare -n bash -c 'views_in_namespace "$@"' _ \
        "${bin%/src/kx20-setup}/tools/appliance/kx20-appliance" "$config" "$dir"
    rm -rf "$dir"
}

shoot welcome "" "Welcome To Setup"
shoot service-welcome "service" "Welcome To Setup"
shoot welcome-japanese "--lang 1041" "セットアップへようこそ"
# The server list in Japanese, its first row chosen.
WIZARD_ARGS="--lang 1041" walk server-list-japanese "Ostrel KX20の一覧" key:Return wait:6 \
    key:Down key:Up
walk host-information "Network Configuration$" key:Return wait:6 key:Down key:Up key:Return wait:1
# Welcome -> server list (discovery), first row, host names typed -> local network page.
to_local=(key:Return wait:6 key:Down key:Up key:Return wait:1
    type:nas-office key:Tab type:office.example key:Return wait:1)
walk local-network "Network Configuration \(Continue" "${to_local[@]}"
walk password "Administrator's Password" "${to_local[@]}" key:Return wait:0.5 key:Return \
    wait:0.5 key:Tab type:127.0.0.53 key:Return wait:0.5 type:secret1 key:Tab type:secret1
# The whole setup of the new appliance, to the finish page; its review of the changes; Finish.
# This appliance loses the acknowledgement of each chunk's first copy, so every chunk waits a
# second for it and goes again: the transfer of the package takes 20 s.
slow=$XDG_RUNTIME_DIR/slow.json
python3 -c 'import json, sys
config = json.load(open(sys.argv[1]))
config["appliances"][0]["faults"] = {"chunks": [{"seq": s, "reply": "drop"} for s in range(1, 21)]}
json.dump(config, sys.stdout)' tools/appliance/examples/two-appliances.json >"$slow"
to_finish=(key:Return wait:6 key:Down key:Up key:Return wait:1
    type:nas-office key:Tab type:office.example key:Tab key:Tab type:"Files of the office"
    key:Return wait:1 # host -> local network: a new address and DHCP
    key:ctrl+a type:127.0.0.9 key:Tab key:Tab key:Tab key:space key:Tab type:127.0.0.100
    key:Tab type:127.0.0.199 key:Tab type:7200 key:Return wait:0.5
    key:Return wait:0.5 # no dial-up -> Internet address: a DNS server
    key:Tab type:127.0.0.53 key:Return wait:0.5
    type:secret1 key:Tab type:secret1 key:Return wait:0.5
    key:Down key:Return wait:1) # German
WALK_CONFIG=$slow walk finish-transfer "Finish Up" "${to_finish[@]}" shot:finish-setup:"Finish Up" \
    key:alt+r wait:1 shot:review-changes:"^Review changes$" key:Escape wait:0.5 focus key:alt+f wait:8
shoot_service service-selection "^Selection" 0
shoot_service disk-mirror "Hard Disk Mirror" 1
shoot_service finish-service "Finish Up" 2
shoot_server_list server-list no
shoot_server_list server-list-nothing-found yes
shoot_views
