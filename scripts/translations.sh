#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's translations (src/resources/translations/kx20-setup_*.ts) against the texts its
# sources mark: tr(), QCoreApplication::translate(), QT_TR_NOOP, QT_TRANSLATE_NOOP, and the
# protocol's UserText() and USER_TEXT_NOOP.
#   scripts/translations.sh update   brings every .ts file up to date: a new text comes in
#                                    unfinished, for its translation to be filled in; a text
#                                    the sources lost is dropped
#   scripts/translations.sh check    status 1 when a .ts file lacks a text of the sources (or
#                                    leaves one untranslated), holds one they no longer have,
#                                    or lupdate warns about the sources (a tr() whose class
#                                    declares no translation context of its own)
# LUPDATE names the lupdate to run; the default is Qt 6's.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
folder=src/resources/translations

# One option set for both modes, so that the check sees what an update writes. No source
# locations: a moved line changes no translation file.
run_lupdate() {
    "$lupdate" -locations none -no-ui-lines -extensions cpp,h -source-language en \
        -tr-function-alias QT_TRANSLATE_NOOP+=USER_TEXT_NOOP,translate+=UserText \
        src "$@"
}

case $mode in
update)
    for ts in "$folder"/kx20-setup_*.ts; do
        run_lupdate -no-obsolete -ts "$ts"
    done
    ;;
check)
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    status=0
    for ts in "$folder"/kx20-setup_*.ts; do
        copy=$scratch/$(basename "$ts")
        cp "$ts" "$copy"
        # lupdate reports on standard output and warns on standard error.
        if ! run_lupdate -silent -ts "$copy" >/dev/null 2>"$scratch/warnings"; then
            cat "$scratch/warnings"
            status=1
            continue
        fi
        if [ -s "$scratch/warnings" ]; then
            echo "$ts: lupdate warns about the sources:"
            cat "$scratch/warnings"
            status=1
        fi
        # What lupdate marks: new or untranslated texts, and texts the sources no longer have.
        if grep -q 'type="unfinished"\|type="vanished"\|type="obsolete"' "$copy"; then
            echo "$ts: not up to date with the sources (scripts/translations.sh update, then" \
                "translate what is unfinished):"
            grep -B2 'type="unfinished"\|type="vanished"\|type="obsolete"' "$copy" |
                sed -n 's/^ *<source>\(.*\)/  \1/p' | sed 's|</source>$||'
            status=1
        fi
    done
    exit $status
    ;;
*)
    echo "usage: scripts/translations.sh update|check" >&2
    exit 2
    ;;
esac
