#!/usr/bin/python3
"""Measures a click on «расчёт» in the calculator's page, in headless Chromium: the program's
own work, from the click's dispatch to the result written (the mean of a run of clicks sent by
script, as the timer is coarse); and for clicks of the mouse, from the input event, its
delivery included, to the result written and to the next frame drawn with it. The page
measures itself with the event's own time stamp, free of WebDriver's round trips; the medians
are printed.

Usage: click_time.py PAGE [--clicks 200]
"""

import argparse
import statistics
import sys

import browser
from action_runner_web import ActionPlayer

# Stamps each click of the mouse on the button: its event's time, the end of its dispatch (the
# program's handler has run, on the button itself, before the event bubbles up to the window),
# and the first task after the next frame.
MEASURE = """
const button = window.controls.button, result = window.controls.result;
window.clickTimes = [];
addEventListener('click', (e) => {
  if (e.target !== button || !e.isTrusted) return;
  const handled = performance.now(), shown = result.value;
  requestAnimationFrame(() => setTimeout(() => {
    window.clickTimes.push([handled - e.timeStamp, performance.now() - e.timeStamp, shown]);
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
        own = page.js("const button = window.controls.button, started = performance.now();"
                      "for (let i = 0; i < arguments[0]; ++i) button.click();"
                      "return [(performance.now() - started) / arguments[0],"
                      " window.controls.result.value];", 10 * args.clicks)
    shown = {value for *_, value in times} | {own[1]}
    if len(times) != args.clicks or shown != {"51.2"}:
        print("FAILED: %d of %d clicks measured, showing %s" % (len(times), args.clicks, shown))
        return 1
    delivered, painted = (statistics.median(t[i] for t in times) for i in (0, 1))
    print("page: the program's own work %.1f us a click (mean of %d); medians of %d mouse"
          " clicks: from the input event to the result written %.2f ms, to the next frame"
          " drawn %.2f ms" % (own[0] * 1000, 10 * args.clicks, len(times), delivered, painted))
    return 0


if __name__ == "__main__":
    sys.exit(main())
