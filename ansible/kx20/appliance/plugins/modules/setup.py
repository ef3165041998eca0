# SPDX-License-Identifier: GPL-3.0-or-later
"""Sets up KX20 appliances with kx20ctl setup, changing only what differs."""

DOCUMENTATION = r"""
---
module: setup
short_description: Set up KX20 server appliances on the managed host's network
description:
  - Sets up one KX20 appliance, or every new one found, with C(kx20ctl setup) on the managed
    host, which must be on the appliances' network.
  - It first asks C(kx20ctl setup --dry-run) what would change. When no field differs and the
    appliance is not new, nothing is sent and the task is not changed, so a second run of the
    same play changes nothing. A field whose value the appliance does not report (null before)
    is not known to differ.
  - Otherwise it sends the package and the settings, as the wizard's Finish does, and returns
    the appliance's answer.
  - In check mode it stops after the dry run and returns what would change; with C(--diff) each
    field's value before and after.
version_added: 0.1.0
author: KX20 Setup Project
options:
  appliance:
    description:
      - The appliance to set up, as kx20ctl names it - a host name, an address, an identifier,
        or C(new) for the one new appliance found.
      - The settings are sent to the appliance the dry run described, by its identifier.
      - One of I(appliance) and I(each_new) is required.
    type: str
  each_new:
    description:
      - Set up every new appliance found, one after the other (C(--each-new)), and find each
        again under its new host name. C({n}) in a value of I(set) stands for the appliance's
        number (1, 2, ...).
      - When none of the appliances that answer is new, there is nothing to do; that is no
        failure. When no appliance answers at all, the task fails.
    type: bool
    default: false
  force:
    description:
      - Send the package and the settings to a configured appliance even when no field is known
        to differ, for example to set a field the appliance does not report. The task is then
        always changed.
    type: bool
    default: false
extends_documentation_fragment:
  - ansible.builtin.action_common_attributes
  - kx20.appliance.kx20ctl
  - kx20.appliance.kx20ctl.profile
  - kx20.appliance.kx20ctl.login
attributes:
  check_mode:
    support: full
    details: Logs in to learn what would change (C(--dry-run)); sends nothing.
  diff_mode:
    support: full
  platform:
    platforms: posix
notes:
  - A new appliance needs no login; a configured one needs I(user) and I(password).
  - One of I(settings) and I(set) is required.
seealso:
  - module: kx20.appliance.service
  - module: kx20.appliance.facts
"""

EXAMPLES = r"""
- name: Set up every new appliance of the site, named after it
  kx20.appliance.setup:
    each_new: true
    settings: /srv/kx20/office.json
    set:
      hostName: "{{ inventory_hostname_short }}-kx{n}"
    package: /srv/kx20/setup.pkg
  register: site

- name: Show the host names that were set
  ansible.builtin.debug:
    msg: "{{ site.summary.appliances | map(attribute='hostName') | list }}"

- name: Give the file server a new description, only if it differs
  kx20.appliance.setup:
    appliance: fileserver
    set:
      description: Office file server
    package: /srv/kx20/setup.pkg
    user: admin
    password: "{{ vault_kx20_password }}"
    interface: [eth1]
"""

