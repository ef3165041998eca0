#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the installed wizard on a Wayland compositor as a screen reader user would: through
the accessibility bus (AT-SPI), pressing its buttons and reading its pages, while the
compositor's own view of the windows (weston's scene graph) gives each top-level window's title
and application id.

    wayland_drive.py APP_ID MODE [PATCH_FILE]

MODE "setup": the welcome page comes up, Next leads to the server list and Back returns; Cancel
asks first, and the wizard ends once that message box is answered with OK. On the server list
the step title is a heading named on one line, and the status line below the list announces
what the search found.
MODE "service": the same, then on through an emulated appliance to the firmware update page,
whose Browse button opens the file dialog: PATCH_FILE is chosen in it, and the page shows it.
Every wait is bounded; a failure names what was awaited and what the screen showed.
"""
import re
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# get_action_name is the call this AT-SPI version offers; its successor is not there yet.
warnings.filterwarnings("ignore", category=DeprecationWarning)

WELCOME = "Welcome To Setup Ostrel Talvane KX20"
SERVER_LIST = "View All Ostrel KX20s"
SELECTION = "Selection"
UPDATE = "Update Firmware"
SERVER_LIST_TITLE = "Step2 : Select Server to Configure"
WAIT_S = 20


class Failure(Exception):
    pass


def toplevels():
    """(title, app id) of every top-level window, as the compositor sees them."""
    out = subprocess.run(["weston-debug", "scene-graph"], capture_output=True, text=True,
                         timeout=10).stdout
    return re.findall(r"top-level window '(.*)' of ([^,]*),", out)


def app():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        child = desktop.get_child_at_index(i)
        if child is not None and child.get_name() == "kx20-setup":
            return child
    return None


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def find(root, role, name=None):
    """The showing nodes below root with this role (and name)."""
    found = []
    if root is None:
        return found
    for i in range(root.get_child_count()):
        child = root.get_child_at_index(i)
        if child is None or not showing(child):
            continue
        if child.get_role_name() == role and (name is None or child.get_name() == name):
            found.append(child)
        found.extend(find(child, role, name))
    return found


def windows():
    """Names of the wizard's showing windows (the sheet, its message boxes and dialogs)."""
    root = app()
    if root is None:
        return []
    names = []
    for i in range(root.get_child_count()):
        child = root.get_child_at_index(i)
        if child is not None and showing(child):
            names.append(child.get_name())
    return names


def window(title):
    root = app()
    for i in range(root.get_child_count() if root else 0):
        child = root.get_child_at_index(i)
        if child is not None and showing(child) and child.get_name() == title:
            return child
    return None


def screen():
    return f"compositor: {toplevels()}; accessibility: {windows()}"


# (role, name) of every object whose name changed, as the accessibility bus announced it.
announced = []


def on_name_changed(event):
    try:
        announced.append((event.source.get_role_name(), event.source.get_name()))
    except gi.repository.GLib.Error:
        pass  # an object that went away


def wait_for(what, condition):
    deadline = time.monotonic() + WAIT_S
    while time.monotonic() < deadline:
        # Delivers the announcements that have arrived.
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            result = condition()
        except gi.repository.GLib.Error:
            result = None  # a window that went away while it was read
        if result:
            return result
        time.sleep(0.1)
    raise Failure(f"no {what} within {WAIT_S} s ({screen()})")


def act(node, action):
    for i in range(node.get_n_actions()):
        if node.get_action_name(i) == action:
            node.do_action(i)
            return
    names = [node.get_action_name(i) for i in range(node.get_n_actions())]
    raise Failure(f"'{node.get_name()}' has no action {action}, only {names}")


def press(window_title, button):
    """Presses a button of a window once the button is there and enabled."""
    def enabled():
        for node in find(window(window_title), "push button", button):
            if node.get_state_set().contains(Atspi.StateType.ENABLED):
                return node
        return None
    act(wait_for(f"enabled button '{button}' in '{window_title}'", enabled), "Press")


