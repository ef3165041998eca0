#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a kx20ctl --json output (standard input) against one definition of the schema:
#   check-json.py SCHEMA DEFINITION
# Exit status 0 when it holds; 1 with each problem on standard output, where it is in the
# document first; 2 when the schema itself is no valid draft 2020-12 schema.
import json
import sys

import jsonschema


def main():
    schema_path, definition = sys.argv[1], sys.argv[2]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    try:
        jsonschema.Draft202012Validator.check_schema(schema)
    except jsonschema.SchemaError as e:
        print(f"{schema_path}: {e.message}")
        return 2
    if definition not in schema.get("$defs", {}):
        print(f"{schema_path}: no definition {definition}")
        return 2
    try:
        document = json.load(sys.stdin)
    except json.JSONDecodeError as e:
        print(f"not JSON: {e}")
        return 1
    # The one definition, with the schema's others for its references.
    one = {k: v for k, v in schema.items() if k != "oneOf"}
    one["$ref"] = "#/$defs/" + definition
    errors = sorted(jsonschema.Draft202012Validator(one).iter_errors(document),
                    key=lambda e: list(e.absolute_path))
    for error in errors[:10]:
        where = "/".join(str(p) for p in error.absolute_path)
        print(f"/{where}: {error.message}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
