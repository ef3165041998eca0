#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reports every place where a page, dialog, template or test passes a bare number where a
dialog, control, string or bitmap id is expected. The numbers are named once, in
src/resources/ResourceIds.h; everywhere else names them. Exit status 1 when any is found."""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Where ids are used; the platform layer is left out, it knows no id of the program.
FOLDERS = ["src/app", "src/discovery", "src/finish", "src/pages", "src/resources", "tests"]
EXEMPT = {"src/resources/ResourceIds.h"}

NUMBER = r"-?(?:0x[0-9a-fA-F]+|\d+)"
# Calls whose first argument is an id.
FIRST = (
    "SetDlgItemText|GetDlgItemText|GetDlgItemLabel|GetDlgItem|EnableDlgItem|ShowDlgItem|"
    "CheckDlgButton|IsDlgButtonChecked|LimitToField|LimitEditToField|LimitDlgItemText|Input|"
    "ShowField|OnClicked|OnSetFocus|OnEditChange|GotoDlgCtrl|SetStepLabel|LoadString|LoadBitmaps|"
    "FindDialogTemplate|CWizardPage|CDialog|CSharePage|Type|Edit|Click|Tick|Checked|Text"
)
# Calls whose second argument is an id.
SECOND = "DDX_Control|DDX_Radio|FindDlgItem|SetStepLabel|Text|Edit"
PATTERNS = [
    re.compile(rf"(?<!\w)(?:{FIRST})\(\s*{NUMBER}\s*[,)]"),
    re.compile(rf"(?<!\w)(?:{SECOND})\((?:[^(),]|\([^()]*\))+,\s*{NUMBER}\s*[,)]"),
    # A control of a template, and its buddy.
    re.compile(rf"\{{\s*{NUMBER}\s*,\s*CtlKind::"),
    re.compile(rf'CtlKind::.*""\s*,\s*{NUMBER}\s*\}}'),
    # A (control, string) pair of SetTexts.
    re.compile(rf"\{{\s*IDC_\w+\s*,\s*{NUMBER}\s*\}}"),
    re.compile(rf"\{{\s*{NUMBER}\s*,\s*IDS_\w+\s*\}}"),
    # A comparison or case with a template id.
    re.compile(rf"(?:Template(?:Id)?\(\)|templateId)\s*[=!]=\s*{NUMBER}\b"),
    re.compile(rf"(?:Template(?:Id)?\(\)|templateId),\s*{NUMBER}\s*\)"),
]

TEMPLATE_ID = re.compile(rf"const DlgTemplate \w+ = \{{\s*{NUMBER}\s*,")


def strip(line: str) -> str:
    """The line without its string literals' contents and its comment."""
    line = re.sub(r'"(?:[^"\\]|\\.)*"', '""', line)
    return line.split("//", 1)[0]


def main() -> int:
    found = 0
    for folder in FOLDERS:
        for path in sorted((ROOT / folder).rglob("*")):
            rel = path.relative_to(ROOT).as_posix()
            if path.suffix not in (".cpp", ".h") or rel in EXEMPT:
                continue
            text = path.read_text(encoding="utf-8")
            # A template's own id, the first member of its definition.
            for match in TEMPLATE_ID.finditer(text):
                number = text.count("\n", 0, match.start()) + 1
                print(f"{rel}:{number}: a bare template id: {' '.join(match.group(0).split())}")
                found += 1
            for number, line in enumerate(text.splitlines(), 1):
                code = strip(line)
                if any(p.search(code) for p in PATTERNS):
                    print(f"{rel}:{number}: a bare id number: {line.strip()}")
                    found += 1
    if found:
        print(f"{found} bare id number(s); name them in src/resources/ResourceIds.h", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
