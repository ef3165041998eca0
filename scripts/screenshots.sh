#!/usr/bin/env bash
# Takes the screenshots in docs/ from the real wizard under Xvfb: the welcome page, the
# host information page (Next twice) and the service welcome page. Captions are
# regular expressions (xdotool search --name).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/run/src/kx20-setup}
out=${OUT:-docs}
export XDG_RUNTIME_DIR=$(mktemp -d)
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

shoot() { # name caption keys... : starts the wizard, presses keys, captures the window
    local name=$1 args=$2 caption=$3; shift 3
    xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
        bin=$1 args=$2 caption=$3 file=$4; shift 4
        $bin $args & pid=$!
        for _ in $(seq 50); do win=$(xdotool search --name "Welcome To Setup" 2>/dev/null | head -1) && [ -n "$win" ] && break; sleep 0.2; done
        xdotool mousemove 500 400
        for key in "$@"; do xdotool key --window "$win" "$key"; sleep 0.5; done
        for _ in $(seq 50); do win=$(xdotool search --name "$caption" 2>/dev/null | head -1) && [ -n "$win" ] && break; sleep 0.2; done
        if [ -z "$win" ]; then echo "no window titled \"$caption\"" >&2; kill $pid; exit 1; fi
        sleep 0.5
        timeout 10 import -window "$win" "$file"
        kill $pid' _ "$bin" "$args" "$caption" "$out/$name.png" "$@"
}

shoot welcome "" "Welcome To Setup"
shoot host-information "" "Network Configuration" Return Return
shoot service-welcome "service" "Welcome To Setup"
shoot welcome-japanese "--lang 1041" "Welcome To Setup"
