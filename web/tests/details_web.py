#!/usr/bin/env python3
"""The details panel under the page's window, in headless Chromium.

- Every row of the converter table (network/tests/converter_cases.tsv, which adc-code and the
  exact core read too): the panel's converter set as the row describes it, the row's voltage
  clicked in the window, and every number the panel shows must be the row's, character for
  character; the row's integer code, hexadecimal and binary register, typed into the code field,
  must each give the row's quantised voltage.
- Every row of the click table, the panel following the window: the window's code as the window
  shows it, and exact numbers that hold exactly (fractions) for the window's Umax and N and the
  voltage read as the window reads it; where the window has no Umax or N, the problem in words.
- The converter's problems, in words, with the fields at fault invalid for assistive technology.
- The window's picks as defaults until a field is typed; the code field (decimal and registers,
  read strictly); the live region, which speaks only while the panel is open; the exact module
  loaded on the panel's first open, and the words when it cannot be; no panel without the window.

Usage: details_web.py PAGE    (Debian's Selenium: run it with /usr/bin/python3)
"""

import math
import os
import shutil
import sys
import tempfile
import time
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "ui", "tests"))

import browser  # noqa: E402
import harness  # noqa: E402
from harness import (BITS, BITS_ITEMS, BUTTON, RANGE, RANGE_ITEMS, RESULT,  # noqa: E402
                        VOLTAGE, check)
from end_to_end_web import CLOSE_BOX, Window  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

CONVERTER_CASES = os.path.join(HERE, "..", "..", "network", "tests", "converter_cases.tsv")
COLUMNS = ("umax", "umin", "bits", "coding", "rounding", "top_code", "voltage", "code", "lsb",
           "integer_code", "hex", "bin", "quantised_voltage", "quantisation_error", "clipped",
           "source")
CODINGS = {"binary": "0", "offset-binary": "1", "twos-complement": "2", "sign-magnitude": "3"}
ROUNDINGS = {"floor": "0", "nearest": "1"}
TOP_CODES = {"below-full-scale": False, "at-full-scale": True}
# The panel's numbers by the table's columns.
NUMBERS = {"exact": "code", "lsb": "lsb", "integer": "integer_code", "hex": "hex", "bin": "bin",
           "quantised": "quantised_voltage", "error": "quantisation_error", "clipped": "clipped"}
FIELDS = ("span", "umin", "umax", "bits", "coding", "top")

# What the panel shows, as the user sees it: None for a part not shown. The live region is
# never seen, only heard.
READ = """
const part = (name) => document.getElementById('details-' + name);
const seen = (name) => part(name)?.checkVisibility() ? part(name).textContent : null;
const panel = document.getElementById('details');
const shown = {said: part('said').textContent, open: panel.open, exact_module: panel.dataset.exact,
               body: part('inputs') !== null};
for (const name of arguments[0]) shown[name] = seen(name);
shown.invalid = arguments[1].filter((name) => part(name)?.checkVisibility()
                                    && part(name).getAttribute('aria-invalid') === 'true');
return shown;
"""
PARTS = ("inputs", "code-shown", "problem", "none", "voltage", *NUMBERS)
NO_CLICK_YET = "Расчёта ещё не было: нажмите «расчёт»."
UMAX_MISSING = ("Umax не задан: выберите максимальный сигнал в окне и нажмите «расчёт» или"
                " введите Umax.")
BITS_MISSING = "N не задана: выберите разрядность в окне и нажмите «расчёт» или введите N."
NO_CONVERTER = "Преобразователь задан с ошибкой: исправьте его выше."


def panel(page):
    return page.js(READ, PARTS, FIELDS)


def wait_for_module(page):
    deadline = time.monotonic() + 20
    # The panel's toggle event, which starts the loading, comes after the click.
    while panel(page)["exact_module"] in (None, "loading") and time.monotonic() < deadline:
        time.sleep(0.02)
    return panel(page)["exact_module"]


def open_panel(page, module="ready"):
    page.driver.find_element(browser.By.CSS_SELECTOR, "#details > summary").click()
    check(panel(page)["open"], "a click on the summary opens the panel")
    got = wait_for_module(page)
    check(got == module, "the exact module is %s once the panel opens (%s)" % (module, got))


def element(page, name):
    return page.driver.find_element(browser.By.ID, "details-" + name)


