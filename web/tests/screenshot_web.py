#!/usr/bin/python3
"""Photographs the page's window as it opens, frame included, in headless Chromium at device
pixel ratio 1; and, given a second picture, the window after a result with the details panel
open under it, set to a bipolar two's-complement converter, and a register turned into a
voltage.

Usage: screenshot_web.py PAGE OUTPUT.png [DETAILS.png]
"""

import base64
import os
import sys
import time

import browser

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "ui", "tests"))

from harness import BITS, BUTTON, RANGE, VOLTAGE  # noqa: E402
from end_to_end_web import Window  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

BOUNDS = """
const boxes = [...arguments].map((e) => e.getBoundingClientRect());
const left = Math.min(...boxes.map((r) => r.left)), top = Math.min(...boxes.map((r) => r.top));
return [left, top, Math.max(...boxes.map((r) => r.right)) - left,
        Math.max(...boxes.map((r) => r.bottom)) - top];
"""


def shoot(page, output, *selectors):
    """Writes the smallest rectangle around the elements `selectors` to `output`."""
    elements = [page.driver.find_element(browser.By.CSS_SELECTOR, s) for s in selectors]
    left, top, width, height = page.js(BOUNDS, *elements)
    shot = page.driver.execute_cdp_cmd("Page.captureScreenshot", {
        "format": "png",
        "clip": {"x": left, "y": top, "width": width, "height": height, "scale": 1}})
    with open(output, "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    print(output)


def wait_for_exact_module(page):
    """The panel loads its exact module when it first opens."""
    deadline = time.monotonic() + 20
    while (page.js("return document.getElementById('details').dataset.exact") != "ready"
           and time.monotonic() < deadline):
        time.sleep(0.02)


def main():
    page_path, output = sys.argv[1], sys.argv[2]
    with browser.start(height=1200) as b:
        page = b.open(page_path)
        shoot(page, output, ".frame")
        if len(sys.argv) > 3:
            w = Window(page)
            w.pick(RANGE, 0)  # 3.3 V
            w.pick(BITS, 1)  # 8 bits
            w.replace_text(VOLTAGE, "-1")
            w.click(BUTTON)
            page.driver.find_element(browser.By.CSS_SELECTOR, "#details > summary").click()
            wait_for_exact_module(page)
            # A bipolar converter in two's complement, ±3.3 V at the window's 8 bits.
            Select(page.driver.find_element(browser.By.ID, "details-span")).select_by_value("1")
            Select(page.driver.find_element(browser.By.ID, "details-coding")).select_by_value("2")
            page.driver.find_element(browser.By.ID, "details-code").send_keys("0xD9\n")
            page.js("document.activeElement.blur()")
            shoot(page, sys.argv[3], ".frame", "#details")


if __name__ == "__main__":
    sys.exit(main())
