#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The ansible-playbook commands of docs/fleet.md, copied from the page and run as a user runs
# them: from a fresh folder holding the inventory, office.json and setup.pkg, with the installed
# playbook and collection, against this machine (an inventory with a local connection), with
# two new emulated appliances in a private network namespace. Check mode sends nothing, the
# apply sets both up, a second apply changes nothing, and every run leaves its report in the
# folder. A last apply with a new appliance that fails fails the site.
# Needs root and Debian's ansible-core: it runs under CI=true only.
#   playbook.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/lib.sh"
build=$1 source=$2
if [ "${CI:-}" != true ]; then
    echo "SKIP: the playbook runs under CI=true only (it needs root and ansible-core)"
    exit 77
fi
command -v ansible-playbook >/dev/null || fail "ansible-playbook missing (Debian's ansible-core)"
command -v ip >/dev/null || fail "ip missing (Debian's iproute2)"
private_network

root="$scratch/root"
cmake --install "$build" --prefix "$root/usr" >/dev/null
examples=/usr/share/doc/kx20-setup/examples/
[ -f "$root$examples/site-setup.yml" ] || fail "not installed: $examples/site-setup.yml"

# The commands the page gives, continuation lines joined; only the installed playbook's folder
# is moved into the scratch root.
python3 - "$source/docs/fleet.md" >"$scratch/commands" <<'PY' || fail "docs/fleet.md: no commands"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for block in re.findall(r"^```sh\n(.*?)^```", text, re.S | re.M):
    for line in block.replace("\\\n", " ").splitlines():
        if line.split()[:1] == ["ansible-playbook"]:
            print(" ".join(line.split()))
PY
mapfile -t commands <"$scratch/commands"
[ "${#commands[@]}" -eq 2 ] || fail "docs/fleet.md: not two ansible-playbook commands: $(cat "$scratch/commands")"
check_command=${commands[0]} apply_command=${commands[1]}
[[ " $check_command " == *" --check --diff "* ]] && [[ " $apply_command " != *" --check "* ]] ||
    fail "docs/fleet.md: the first command is not the check, the second not the apply: ${commands[*]}"
for command in "${commands[@]}"; do
    [ "$(grep -o "$examples" <<<"$command" | wc -l)" -eq 1 ] || fail "not one $examples in: $command"
done
check_command=${check_command/$examples/$root$examples}
apply_command=${apply_command/$examples/$root$examples}

# The user's folder, and the site's computer (this one).
here="$scratch/here"
state="$scratch/state"
mkdir -p "$here" "$scratch/home" "$scratch/site-tmp"
cp "$source/tools/appliance/examples/demo-setup.pkg" "$here/setup.pkg"
cat >"$here/office.json" <<'JSON'
{"version": 1, "mode": "setup", "fields": {"domainName": "office.lan", "localIp": "10.0.0.2",
 "subnetMask": "255.255.255.0", "gateway": "10.0.0.1", "primaryDns": "10.0.0.1",
 "dhcpFlag": false, "fixedIpFlag": false, "adminPassword": "secret99"}}
JSON
chmod 600 "$here/office.json"
cat >"$here/sites.ini" <<INI
[kx20_sites]
office ansible_connection=local ansible_python_interpreter=/usr/bin/python3 kx20_ctl=$root/usr/bin/kx20ctl kx20_broadcast=127.255.255.255
INI
cat >"$scratch/appliances.json" <<'JSON'
{"appliances": [
 {"serverId": 21, "address": "127.0.0.2", "versionText": "SetupVersion-1", "record": {"hostName": ""},
  "user": "admin", "password": "kx20demo"},
 {"serverId": 22, "address": "127.0.0.3", "versionText": "SetupVersion-1", "record": {"hostName": ""},
  "user": "admin", "password": "kx20demo"}
]}
JSON
cat >"$scratch/failing.json" <<'JSON'
{"appliances": [
 {"serverId": 23, "address": "127.0.0.4", "versionText": "SetupVersion-1", "record": {"hostName": ""},
  "results": {"0": {"code": 3}}}
]}
JSON

# Inside the namespace: the emulator, the commands (each run's status and log), then a second
# emulator with a new appliance that fails and the apply once more.
cat >"$scratch/run.sh" <<RUN
set -u
ip link set lo up
cd "$here"
export HOME="$scratch/home" ANSIBLE_HOME="$scratch/home/.ansible" ANSIBLE_NOCOLOR=1
export ANSIBLE_COLLECTIONS_PATH="$root/usr/share/ansible/collections" KX20_TEST_TIME_SCALE=0.2
# The site's temporary folder, where each run makes a private folder of its own.
export TMPDIR="$scratch/site-tmp"
emulators=()
emulate() {
    mkdir -m 700 -p "\$3"
    "$root/usr/bin/kx20-appliance" --config "\$1" --bind 127.255.255.255 --state "\$3" \
        --strict --exit-after-seconds 90 >"$scratch/emulator-\$2.out" 2>&1 &
    emulators+=(\$!)
    for i in \$(seq 50); do grep -q ready "$scratch/emulator-\$2.out" && break; sleep 0.1; done
}
play() {
    bash -c "\$2" >"$scratch/\$1.log" 2>&1
    echo "\$1 \$?" >>"$scratch/statuses"
    ls "$state" >"$scratch/state-\$1"
}
emulate "$scratch/appliances.json" two "$state"
play check "$check_command"
play apply "$apply_command"
play again "$apply_command"
ansible -i sites.ini office -m kx20.appliance.facts \
    -a "kx20ctl=$root/usr/bin/kx20ctl broadcast=127.255.255.255 appliance=office-kx1 user=admin password=kx20demo" \
    >"$scratch/facts.log" 2>&1
