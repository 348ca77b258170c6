#!/usr/bin/env python3
"""Starts the real calculator on the current X display and uses it as a person would, with
real X input events: picks a maximum signal and a bit depth, types a voltage, presses the
button, reads the code through the clipboard and the lamps from a screenshot. Also checks
the /ik information box and the exit codes.

Usage: end_to_end.py [--wine] PROGRAM    (--wine: a Windows program, started under Wine)
"""

import os
import subprocess
import sys
import time

TITLE = "Калькулятор АЦП"
INFO_TITLE = "Tavrel Info"

# Client-area places of the controls (the window's own layout).
VOLTAGE = (285, 185)
RANGE = (285, 245)
BITS = (285, 310)
BUTTON = (285, 370)
RESULT = (285, 435)
OK_LAMP = (267, 477)
OVER_LAMP = (302, 477)

# The lists' items, in order.
RANGE_ITEMS = ("3.3", "5", "9", "12", "24")
BITS_ITEMS = ("4", "8", "10", "12", "16")

# The clicks and their outcomes, shared with the chain's and the window's tests.
CLICK_CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "network",
                           "tests", "click_cases.tsv")

failures = []


class ClickCase:
    """A row of click_cases.tsv; range, bits and shown are None for "none" and "keeps"."""

    def __init__(self, line, voltage, range_, bits, shown, red):
        self.line, self.voltage, self.range, self.bits = line, voltage, range_, bits
        self.shown, self.red = shown, red

    def __str__(self):
        return "line %d: U=[%s] Umax=%s N=%s" % (self.line, self.voltage, self.range or "none",
                                                 self.bits or "none")


def load_click_cases(path):
    """Reads the table as network/tests/click_cases.cpp does; anything amiss raises ValueError
    naming the line, and so does a table without rows."""
    def fail(line, what):
        raise ValueError("%s:%d: %s" % (path, line, what))

    def text(line, field):
        # Between double quotes a text stands as it is: "" is empty, "none" the word itself.
        if not field.startswith('"'):
            return field
        if len(field) < 2 or not field.endswith('"'):
            fail(line, "unterminated quote in [%s]" % field)
        return field[1:-1]

    def text_or(marker, line, field):
        return None if field == marker else text(line, field)

    with open(path, encoding="utf-8", newline="") as table:
        rows = table.read().split("\n")
    cases = []
    for line, row in enumerate(rows, start=1):
        row = row[:-1] if row.endswith("\r") else row
        if not row or row.startswith("#"):
            continue
        fields = row.split("\t")
        if len(fields) != 5:
            fail(line, "5 tab-separated columns expected, found %d" % len(fields))
        for column, field in enumerate(fields, start=1):
            if not field:
                fail(line, 'column %d is empty ("" is an empty text)' % column)
        if fields[4] not in ("red", "green"):
            fail(line, "lamp must be red or green, not [%s]" % fields[4])
        cases.append(ClickCase(line, text(line, fields[0]), text_or("none", line, fields[1]),
                               text_or("none", line, fields[2]),
                               text_or("keeps", line, fields[3]), fields[4] == "red"))
    if not cases:
        fail(len(rows), "no click rows")
    return cases


def check(condition, message):
    print(("ok     " if condition else "FAILED ") + message)
    if not condition:
        failures.append(message)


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
    def __init__(self, exe, *args):
        self.process = subprocess.Popen([*LAUNCHER, exe, *args], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

    def wait(self, timeout=30):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return None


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
            sh("xdotool", "type", "--delay", "60", "--", text)  # "-1" is no option
        time.sleep(0.15)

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

    def read_text(self, at):
        # xclip stays behind to serve the selection, so it must not hold our pipes.
        subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.click(at)
        self.key("End", "shift+Home", "ctrl+c")
        deadline = time.time() + 3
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


def calculate(exe):
    cases = load_click_cases(CLICK_CASES)
    calc = Calculator(exe)
    window_id = find_window(TITLE)
    check(window_id is not None, "the calculator window shows")
    if window_id is None:
        calc.process.kill()
        return
    w = Window(window_id)
    check(w.colour(OK_LAMP) == (0, 128, 0) and w.colour(OVER_LAMP) == (128, 0, 0),
          "both lamps are dark at start")

    shown_before = ""
    for case in cases:
        if case.range is None or case.bits is None:
            # Once an item is picked, neither the mouse nor the keys take a list back to no item.
            print("skip   %s: a list cannot go back to no item once one is picked" % case)
            continue
        w.pick(RANGE, RANGE_ITEMS.index(case.range))
        w.pick(BITS, BITS_ITEMS.index(case.bits))
        w.replace_text(VOLTAGE, case.voltage)
        w.click(BUTTON)
        shown = w.read_text(RESULT)
        code = shown_before if case.shown is None else case.shown
        check(shown == code, "%s shows %r (got %r)" % (case, code, shown))
        shown_before = shown
        lamps = (w.colour(OVER_LAMP), w.colour(OK_LAMP))
        expected = ((255, 0, 0), (0, 128, 0)) if case.red else ((128, 0, 0), (0, 255, 0))
        check(lamps == expected, "%s lights the %s lamp only (saw %s)"
              % (case, "red" if case.red else "green", lamps))

    sh("xdotool", "windowactivate", "--sync", window_id)
    w.key("alt+F4")
    check(calc.wait() == 0, "Alt+F4 closes the window and the program exits with 0")


def information(exe):
    calc = Calculator(exe, "/ik")
    box = find_window(INFO_TITLE)
    check(box is not None, "/ik shows the Tavrel Info box")
    check(not sh("xdotool", "search", "--onlyvisible", "--name", "^" + TITLE + "$"),
          "/ik shows no calculator window")
    if box is not None:
        sh("xdotool", "windowactivate", "--sync", box)
        sh("xdotool", "key", "Return")
    check(calc.wait() == 0, "after OK the program exits with 0")


def main():
    if not os.environ.get("DISPLAY"):
        print("end_to_end.py needs an X display (scripts/with-display.sh provides one)")
        return 1
    args = sys.argv[1:]
    if args[0] == "--wine":
        LAUNCHER.append("wine")
        args = args[1:]
    exe = args[0]
    calculate(exe)
    information(exe)
    print("end to end: %d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