def type_over(page, name, text):
    field = element(page, name)
    if field.get_attribute("value") == text:
        return
    field.send_keys(Keys.CONTROL + "a")
    field.send_keys(Keys.BACKSPACE)
    if text:
        field.send_keys(text)


def set_converter(page, umax="", bits="", span="0", umin="", coding="-1", rounding="0",
                  top=False):
    """The panel's converter as a user sets it, field by field: empty Umax and N follow the
    window; span 0 is 0..Umax, 1 ±Umax, 2 Umin..Umax; coding -1 is the range's default."""
    Select(element(page, "span")).select_by_value(span)
    if span == "2":
        type_over(page, "umin", umin)
    type_over(page, "umax", umax)
    type_over(page, "bits", bits)
    for name, value in (("coding", coding), ("rounding", rounding)):
        if Select(element(page, name)).first_selected_option.get_attribute("value") != value:
            Select(element(page, name)).select_by_value(value)
    if element(page, "top").is_selected() != top:
        element(page, "top").click()


def convert(page, code):
    """The code field's answer for `code`, typed and sent with Enter (the window takes no
    Enter), and whether the field is then invalid."""
    type_over(page, "code", code)
    element(page, "code").send_keys(Keys.ENTER)
    return panel(page)["voltage"], element(page, "code").get_attribute("aria-invalid")


def click(w, voltage):
    w.replace_text(VOLTAGE, voltage)
    w.click(BUTTON)
    if w.page.dialog() is not None:  # a failure box: the panel follows the window anyway
        w.page.dialog_ok()


# --- the converter table ---------------------------------------------------------------------

class ConverterCase(dict):
    def __str__(self):
        return "converter_cases.tsv line %d: %s..%s V, %s bits, %s, %s, %s, U=%s" % (
            self["line"], self["umin"], self["umax"], self["bits"], self["coding"],
            self["rounding"], self["top_code"], self["voltage"])


def load_converter_cases(path):
    """The table's rows; a row amiss raises ValueError naming its line."""
    cases = []
    with open(path, encoding="utf-8", newline="") as table:
        for line, row in enumerate(table.read().split("\n"), start=1):
            row = row[:-1] if row.endswith("\r") else row
            if not row.strip() or row.startswith("#"):
                continue
            fields = row.split("\t")
            if len(fields) != len(COLUMNS):
                raise ValueError("%s:%d: %d tab-separated columns expected, found %d"
                                 % (path, line, len(COLUMNS), len(fields)))
            case = ConverterCase(zip(COLUMNS, fields), line=line)
            for column, names in (("coding", CODINGS), ("rounding", ROUNDINGS),
                                  ("top_code", TOP_CODES), ("clipped", ("yes", "no"))):
                if case[column] not in names:
                    raise ValueError("%s:%d: no %s %r" % (path, line, column, case[column]))
            cases.append(case)
    if not cases:
        raise ValueError("%s: no rows" % path)
    return cases


def span_of(case):
    if case["umin"] == "0":
        return "0", ""
    if case["umin"] == "-" + case["umax"]:
        return "1", ""
    return "2", case["umin"]


def said_of(numbers):
    return "Целый код %s, %s%s, квантованное напряжение %s В, ошибка квантования %s В." % (
        numbers["integer"], numbers["hex"], ", вне кодов" if numbers["clipped"] == "да" else "",
        numbers["quantised"], numbers["error"])


def converter_table(b, page_path):
    cases = load_converter_cases(CONVERTER_CASES)
    page = b.open(page_path)
    w = Window(page)
    w.pick(RANGE, RANGE_ITEMS.index("3.3"))  # the window's own converter, which the panel's
    w.pick(BITS, BITS_ITEMS.index("8"))      # fields override
    open_panel(page)
    for case in cases:
        span, umin = span_of(case)
        set_converter(page, case["umax"], case["bits"], span, umin, CODINGS[case["coding"]],
                      ROUNDINGS[case["rounding"]], TOP_CODES[case["top_code"]])
        click(w, case["voltage"])
        shown = panel(page)
        expected = {name: case[column] for name, column in NUMBERS.items()}
        expected["clipped"] = {"yes": "да", "no": "нет"}[case["clipped"]]
        got = {name: shown[name] for name in NUMBERS}
        check(got == expected and shown["problem"] is None and not shown["invalid"],
              "%s: the panel shows the row's numbers%s" % (
                  case, "" if got == expected else " %s, not %s" % (got, expected)))
        check(shown["said"] == said_of(expected),
              "%s: says the numbers (%r)" % (case, shown["said"]))
        # adc-code's --from-code: the voltage of the row's code, in decimal and in the register.
        answers = {code: convert(page, code) for code in
                   (case["integer_code"], case["hex"], "0b" + case["bin"])}
        voltage = (case["quantised_voltage"] + " В", "false")
        check(all(answer == voltage for answer in answers.values()),
              "%s: the code field gives %s for the row's code and register (%s)"
              % (case, voltage[0], answers))
        type_over(page, "code", "")


