# SPDX-License-Identifier: GPL-3.0-or-later
"""Sets facts of the KX20 appliances found with kx20ctl list and show."""

DOCUMENTATION = r"""
---
module: facts
short_description: Facts of the KX20 server appliances on the managed host's network
description:
  - Sets the fact C(kx20_appliances), every KX20 appliance that answers on the managed host's
    network, as C(kx20ctl list) finds them.
  - Given an I(appliance), it also logs in to it and sets the fact C(kx20_appliance), the
    appliance and its settings as named fields (C(kx20ctl show)); passwords are never among
    them.
  - It changes nothing, in check mode or not.
version_added: 0.1.0
author: KX20 Setup Project
options:
  appliance:
    description:
      - An appliance to log in to and read the settings of, as kx20ctl names it - a host name,
        an address, an identifier, or C(new) for the one new appliance found.
      - A configured appliance needs I(user) and I(password).
    type: str
extends_documentation_fragment:
  - ansible.builtin.action_common_attributes
  - ansible.builtin.action_common_attributes.facts
  - kx20.appliance.kx20ctl
  - kx20.appliance.kx20ctl.login
attributes:
  check_mode:
    support: full
  diff_mode:
    support: none
  facts:
    support: full
  platform:
    platforms: posix
notes:
  - When no appliance answers, C(kx20_appliances) is empty; that is no failure.
seealso:
  - module: kx20.appliance.setup
  - module: kx20.appliance.service
"""

EXAMPLES = r"""
- name: Find the appliances of each site
  kx20.appliance.facts:
    interface: [eth1]

- name: Name the new ones
  ansible.builtin.debug:
    msg: "{{ kx20_appliances | selectattr('new') | map(attribute='address') | list }}"

- name: Read the file server's settings
  kx20.appliance.facts:
    appliance: fileserver
    user: admin
    password: "{{ vault_kx20_password }}"

- name: Its workgroup
  ansible.builtin.debug:
    msg: "{{ kx20_appliance.fields.workgroup }}"
"""

RETURN = r"""
ansible_facts:
  description: Facts to add to ansible_facts.
  returned: always
  type: complex
  contains:
    kx20_appliances:
      description:
        - Every appliance that answered, as kx20ctl's C(list) gives it - C(id), C(hostName),
          C(description), C(new), C(address), C(interface), C(hardwareAddress), C(version),
          C(versionText).
      returned: always
      type: list
      elements: dict
      sample: [{"id": 3, "hostName": "", "description": "", "new": true,
                "address": "192.0.2.3", "interface": "eth1", "hardwareAddress": "",
                "version": 1, "versionText": "SetupVersion-1"}]
    kx20_appliance:
      description:
        - The appliance of I(appliance) (C(appliance), as in C(kx20_appliances)) and its
          settings (C(fields), by their names; no passwords).
      returned: with I(appliance)
      type: dict
      sample: {"appliance": {"id": 7, "hostName": "fileserver", "new": false},
               "fields": {"hostName": "fileserver", "dhcpFlag": true}}
msg:
  description: Why it failed (kx20ctl's message).
  returned: on failure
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
    login_argument_spec,
    network_argument_spec,
)


def argument_spec():
    """The options, as DOCUMENTATION describes them."""
    accepted = dict(appliance=dict(type="str"))
    accepted.update(network_argument_spec())
    accepted.update(login_argument_spec())
    return accepted


def main():
    module = AnsibleModule(
        argument_spec=argument_spec(),
        required_by={"password": "user", "user": "appliance"},
        supports_check_mode=True,
    )
    ctl = Kx20ctl(module)
    found = ctl.run(["list"])
    if found.ok:
        appliances = ctl.json_of(found, list)
    elif found.rc == EXIT_NO_ANSWER and found.json in (None, []):
        # Nothing answered: no appliance there to list.
        appliances = []
    else:
        ctl.fail(found)
    facts = dict(kx20_appliances=appliances)
    last = found
    if module.params["appliance"]:
        last = ctl.run(["show", module.params["appliance"]], login=True)
        if not last.ok:
            ctl.fail(last, ansible_facts=facts)
        shown = ctl.json_of(last, dict)
        facts["kx20_appliance"] = dict(appliance=shown.get("appliance"),
                                       fields=shown.get("fields"))
    # Said outright: Ansible takes a result with a non-zero rc (an empty list's 3) for a failure.
    module.exit_json(changed=False, failed=False, ansible_facts=facts, **last.facts())


if __name__ == "__main__":
    main()