RETURN = r"""
appliance:
  description: The appliance as found at the login (kx20ctl's C(appliance) object).
  returned: with I(appliance)
  type: dict
  sample: {"id": 7, "hostName": "fileserver", "new": false, "address": "192.0.2.7",
           "interface": "eth1", "hardwareAddress": "", "version": 1,
           "versionText": "SetupVersion-1", "description": ""}
operation:
  description: The operation the record carries.
  returned: with I(appliance)
  type: str
changes:
  description:
    - What differs between the appliance's settings and those to be sent, field by field.
      A password shows only as set or changed.
    - Empty when nothing differs.
  returned: with I(appliance)
  type: list
  elements: dict
  contains:
    field:
      description: The field's name.
      type: str
    before:
      description: The value the appliance reported; null where it reported none.
      type: raw
    after:
      description: The value to be sent.
      type: raw
  sample: [{"field": "description", "before": "", "after": "Office file server"}]
sent:
  description: Whether the settings were sent.
  returned: with I(appliance)
  type: bool
result:
  description: The appliance's answer - C(status) (kx20ctl's exit status), C(message) and the
    appliance's result C(code).
  returned: with I(appliance), when the settings were sent
  type: dict
  sample: {"status": 0, "message": "Complete !!!", "code": 0}
summary:
  description:
    - kx20ctl's summary of the new appliances - C(appliances) (one entry a new appliance, with
      its C(number), C(appliance), C(hostName) sent, C(status), C(message), C(sent),
      C(foundAgain), C(changes) and result C(code)), C(succeeded) and C(failed).
    - In check mode the dry run's; no appliance is then sent anything.
    - With no new appliance, no entry.
  returned: with I(each_new)
  type: dict
  sample: {"appliances": [], "succeeded": 0, "failed": 0}
msg:
  description: What happened, or why it failed (kx20ctl's message).
  returned: always
  type: str
cmd:
  description: The kx20ctl command that ran last; its password never is on it.
  returned: when kx20ctl ran
  type: list
  elements: str
rc:
  description: The exit status of kx20ctl's command in C(cmd).
  returned: when kx20ctl ran
  type: int
stderr:
  description: What kx20ctl's command in C(cmd) wrote on standard error - progress lines and
    messages.
  returned: when kx20ctl ran
  type: str
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.kx20.appliance.plugins.module_utils.kx20ctl import (
    EXIT_NO_ANSWER,
    Kx20ctl,
    changes_diff,
    describe,
    differs,
    login_argument_spec,
    network_argument_spec,
    profile_argument_spec,
    profile_options,
)


def set_up_one(module, ctl, options):
    name = module.params["appliance"]
    dry = ctl.run(["setup", name], options + ["--dry-run"], login=True)
    if not dry.ok:
        ctl.fail(dry)
    planned = ctl.json_of(dry, dict)
    appliance = planned.get("appliance") or {}
    changes = planned.get("changes") or []
    changed = (any(differs(change) for change in changes) or bool(appliance.get("new"))
               or module.params["force"])
    result = dict(changed=changed, appliance=appliance, operation=planned.get("operation"),
                  changes=changes, sent=False, **dry.facts())
    if module._diff:
        result["diff"] = changes_diff(changes, describe(appliance))
    if not changed:
        module.exit_json(msg="no field differs: nothing sent", **result)
    if module.check_mode:
        module.exit_json(msg="would send the settings, %d field(s) differing (check mode)"
                             % sum(1 for change in changes if differs(change)), **result)

    # The appliance the dry run described, even if another new one has answered since.
    target = str(appliance["id"]) if appliance.get("id") is not None else name
    done = ctl.run(["setup", target], options, login=True)
    report = done.json if isinstance(done.json, dict) else {}
    result.update(done.facts())
    result.update(sent=bool(report.get("sent")), result=report.get("result"))
    if "changes" in report:
        result["changes"] = report["changes"]
    # A run that failed before sending changed nothing.
    result["changed"] = result["sent"]
    if not done.ok:
        ctl.fail(done, **result)
    ctl.json_of(done, dict)
    outcome = report.get("result") or {}
    module.exit_json(msg=outcome.get("message") or "sent", **result)


def row_failures(rows):
    """The failed rows of an --each-new summary, one line each."""
    return "; ".join("%s as %s: %s (status %s)" % (
        describe(row.get("appliance")), row.get("hostName"), row.get("message"), row.get("status"))
        for row in rows if row.get("status") != 0)


def set_up_each_new(module, ctl, options):
    dry = ctl.run(["setup"], ["--each-new"] + options + ["--dry-run"])
    planned = dry.json if isinstance(dry.json, dict) else {}
    rows = planned.get("appliances") or []
    if not rows:
        if dry.rc != EXIT_NO_ANSWER:
            ctl.fail(dry)
        # No new appliance, or none at all: the list tells which.
        found = ctl.run(["list"])
        appliances = found.json if found.ok and isinstance(found.json, list) else []
        if not appliances:
            ctl.fail(found)
        if any(a.get("new") for a in appliances):
            ctl.fail(dry)
        module.exit_json(changed=False, msg="no new appliance: nothing to set up",
                         summary=dict(appliances=[], succeeded=0, failed=0), **found.facts())

    result = dict(changed=True, summary=planned, **dry.facts())
    if module._diff:
        result["diff"] = [changes_diff(row.get("changes"), "%s: %s" % (
            row.get("hostName"), describe(row.get("appliance")))) for row in rows]
    if module.check_mode:
        if not dry.ok:
            failures = row_failures(rows)
            ctl.fail(dry, msg=("the dry run failed: " + failures) if failures else None, **result)
        module.exit_json(msg="would set up %d new appliance(s) (check mode)" % len(rows),
                         **result)

    done = ctl.run(["setup"], ["--each-new"] + options)
    summary = done.json if isinstance(done.json, dict) else {}
    rows = summary.get("appliances") or []
    result.update(done.facts())
    result.update(summary=summary, changed=any(row.get("sent") for row in rows))
    if not done.ok:
        failures = row_failures(rows)
        ctl.fail(done, msg=("%d of %d new appliance(s) failed: %s" % (
            summary.get("failed"), len(rows), failures)) if failures else None, **result)
    ctl.json_of(done, dict)
    module.exit_json(msg="%d new appliance(s) set up" % len(rows), **result)


def argument_spec():
    """The options, as DOCUMENTATION describes them."""
    accepted = dict(
        appliance=dict(type="str"),
        each_new=dict(type="bool", default=False),
        force=dict(type="bool", default=False),
    )
    accepted.update(network_argument_spec())
    accepted.update(profile_argument_spec())
    accepted.update(login_argument_spec())
    return accepted


def main():
    module = AnsibleModule(
        argument_spec=argument_spec(),
        required_one_of=[("settings", "set")],
        required_by={"password": "user"},
        supports_check_mode=True,
    )
    params = module.params
    if bool(params["appliance"]) == bool(params["each_new"]):
        module.fail_json(msg="give one of appliance and each_new: true")
    if params["each_new"] and params["user"] is not None:
        module.fail_json(msg="each_new sets up new appliances, which need no login: leave out "
                             "user and password")
    ctl = Kx20ctl(module)
    options = profile_options(params, module)
    if params["each_new"]:
        set_up_each_new(module, ctl, options)
    else:
        set_up_one(module, ctl, options)


if __name__ == "__main__":
    main()
