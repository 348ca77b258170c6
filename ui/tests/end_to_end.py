#!/usr/bin/env python3
"""Starts the real calculator on the current X display and uses it as a person would, with
real X input events: picks a maximum signal and a bit depth, types a voltage, presses the
button, reads the code through the clipboard and the lamps from a screenshot. Runs the
click table shared with the chain's and the window's tests, then one table of user actions
(mouse and keyboard picks, typing into the lists' fields, Tab and the arrow keys, the button
by mouse and by Space) that both programs must answer alike, and one of hostile input (a long
paste, foreign characters, tabs and line breaks, 2,000 fast clicks, a click and a close
request while a failure box is up). Also checks that the window
opens at the top-left corner and stays where it is moved, the /ik information box and the
exit codes.

Usage: end_to_end.py [--wine] [--first-row] PROGRAM
    --wine       a Windows program, started under Wine
    --first-row  only the first row of the click table that picks from both lists, and the
                 exit: enough to show that an installed program computes
"""

import contextlib
import os
import subprocess
import sys
import time

from harness import (ARROW_X, BITS, BITS_ITEMS, BUTTON, HOSTILE_INPUTS, RANGE, RANGE_ITEMS,
                     RESULT, USER_ACTIONS, VOLTAGE, act, check, check_lamps, failures,
                     play_click_rows, rows_with_picks)

TITLE = "Калькулятор АЦП"
INFO_TITLE = "Tavrel Info"


def sh(*args):
    return subprocess.run(args, capture_output=True, text=True).stdout.strip()