# --- the click table, the panel following the window ------------------------------------------

def window_reading(text):
    """The number the window reads from a text (exact_number.h's readDecimal): a leading '-'
    negates, a point or a comma starts the fraction and a second ends the scan, 'e' or 'E'
    takes an optionally signed exponent and ends it, any other character is skipped."""
    negative = text.startswith("-")
    digits, fraction, exponent, in_fraction = "", 0, 0, False
    for i, c in enumerate(text[1:] if negative else text):
        if c in ".,":
            if in_fraction:
                break
            in_fraction = True
        elif c in "0123456789":
            digits += c
            fraction += in_fraction
        elif c in "eE":
            rest = (text[1:] if negative else text)[i + 1:]
            sign = -1 if rest.startswith("-") else 1
            rest = rest[1:] if rest[:1] in "+-" else rest
            count = len(rest) - len(rest.lstrip("0123456789"))
            exponent = sign * int(rest[:count] or "0")
            break
    value = Fraction(int(digits or "0"), 10 ** fraction) * Fraction(10) ** exponent
    return -value if negative else value


def fifteen_digits_of(text, value):
    """Whether `text` is `value` to 15 significant digits: within half a unit of the 15th."""
    if value == 0:
        return text == "0"
    unit = Fraction(10) ** (math.floor(math.log10(abs(value))) - 14)
    return abs(Fraction(text) - value) <= unit / 2


