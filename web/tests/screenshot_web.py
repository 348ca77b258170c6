#!/usr/bin/python3
"""Photographs the page's window as it opens, frame included, in headless Chromium at device
pixel ratio 1.

Usage: screenshot_web.py PAGE OUTPUT.png
"""

import base64
import sys

import browser


def main():
    page_path, output = sys.argv[1], sys.argv[2]
    with browser.start() as b:
        page = b.open(page_path)
        left, top, width, height = page.js(
            "const r = document.querySelector('.frame').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")
        shot = page.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png",
            "clip": {"x": left, "y": top, "width": width, "height": height, "scale": 1}})
    with open(output, "wb") as f:
        f.write(base64.b64decode(shot["data"]))
    print(output)


if __name__ == "__main__":
    sys.exit(main())
