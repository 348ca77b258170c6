#!/usr/bin/env python3
"""The page's window as the window tests see the desktop programs' windows, read through the
DOM and the screen: the frame and every control at its place in CSS pixels, no label over
another control and every text whole; the lamps' pixels on the screen against the reference
pictures at device pixel ratio 1 and 2; the Tab order; what assistive technology reads (names,
labels, roles, the lamps' states, the result said); and every text readable in the dark and
the forced-colours schemes.

Usage: window_test_web.py PAGE    (Debian's Selenium: run it with /usr/bin/python3)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "ui", "tests"))

import browser  # noqa: E402
from action_runner_web import ActionPlayer  # noqa: E402
from harness import BOXES, check, failures  # noqa: E402

PICTURES = os.path.join(HERE, "..", "..", "ui", "tests", "lamp_pictures.txt")

# The form's controls in client coordinates, as its table places them: (left, top, width,
# height), None where the size is the backend's own (a list's height follows its font).
CONTROLS = {name: BOXES[name][:3] + ((None,) if name in ("range", "bits") else BOXES[name][3:])
            for name in ("voltage", "range", "bits", "button", "result", "green", "red")}
LABELS = {  # caption: (left, top)
    "Калькулятор АЦП": (165, 70), "Напряжение": (90, 175), "Максимальный сигнал": (70, 240),
    "Разрядность АЦП": (90, 305), "Результат АЦП": (95, 430), "Бит": (360, 300),
    "Автор: разработчик калькулятора АЦП, 2026": (75, 540),
}
VOLT_LABELS = [(360, 180), (360, 240)]  # the two "В"

RECT = """
const w = document.getElementById('window').getBoundingClientRect();
const r = arguments[0].getBoundingClientRect();
return [r.left - w.left, r.top - w.top, r.width, r.height];
"""


def rect(page, element):
    return [round(v, 3) for v in page.js(RECT, element)]


def geometry(page):
    frame = page.js("const r = document.querySelector('.frame').getBoundingClientRect();"
                    "const c = document.getElementById('window').getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height, c.width, c.height];")
    check(frame == [0, 0, 507, 653, 501, 628],
          "the window stands at the top left, 507 x 653 with a client area of 501 x 628 (%s)"
          % frame)
    controls = page.js("return window.controls")
    for name, expected in CONTROLS.items():
        shown = rect(page, controls[name] if name in ("green", "red") or name == "button"
                     else page.js("return arguments[0].closest('.combo') || arguments[0]",
                                  controls[name]))
        want = [v if v is not None else shown[i] for i, v in enumerate(expected)]
        check(shown == want, "%s stands at %s (shown %s)" % (name, want, shown))
    labels = page.js("return [...document.querySelectorAll('#window > .label')]"
                     ".map(l => [l.textContent, l])")
    places = {}
    for caption, element in labels:
        places.setdefault(caption, []).append(rect(page, element)[:2])
    for caption, at in LABELS.items():
        check(places.get(caption) == [list(at)], "%s stands at %s (shown %s)"
              % (caption, at, places.get(caption)))
    check(sorted(places.get("В", [])) == sorted(map(list, VOLT_LABELS)),
          "the two В stand at %s (shown %s)" % (VOLT_LABELS, places.get("В")))
    clipped = page.js("return [...document.querySelectorAll('#window > .label, #window .field,"
                      " #window > .button')].filter(e => e.scrollWidth > e.clientWidth"
                      " || e.scrollHeight > e.clientHeight).map(e => e.textContent || e.value)")
    check(clipped == [], "every text fits its control (cut: %s)" % clipped)
    overlaps = page.js(
        "const boxes = [...document.querySelectorAll('#window > *')]"
        "  .filter(e => e.checkVisibility()).map(e => [e, e.getBoundingClientRect()]);"
        "const over = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom"
        "  && b.top < a.bottom;"
        "return boxes.filter(([e]) => e.classList.contains('label')).flatMap(([l, a]) =>"
        "  boxes.filter(([e, b]) => e !== l && over(a, b)).map(([e]) =>"
        "  l.textContent + ' over ' + (e.textContent || e.className)));")
    check(overlaps == [], "no label overlaps another control (%s)" % overlaps)


def read_pictures():
    pictures, current = {}, None
    for line in open(PICTURES, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        if line.endswith(":"):
            current = pictures.setdefault(line[:-1], [])
        else:
            current.append(line)
    return pictures


def shown_picture(page, lamp):
    """The lamp as the screen shows it, a character a device pixel by the pictures' legend."""
    face = page.js("const p = document.createElement('div'); p.style.color = 'ButtonFace';"
                   "document.body.append(p); const c = getComputedStyle(p).color; p.remove();"
                   "return c.match(/\\d+/g).slice(0, 3).map(Number);")
    legend = {tuple(face): ".", (0, 255, 0): "G", (0, 128, 0): "g", (255, 0, 0): "R",
              (128, 0, 0): "r", (255, 255, 255): "W", (128, 128, 128): "s"}
    return ["".join(legend.get(pixel, "?") for pixel in row)
            for row in page.pixels(lamp)]


