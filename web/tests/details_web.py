#!/usr/bin/env python3
"""The details panel under the page's window, in headless Chromium. Every row of the click
table is played in the window as end_to_end_web.py plays it, and the open panel must show the
window's code and, for a computed row, a whole code, hexadecimal and binary that agree with it
and with each other, a step, a quantised voltage and an error that agree with the inputs; where
the click computed nothing, no numbers. Then an overflow; the panel's live region, which speaks
only while the panel is open; the code field, reached by the keyboard from the window, which
turns a code into a voltage for the last result's converter and reads strictly; and no panel
without the window.

Usage: details_web.py PAGE    (Debian's Selenium: run it with /usr/bin/python3)
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "ui", "tests"))

import browser  # noqa: E402
import harness  # noqa: E402
from harness import (BITS, BITS_ITEMS, BUTTON, RANGE, RANGE_ITEMS, RESULT,  # noqa: E402
                        VOLTAGE, check)
from end_to_end_web import CLOSE_BOX, Window  # noqa: E402

NUMBERS = ("code-shown", "lsb", "integer", "hex", "bin", "quantised", "error")
# What the panel shows, as the user sees it: None for a part not shown. The live region is
# never seen, only heard.
READ = """
const part = (name) => document.getElementById('details-' + name);
const seen = (name) => part(name).checkVisibility() ? part(name).textContent : null;
const shown = {said: part('said').textContent, open: document.getElementById('details').open};
for (const name of arguments[0]) shown[name] = seen(name);
return shown;
"""
NO_STEP = "Нет результата: не выбран максимальный сигнал."
NEGATIVE = "нет: код отрицательный"


def panel(page):
    return page.js(READ, ["inputs", "none", "voltage", *NUMBERS])


def open_panel(page):
    page.driver.find_element(browser.By.CSS_SELECTOR, "#details > summary").click()
    check(panel(page)["open"], "a click on the summary opens the panel")


def near(a, b):
    return math.isclose(a, b, rel_tol=1e-12, abs_tol=1e-15)


def play(w, case):
    if case.range is not None:
        w.pick(RANGE, RANGE_ITEMS.index(case.range))
    if case.bits is not None:
        w.pick(BITS, BITS_ITEMS.index(case.bits))
    w.replace_text(VOLTAGE, case.voltage)
    w.click(BUTTON)
    return w.read_text(RESULT)


def check_row(case, window, shown, heard):
    """The panel after the row's click against the window and the row's inputs; `heard`:
    whether the live region should have spoken."""
    inputs = "Последний расчёт: U = «%s» В, %s, %s." % (
        case.voltage, "Umax = %s В" % case.range if case.range else "Umax не выбран",
        "N = %s" % case.bits if case.bits else "N не выбрана")
    check(shown["inputs"] == inputs, "%s: the panel names the inputs (%r)" % (case, shown["inputs"]))
    if case.shown is None:
        check(shown["none"] == NO_STEP and all(shown[n] is None for n in NUMBERS),
              "%s: no result and no numbers (%s)" % (case, shown))
        check(shown["said"] == (NO_STEP if heard else ""), "%s: said %r" % (case, shown["said"]))
        return
    check(window == case.shown and shown["code-shown"] == window and shown["none"] is None,
          "%s: the panel shows the window's code %s (%s)" % (case, window, shown["code-shown"]))
    code, integer = float(window), int(shown["integer"])
    check(integer <= code + 1e-12 * abs(code) and code < integer + 1,
          "%s: %d is the whole part of %s" % (case, integer, window))
    if integer < 0:
        check(shown["hex"] == shown["bin"] == NEGATIVE,
              "%s: a negative code has no register value (%s, %s)"
              % (case, shown["hex"], shown["bin"]))
    else:
        bits = int(case.bits) if case.bits else 1
        hex_, bin_ = shown["hex"], shown["bin"]
        check(hex_.startswith("0x") and int(hex_, 16) == integer and set(bin_) <= {"0", "1"}
              and int(bin_, 2) == integer and len(bin_) == max(bits, integer.bit_length()),
              "%s: %s and %s are %d, in %d binary digits at least" % (case, hex_, bin_, integer,
                                                                     bits))
    levels = 2 ** int(case.bits) if case.bits else 1
    lsb, quantised = float(shown["lsb"]), float(shown["quantised"])
    check(near(lsb, float(case.range) / levels) and near(quantised, integer * lsb),
          "%s: step %s = Umax / %d, quantised %s = %d steps" % (case, lsb, levels, quantised,
                                                                 integer))
    try:
        voltage = float(case.voltage)
    except ValueError:  # read as the window reads it, which Python does not
        voltage = None
    if voltage is not None:
        error = float(shown["error"])
        check(abs(error - (voltage - quantised)) <= 1e-12 * max(1.0, abs(voltage)),
              "%s: error %s = U - quantised" % (case, shown["error"]))
    said = "Целый код %d" % integer
    check(shown["said"].startswith(said) if heard else shown["said"] == "",
          "%s: %s (said %r)" % (case, "says " + said if heard else "says nothing while closed",
                                shown["said"]))


def click_table(b, page_path):
    """The rows that pick both lists on one page, whose panel stays closed for the first row;
    then an overflow there; then each row without a pick on a fresh page, as no gesture takes
    a pick back."""
    cases = harness.load_click_cases(harness.CLICK_CASES)
    page = b.open(page_path)
    w = Window(page)
    for number, case in enumerate(c for c in cases if c.range is not None and c.bits is not None):
        window = play(w, case)
        if number == 0:
            check(not panel(page)["open"], "the panel is closed as the page opens")
            open_panel(page)
        check_row(case, window, panel(page), heard=number > 0)
    overflow(w)
    for case in cases:
        if case.range is None or case.bits is None:
            page = b.open(page_path)
            open_panel(page)
            check_row(case, play(Window(page), case), panel(page), heard=True)


def overflow(w):
    page = w.page
    w.replace_text(VOLTAGE, "1e400")
    w.click(BUTTON)
    check(page.dialog() is not None, "1e400 brings up the overflow box")
    page.dialog_ok()
    shown = panel(page)
    check(shown["none"] == "Нет результата: переполнение."
          and all(shown[n] is None for n in NUMBERS) and shown["said"] == shown["none"],
          "an overflow: no result, said, and no numbers (%s)" % shown)


# (code typed, voltage answered) with 3.3 V and 8 bits.
CODES = (
    ("77", "0.992578125 В"),
    ("256", "3.3 В"),
    (" -1 ", "-0.012890625 В"),
    ("7,5", "0.0966796875 В"),
    ("abc", "Не число: введите код цифрами, например 77."),
    ("77V", "Не число: введите код цифрами, например 77."),
    ("1e400", "Переполнение: напряжение вне диапазона чисел."),
)


def code_field(b, page_path):
    page = b.open(page_path)
    w = Window(page)
    open_panel(page)
    field = page.driver.find_element(browser.By.ID, "details-code")

    def convert(code):
        field.clear()
        field.send_keys(code + "\n")  # Enter converts: the window does not take it
        return panel(page)["voltage"]

    check(convert("77") == "Расчёта ещё не было: сначала нажмите «расчёт».",
          "before any result the field asks for one")
    w.pick(BITS, BITS_ITEMS.index("8"))
    w.click(BUTTON)
    check(convert("77") == "Нет шага: при последнем расчёте не выбран максимальный сигнал.",
          "with no maximum signal at the last click there is no step")
    w.pick(RANGE, RANGE_ITEMS.index("3.3"))
    w.replace_text(VOLTAGE, "1")
    w.click(BUTTON)
    # The keyboard: Tab from the result reaches the summary, the browser's Tab the field.
    w.click(RESULT)
    page.key("Tab", "Tab")
    check(page.js("return document.activeElement.id") == "details-code",
          "Tab from the result and from the summary reaches the code field")
    page.js("dispatchEvent(new FocusEvent('blur')); dispatchEvent(new FocusEvent('focus'))")
    check(page.js("return document.activeElement.id") == "details-code",
          "the page activated again leaves the focus in the code field")
    for code, voltage in CODES:
        page.key("ctrl+a", "Backspace")
        page.type(code)
        page.key("Enter")
        shown = panel(page)["voltage"]
        invalid = field.get_attribute("aria-invalid")
        check(shown == voltage and invalid == ("true" if "число" in voltage else "false"),
              "code %r: %s (shown %r, aria-invalid %s)" % (code, voltage, shown, invalid))
    convert("1023")
    w.pick(RANGE, RANGE_ITEMS.index("5"))
    w.pick(BITS, BITS_ITEMS.index("10"))
    check(panel(page)["voltage"] == "13.187109375 В",
          "new picks alone leave the answer for the last result's converter: 13.187109375 В"
          " (%s)" % panel(page)["voltage"])
    w.click(BUTTON)
    check(panel(page)["voltage"] == "4.9951171875 В",
          "a click at 5 V and 10 bits answers the code again for them: 4.9951171875 В (%s)"
          % panel(page)["voltage"])


def without_window(b, page_path):
    """The panel lives with the window: none beside the information box, gone with the window."""
    page = b.open(page_path, "?/ik")
    check(not page.js("return document.getElementById('details').checkVisibility()"),
          "?/ik shows no panel")
    page = b.open(page_path)
    Window(page).click(CLOSE_BOX)
    page.wait_for("ended", 5)
    check(page.js("return document.getElementById('details')") is None,
          "the close box takes the panel away with the window")


def main():
    page_path = sys.argv[1]
    with browser.start(height=1200) as b:
        click_table(b, page_path)
        code_field(b, page_path)
        without_window(b, page_path)
    print("the details panel: %d failed" % len(harness.failures))
    return 1 if harness.failures else 0


if __name__ == "__main__":
    sys.exit(main())