def find_window(title, timeout=30.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = sh("xdotool", "search", "--onlyvisible", "--name", "^" + title + "$")
        if found:
            return found.split()[0]
        time.sleep(0.1)
    return None


def client_origin(window):
    info = sh("xwininfo", "-id", window)
    values = {}
    for line in info.splitlines():
        if "Absolute upper-left" in line:
            key, value = line.split(":")
            values[key.strip()[-1]] = int(value)
    return values["X"], values["Y"]


LAUNCHER = []


class Calculator:
    def __init__(self, exe, *args, env=None):
        self.process = subprocess.Popen([*LAUNCHER, exe, *args], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, env=env)

    def wait(self, timeout=30):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return None


def check_exit(calc, message):
    code = calc.wait()
    check(code == 0, "%s (got %s)" % (message, "no exit in time" if code is None else code))


class Window:
    def __init__(self, window):
        self.window = window
        self.x, self.y = client_origin(window)
        self.picked = {}  # list place -> item picked in it

    def click(self, at):
        sh("xdotool", "mousemove", "--sync", str(self.x + at[0]), str(self.y + at[1]), "click", "1")
        time.sleep(0.15)

    def key(self, *keys):
        sh("xdotool", "key", "--delay", "60", *keys)
        time.sleep(0.15)

    def replace_text(self, at, text):
        self.click(at)
        self.key("End", "shift+Home", "BackSpace")
        if text:
            self.type_text(text)

    def replace_text_read_back(self, at, text, tries=3):
        """replace_text, then the field read back. A character outside the keymap is typed by
        remapping a spare key for a moment, and under load that gesture can go astray: a field
        that does not hold the text is typed again, and one that never does fails the run."""
        for _ in range(tries):
            self.replace_text(at, text)
            held = self.read_text(at)
            if held == text:
                return True
            print("harness: typing %r left %r in the field; typing it again" % (text, held))
        return False

    def pick(self, at, item):
        """Chooses list item `item` (0-based) with the arrow keys, from where the list stands:
        Down from no item reaches the first, and each arrow moves one item."""
        current = self.picked.get(at)
        if current == item:
            return
        self.click(at)
        if current is None:
            self.key(*(["Down"] * (item + 1)))
        elif item > current:
            self.key(*(["Down"] * (item - current)))
        else:
            self.key(*(["Up"] * (current - item)))
        self.picked[at] = item

    def pick_by_mouse(self, at, item):
        """Opens the list with its drop-down button and clicks item `item` (0-based) in it:
        the open list is a window of its own (made at the first opening and kept hidden
        afterwards), which shows all five items."""
        before = {w for w in top_windows() if viewable(w)}
        self.click((ARROW_X, at[1]))
        time.sleep(0.4)
        opened = [w for w in top_windows() - before if viewable(w)]
        if not opened:
            return False
        x, y, width, height = geometry(opened[0])
        sh("xdotool", "mousemove", "--sync", str(x + width // 2),
           str(y + height * (2 * item + 1) // 10), "click", "1")
        time.sleep(0.3)
        return True

    def type_into(self, at, text):
        """Clicks into a field and types over what it holds."""
        self.click(at)
        self.key("End", "shift+Home", "BackSpace")
        self.type_text(text)

    def type_text(self, text):
        """Types at the focus, key by key."""
        sh("xdotool", "type", "--delay", "60", "--", text)  # "-1" is no option
        time.sleep(0.15)

    def read_text(self, at, timeout=3):
        # xclip stays behind to serve the selection, so it must not hold our pipes.
        subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.click(at)
        self.key("End", "shift+Home", "ctrl+c")
        deadline = time.time() + timeout
        while time.time() < deadline:
            text = sh("xclip", "-selection", "clipboard", "-o")
            if text:
                return text
            time.sleep(0.1)
        return ""

    def colour(self, at):
        """The colour on the screen at a client point, as (r, g, b)."""
        listing = subprocess.run(
            ["sh", "-c", "import -window root png:- | convert png:- -crop 1x1+%d+%d txt:-"
             % (self.x + at[0], self.y + at[1])], capture_output=True, text=True).stdout
        for line in listing.splitlines():
            if line.startswith("0,0:"):  # "0,0: (0,128,0)  #008000  green"
                return tuple(int(v) for v in line.split("(")[1].split(")")[0].split(",")[:3])
        return None


def top_windows():
    listing = sh("xwininfo", "-root", "-children")
    return {line.split()[0] for line in listing.splitlines() if line.strip().startswith("0x")}


def viewable(window):
    return "IsViewable" in sh("xwininfo", "-id", window)


def geometry(window):
    values = {}
    for line in sh("xwininfo", "-id", window).splitlines():
        line = line.strip()
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            if line.startswith(key + ":"):
                values[key] = int(line.split(":")[1])
    return (values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"],
            values["Height"])


@contextlib.contextmanager
def running(exe, purpose, env=None):
    """Starts the calculator and gives its process and window id, or None when no window shows.
    A program still running at the end is killed, so that a step that fails never leaves it
    behind for the next part."""
    calc = Calculator(exe, env=env)
    window_id = find_window(TITLE)
    check(window_id is not None, "the calculator window shows for " + purpose)
    try:
        yield (calc, window_id) if window_id is not None else None
    finally:
        if calc.process.poll() is None:
            calc.process.kill()
            calc.process.wait()


def user_actions(exe):
    with running(exe, "the user actions") as started:
        if started is None:
            return
        calc, window_id = started
        w = Window(window_id)
        for name, steps, shown, red in USER_ACTIONS:
            done = all(act(w, action, argument) for action, argument in steps)
            check(done, "%s: every step could be taken" % name)
            got = w.read_text(RESULT)
            check(got == shown, "%s: shows %s (got %r)" % (name, shown, got))
            check_lamps(w, name, red)
        sh("xdotool", "windowactivate", "--sync", window_id)
        w.key("alt+F4")
        check_exit(calc, "the user actions end with exit code 0")


def paste(w, at, text):
    """Puts `text` on the clipboard and pastes it over the field's text."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    w.click(at)
    w.key("End", "shift+Home", "ctrl+v")
    time.sleep(0.5)


def new_windows(before):
    return [window for window in top_windows() - before if viewable(window)]


def hostile(exe):
    with running(exe, "hostile input") as started:
        if started is None:
            return
        calc, window_id = started
        w = Window(window_id)
        w.pick(RANGE, RANGE_ITEMS.index("5"))
        w.pick(BITS, BITS_ITEMS.index("8"))
        for name, how, text, shown, red in HOSTILE_INPUTS:
            if how == "paste":
                paste(w, VOLTAGE, text)
            elif not w.replace_text_read_back(VOLTAGE, text):
                check(False, "%s: the harness could not type %r" % (name, text))
                continue
            w.click(BUTTON)
            # The program takes its input in order, so the copy after the click waits for the
            # paste and the click to be done: Wine's edit takes seconds over a long text.
            started = time.time()
            got = w.read_text(RESULT, timeout=60)
            check(got == shown, "%s: shows %s (got %r after %.1f s)"
                  % (name, shown, got, time.time() - started))
            check_lamps(w, name, red)

        # 2,000 clicks as fast as X sends them, then one more that must compute right.
        w.replace_text(VOLTAGE, "1")
        sh("xdotool", "mousemove", "--sync", str(w.x + BUTTON[0]), str(w.y + BUTTON[1]),
           "click", "--repeat", "2000", "--delay", "1", "1")
        w.replace_text(VOLTAGE, "2")
        w.click(BUTTON)
        got = w.read_text(RESULT, timeout=60)
        check(got == "102.4", "after 2,000 fast clicks the next one computes: 102.4 (got %r)" % got)

        # An overflow's box is modal: the window takes neither a click nor a close request while
        # it is up, and goes on after OK.
        w.replace_text(VOLTAGE, "1e400")
        before = top_windows()
        w.click(BUTTON)
        time.sleep(1)
        boxes = new_windows(before)
        check(len(boxes) == 1, "an overflow shows one box (saw %d)" % len(boxes))
        # Move the box off the button so that the click lands on the window.
        sh("xdotool", "windowmove", "--sync", sh("xdotool", "getactivewindow"), "600", "500")
        time.sleep(0.5)
        w.click(BUTTON)
        time.sleep(1)
        check(new_windows(before) == boxes, "a click on the button while the box is up does nothing")
        sh("wmctrl", "-i", "-c", window_id)
        time.sleep(1.5)
        check(calc.process.poll() is None and viewable(window_id) and new_windows(before) == boxes,
              "a close request while the box is up is refused, and the box stays")
        sh("xdotool", "key", "Return")
        time.sleep(1)
        check(not new_windows(before) and calc.process.poll() is None,
              "OK closes the box and nothing else")
        w.replace_text(VOLTAGE, "2")
        w.click(BUTTON)
        got = w.read_text(RESULT)
        check(got == "102.4", "after the box the window computes: shows 102.4 (got %r)" % got)
        sh("xdotool", "windowactivate", "--sync", window_id)
        w.key("alt+F4")
        check_exit(calc, "hostile input ends with exit code 0")


def placement(exe):
    """Opens at the top-left corner, and stays wherever the window manager moves it."""
    with running(exe, "the placement") as started:
        if started is None:
            return
        calc, window_id = started
        time.sleep(1)
        x, y = client_origin(window_id)
        check(x < 10 and y < 40, "the window opens at the top-left corner (client at %d,%d)" % (x, y))
        sh("xdotool", "windowmove", "--sync", window_id, "100", "80")
        time.sleep(1.5)
        moved = client_origin(window_id)
        check(moved == (100, 80), "the window stays where it was moved (client at %d,%d)" % moved)
        sh("xdotool", "windowactivate", "--sync", window_id)
        sh("xdotool", "key", "alt+F4")
        check_exit(calc, "the moved window closes with exit code 0")


def c_locale(exe):
    """Under the C locale the window is still found by its title, legacy property included."""
    if LAUNCHER:
        # Wine's X driver writes the legacy title in the locale's encoding: "???..." under C.
        print("skip   the C locale: under Wine the window system writes the legacy title")
        return
    env = dict(os.environ, LANG="C", LC_ALL="C")
    with running(exe, "LANG=C, found by its title", env=env) as started:
        if started is None:
            return
        calc, window_id = started
        legacy = sh("xprop", "-id", window_id, "WM_NAME")
        check(TITLE in legacy, "under LANG=C the legacy title reads %s (%s)" % (TITLE, legacy))
        sh("xdotool", "windowactivate", "--sync", window_id)
        sh("xdotool", "key", "alt+F4")
        check_exit(calc, "under LANG=C the window closes with exit code 0")


def calculate(exe, rows=None):
    cases = rows_with_picks()[:rows]
    with running(exe, "the click table") as started:
        if started is None:
            return
        calc, window_id = started
        w = Window(window_id)
        play_click_rows(w, cases)

        sh("xdotool", "windowactivate", "--sync", window_id)
        w.key("alt+F4")
        check_exit(calc, "Alt+F4 closes the window and the program exits with 0")


def information(exe):
    calc = Calculator(exe, "/ik")
    box = find_window(INFO_TITLE)
    check(box is not None, "/ik shows the Tavrel Info box")
    check(not sh("xdotool", "search", "--onlyvisible", "--name", "^" + TITLE + "$"),
          "/ik shows no calculator window")
    if box is not None:
        sh("xdotool", "windowactivate", "--sync", box)
        sh("xdotool", "key", "Return")
    check_exit(calc, "after OK the program exits with 0")


def main():
    if not os.environ.get("DISPLAY"):
        print("end_to_end.py needs an X display (scripts/with-display.sh provides one)")
        return 1
    args = sys.argv[1:]
    if args[0] == "--wine":
        LAUNCHER.append("wine")
        args = args[1:]
    if args[0] == "--first-row":
        calculate(args[1], rows=1)
        print("end to end, first row: %d failed" % len(failures))
        return 1 if failures else 0
    exe = args[0]
    calculate(exe)
    user_actions(exe)
    hostile(exe)
    placement(exe)
    c_locale(exe)
    information(exe)
    print("end to end: %d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
