#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed example playbook of docs/fleet.md, run with ansible-playbook -c local against
# this machine, with two new emulated appliances in a private network namespace: a first run
# against appliances of which one answers with an error fails the site, a second run against
# two that work sets both up, and the site's summary comes back to the controller.
# Needs root and Debian's ansible-core: it runs under CI=true only.
#   playbook.sh BUILD_DIR
. "$(dirname "$0")/lib.sh"
build=$1
if [ "${CI:-}" != true ]; then
    echo "SKIP: the playbook runs under CI=true only (it needs root and ansible-core)"
    exit 77
fi
command -v ansible-playbook >/dev/null || fail "ansible-playbook missing (Debian's ansible-core)"
command -v ip >/dev/null || fail "ip missing (Debian's iproute2)"
private_network

prefix="$scratch/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null
playbook="$prefix/share/doc/kx20-setup/examples/site-setup.yml"
[ -f "$playbook" ] || fail "not installed: $playbook"
work="$scratch/site"
mkdir -p "$scratch/controller" "$scratch/ansible"
printf '#demo package\n%03000d\n' 0 >"$scratch/controller/setup.pkg"
cat >"$scratch/controller/office.json" <<'JSON'
{"version": 1, "mode": "setup", "fields": {"domainName": "office.lan", "localIp": "10.0.0.2",
 "subnetMask": "255.255.255.0", "gateway": "10.0.0.1", "primaryDns": "10.0.0.1",
 "dhcpFlag": false, "fixedIpFlag": false, "adminPassword": "secret99"}}
JSON
cat >"$scratch/appliances.json" <<'JSON'
{"appliances": [
 {"serverId": 21, "address": "127.0.0.2", "versionText": "SetupVersion-1", "record": {"hostName": ""}},
 {"serverId": 22, "address": "127.0.0.3", "versionText": "SetupVersion-1", "record": {"hostName": ""},
  "results": {"0": {"code": 3}}}
]}
JSON
cat >"$scratch/vars.json" <<JSON
{"kx20_hosts": "localhost", "ansible_python_interpreter": "/usr/bin/python3",
 "kx20_settings_file": "$scratch/controller/office.json",
 "kx20_package_file": "$scratch/controller/setup.pkg",
 "kx20_host_name": "site-kx{n}", "kx20_ctl": "$prefix/bin/kx20ctl",
 "kx20_ctl_options": ["--broadcast", "127.255.255.255"],
 "kx20_work_dir": "$work", "kx20_report_dir": "$scratch/reports",
 "kx20_environment": {"KX20_TEST_TIME_SCALE": "0.1"}}
JSON
# Inside the namespace: each run with an emulator of its own.
cat >"$scratch/run.sh" <<RUN
set -u
ip link set lo up
export HOME="$scratch/ansible" ANSIBLE_HOME="$scratch/ansible" ANSIBLE_LOCAL_TEMP="$scratch/ansible/tmp"
export ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0
emulate() {
    "$prefix/bin/kx20-appliance" --config "\$1" --bind 127.255.255.255 --state "$scratch/state-\$2" \
        --strict --exit-after-seconds 100 >"$scratch/emulator-\$2.out" 2>&1 &
    emulator=\$!
    for i in \$(seq 50); do grep -q ready "$scratch/emulator-\$2.out" && break; sleep 0.1; done
}
play() {
    ansible-playbook -i localhost, -c local "$playbook" -e @"$scratch/vars.json" >"$scratch/\$1.log" 2>&1
    echo "\$1 \$?" >>"$scratch/statuses"
}
emulate "$scratch/appliances.json" first
play first
kill \$emulator
wait \$emulator
sed 's/"code": 3/"code": 0/' "$scratch/appliances.json" >"$scratch/appliances-fixed.json"
emulate "$scratch/appliances-fixed.json" second
play second
kill \$emulator
wait \$emulator
RUN
run timeout 110 "${netns[@]}" bash "$scratch/run.sh"
[ "$status" -eq 0 ] || fail "the run: status $status: $(cat "$scratch/out" "$scratch/err")"
grep -qx "first 2" "$scratch/statuses" ||
    fail "the first run, one appliance failing, did not fail: $(cat "$scratch/statuses" "$scratch/first.log")"
grep -qx "second 0" "$scratch/statuses" ||
    fail "the second run failed: $(cat "$scratch/statuses" "$scratch/second.log")"
report="$scratch/reports/localhost.json"
[ -f "$report" ] || fail "no summary on the controller: $(cat "$scratch/second.log")"
python3 - "$report" <<'PY' || fail "the summary: $(cat "$report")"
import json, sys
summary = json.load(open(sys.argv[1]))
rows = summary["appliances"]
assert summary["succeeded"] == 2 and summary["failed"] == 0, summary
assert [r["appliance"]["id"] for r in rows] == [21, 22], rows
assert [r["hostName"] for r in rows] == ["site-kx1", "site-kx2"], rows
assert all(r["foundAgain"] for r in rows), rows
PY
grep -q "The appliance reported error 3" "$scratch/first.log" ||
    fail "the first run does not say why it failed: $(cat "$scratch/first.log")"
[ "$(stat -c %a "$work/settings.json")" = 600 ] || fail "the profile at the site is not 0600"
for run_name in first second; do
    grep -qx "violations: 0" "$scratch/emulator-$run_name.out" ||
        fail "emulator: $(cat "$scratch/emulator-$run_name.out")"
done
! grep -q secret99 "$scratch/first.log" "$scratch/second.log" || fail "a password in the play's output"
echo "ok: the example playbook sets up the new appliances of a site"