def check_click_row(case, window, shown, heard):
    inputs = "Последний расчёт: U = «%s» В, %s, %s." % (
        case.voltage, "Umax = %s В" % case.range if case.range else "Umax не выбран",
        "N = %s" % case.bits if case.bits else "N не выбрана")
    check(shown["inputs"] == inputs,
          "%s: the panel names the inputs (%r)" % (case, shown["inputs"]))
    code = "нет: не выбран максимальный сигнал" if case.shown is None else case.shown
    check(shown["code-shown"] == code and (case.shown is None or window == case.shown),
          "%s: the panel shows the window's code %s (%s)" % (case, code, shown["code-shown"]))
    if case.range is None or case.bits is None:
        problem, field = (UMAX_MISSING, "umax") if case.range is None else (BITS_MISSING, "bits")
        check(shown["problem"] == problem and shown["invalid"] == [field]
              and all(shown[n] is None for n in NUMBERS),
              "%s: no numbers, the missing field named and invalid (%s)" % (case, shown))
        said = ("Нет результата в окне: не выбран максимальный сигнал. " if case.shown is None
                else "") + problem
        check(shown["said"] == (said if heard else ""), "%s: said %r" % (case, shown["said"]))
        return
    bits = int(case.bits)
    lsb = Fraction(case.range) / 2 ** bits
    u = window_reading(case.voltage)
    ideal = math.floor(u / lsb)
    integer = min(max(ideal, 0), 2 ** bits - 1)
    expected = {"lsb": lsb, "integer": integer, "quantised": integer * lsb,
                "error": u - integer * lsb}
    try:
        got = {name: Fraction(shown[name]) for name in expected}
    except (TypeError, ValueError):
        got = None
    check(got == expected and fifteen_digits_of(shown["exact"], u / lsb),
          "%s: exact numbers for U = %s at %s V and %d bits (%s)" % (case, u, case.range, bits,
                                                                    shown))
    registers = ("0x%0*X" % ((bits + 3) // 4, integer), format(integer, "0%db" % bits),
                 "да" if ideal != integer else "нет")
    check((shown["hex"], shown["bin"], shown["clipped"]) == registers,
          "%s: register %s %s, clipped %s (%s %s %s)" % (case, *registers, shown["hex"],
                                                         shown["bin"], shown["clipped"]))
    check(shown["said"] == (said_of(shown) if heard else ""),
          "%s: %s (said %r)" % (case, "says the numbers" if heard else "says nothing while closed",
                                shown["said"]))


def play(w, case):
    if case.range is not None:
        w.pick(RANGE, RANGE_ITEMS.index(case.range))
    if case.bits is not None:
        w.pick(BITS, BITS_ITEMS.index(case.bits))
    click(w, case.voltage)
    return w.read_text(RESULT)


def click_table(b, page_path):
    """The rows that pick both lists on one page, whose panel opens after the first row's
    click; then an overflow there; then each row without a pick on a fresh page, as no gesture
    takes a pick back."""
    cases = harness.load_click_cases(harness.CLICK_CASES)
    page = b.open(page_path)
    w = Window(page)
    for number, case in enumerate(c for c in cases if c.range is not None and c.bits is not None):
        window = play(w, case)
        if number == 0:
            shown = panel(page)
            check(not shown["open"] and not shown["body"] and shown["exact_module"] is None,
                  "the panel is closed as the page opens, its body not made nor the exact"
                  " module loaded (%s)" % shown)
            open_panel(page)
        check_click_row(case, window, panel(page), heard=number > 0)
    overflow(w)
    for case in cases:
        if case.range is None or case.bits is None:
            page = b.open(page_path)
            open_panel(page)
            check_click_row(case, play(Window(page), case), panel(page), heard=True)


def overflow(w):
    click(w, "1e400")
    shown = panel(w.page)
    too_large = ("Напряжение слишком длинное для точного расчёта: не больше 400 цифр до запятой"
                 " и 1100 после.")
    check(shown["code-shown"] == "нет: переполнение" and shown["none"] == too_large
          and all(shown[n] is None for n in NUMBERS)
          and shown["said"] == "Нет результата в окне: переполнение. " + too_large,
          "an overflow: no code in the window, no exact numbers, both said (%s)" % shown)


# --- the converter's problems ----------------------------------------------------------------

AX_TREE = """
return [...document.querySelectorAll(arguments[0].map((n) => '#details-' + n).join(','))]
    .filter((e) => e.checkVisibility()).map((e) => [e.id.slice(8), e.labels[0].textContent.trim()]);
"""

# (what, the fields beyond the defaults, the words, the fields at fault), the window at 3.3 V
# and 8 bits.
PROBLEMS = (
    ("N of 0", {"bits": "0"}, "N должна быть целым числом от 1 до 64.", ["bits"]),
    ("N of 65", {"bits": "65"}, "N должна быть целым числом от 1 до 64.", ["bits"]),
    ("N of 8.5", {"bits": "8,5"}, "N должна быть целым числом от 1 до 64.", ["bits"]),
    ("N of abc", {"bits": "abc"}, "N — не число: введите целое число от 1 до 64.", ["bits"]),
    ("Umax of 3.3V", {"umax": "3.3V"},
     "Umax — не число: введите напряжение цифрами, например 3.3.", ["umax"]),
    ("Umax beyond the bound", {"umax": "1e401"},
     "Umax слишком длинный: не больше 400 цифр до запятой и 1100 после.", ["umax"]),
    ("an empty Umin", {"span": "2"}, "Umin не задан: введите нижнюю границу диапазона.",
     ["umin"]),
    ("Umin of x", {"span": "2", "umin": "x"},
     "Umin — не число: введите напряжение цифрами, например -2.5.", ["umin"]),
    ("Umin = Umax", {"span": "2", "umin": "3.3"}, "Umax должен быть больше Umin.",
     ["span", "umin", "umax"]),
    ("±Umax with a negative Umax", {"span": "1", "umax": "-1"}, "Umax должен быть больше Umin.",
     ["span", "umax"]),
    ("two's complement from -1 V", {"span": "2", "umin": "-1", "coding": "2"},
     "Дополнительный код и «знак и модуль» требуют диапазона ±Umax (Umin = −Umax).",
     ["span", "umin", "coding"]),
    ("sign-magnitude from 0 V", {"coding": "3"},
     "Дополнительный код и «знак и модуль» требуют диапазона ±Umax (Umin = −Umax).",
     ["span", "coding"]),
    ("1 signed bit, top code at full scale", {"span": "1", "bits": "1", "top": True},
     "При N = 1 знаковый код не может ставить верхний код на полную шкалу: шага нет.",
     ["bits", "coding", "top"]),
)


def accessible_fields(page):
    """{field: (invalid, description)} as Chromium's accessibility tree has them."""
    labels = dict(page.js(AX_TREE, list(FIELDS)))
    read = {}
    for node in page.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]:
        name = node.get("name", {}).get("value")
        states = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
        role = node.get("role", {}).get("value")
        for field, label in labels.items():
            if name == label and role in ("textbox", "combobox", "checkbox"):
                read[field] = (states.get("invalid", "false"),
                               node.get("description", {}).get("value", ""))
    return read


