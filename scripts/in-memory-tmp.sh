#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND in the checkout's top folder, as root in a private mount namespace whose /tmp is
# a tmpfs of its own, gone with the command: the tests' temporary files are in memory, since
# the emulator syncs what it stores and one sync on a busy disk can outlast the waits the
# tests scale down. A checkout that lies under /tmp stays in sight: it is bound back at its own
# path inside the new /tmp. Without root or mount namespaces COMMAND runs on the disk's /tmp.
#   scripts/in-memory-tmp.sh COMMAND [ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $(id -u) != 0 ]] || ! unshare --mount --propagation private true 2>/dev/null; then
    exec "$@"
fi
exec unshare --mount --propagation private sh -c '
    top=$(pwd -P)
    if ! mount -t tmpfs -o mode=1777 kx20-tests /tmp; then
        echo "note: the tests use /tmp on disk"
    elif [ "${top#/tmp/}" != "$top" ]; then
        # The working folder is still the checkout the new /tmp hides: bind it back. Not
        # canonicalized, "." is the working folder itself, not the path it had.
        mkdir -p "$top" && mount --no-canonicalize --bind . "$top" || {
            echo "cannot bind $top back inside the new /tmp" >&2
            exit 1
        }
    fi
    cd "$top" && exec "$@"' sh "$@"
