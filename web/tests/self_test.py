#!/usr/bin/python3
"""Proves the harness on the plain page: that its clicks land on the client point asked for,
that its keys, typing and pastes reach the page as a person's would, that it reads values,
lamp colours and message boxes, at device scale factors 1 and 2; and that ready_time.py passes
the plain page against itself and fails a page that is slow or large.

Usage: self_test.py
"""

import os
import re
import subprocess
import sys
import tempfile

import browser

HERE = os.path.dirname(os.path.abspath(__file__))
PLAIN = os.path.join(HERE, "plain_page.html")

VOLTAGE, RANGE, BITS, BUTTON, RESULT = (285, 185), (285, 245), (285, 310), (285, 370), (285, 435)
OK_LAMP, OVER_LAMP = (267, 477), (302, 477)
ARROW_X = 322

failures = []


def check(condition, message):
    print(("ok     " if condition else "FAILED ") + message)
    if not condition:
        failures.append(message)


def pick_by_mouse(page, at, item):
    page.click((ARROW_X, at[1]))
    place = page.option_place(item)
    if place is None:
        return False
    page.click(place)
    return True


def replace_text(page, at, text):
    page.click(at)
    page.key("ctrl+a", "Backspace")
    page.type(text)


def clicks_land(page, scale):
    # The window's edges and the controls' corners: an offset taken from the wrong origin, or
    # rounded the wrong way, misses these by a pixel or by half the window.
    points = [(0, 0), (502, 648), (240, 175), (329, 194), (ARROW_X, 245), (1, 1)]
    page.js("window.landed = [];"
            "document.addEventListener('mousedown', e => {"
            "  const r = document.getElementById('window').getBoundingClientRect();"
            "  landed.push([e.clientX - r.left, e.clientY - r.top]); }, true);")
    for point in points:
        page.click(point)
    landed = [tuple(p) for p in page.js("return landed")]
    check(landed == points, "scale %d: clicks land where asked (%s)" % (scale, landed))
    page.key("Escape")


def computes(page, scale):
    check(page.colour(OK_LAMP) == (0, 128, 0) and page.colour(OVER_LAMP) == (128, 0, 0),
          "scale %d: both lamps start dark" % scale)
    picked = pick_by_mouse(page, RANGE, 1) and pick_by_mouse(page, BITS, 1)
    check(picked and page.open_listbox() is None, "scale %d: the lists open and close by mouse"
          % scale)
    check((page.value(RANGE), page.value(BITS)) == ("5", "8"),
          "scale %d: 5 V and 8 bits picked by mouse (got %s, %s)"
          % (scale, page.value(RANGE), page.value(BITS)))
    replace_text(page, VOLTAGE, "1")
    page.click(BUTTON)
    check(page.value(RESULT) == "51.2", "scale %d: 1 V shows 51.2 (got %r)"
          % (scale, page.value(RESULT)))
    lamps = (page.colour(OK_LAMP), page.colour(OVER_LAMP))
    check(lamps == ((0, 255, 0), (128, 0, 0)), "scale %d: the green lamp only (saw %s)"
          % (scale, lamps))
    replace_text(page, VOLTAGE, "6")
    page.click(BUTTON)
    lamps = (page.colour(OK_LAMP), page.colour(OVER_LAMP))
    check(page.value(RESULT) == "307.2" and lamps == ((0, 128, 0), (255, 0, 0)),
          "scale %d: 6 V shows 307.2 with the red lamp only (got %r, %s)"
          % (scale, page.value(RESULT), lamps))