echo "facts \$?" >>"$scratch/statuses"
emulate "$scratch/failing.json" failing "$scratch/state-failing-emulator"
play failing "$apply_command"
kill "\${emulators[@]}"
wait
RUN
run timeout 110 "${netns[@]}" bash "$scratch/run.sh"
[ "$status" -eq 0 ] || fail "the run: status $status: $(cat "$scratch/out" "$scratch/err")"
for name in check apply again failing; do
    [ -f "$scratch/$name.log" ] || fail "the $name run did not run: $(cat "$scratch/statuses")"
done
recap() { sed -n 's/^office  *: //p' "$scratch/$1.log" | tr -s ' '; }
expect_status() {
    grep -qx "$1 $2" "$scratch/statuses" || fail "the $1 run: not status $2: $(cat "$scratch/statuses" "$scratch/$1.log")"
}

# Check mode: the changes shown, nothing sent (no package, no record at the appliances).
expect_status check 0
grep -q '^+ *"hostName": "office-kx1"' "$scratch/check.log" && grep -q '^+ *"hostName": "office-kx2"' "$scratch/check.log" ||
    fail "check mode shows no host name to be set: $(cat "$scratch/check.log")"
! grep -qE '^(pkg|record)-' "$scratch/state-check" || fail "check mode sent something: $(cat "$scratch/state-check")"
# The apply sets both up; the second apply changes nothing.
expect_status apply 0
grep -qE '^pkg-21-' "$scratch/state-apply" && grep -qE '^pkg-22-' "$scratch/state-apply" ||
    fail "the apply sent no package to both: $(cat "$scratch/state-apply" "$scratch/apply.log")"
expect_status again 0
[[ "$(recap again)" == *" changed=0 "*" failed=0 "* ]] ||
    fail "the second apply changed something: $(cat "$scratch/again.log")"
# The facts of the appliances set up, read with a login.
expect_status facts 0
grep -q '"hostName": "office-kx1"' "$scratch/facts.log" && grep -q '"hostName": "office-kx2"' "$scratch/facts.log" &&
    grep -q '"domainName": "office.lan"' "$scratch/facts.log" || fail "facts: $(cat "$scratch/facts.log")"
# A new appliance that fails fails the site.
expect_status failing 2
[[ "$(recap failing)" == *" failed=1 "* ]] || fail "the failing site did not fail: $(cat "$scratch/failing.log")"

# The reports: one per run, in the folder the commands ran in, none beside the playbook.
[ "$(ls "$root$examples")" = site-setup.yml ] || fail "files beside the playbook: $(ls "$root$examples")"
python3 - "$here/kx20-reports" <<'PY' || fail "the reports: $(ls -l "$here/kx20-reports")"
import json, os, sys
folder = sys.argv[1]
names = sorted(os.listdir(folder))
assert len(names) == 4 and all(n.startswith("office-") and n.endswith(".json") for n in names), names
reports = sorted((json.load(open(os.path.join(folder, n))) for n in names), key=lambda r: r["time"])
check, apply, again, failing = reports
assert sum(n.endswith("-check.json") for n in names) == 1, names
assert check["checkMode"] and check["ok"] and check["changed"], check
assert [r["sent"] for r in check["appliances"]] == [False, False], check
assert not apply["checkMode"] and apply["ok"] and apply["succeeded"] == 2 and apply["failed"] == 0, apply
rows = apply["appliances"]
assert [r["appliance"]["id"] for r in rows] == [21, 22], rows
assert [r["hostName"] for r in rows] == ["office-kx1", "office-kx2"], rows
assert all(r["sent"] and r["foundAgain"] for r in rows), rows
assert again["ok"] and not again["changed"] and again["appliances"] == [], again
assert not failing["ok"] and failing["failed"] == 1, failing
assert [r["appliance"]["id"] for r in failing["appliances"]] == [23], failing
assert failing["appliances"][0]["status"] != 0 and failing["appliances"][0]["code"] == 3, failing
PY

# Each run's private folder at the site, with the profile it held, is gone after the run.
[ -z "$(find "$scratch/site-tmp" -maxdepth 1 -name 'kx20ctl.*')" ] ||
    fail "a run's folder is left at the site: $(ls -la "$scratch/site-tmp")"
for name in two failing; do
    grep -qx "violations: 0" "$scratch/emulator-$name.out" || fail "emulator: $(cat "$scratch/emulator-$name.out")"
done
for log in check apply again facts failing; do
    ! grep -qE 'secret99|kx20demo' "$scratch/$log.log" || fail "a password in the $log run's output"
done
echo "ok: the commands of docs/fleet.md check, set up, change nothing the second time, and report"
