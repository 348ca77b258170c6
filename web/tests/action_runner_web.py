#!/usr/bin/env python3
"""Plays sequences of user actions on the calculator's page in headless Chromium, in the
language of ui/tests/user_actions.h, and prints what the window shows as the desktop programs'
action_runner does, so that ui/tests/differential.py compares the page with them line by line.

Usage: action_runner_web.py PAGE SEQUENCES_FILE   a line per press, box and sequence's end
       action_runner_web.py PAGE --cases TABLE    checks each row of ui/tests/action_cases.tsv
Debian's Selenium lives in the system Python: run with /usr/bin/python3.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "ui", "tests"))

import browser  # noqa: E402
from harness import (ARROW_X, BITS, BUTTON, OK_LAMP, OVER_LAMP, RANGE, RESULT,  # noqa: E402
                        VOLTAGE)

CONTROLS = {"voltage": VOLTAGE, "range": RANGE, "bits": BITS, "result": RESULT,
            "button": BUTTON}
KEYS = {"Tab": "Tab", "Space": "Space", "Enter": "Enter", "Up": "Up", "Down": "Down",
        "Left": "Left", "Right": "Right", "Home": "Home", "End": "End", "OpenList": "alt+Down",
        "Escape": "Escape", "Backspace": "Backspace", "SelectAll": "ctrl+a"}

# Each control found once at its client point, while no open list covers any of them.
FIND = """
const w = document.getElementById('window').getBoundingClientRect();
const at = (p) => document.elementFromPoint(w.left + p[0], w.top + p[1]);
window.controls = {};
for (const name in arguments[0]) window.controls[name] = at(arguments[0][name]);
window.controls.green = at(arguments[1]);
window.controls.red = at(arguments[2]);
"""

# What the window shows, read in one call.
SHOWN = """
const c = window.controls;
const list = (name) => document.getElementById(c[name].getAttribute('aria-controls'));
const pick = (name) => [...list(name).children].findIndex(
    (item) => item.getAttribute('aria-selected') === 'true');
const lit = (lamp) => lamp.getAttribute('aria-checked') === 'true';
let focus = 'none';
const active = document.activeElement;
if (active && active.dataset && active.dataset.window) {
  focus = 'other';
  for (const name of ['voltage', 'range', 'bits', 'result', 'button'])
    if (c[name] === active) focus = name;
}
const green = lit(c.green), red = lit(c.red);
const open = ['range', 'bits'].find((name) => list(name).style.display !== 'none') || 'none';
return 'result=[' + c.result.value + '] lamps='
    + (green ? (red ? 'both' : 'green') : (red ? 'red' : 'none'))
    + ' focus=' + focus + ' picks=' + pick('range') + ',' + pick('bits')
    + ' fields=[' + c.voltage.value + '|' + c.range.value + '|' + c.bits.value + '] open=' + open;
"""

# The centre of a control's field (a list's field leaves out its button), in client points.
CENTRE = """
const w = document.getElementById('window').getBoundingClientRect();
const r = window.controls[arguments[0]].getBoundingClientRect();
return [r.left + r.width / 2 - w.left, r.top + r.height / 2 - w.top];
"""


class ActionPlayer:
    def __init__(self, page):
        self.page = page
        page.js(FIND, CONTROLS, OK_LAMP, OVER_LAMP)

    def play(self, action):
        """Plays one action; gives the failure box's text, its lines joined by '|', if one
        came up, after closing it with OK."""
        verb, _, argument = action.partition(" ")
        if not argument:
            raise ValueError("an action needs an argument: [%s]" % action)
        if verb == "click":
            self.page.click(self.page.js(CENTRE, control(argument)))
        elif verb == "mouse-pick":
            name, item = argument.split(" ")
            self.page.click((ARROW_X, CONTROLS[control(name)][1]))
            place = self.page.option_place(int(item))
            if place is not None:
                self.page.click(place)
        elif verb == "key":
            shift = argument.startswith("shift+")
            name = argument[6:] if shift else argument
            if name not in KEYS:
                raise ValueError("no key [%s]" % argument)
            self.page.key(("shift+" if shift else "") + KEYS[name])
        elif verb == "type":
            self.page.type(argument)
        elif verb == "paste":
            self.page.paste(argument)
        else:
            raise ValueError("no action [%s]" % verb)
        box = self.page.js("const d = document.querySelector('dialog[open] .text');"
                           "return d && d.textContent;")
        if box is None:
            return None
        self.page.dialog_ok()
        return box.replace("\n", "|")

    def shown(self):
        return self.page.js(SHOWN)


def control(name):
    if name not in CONTROLS:
        raise ValueError("no control [%s]" % name)
    return name


def may_press(action):
    return action in ("click button", "key Space", "key Enter")


def play_sequences(b, page_path, sequences):
    """Prints "SEQUENCE ACTION what-is-shown box=[…]" after each press, box and sequence's
    end, each sequence on a fresh page."""
    for number, line in enumerate(sequences):
        if not line:
            continue
        player = ActionPlayer(b.open(page_path))
        actions = line.split(";")
        for at, action in enumerate(actions):
            box = player.play(action)
            if box is not None or at + 1 == len(actions) or may_press(action):
                print("%d %d %s box=[%s]" % (number, at, player.shown(), box or ""), flush=True)


def check_cases(b, page_path, table):
    """Plays each row of the table; gives how many showed something else."""
    failed = 0
    rows = [(number, line.rstrip("\n").split("\t"))
            for number, line in enumerate(open(table, encoding="utf-8"), 1)
            if line.strip() and not line.startswith("#")]
    for number, (actions, expected) in rows:
        player = ActionPlayer(b.open(page_path))
        boxes = [box for box in map(player.play, actions.split(";")) if box is not None]
        shown = player.shown()
        if boxes or shown != expected:
            failed += 1
            print("FAIL line %d: %s\n  expected %s\n  shown    %s%s"
                  % (number, actions, expected, shown,
                     "\n  boxes    %s" % boxes if boxes else ""), flush=True)
    print("action sequences on the page: %d rows, %d failed" % (len(rows), failed))
    return failed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("sequences", nargs="?")
    parser.add_argument("--cases")
    args = parser.parse_args()
    with browser.start() as b:
        if args.cases:
            return 1 if check_cases(b, args.page, args.cases) else 0
        with open(args.sequences, encoding="utf-8") as f:
            play_sequences(b, args.page, [line.rstrip("\r\n") for line in f])
    return 0


if __name__ == "__main__":
    sys.exit(main())
