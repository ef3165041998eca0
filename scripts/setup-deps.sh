# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by ./run and ./test: installs the Debian packages the build needs.
# As root they are installed with apt-get; otherwise the exact command is printed.

kx20_require_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
}

# What every build needs; qt6-tools-dev and qt6-l10n-tools build the translations (lrelease) and
# check them against the sources (lupdate).
KX20_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev nlohmann-json3-dev
    qt6-tools-dev qt6-l10n-tools fonts-dejavu-core fonts-noto-cjk)
