"""What every end-to-end test of the window shares, whichever program it drives (the desktop
programs through X in end_to_end.py, the page through Chromium in web/tests/): the controls'
places, read from the form's own table in shell/network_form.cpp; the click table's reader; the
tables of user actions and hostile input, and the gestures that play them on a window object
(click, key, type_text, type_into, replace_text, pick, pick_by_mouse, read_text, colour); and
the check that counts failures.
"""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
FORM = os.path.join(HERE, "..", "..", "shell", "network_form.cpp")

failures = []


def read_form(path=FORM):
    """The controls' boxes (left, top, width, height) in the client area and the lists' items,
    as the form's table sets them; a table this cannot read raises ValueError."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    boxes = {name: tuple(map(int, box)) for name, *box in re.findall(
        r"(\w+)\.settings = \{\.left = (\d+), \.top = (\d+), \.width = (\d+), \.height = (\d+)",
        text)}
    lamp = re.search(r"lamp\.settings = \{\.left = left, \.top = (\d+), \.width = (\d+), "
                     r"\.height = (\d+)", text)
    for slot, name in (("okLamp", "green"), ("overLamp", "red")):
        left = re.search(r"setUpLamp\(create\(%s_, \"\w+\", form\), (\d+)" % slot, text)
        if lamp and left:
            boxes[name] = (int(left.group(1)),) + tuple(map(int, lamp.groups()))
    items = {name: tuple(item for item in listed.split("\\r\\n") if item)
             for name, listed in re.findall(r'(\w+)\.items = "([^"]*)"', text)}
    wanted = ("voltage", "range", "bits", "button", "result", "green", "red")
    missing = [name for name in wanted if name not in boxes] + \
              [name for name in ("range", "bits") if name not in items]
    if missing:
        raise ValueError("%s: no place or items for %s" % (path, ", ".join(missing)))
    return boxes, items


def centre(box):
    left, top, width, height = box
    return (left + width // 2, top + height // 2)


BOXES, ITEMS = read_form()
VOLTAGE, RANGE, BITS, BUTTON, RESULT = (centre(BOXES[name]) for name in
                                        ("voltage", "range", "bits", "button", "result"))
OK_LAMP, OVER_LAMP = centre(BOXES["green"]), centre(BOXES["red"])
LISTS = {"range": RANGE, "bits": BITS}
# The drop-down button at the right end of a list, 16 pixels wide.
ARROW_X = BOXES["range"][0] + BOXES["range"][2] - 8
RANGE_ITEMS, BITS_ITEMS = ITEMS["range"], ITEMS["bits"]

# The clicks and their outcomes, shared with the chain's and the window's tests.
CLICK_CASES = os.path.join(HERE, "..", "..", "network", "tests", "click_cases.tsv")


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


# One user's session, step by step, with what the window must show after each step. Items:
# ranges 3.3, 5, 9, 12, 24; bits 4, 8, 10, 12, 16. A step is (action, argument):
#   mouse-pick: (list, item) by the drop-down button and a click on the item;
#   key-pick: (list, downs) Alt+Down opens the list, then Down that often and Return;
#   type-list: (list, text) typed over the list's field with the list closed;
#   type-open-list: (list, text) typed into the field with the list opened by Alt+Down, then
#       Return;
#   type-at-end: (list, text) typed at the end of the list's field, after a click into it and
#       End, with nothing selected;
#   type-voltage: text typed over the voltage;
#   tab-to-button-and-arrows: focus the bit depth's field, Tab to the button, then every
#       arrow key, which must leave the focus there;
#   press: "mouse" or "space" (Space goes to whatever has the focus) or "enter" in the voltage.
USER_ACTIONS = (
    ("mouse picks 5 V and 12 bits, 1 V by mouse",
     [("mouse-pick", ("range", 1)), ("mouse-pick", ("bits", 3)), ("type-voltage", "1"),
      ("press", "mouse")], "819.2", False),
    ("typing into the closed list takes its pick away: as with no bit depth",
     [("type-list", ("bits", "15")), ("press", "mouse")], "0.2", False),
    ("the keys pick the second item: Alt+Down, Down, Down, Return is 8 bits",
     [("key-pick", ("bits", 2)), ("press", "mouse")], "51.2", False),
    ("opening the list picks the first item that begins with the field's text: 1 is 10 bits",
     [("type-list", ("bits", "1")), ("key-pick", ("bits", 0)), ("press", "mouse")], "204.8",
     False),
    ("typing into the open list picks the first item that begins so: 1 is 10 bits",
     [("type-open-list", ("bits", "1")), ("press", "mouse")], "204.8", False),
    ("the arrow keys leave the focus on the button, and Space presses it",
     [("type-voltage", "2"), ("tab-to-button-and-arrows", None), ("press", "space")],
     "409.6", False),
    ("Enter in the voltage computes nothing",
     [("type-voltage", "3"), ("press", "enter")], "409.6", False),
    ("the button by mouse then does: 3 V of 5 V at 10 bits is in range",
     [("press", "mouse")], "614.4", False),
    ("5 V of 3.3 V at 10 bits is out of range",
     [("mouse-pick", ("range", 0)), ("type-voltage", "5"), ("press", "mouse")],
     "1551.51515151515", True),
    ("one keystroke after a mouse pick keeps the pick: 2 V of 9 V at 10 bits",
     [("mouse-pick", ("range", 2)), ("type-at-end", ("range", "x")), ("type-voltage", "2"),
      ("press", "mouse")], "227.555555555556", False),
    ("the second takes it away: 1 V computes nothing, the result stays",
     [("type-at-end", ("range", "y")), ("type-voltage", "1"), ("press", "mouse")],
     "227.555555555556", False),
)


def act(w, action, argument):
    """One step of USER_ACTIONS on a window that has the gestures of Window (the page's tests
    give it theirs); False where it could not be taken."""
    if action == "mouse-pick":
        place, item = argument
        return w.pick_by_mouse(LISTS[place], item)
    if action == "key-pick":
        place, downs = argument
        w.click(LISTS[place])
        w.key("alt+Down", *(["Down"] * downs), "Return")
    elif action == "type-list":
        place, text = argument
        w.type_into(LISTS[place], text)
    elif action == "type-open-list":
        place, text = argument
        w.type_into(LISTS[place], "")
        w.key("alt+Down")
        w.type_text(text)
        w.key("Return")
    elif action == "type-at-end":
        place, text = argument
        w.click(LISTS[place])
        w.key("End")
        w.type_text(text)
    elif action == "type-voltage":
        w.replace_text(VOLTAGE, argument)
    elif action == "tab-to-button-and-arrows":
        w.click(BITS)
        w.key("Tab", "Down", "Right", "Up", "Left")
    elif argument == "mouse":
        w.click(BUTTON)
    elif argument == "space":
        w.key("space")
    else:
        w.click(VOLTAGE)
        w.key("Return")
    return True


def check_lamps(w, name, red):
    lamps = (w.colour(OVER_LAMP), w.colour(OK_LAMP))
    expected = ((255, 0, 0), (0, 128, 0)) if red else ((128, 0, 0), (0, 255, 0))
    check(lamps == expected, "%s: lights the %s lamp only (saw %s)"
          % (name, "red" if red else "green", lamps))


# What a hostile user puts into the voltage, with 5 V and 8 bits picked: (what, how, text, code,
# red lamp). "paste" puts the text on the clipboard and pastes it over the field's text; "type"
# types it key by key. The reading skips every byte it does not name; a pasted text ends at its
# first line break, as the standard single-line edit has it.
HOSTILE_INPUTS = (
    ("a 100,000-character paste: 5 V after 99,999 zeros", "paste", "0" * 99999 + "5", "256",
     False),
    ("Cyrillic in the voltage is skipped", "type", "3,3В", "168.96", False),
    ("an emoji in the voltage is skipped", "type", "1\U0001F600\U0001F600" "2", "614.4", True),
    ("a pasted tab is kept and skipped", "paste", "2\t5", "1280", True),
    ("a pasted text ends at its first line break", "paste", "1\n2", "51.2", False),
    ("so does one with Windows line ends", "paste", "3\r\n4", "153.6", False),
)


def play_click_rows(w, cases):
    """The click table's rows on a fresh window: the code shown and the lamps' colours."""
    check(w.colour(OK_LAMP) == (0, 128, 0) and w.colour(OVER_LAMP) == (128, 0, 0),
          "both lamps are dark at start")
    shown_before = ""
    for case in cases:
        w.pick(RANGE, RANGE_ITEMS.index(case.range))
        w.pick(BITS, BITS_ITEMS.index(case.bits))
        w.replace_text(VOLTAGE, case.voltage)
        w.click(BUTTON)
        shown = w.read_text(RESULT)
        code = shown_before if case.shown is None else case.shown
        check(shown == code, "%s shows %r (got %r)" % (case, code, shown))
        shown_before = shown
        check_lamps(w, str(case), case.red)


def rows_with_picks():
    """Rows without a pick are left out: once an item is picked, neither the mouse nor the
    keys take a list back to no item."""
    return [case for case in load_click_cases(CLICK_CASES)
            if case.range is not None and case.bits is not None]