# (what, steps, place read, value expected there, focus expected: (tag, role) or None). A step
# is ("click", point), ("key", names...), ("type", text), ("paste", text) for the synthetic
# paste event or ("ctrl+v", text) for the real clipboard and Ctrl+V.
KEY_CASES = (
    ("Home and End move the caret, Backspace deletes",
     [("click", VOLTAGE), ("key", "ctrl+a", "Backspace"), ("type", "123"), ("key", "Home"),
      ("type", "9"), ("key", "End", "Backspace")], VOLTAGE, "912", ("input", None)),
    ("Tab goes from the voltage to the range's field",
     [("click", VOLTAGE), ("key", "Tab")], VOLTAGE, "912", ("input", "combobox")),
    ("shift+Tab comes back",
     [("click", RANGE), ("key", "shift+Tab")], VOLTAGE, "912", ("input", None)),
    ("Down on the closed list steps to the next item",
     [("click", RANGE), ("key", "Down")], RANGE, "9", ("input", "combobox")),
    ("Space on the button presses it: 912 V of 9 V at 8 bits",
     [("click", BITS), ("key", "Tab", "Space")], RESULT, "25941.333333333332",
     ("button", None)),
    ("a synthetic paste event reaches the page's handler, which ends a text at its line break",
     [("click", VOLTAGE), ("key", "ctrl+a"), ("paste", "2\n3")], VOLTAGE, "2",
     ("input", None)),
    ("Ctrl+V pastes from the real clipboard through the page's handler",
     [("click", VOLTAGE), ("key", "ctrl+a"), ("ctrl+v", "4\r\n5")], VOLTAGE, "4",
     ("input", None)),
    ("Cyrillic types key by key", [("click", VOLTAGE), ("key", "ctrl+a"), ("type", "3,3В")],
     VOLTAGE, "3,3В", ("input", None)),
    ("text outside the BMP goes in as an input method commits it",
     [("click", VOLTAGE), ("key", "ctrl+a"), ("insert", "1\U0001F600")], VOLTAGE,
     "1\U0001F600", ("input", None)),
)


def keys(page, scale):
    for what, steps, at, expected, focus in KEY_CASES:
        for action, *arguments in steps:
            if action == "click":
                page.click(arguments[0])
            elif action == "key":
                page.key(*arguments)
            elif action == "type":
                page.type(arguments[0])
            elif action == "insert":
                page.insert_text(arguments[0])
            elif action == "paste":
                page.paste(arguments[0])
            else:
                page.paste_by_keys(arguments[0])
        got, has_focus = page.value(at), tuple(page.focused()[:2])
        check(got == expected and has_focus == focus, "scale %d: %s (got %r, focus on %s)"
              % (scale, what, got, has_focus))


def lists_by_keys(page, scale):
    page.click(BITS)
    page.key("alt+Down")
    check(page.open_listbox() == ["4", "8", "10", "12", "16"],
          "scale %d: Alt+Down opens the list" % scale)
    page.key("Escape")
    check(page.open_listbox() is None, "scale %d: Escape closes it" % scale)


def message_box(page, scale):
    replace_text(page, VOLTAGE, "")
    page.click(BUTTON)
    text = page.dialog()
    check(text is not None and "напряжение" in text and "OK" not in text,
          "scale %d: an empty voltage opens the message box (%r)" % (scale, text))
    page.dialog_ok()
    check(page.dialog() is None, "scale %d: its OK closes it" % scale)


def ready_time(page_path, *options):
    run = subprocess.run([sys.executable, os.path.join(HERE, "ready_time.py"), page_path,
                          *options], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def budgets():
    code, output = ready_time(PLAIN)
    ratio = re.search(r"ratio page/plain ([0-9.]+)", output)
    check(code == 0 and ratio is not None and 0.67 < float(ratio.group(1)) < 1.5,
          "ready_time.py passes the plain page against itself:\n" + output.rstrip())
    with tempfile.TemporaryDirectory() as folder:
        # The same page, busy for 300 ms before its mark: more than twice its usual time here.
        with open(PLAIN, encoding="utf-8") as source:
            slow = source.read().replace(
                'document.documentElement.dataset.readyAt',
                'for (const until = performance.now() + 300; performance.now() < until;);\n'
                'document.documentElement.dataset.readyAt', 1)
        slow_path = os.path.join(folder, "slow.html")
        with open(slow_path, "w", encoding="utf-8") as out:
            out.write(slow)
        code, output = ready_time(slow_path, "--runs", "5")
        check(code == 1 and "ready" in output and "times as late" in output,
              "ready_time.py fails a page 300 ms slower:\n" + output.rstrip())
    code, output = ready_time(PLAIN, "--runs", "2", "--max-gzip", "1000")
    check(code == 1 and "over 1000" in output, "ready_time.py fails a page over --max-gzip")


def main():
    for scale in (1, 2):
        with browser.start(scale=scale) as b:
            page = b.open(PLAIN)
            clicks_land(page, scale)
            computes(page, scale)
            keys(page, scale)
            lists_by_keys(page, scale)
            message_box(page, scale)
    budgets()
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
