#!/usr/bin/python3
"""Measures a click on «расчёт» in the calculator's page, in headless Chromium: the program's
own work, from the click's dispatch to the result written; from the click's input event, its
delivery included, to the result written; and to the next frame drawn with it. The page
measures itself with the event's own time stamp, free of WebDriver's round trips; the median of
each is printed.

Usage: click_time.py PAGE [--clicks 200]
"""

import argparse
import statistics
import sys

import browser
from action_runner_web import ActionPlayer

# Stamps each click on the button: its event's time, the start of its dispatch (the window's
# capture comes first), the end of it (the program's handler has run, on the button itself,
# before the event bubbles up to the window), and the first task after the next frame.
MEASURE = """
const button = window.controls.button, result = window.controls.result;
window.clickTimes = [];
let dispatched = 0;
addEventListener('click', () => { dispatched = performance.now(); }, true);
addEventListener('click', (e) => {
  if (e.target !== button) return;
  const handled = performance.now(), shown = result.value;
  requestAnimationFrame(() => setTimeout(() => {
    window.clickTimes.push([handled - dispatched, handled - e.timeStamp,
                            performance.now() - e.timeStamp, shown]);
  }));
});
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("page")
    parser.add_argument("--clicks", type=int, default=200)
    args = parser.parse_args()
    with browser.start() as b:
        page = b.open(args.page)
        player = ActionPlayer(page)
        for action in ("mouse-pick range 1", "mouse-pick bits 1", "click voltage", "type 1"):
            player.play(action)  # 1 V of 5 V at 8 bits: 51.2
        page.js(MEASURE)
        for _ in range(args.clicks):
            player.play("click button")
        page.js("return new Promise((done) => requestAnimationFrame(() => setTimeout(done, 50)))")
        times = page.js("return window.clickTimes")
    shown = {value for *_, value in times}
    if len(times) != args.clicks or shown != {"51.2"}:
        print("FAILED: %d of %d clicks measured, showing %s" % (len(times), args.clicks, shown))
        return 1
    own, delivered, painted = (statistics.median(t[i] for t in times) for i in range(3))
    print("page, medians of %d clicks: the program's own work %.3f ms; from the input event to"
          " the result written %.2f ms, to the next frame drawn %.2f ms"
          % (len(times), own, delivered, painted))
    return 0


if __name__ == "__main__":
    sys.exit(main())
