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

failures = []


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

    def click(self, at):
        sh("xdotool", "mousemove", "--sync", str(self.x + at[0]), str(self.y + at[1]), "click", "1")
        time.sleep(0.15)

    def key(self, *keys):
        sh("xdotool", "key", "--delay", "60", *keys)
        time.sleep(0.15)

    def replace_text(self, at, text):
        self.click(at)
        self.key("End", "shift+Home", "BackSpace")
        sh("xdotool", "type", "--delay", "60", text)
        time.sleep(0.15)

    def pick(self, at, item):
        """Chooses list item `item` (0-based) with the arrow keys, starting from none."""
        self.click(at)
        self.key(*(["Down"] * (item + 1)))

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
    calc = Calculator(exe)
    window_id = find_window(TITLE)
    check(window_id is not None, "the calculator window shows")
    if window_id is None:
        calc.process.kill()
        return
    w = Window(window_id)
    check(w.colour(OK_LAMP) == (0, 128, 0) and w.colour(OVER_LAMP) == (128, 0, 0),
          "both lamps are dark at start")

    w.pick(RANGE, 0)   # 3.3 V
    w.pick(BITS, 1)    # 8 bits
    # voltage typed, code expected, lit lamp (True: red)
    for voltage, code, red in (("1", "77.5757575757576", False),
                               ("5", "387.878787878788", True),
                               ("3,3", "256", False)):  # the decimal comma reads as a point
        w.replace_text(VOLTAGE, voltage)
        w.click(BUTTON)
        shown = w.read_text(RESULT)
        check(shown == code, "%s V of 3.3 V at 8 bits shows %s (got %r)" % (voltage, code, shown))
        lamps = (w.colour(OVER_LAMP), w.colour(OK_LAMP))
        expected = ((255, 0, 0), (0, 128, 0)) if red else ((128, 0, 0), (0, 255, 0))
        check(lamps == expected, "%s V lights the %s lamp only (saw %s)"
              % (voltage, "red" if red else "green", lamps))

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
