# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs kx20ctl for the kx20.appliance modules and reads its JSON.

Every command runs with --json and an argv list, never through a shell. A login's password
goes to kx20ctl on standard input (--password-stdin), never on its command line. Success and
failure are decided by kx20ctl's exit status and its JSON; its standard error only becomes the
message a failure shows.
"""

import json

# kx20ctl's exit statuses.
EXIT_OK = 0
EXIT_APPLIANCE_ERROR = 1
EXIT_USAGE = 2
EXIT_NO_ANSWER = 3
EXIT_LOGIN_REFUSED = 4
EXIT_TRANSFER_FAILED = 5

STATUS_MEANINGS = {
    EXIT_APPLIANCE_ERROR: "the appliance reported an error",
    EXIT_USAGE: "bad usage",
    EXIT_NO_ANSWER: "no appliance or no answer",
    EXIT_LOGIN_REFUSED: "login refused",
    EXIT_TRANSFER_FAILED: "the transfer failed",
}

# The line kx20ctl prints after a usage error's message.
HELP_HINT = "Try 'kx20ctl --help'."

# The language variants that --lang takes.
LANG_IDS = [1028, 1031, 1033, 1040, 1041]


def network_argument_spec():
    """Options of every module: the program and where it searches."""
    return dict(
        kx20ctl=dict(type="str", default="kx20ctl"),
        interface=dict(type="list", elements="str"),
        broadcast=dict(type="list", elements="str"),
        lang=dict(type="int", choices=LANG_IDS),
        timeout=dict(type="int"),
        chdir=dict(type="path"),
    )


def login_argument_spec():
    """The login of a configured appliance."""
    return dict(
        user=dict(type="str"),
        password=dict(type="str", no_log=True),
    )


def profile_argument_spec():
    """What setup and service send: a profile, single fields, a package."""
    return dict(
        settings=dict(type="path"),
        set=dict(type="dict"),
        package=dict(type="path"),
    )


class CtlRun:
    """One finished kx20ctl command."""

    def __init__(self, argv, rc, stdout, stderr):
        self.argv = argv
        self.rc = rc
        self.stdout = stdout
        self.stderr = stderr
        self.json = None
        self.json_error = None
        if stdout.strip():
            try:
                self.json = json.loads(stdout)
            except ValueError as error:
                self.json_error = str(error)

    @property
    def ok(self):
        return self.rc == EXIT_OK

    def message(self):
        """kx20ctl's own words for what went wrong: its standard error from the first
        "kx20ctl: " line on (the lines before are progress) up to the help hint that follows
        a usage error, without that prefix."""
        lines = self.stderr.splitlines()
        start = next((i for i, line in enumerate(lines) if line.startswith("kx20ctl: ")), None)
        if start is None:
            lines = [line for line in lines if line.strip()][-1:]
        else:
            lines = lines[start:]
            end = next((i for i, line in enumerate(lines) if line == HELP_HINT), None)
            lines = lines[:end]
        text = "\n".join(line[len("kx20ctl: "):] if line.startswith("kx20ctl: ") else line
                         for line in lines).strip()
        meaning = STATUS_MEANINGS.get(self.rc, "status %d" % self.rc)
        head = "kx20ctl %s: %s (status %d)" % (command_of(self.argv), meaning, self.rc)
        return head + (": " + text if text else "")

    def facts(self):
        """What every module returns about the command."""
        return dict(cmd=self.argv, rc=self.rc, stderr=self.stderr)


def command_of(argv):
    """The command words after "--" (list, show NAME, setup NAME, ...)."""
    if "--" in argv:
        return " ".join(argv[argv.index("--") + 1:])
    return argv[-1] if argv else ""


def set_options(fields, module):
    """--set FIELD=VALUE for each field of a dict, with on/off settings as true/false."""
    options = []
    for name, value in (fields or {}).items():
        if isinstance(value, bool):
            text = "true" if value else "false"
        elif value is None:
            text = ""
        elif isinstance(value, (int, float, str)):
            text = str(value)
        else:
            module.fail_json(msg="set: %s takes a text, a number or true/false, not %s"
                                 % (name, type(value).__name__))
        options += ["--set", "%s=%s" % (name, text)]
    return options


def profile_options(params, module):
    """--settings, --set and --package from the module's options."""
    options = []
    if params.get("settings"):
        options += ["--settings", params["settings"]]
    options += set_options(params.get("set"), module)
    if params.get("package"):
        options += ["--package", params["package"]]
    return options


def differs(change):
    """Whether a change of kx20ctl's is known to differ: a value the appliance did not report
    (null) may well be the one to be sent."""
    before = change.get("before")
    return before is not None and before != change.get("after")


def changes_diff(changes, header):
    """An Ansible diff of kx20ctl's changes: each field's value before and after, as given."""
    before = {}
    after = {}
    for change in changes or []:
        before[change.get("field")] = change.get("before")
        after[change.get("field")] = change.get("after")
    return dict(before=before, after=after, before_header=header, after_header=header)


def describe(appliance):
    """An appliance as a diff header names it: host name or "new", id, address."""
    if not isinstance(appliance, dict):
        return "appliance"
    name = "new appliance" if appliance.get("new") else (appliance.get("hostName") or "appliance")
    return "%s (id %s, %s)" % (name, appliance.get("id"), appliance.get("address"))


class Kx20ctl:
    """kx20ctl with the network and login options of one module call."""

    def __init__(self, module):
        self.module = module
        params = module.params
        program = params["kx20ctl"]
        if "/" in program:
            self.program = program
        else:
            self.program = module.get_bin_path(program, required=True)
        self.options = ["--json"]
        for name in params.get("interface") or []:
            self.options += ["--interface", name]
        for address in params.get("broadcast") or []:
            self.options += ["--broadcast", address]
        if params.get("lang") is not None:
            self.options += ["--lang", str(params["lang"])]
        if params.get("timeout") is not None:
            self.options += ["--timeout", str(params["timeout"])]

    def run(self, words, options=(), login=False):
        """Runs `kx20ctl OPTIONS -- WORDS` (an appliance's name never reads as an option) and
        returns the finished command."""
        argv = [self.program] + self.options + list(options)
        data = None
        if login and self.module.params.get("user") is not None:
            argv += ["--user", self.module.params["user"]]
            if self.module.params.get("password") is not None:
                argv.append("--password-stdin")
                data = self.module.params["password"]
        argv += ["--"] + list(words)
        rc, stdout, stderr = self.module.run_command(
            argv, data=data, cwd=self.module.params.get("chdir"))
        return CtlRun(argv, rc, stdout, stderr)

    def json_of(self, run, kind):
        """The run's JSON when it is a `kind` (dict or list); otherwise the module fails."""
        if isinstance(run.json, kind):
            return run.json
        if run.json_error:
            reason = "no JSON (%s)" % run.json_error
        elif run.json is None:
            reason = "nothing"
        else:
            reason = "JSON of another form"
        self.fail(run, "kx20ctl %s printed %s on standard output, not its result"
                  % (command_of(run.argv), reason))

    def fail(self, run, msg=None, **result):
        """Fails the module with kx20ctl's message, its status and what it returned."""
        facts = run.facts()
        facts.update(result)
        self.module.fail_json(msg=msg or run.message(), **facts)