def page(app_id, title):
    """Waits until the sheet shows the page titled `title`, for the compositor too."""
    wait_for(f"page '{title}' of {app_id}",
             lambda: (title, app_id) in toplevels() and window(title))
    print(f"ok: page '{title}', window of {app_id}")


def message_box_answered(app_id, sheet, answer):
    """Cancel on the sheet brings its confirmation box; `answer` closes it."""
    press(sheet, "Cancel")
    box = wait_for("confirmation box", lambda: next(
        (t for t, a in toplevels() if a == app_id and t not in (sheet, "")), None))
    wait_for(f"box '{box}' on the accessibility bus", lambda: window(box))
    texts = [n.get_name() for n in find(window(box), "label")]
    if not any("not complete" in t for t in texts):
        raise Failure(f"the box '{box}' says {texts}")
    press(box, answer)
    wait_for(f"box '{box}' to close", lambda: all(t != box for t, _ in toplevels()))
    print(f"ok: Cancel asked in '{box}', answered {answer}")


def headings_and_status_line(app_id):
    """The server list's title is a heading on one line; its status line says what was found
    and announces it."""
    titles = wait_for("heading on the server list", lambda: [
        n.get_name() for n in find(window(SERVER_LIST), "heading")])
    if SERVER_LIST_TITLE not in titles:
        raise Failure(f"the server list's headings are {titles}")
    wait_for("status line announcing what was found", lambda: any(
        role == "status bar" and name.endswith(" found.") for role, name in announced))
    print(f"ok: heading '{SERVER_LIST_TITLE}', status line announced {announced[-1][1]!r}")


def next_and_back(app_id):
    press(WELCOME, "Next >")
    page(app_id, SERVER_LIST)
    headings_and_status_line(app_id)
    press(SERVER_LIST, "< Back")
    page(app_id, WELCOME)
    press(WELCOME, "Next >")
    page(app_id, SERVER_LIST)


def choose_patch_file(app_id, patch):
    press(UPDATE, "Browse...")
    dialog = wait_for("file dialog", lambda: next(
        (t for t, a in toplevels() if a == app_id and t != UPDATE), None))
    name_box = wait_for("file name box", lambda: next(
        (n for n in find(window(dialog), "text") if "name" in n.get_name().lower()), None))
    name_box.set_text_contents(patch)
    press(dialog, "Open")
    wait_for(f"file dialog '{dialog}' to close", lambda: all(t != dialog for t, _ in toplevels()))
    wait_for(f"'{patch}' in the path box", lambda: any(
        n.get_text(0, -1) == patch for n in find(window(UPDATE), "text")))
    print(f"ok: file dialog '{dialog}' chose {patch}")


def service_walk(app_id, patch):
    row = wait_for("row 'New Server'", lambda: next(iter(
        find(window(SERVER_LIST), "table cell", "New Server")), None))
    act(row, "Toggle")
    press(SERVER_LIST, "Next >")
    page(app_id, SELECTION)
    update = wait_for("firmware update choice", lambda: next(
        (n for n in find(window(SELECTION), "radio button") if "firmware" in n.get_name()), None))
    act(update, "Toggle")
    wait_for("firmware update chosen",
             lambda: update.get_state_set().contains(Atspi.StateType.CHECKED))
    press(SELECTION, "Next >")
    page(app_id, UPDATE)
    choose_patch_file(app_id, patch)
    return UPDATE


def main():
    app_id, mode = sys.argv[1], sys.argv[2]
    listener = Atspi.EventListener.new(on_name_changed)
    listener.register("object:property-change:accessible-name")
    wait_for("wizard on the accessibility bus", app)
    page(app_id, WELCOME)
    next_and_back(app_id)
    last = service_walk(app_id, sys.argv[3]) if mode == "service" else SERVER_LIST
    message_box_answered(app_id, last, "Cancel")
    page(app_id, last)
    message_box_answered(app_id, last, "OK")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
