#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed Ansible collection kx20.appliance: ansible-galaxy finds it with this version,
# ansible-doc renders each module without a warning, and each module's documented options are
# its argument_spec (names, types, defaults, choices), its examples use only those options and
# every password option is kept out of the output.
#   collection.sh BUILD_DIR VERSION
. "$(dirname "$0")/lib.sh"
build=$1 version=$2
command -v ansible-doc >/dev/null || skip "ansible-doc missing (Debian's ansible-core)"
root="$scratch/root"
cmake --install "$build" --prefix "$root/usr" >/dev/null
collections="$root/usr/share/ansible/collections"
[ -d "$collections/ansible_collections/kx20/appliance" ] || fail "the collection is not installed"
export ANSIBLE_COLLECTIONS_PATH="$collections" HOME="$scratch" ANSIBLE_HOME="$scratch/.ansible"
export ANSIBLE_NOCOLOR=1 PYTHONDONTWRITEBYTECODE=1

run ansible-galaxy collection list kx20.appliance
[ "$status" -eq 0 ] && grep -qE "^kx20\.appliance +$version *\$" "$scratch/out" ||
    fail "ansible-galaxy does not list kx20.appliance $version: $(cat "$scratch/out" "$scratch/err")"
run ansible-doc -t module -l kx20.appliance
[ "$status" -eq 0 ] && [ "$(awk '{print $1}' "$scratch/out" | sort | tr '\n' ' ')" = \
    "kx20.appliance.facts kx20.appliance.service kx20.appliance.setup " ] ||
    fail "ansible-doc -l kx20.appliance: $(cat "$scratch/out" "$scratch/err")"
modules=(setup service facts)
for module in "${modules[@]}"; do
    run ansible-doc "kx20.appliance.$module"
    [ "$status" -eq 0 ] && [ ! -s "$scratch/err" ] || fail "ansible-doc kx20.appliance.$module: status $status: $(cat "$scratch/err")"
    head -n 1 "$scratch/out" | grep -q "^> KX20.APPLIANCE.${module^^} " && grep -q '^EXAMPLES:' "$scratch/out" &&
        grep -q '^RETURN VALUES:' "$scratch/out" || fail "ansible-doc kx20.appliance.$module: $(cat "$scratch/out")"
done
ansible-doc --json "${modules[@]/#/kx20.appliance.}" >"$scratch/docs.json" 2>"$scratch/err" ||
    fail "ansible-doc --json: $(cat "$scratch/err")"

# Debian's python3, the one ansible-core is installed for.
/usr/bin/python3 - "$collections" "$scratch/docs.json" "${modules[@]}" <<'PY'
import importlib, json, sys
import yaml

collections, docs_file, modules = sys.argv[1], sys.argv[2], sys.argv[3:]
sys.path.insert(0, collections)
docs = json.load(open(docs_file))
problems = []
for name in modules:
    fqcn = "kx20.appliance." + name
    accepted = importlib.import_module("ansible_collections.kx20.appliance.plugins.modules." + name).argument_spec()
    options = docs[fqcn]["doc"]["options"]
    if sorted(accepted) != sorted(options):
        problems.append("%s: options %s documented as %s" % (fqcn, sorted(accepted), sorted(options)))
    for option in sorted(set(accepted) & set(options)):
        given, documented = accepted[option], options[option]
        for key, fallback in (("type", "str"), ("default", None), ("choices", None),
                              ("required", False), ("elements", None)):
            if given.get(key, fallback) != documented.get(key, fallback):
                problems.append("%s: %s: %s %r, documented %r" % (
                    fqcn, option, key, given.get(key, fallback), documented.get(key, fallback)))
        if "password" in option and not given.get("no_log"):
            problems.append("%s: %s is not no_log" % (fqcn, option))
        if not documented.get("description"):
            problems.append("%s: %s has no description" % (fqcn, option))
    if not docs[fqcn].get("return"):
        problems.append("%s: no RETURN" % fqcn)
    for task in yaml.safe_load(docs[fqcn]["examples"]):
        for module_name, args in task.items():
            if module_name.startswith("kx20.appliance."):
                other = importlib.import_module(
                    "ansible_collections.kx20.appliance.plugins.modules." + module_name.split(".")[-1])
                unknown = sorted(set(args) - set(other.argument_spec()))
                if unknown:
                    problems.append("%s: example %r: unknown options %s" % (fqcn, task.get("name"), unknown))
if problems:
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
PY
echo "ok: kx20.appliance $version: ${modules[*]} documented as they are"