def lamps(page, scale):
    pictures = read_pictures()
    suffix = "" if scale == 1 else ", at twice the size"
    player = ActionPlayer(page)
    controls = page.js("return window.controls")

    def expect(state):
        for colour in ("green", "red"):
            name = "%s %s%s" % (colour, state[colour], suffix)
            shown = shown_picture(page, controls[colour])
            check(shown == pictures[name], "at ratio %g the %s lamp shows %s:\n%s"
                  % (scale, colour, name, "\n".join(shown)))

    expect({"green": "dark", "red": "dark"})
    for action in ("mouse-pick range 0", "mouse-pick bits 0", "click voltage", "type 1",
                   "click button"):
        player.play(action)  # 1 V of 3.3 V at 4 bits: in range
    expect({"green": "lit", "red": "dark"})
    for action in ("click voltage", "key SelectAll", "type 5", "click button"):
        player.play(action)  # 5 V of 3.3 V: out of range
    expect({"green": "dark", "red": "lit"})


def tab_order(page):
    player = ActionPlayer(page)

    def focus():
        if page.js("return document.activeElement.matches('#details > summary')"):
            return "summary"
        return player.shown().split(" focus=")[1].split(" ")[0]

    check(focus() == "bits", "the focus starts in the bit depth (%s)" % focus())
    # A page must not trap the keyboard: Tab from the last control goes on to the details
    # panel under the window, where the desktop window wraps to the first.
    cycle = ["button", "range", "voltage", "result", "summary"]
    forward, backward = [], []
    for _ in cycle:
        player.play("key Tab")
        forward.append(focus())
    for _ in range(len(cycle) + 1):
        player.play("key shift+Tab")
        backward.append(focus())
    check(forward == cycle, "Tab follows the order of creation, then leaves the window: %s"
          " (shown %s)" % (cycle, forward))
    expected = cycle[-2::-1] + ["bits", "result"]
    check(backward == expected, "shift+Tab comes back into the window, goes back and wraps: %s"
          " (shown %s)" % (expected, backward))


def accessible(page):
    def tree():
        nodes = page.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        read = {}
        for node in nodes:
            role = node.get("role", {}).get("value")
            name = node.get("name", {}).get("value")
            states = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
            if not node.get("ignored") and name:
                read.setdefault((role, name), states)
        return read

    read = tree()
    for role, name in (("textbox", "Напряжение"), ("combobox", "Максимальный сигнал"),
                       ("combobox", "Разрядность АЦП"), ("textbox", "Результат АЦП"),
                       ("button", "расчёт"), ("checkbox", "Код в диапазоне"),
                       ("checkbox", "Код вне диапазона"), ("main", "Калькулятор АЦП")):
        check((role, name) in read, "assistive technology reads a %s named %s" % (role, name))
    # Chromium leaves a check box's read-only state out of its tree: the attribute says it.
    read_only = page.js("return [...document.querySelectorAll('canvas.lamp')]"
                        ".map(l => l.getAttribute('aria-readonly'))")
    check(read_only == ["true", "true"], "both lamps are read-only (%s)" % read_only)
    for lamp in ("Код в диапазоне", "Код вне диапазона"):
        states = read.get(("checkbox", lamp), {})
        check(states.get("checked") == "false" and not states.get("focusable"),
              "%s: unchecked at start, not focusable (%s)" % (lamp, states))
    player = ActionPlayer(page)
    for action in ("mouse-pick range 1", "mouse-pick bits 1", "click voltage", "type 1",
                   "click button"):
        player.play(action)
    read = tree()
    check(read.get(("checkbox", "Код в диапазоне"), {}).get("checked") == "true"
          and read.get(("checkbox", "Код вне диапазона"), {}).get("checked") == "false",
          "after 51.2 the green lamp reads checked, the red one not")
    said = page.js("const s = document.getElementById('said');"
                   "return s && [s.getAttribute('role'), s.textContent];")
    check(said == ["status", "Результат АЦП 51.2"],
          "the result is said through a status region: Результат АЦП 51.2 (%s)" % said)


CONTRAST = """
const luminance = (c) => {
  const [r, g, b] = c.match(/[\\d.]+/g).slice(0, 3).map((v) => {
    v /= 255;
    return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
const background = (e) => {
  for (; e; e = e.parentElement) {
    const c = getComputedStyle(e).backgroundColor;
    if (!/rgba\\(.*, 0\\)$/.test(c) && c !== 'transparent') return c;
  }
  return 'rgb(255, 255, 255)';
};
return [...document.querySelectorAll('#window > .label, #window .field, #window > .button,'
    + ' .frame > .title')].map((e) => {
  const a = luminance(getComputedStyle(e).color), b = luminance(background(e));
  return [(e.textContent || e.value || e.className).slice(0, 20),
          (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)];
});
"""


def schemes(page):
    for feature, value in (("prefers-color-scheme", "light"), ("prefers-color-scheme", "dark"),
                           ("forced-colors", "active")):
        page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"features": [{"name": feature, "value": value}]})
        faint = [(text, round(ratio, 2)) for text, ratio in page.js(CONTRAST) if ratio < 4.5]
        check(faint == [], "%s %s: every text stands out from its background, 4.5:1 at least"
              " (%s)" % (feature, value, faint))
    page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


def main():
    page_path = sys.argv[1]
    with browser.start() as b:
        page = b.open(page_path)
        ActionPlayer(page)  # finds the controls
        geometry(page)
        tab_order(page)
        schemes(b.open(page_path))
        accessible(b.open(page_path))
        lamps(b.open(page_path), 1)
    with browser.start(scale=2) as b:
        page = b.open(page_path)
        ActionPlayer(page)
        geometry(page)
        lamps(page, 2)
    print("the page's window: %d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
