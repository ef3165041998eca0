#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line at the top of every tracked source file: C++ (//), shell, CMake and Python
# (#), below a #! line where there is one.
#   scripts/spdx-headers.sh           adds the line where it is missing (run it again after a merge)
#   scripts/spdx-headers.sh --check   lists the files without it; status 1 if there are any
set -euo pipefail
cd "$(dirname "$0")/.."
licence="SPDX-License-Identifier: GPL-3.0-or-later"
check=
[ "${1:-}" = --check ] && check=1

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "spdx-headers: not a git checkout, no list of tracked files: nothing checked"
    exit 0
fi

has_shebang() { [ "$(head -c 2 "$1" | tr -d '\0')" = "#!" ]; }

# The comment marker of a source file, or nothing for other files.
marker() {
    case $1 in
    *.cpp | *.h) echo "//" ;;
    *.sh | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt) echo "#" ;;
    *) has_shebang "$1" && echo "#" || true ;;
    esac
}

missing=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] && [ ! -L "$file" ] || continue
    mark=$(marker "$file")
    [ -n "$mark" ] || continue
    line="$mark $licence"
    # The first line, or the second below a #! line.
    head -n 2 "$file" | grep -qxF "$line" && continue
    if [ -n "$check" ]; then
        missing+=("$file")
        continue
    fi
    if has_shebang "$file"; then
        sed -i "1a $line" "$file"
    else
        sed -i "1i $line" "$file"
    fi
done < <(git ls-files -z)

if [ -n "$check" ] && [ ${#missing[@]} -gt 0 ]; then
    echo "No '$licence' line at the top of (scripts/spdx-headers.sh adds it):" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
