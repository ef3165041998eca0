# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a KX20 appliance's service operations with kx20ctl service."""

DOCUMENTATION = r"""
---
module: service
short_description: Run a service operation on a KX20 server appliance
description:
  - Runs one service operation on a configured KX20 appliance with C(kx20ctl service) on the
    managed host, which must be on the appliance's network - the disk mirror and partitions,
    a backup or a restore through a Windows share, a firmware update or a flash-card reset.
  - The operation's fields come from a service profile (I(settings)) and I(set).
  - An operation is work the appliance carries out, so a run that sends it is always changed.
  - In check mode it logs in, checks the fields as the wizard's pages do and returns what would
    be sent (C(--dry-run)); with C(--diff) each field's value before and after.
version_added: 0.1.0
author: KX20 Setup Project
options:
  appliance:
    description:
      - The appliance, as kx20ctl names it - a host name, an address or an identifier.
    type: str
    required: true
  operation:
    description:
      - The service operation. C(disk) is the disk mirror and partitions, C(firmware) the
        firmware update (its patch file is I(package)), C(reset) the flash-card reset.
    type: str
    required: true
    choices: [disk, backup, restore, firmware, reset]
  confirm:
    description:
      - Start work that cannot be undone (C(--yes)) - a flash-card reset, a firmware update,
        and a disk service that cleans or divides the disk.
      - Without it C(reset) and C(firmware) are refused before anything is sent, and kx20ctl
        refuses a disk service that cleans or divides the disk. Check mode needs no
        confirmation.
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
    details: Logs in and checks the fields (C(--dry-run)); sends nothing.
  diff_mode:
    support: full
  platform:
    platforms: posix
notes:
  - A service operation needs the login of a configured appliance, I(user) and I(password).
seealso:
  - module: kx20.appliance.setup
  - module: kx20.appliance.facts
"""

EXAMPLES = r"""
- name: Back up the file server of each site
  kx20.appliance.service:
    appliance: fileserver
    operation: backup
    settings: /srv/kx20/backup.json
    user: admin
    password: "{{ vault_kx20_password }}"

- name: Update the firmware (it cannot be undone)
  kx20.appliance.service:
    appliance: fileserver
    operation: firmware
    package: /srv/kx20/KX20-2.pch
    user: admin
    password: "{{ vault_kx20_password }}"
    confirm: true
"""

RETURN = r"""
appliance:
  description: The appliance as found at the login (kx20ctl's C(appliance) object).
  returned: when the login succeeded
  type: dict
  sample: {"id": 7, "hostName": "fileserver", "new": false, "address": "192.0.2.7",
           "interface": "eth1", "hardwareAddress": "", "version": 1,
           "versionText": "SetupVersion-1", "description": ""}
operation:
  description: The operation the record carries.
  returned: when the login succeeded
  type: str
changes:
  description: What differs between the appliance's record and the one sent, field by field.
  returned: when the login succeeded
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
      description: The value sent.
      type: raw
sent:
  description: Whether the operation was sent.
  returned: when the login succeeded
  type: bool
result:
  description: The appliance's answer - C(status) (kx20ctl's exit status), C(message) and the
    appliance's result C(code).
  returned: when the operation was sent
  type: dict
  sample: {"status": 0, "message": "Complete !!!", "code": 0}
msg:
  description: What happened, or why it failed (kx20ctl's message).
  returned: always
  type: str
cmd:
  description: The kx20ctl command that ran; its password never is on it.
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
    EXIT_USAGE,
    Kx20ctl,
    changes_diff,
    describe,
    login_argument_spec,
    network_argument_spec,
    profile_argument_spec,
    profile_options,
)

# Operations that cannot be undone whatever their fields say.
ALWAYS_FINAL = ("firmware", "reset")


def argument_spec():
    """The options, as DOCUMENTATION describes them."""
    accepted = dict(
        appliance=dict(type="str", required=True),
        operation=dict(type="str", required=True,
                       choices=["disk", "backup", "restore", "firmware", "reset"]),
        confirm=dict(type="bool", default=False),
    )
    accepted.update(network_argument_spec())
    accepted.update(profile_argument_spec())
    accepted.update(login_argument_spec())
    return accepted


def main():
    module = AnsibleModule(
        argument_spec=argument_spec(),
        required_by={"password": "user"},
        supports_check_mode=True,
    )
    params = module.params
    operation = params["operation"]
    if operation in ALWAYS_FINAL and not params["confirm"] and not module.check_mode:
        module.fail_json(msg="%s cannot be undone: set confirm: true to start it" % operation)

    ctl = Kx20ctl(module)
    options = profile_options(params, module)
    if module.check_mode:
        options.append("--dry-run")
    elif params["confirm"]:
        options.append("--yes")
    run = ctl.run(["service", params["appliance"], operation], options, login=True)
    report = run.json if isinstance(run.json, dict) else {}
    result = dict(changed=bool(report.get("sent")), **run.facts())
    for key in ("appliance", "operation", "changes", "sent", "result"):
        if key in report:
            result[key] = report[key]
    if module._diff and "changes" in report:
        result["diff"] = changes_diff(report["changes"], describe(report.get("appliance")))
    if not run.ok:
        msg = run.message()
        if (run.rc == EXIT_USAGE and operation == "disk" and not params["confirm"]
                and not module.check_mode):
            msg += " (a disk service that cleans or divides the disk needs confirm: true)"
        ctl.fail(run, msg=msg, **result)
    ctl.json_of(run, dict)
    if module.check_mode:
        result["changed"] = True
        module.exit_json(msg="would send %s (check mode)" % operation, **result)
    outcome = report.get("result") or {}
    module.exit_json(msg=outcome.get("message") or "sent", **result)


if __name__ == "__main__":
    main()
