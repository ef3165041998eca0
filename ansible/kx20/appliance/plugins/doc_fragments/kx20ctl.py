# SPDX-License-Identifier: GPL-3.0-or-later
"""Options that every kx20.appliance module shares, documented once."""


class ModuleDocFragment:
    # The program and the network it searches.
    DOCUMENTATION = r"""
options:
  kx20ctl:
    description:
      - The C(kx20ctl) program on the managed host, a name looked up on C(PATH) or a path.
    type: str
    default: kx20ctl
  interface:
    description:
      - Search on these network interfaces only (C(--interface), repeated).
      - Needed when the managed host has several networks and the appliances are on one of them.
    type: list
    elements: str
  broadcast:
    description:
      - Send the requests to these broadcast addresses (C(--broadcast), repeated) instead of
        255.255.255.255 out of every interface.
    type: list
    elements: str
  lang:
    description:
      - Read and write the appliance's texts in the code page of this language variant of the
        wizard (C(--lang)); by default the one the module's locale chooses.
      - 1028 Traditional Chinese (CP950), 1031 German, 1033 English, 1040 Italian,
        1041 Japanese (CP932).
    type: int
    choices: [1028, 1031, 1033, 1040, 1041]
  timeout:
    description:
      - Bounds the whole kx20ctl command to this many seconds (C(--timeout)); a command that
        runs out fails with status 3.
      - Without it, kx20ctl's own waits bound each exchange; the task keyword C(timeout) bounds
        the task as a whole.
    type: int
  chdir:
    description:
      - The folder kx20ctl runs in, on the managed host. C(setup) looks there for C(setup.pkg)
        when I(package) is not given.
    type: path
notes:
  - The modules run C(kx20ctl) from the package C(kx20-setup) on the managed host, which must
    be on the appliances' network; discovery is a broadcast that routers do not pass on.
  - The managed host must let UDP port 7789 in from that network.
  - Failure is decided by kx20ctl's exit status (0 success, 1 the appliance reported an error,
    2 bad usage, 3 no appliance or no answer, 4 login refused, 5 the transfer failed) and its
    JSON; its messages are returned in C(msg) and C(stderr).
requirements:
  - kx20ctl (package kx20-setup) on the managed host
"""

    # The login of a configured appliance.
    LOGIN = r"""
options:
  user:
    description:
      - The user name of a configured appliance's login (C(--user)). A new appliance needs no
        login.
    type: str
  password:
    description:
      - The login's password. It reaches kx20ctl on its standard input (C(--password-stdin)),
        never on its command line, and is kept out of Ansible's output.
      - Keep it in an Ansible vault.
    type: str
"""

    # What setup and service send.
    PROFILE = r"""
options:
  settings:
    description:
      - A settings profile on the managed host, as the wizard's "Save settings..." writes it
        (C(--settings)). Passwords for the appliance's settings go here, in a file only its
        owner can read (mode 0600).
    type: path
  set:
    description:
      - Single fields of the settings, by their names, put over the profile's (C(--set
        FIELD=VALUE)). On/off settings take C(true) or C(false).
      - Passwords cannot be given here; they go in the profile.
    type: dict
  package:
    description:
      - The package to send, on the managed host (C(--package)). Without it kx20ctl takes
        C(setup.pkg) in the folder it runs in (I(chdir)).
      - For the firmware update, the patch file.
    type: path
"""