def problems(b, page_path):
    page = b.open(page_path)
    w = Window(page)
    open_panel(page)
    shown = panel(page)
    check(shown["none"] == NO_CLICK_YET and not shown["invalid"] and shown["problem"] is None,
          "before any click the panel asks for one, and no field is invalid (%s)" % shown)
    w.pick(RANGE, RANGE_ITEMS.index("3.3"))
    w.pick(BITS, BITS_ITEMS.index("8"))
    click(w, "1")
    convert(page, "77")
    for what, fields, words, invalid in PROBLEMS:
        set_converter(page, **fields)
        shown = panel(page)
        check(shown["problem"] == words and shown["invalid"] == invalid
              and all(shown[n] is None for n in NUMBERS),
              "%s: %s, %s invalid, no numbers (%s)" % (what, words, invalid, shown))
        read = accessible_fields(page)
        wrong = {field: state for field, state in read.items()
                 if state != (("true", words) if field in invalid else ("false", ""))}
        check(set(invalid) <= set(read) and not wrong,
              "%s: assistive technology reads the fields at fault as invalid, described by the"
              " words, and no other (%s)" % (what, wrong or read))
        check(shown["voltage"] == NO_CONVERTER and
              element(page, "code").get_attribute("aria-invalid") == "false",
              "%s: the code field names the converter, not itself (%s)" % (what, shown["voltage"]))
        set_converter(page)
        shown = panel(page)
        check(shown["problem"] is None and not shown["invalid"] and shown["lsb"] == "0.012890625"
              and shown["voltage"] == "0.992578125 В",
              "%s put right: the numbers again, no field invalid (%s)" % (what, shown))


# --- the window's picks as defaults, and the code field ---------------------------------------

def defaults(b, page_path):
    page = b.open(page_path)
    w = Window(page)
    open_panel(page)
    set_converter(page, umax="5", bits="10")
    check(convert(page, "0x3FF") == ("4.9951171875 В", "false"),
          "before any click a converter typed whole turns a register into its voltage")
    set_converter(page)
    w.pick(BITS, BITS_ITEMS.index("8"))
    click(w, "1")
    shown = panel(page)
    check(shown["problem"] == UMAX_MISSING and shown["invalid"] == ["umax"],
          "no Umax in the window nor the panel: the problem in words (%s)" % shown)
    w.pick(RANGE, RANGE_ITEMS.index("3.3"))
    click(w, "1")
    placeholders = page.js("return ['umax', 'bits'].map((n) =>"
                           " document.getElementById('details-' + n).placeholder)")
    check(panel(page)["lsb"] == "0.012890625" and placeholders == ["3.3", "8"],
          "empty fields follow the window's picks, which they show (%s, %s)"
          % (panel(page)["lsb"], placeholders))
    set_converter(page, umax="4.096", bits="12")
    shown = panel(page)
    check((shown["lsb"], shown["integer"], shown["hex"]) == ("0.001", "1000", "0x3E8"),
          "typed Umax and N count at once, for the last click's voltage (%s)" % shown)
    w.pick(RANGE, RANGE_ITEMS.index("5"))
    w.pick(BITS, BITS_ITEMS.index("10"))
    click(w, "1")
    shown = panel(page)
    check(shown["lsb"] == "0.001" and shown["code-shown"] == "204.8",
          "typed fields hold through a click with other picks; the window's code follows the"
          " window (%s)" % shown)
    set_converter(page, bits="12")
    check(panel(page)["lsb"] == "0.001220703125", "Umax emptied follows the window's 5 V again")
    set_converter(page)
    check(panel(page)["lsb"] == "0.0048828125", "and N emptied its 10 bits")


