#!/usr/bin/env python3
"""Uses the calculator's page in headless Chromium as ui/tests/end_to_end.py uses the desktop
programs, with the same tables: the click table, the user actions and the hostile inputs, each
with the code shown and the lamps' colours on the screen; then the failure box's modality, the
end of the program by the window's close box, and the information box of `?/ik`.

Usage: end_to_end_web.py PAGE    (Debian's Selenium: run it with /usr/bin/python3)
"""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "ui", "tests"))

import browser  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
import end_to_end as desktop  # noqa: E402
import harness  # noqa: E402
from harness import (ARROW_X, BITS, BITS_ITEMS, BUTTON,  # noqa: E402
                        RANGE, RANGE_ITEMS, RESULT, VOLTAGE, check)

CLOSE_BOX = (497, -11)  # the frame's close box, above the client area's right end


class Window(desktop.Window):
    """The page's window, with the desktop test's gestures."""

    def __init__(self, page):  # the desktop one looks for an X window
        self.page = page
        self.picked = {}

    def click(self, at):
        self.page.click(at)

    def key(self, *keys):
        self.page.key(*keys)

    def type_text(self, text):
        self.page.type(text)

    def pick_by_mouse(self, at, item):
        self.click((ARROW_X, at[1]))
        place = self.page.option_place(item)
        if place is None:
            return False
        self.click(place)
        return True

    def read_text(self, at):
        return self.page.value(at)

    def colour(self, at):
        return self.page.colour(at)


def has_ended(page):
    try:
        page.wait_for("ended", 5)
        return True
    except browser.NotReady:
        return False


def fast_clicks(page, at, count):
    """`count` clicks at one client point in one burst of input events."""
    chain = ActionChains(page.driver)
    page.click(at)  # the pointer goes there
    for _ in range(count - 1):
        chain.click()
    chain.perform()


def click_table(b, page_path):
    harness.play_click_rows(Window(b.open(page_path)), harness.rows_with_picks())


def user_actions(b, page_path):
    w = Window(b.open(page_path))
    for name, steps, shown, red in harness.USER_ACTIONS:
        done = all(harness.act(w, action, argument) for action, argument in steps)
        check(done, "%s: every step could be taken" % name)
        got = w.read_text(RESULT)
        check(got == shown, "%s: shows %s (got %r)" % (name, shown, got))
        harness.check_lamps(w, name, red)


def hostile(b, page_path):
    page = b.open(page_path)
    w = Window(page)
    w.pick(RANGE, RANGE_ITEMS.index("5"))
    w.pick(BITS, BITS_ITEMS.index("8"))
    for name, how, text, shown, red in harness.HOSTILE_INPUTS:
        if how == "paste":
            w.click(VOLTAGE)
            w.key("End", "shift+Home")
            page.paste(text)
        else:
            w.click(VOLTAGE)
            w.key("End", "shift+Home", "Backspace")
            page.insert_text(text)  # characters beyond the keyboard's, as an input method
        w.click(BUTTON)
        got = w.read_text(RESULT)
        check(got == shown, "%s: shows %s (got %r)" % (name, shown, got))
        harness.check_lamps(w, name, red)

    w.replace_text(VOLTAGE, "1")
    started = time.time()
    fast_clicks(page, BUTTON, 2000)
    w.replace_text(VOLTAGE, "2")
    w.click(BUTTON)
    got = w.read_text(RESULT)
    check(got == "102.4", "after 2,000 fast clicks (%.1f s) the next one computes: 102.4 (got %r)"
          % (time.time() - started, got))

    # The failure box is modal: neither a click on the button nor the close box reaches the
    # window while it is up, and after OK the window goes on.
    w.replace_text(VOLTAGE, "1e400")
    w.click(BUTTON)
    box = page.dialog()
    check(box is not None and "переполнение" in box, "an overflow shows its box (%r)" % box)
    w.click(BUTTON)
    w.click(CLOSE_BOX)
    check(page.js("return document.querySelectorAll('dialog[open]').length") == 1
          and page.mark("ended") is None,
          "a click and a close request while the box is up do nothing, and the box stays")
    page.dialog_ok()
    check(page.dialog() is None, "OK closes the box")
    w.replace_text(VOLTAGE, "2")
    w.click(BUTTON)
    got = w.read_text(RESULT)
    check(got == "102.4", "after the box the window computes: shows 102.4 (got %r)" % got)

    w.click(CLOSE_BOX)
    check(has_ended(page) and page.js("return document.getElementById('window')") is None,
          "the close box ends the program: the window is gone and the page marked ended")


def information(b, page_path):
    page = b.open(page_path, "?/ik")
    box = page.js("const d = document.querySelector('dialog[open]');"
                  "return d && [d.querySelector('.title').textContent, d.querySelector('.text').textContent];")
    check(box == ["Tavrel Info", "Сделано в Tavrel."], "?/ik shows the Tavrel Info box (%r)" % box)
    check(page.js("return document.getElementById('window')") is None,
          "?/ik shows no calculator window")
    page.dialog_ok()
    check(has_ended(page), "after OK the program has ended")


def main():
    page_path = sys.argv[1]
    with browser.start() as b:
        click_table(b, page_path)
        user_actions(b, page_path)
        hostile(b, page_path)
        information(b, page_path)
    print("end to end on the page: %d failed" % len(harness.failures))
    return 1 if harness.failures else 0


if __name__ == "__main__":
    sys.exit(main())
