#!/usr/bin/python3
"""Reads the Linux program as a screen reader on the desktop does, through AT-SPI: starts it
on the current X display with its accessibility bridge on, prints its accessible tree, then
computes a green and a red result with X key presses and checks what a screen reader learns:
the inputs' names and labelled-by relations, the lists' names and values, the lamps' names and
checked states (each a read-only check box, the role whose state Orca speaks), and one
state-change event for each lamp that switches.

Run inside its own D-Bus session (the test command does):
    dbus-run-session -- atspi_tree.py PROGRAM
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME = "adc-calculator"
failures = []


def check(what, seen, expected):
    if seen != expected:
        failures.append("%s: %r, expected %r" % (what, seen, expected))


def find_application(timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == APP_NAME and app.childCount > 0:
                return app
        time.sleep(0.2)
    raise SystemExit("the program never appeared on the accessibility bus")


def labelled_by(node):
    return [relation.getTarget(i).name for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for i in range(relation.getNTargets())]


def pump(seconds=1.0):
    """Lets the events the program sent arrive."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.05)


def describe(node):
    states = node.getState()
    shown = [name for name, state in (("checked", pyatspi.STATE_CHECKED),
                                      ("focused", pyatspi.STATE_FOCUSED),
                                      ("editable", pyatspi.STATE_EDITABLE),
                                      ("read only", pyatspi.STATE_READ_ONLY))
             if states.contains(state)]
    labels = labelled_by(node)
    text = ""
    try:
        text_part = node.queryText()
        text = text_part.getText(0, -1)
    except NotImplementedError:
        pass
    parts = ["%s %r" % (node.getRoleName(), node.name)]
    if text:
        parts.append("text %r" % text)
    if labels:
        parts.append("labelled by %r" % labels[0])
    if shown:
        parts.append("[%s]" % ", ".join(shown))
    return " ".join(parts)


def walk(node, depth=0, found=None):
    found = found if found is not None else []
    found.append(node)
    print("  " * depth + describe(node))
    for child in node:
        if child is not None:
            walk(child, depth + 1, found)
    return found


def by_name(nodes, role, name):
    for node in nodes:
        if node.getRoleName() == role and node.name == name:
            return node
    failures.append("no %s named %r" % (role, name))
    return None


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "80"] + list(names), check=True)
    time.sleep(0.5)


def main():
    program = sys.argv[1]
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen([program], env=env)
    try:
        app = find_application()
        time.sleep(1.0)
        print("== at start")
        nodes = walk(app)
        frame = by_name(nodes, "frame", "Калькулятор АЦП")
        for role, name, label in (("text", "Напряжение", "Напряжение"),
                                  ("combo box", "Максимальный сигнал", "Максимальный сигнал"),
                                  ("combo box", "Разрядность АЦП", "Разрядность АЦП"),
                                  ("text", "Результат АЦП", "Результат АЦП"),
                                  ("push button", "расчёт", None)):
            node = by_name(nodes, role, name)
            if node is not None and label is not None:
                check(name + " labelled by", labelled_by(node), [label])
        lamps = {name: by_name(nodes, "check box", name)
                 for name in ("Код в диапазоне", "Код вне диапазона")}
        if frame is None or None in lamps.values():
            return

        changes = []
        listener = lambda event: changes.append(event.source.name)
        pyatspi.Registry.registerEventListener(listener, "object:state-changed:checked")

        def checked(name):
            return lamps[name].getState().contains(pyatspi.STATE_CHECKED)

        # A lamp is a check box that cannot be changed and takes no focus.
        for name, lamp in lamps.items():
            states = lamp.getState()
            check(name + " read only", states.contains(pyatspi.STATE_READ_ONLY), True)
            check(name + " focusable", states.contains(pyatspi.STATE_FOCUSABLE), False)
        check("green lamp at start", checked("Код в диапазоне"), False)
        check("red lamp at start", checked("Код вне диапазона"), False)
        # The focus starts in the bit depth: 8 bits; Tab twice to the maximum signal: 5 V;
        # Tab to the voltage: 1 V; back to the button, and Space: 51.2, green.
        keys("alt+Down", "Down", "Down", "Return", "Tab", "Tab", "alt+Down", "Down", "Down",
             "Return", "Tab", "1", "shift+Tab", "shift+Tab", "space")
        pump()
        print("== after a green result")
        nodes = walk(app)
        check("maximum signal keeps its name",
              by_name(nodes, "combo box", "Максимальный сигнал") is not None, True)
        check("green lamp after 51.2", checked("Код в диапазоне"), True)
        check("red lamp after 51.2", checked("Код вне диапазона"), False)
        check("state changes after 51.2", sorted(changes), ["Код в диапазоне"])
        del changes[:]
        # From the button, Tab twice to the voltage: 5 V; back to the maximum signal: 3.3 V
        # (the open list starts on the pick, 5); back to the button: 387.878787878788, red.
        keys("Tab", "Tab", "ctrl+a", "5", "shift+Tab", "alt+Down", "Up", "Return", "shift+Tab",
             "space")
        pump()
        print("== after a red result")
        walk(app)
        check("green lamp after 387.9", checked("Код в диапазоне"), False)
        check("red lamp after 387.9", checked("Код вне диапазона"), True)
        check("state changes after 387.9", sorted(changes),
              ["Код в диапазоне", "Код вне диапазона"])
    finally:
        process.terminate()
        process.wait(timeout=10)


if __name__ == "__main__":
    main()
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)