# (code typed, voltage answered, invalid) with 3.3 V and 8 bits.
NOT_A_NUMBER = "Не число: введите код цифрами, например 77, или регистр, например 0x4D."
CODES = (
    ("77", "0.992578125 В", "false"),
    ("256", "3.3 В", "false"),
    (" -1 ", "-0.012890625 В", "false"),
    ("7,5", "0.0966796875 В", "false"),
    ("0x4d", "0.992578125 В", "false"),
    (" 0b01001101 ", "0.992578125 В", "false"),
    ("0xFF", "3.287109375 В", "false"),
    ("0x1FF", "Лишние разряды: регистр шире N бит.", "true"),
    ("0b", "Не регистр: после 0x нужны шестнадцатеричные цифры, после 0b — двоичные.", "true"),
    ("0x4G", "Не регистр: после 0x нужны шестнадцатеричные цифры, после 0b — двоичные.", "true"),
    ("abc", NOT_A_NUMBER, "true"),
    ("77V", NOT_A_NUMBER, "true"),
    ("", NOT_A_NUMBER, "true"),
    ("1e400", "Слишком длинное число: не больше 400 цифр до запятой и 1100 после.", "true"),
)


def code_field(b, page_path):
    page = b.open(page_path)
    w = Window(page)
    open_panel(page)
    w.pick(RANGE, RANGE_ITEMS.index("3.3"))
    w.pick(BITS, BITS_ITEMS.index("8"))
    click(w, "1")
    # The keyboard: Tab from the result reaches the summary, the browser's Tab the converter.
    w.click(RESULT)
    page.key("Tab")
    at_summary = page.js("return document.activeElement.tagName")
    page.key("Tab")
    check(at_summary == "SUMMARY" and page.js("return document.activeElement.id") == "details-span",
          "Tab from the result reaches the summary, and from there the converter's range")
    element(page, "code").click()
    page.js("dispatchEvent(new FocusEvent('blur')); dispatchEvent(new FocusEvent('focus'))")
    check(page.js("return document.activeElement.id") == "details-code",
          "the page activated again leaves the focus in the code field")
    for code, voltage, invalid in CODES:
        page.key("ctrl+a", "Backspace")
        page.type(code)
        page.key("Enter")
        answer = (panel(page)["voltage"], element(page, "code").get_attribute("aria-invalid"))
        check(answer == (voltage, invalid), "code %r: %s, aria-invalid %s (%s)"
              % (code, voltage, invalid, answer))
    set_converter(page, span="1", coding="3")  # ±3.3 V, sign and magnitude
    check(convert(page, "0x81") == ("-0.02578125 В", "false"),
          "the register reads in the converter's coding: 0x81 is -1 in sign and magnitude")
    set_converter(page)
    convert(page, "1023")
    w.pick(RANGE, RANGE_ITEMS.index("5"))
    w.pick(BITS, BITS_ITEMS.index("10"))
    check(panel(page)["voltage"] == "13.187109375 В",
          "new picks alone leave the answer for the last click's converter: 13.187109375 В"
          " (%s)" % panel(page)["voltage"])
    w.click(BUTTON)
    check(panel(page)["voltage"] == "4.9951171875 В",
          "a click at 5 V and 10 bits answers the code again for them: 4.9951171875 В (%s)"
          % panel(page)["voltage"])


def without_exact_module(b, page_path):
    """The page alone, without adc-exact.js beside it: the window and its code in the panel
    work, and the panel says why it has no exact numbers."""
    with tempfile.TemporaryDirectory() as folder:
        alone = os.path.join(folder, os.path.basename(page_path))
        shutil.copy(page_path, alone)
        page = b.open(alone)
        w = Window(page)
        w.pick(RANGE, RANGE_ITEMS.index("3.3"))
        w.pick(BITS, BITS_ITEMS.index("8"))
        click(w, "1")
        open_panel(page, module="failed")
        shown = panel(page)
        check(shown["code-shown"] == "77.5757575757576" and shown["none"] ==
              "Точный расчёт недоступен: не загрузился файл adc-exact.js, который должен лежать"
              " рядом со страницей." and all(shown[n] is None for n in NUMBERS),
              "without adc-exact.js the panel shows the window's code and says why no more (%s)"
              % shown)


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
    with browser.start(height=1400) as b:
        converter_table(b, page_path)
        click_table(b, page_path)
        problems(b, page_path)
        defaults(b, page_path)
        code_field(b, page_path)
        without_exact_module(b, page_path)
        without_window(b, page_path)
    print("the details panel: %d failed" % len(harness.failures))
    return 1 if harness.failures else 0


if __name__ == "__main__":
    sys.exit(main())
