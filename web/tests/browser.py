"""Drives the calculator's page in headless Chromium through Selenium, at the window's client
coordinates, as the desktop end-to-end tests drive the programs' windows.

    with browser.start(scale=2) as b:
        page = b.open("build/web/web/adc-calculator.html")
        page.click((285, 185))
        page.type("1")

Debian's Selenium lives in the system Python: run with /usr/bin/python3.
"""

import base64
import contextlib
import os
import struct
import time
import zlib
from urllib.parse import quote

from selenium import webdriver
from selenium.common.exceptions import JavascriptException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

CHROMIUM = "/usr/lib/chromium/chromium"  # the wrapper in /usr/bin adds flags of its own
CHROMEDRIVER = "/usr/bin/chromedriver"

KEYS = {
    "tab": Keys.TAB, "enter": Keys.ENTER, "return": Keys.ENTER, "escape": Keys.ESCAPE,
    "space": Keys.SPACE, "backspace": Keys.BACKSPACE, "delete": Keys.DELETE, "home": Keys.HOME, "end": Keys.END,
    "up": Keys.ARROW_UP, "down": Keys.ARROW_DOWN, "left": Keys.ARROW_LEFT,
    "right": Keys.ARROW_RIGHT,
}
MODIFIERS = {"shift": Keys.SHIFT, "ctrl": Keys.CONTROL, "alt": Keys.ALT}


class NotReady(Exception):
    pass


def page_url(path, query=""):
    return "file://" + quote(os.path.abspath(path)) + query


@contextlib.contextmanager
def start(scale=1, width=1000, height=1000):
    """A headless Chromium at the device scale factor `scale`, its viewport large enough for
    the whole window; quits it on leaving."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                 "--window-size=%d,%d" % (width, height),
                 "--force-device-scale-factor=%s" % scale,
                 "--allow-file-access-from-files"):
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER, log_path=os.devnull),
                              options=options)
    try:
        yield Browser(driver)
    finally:
        driver.quit()


class Browser:
    def __init__(self, driver):
        self.driver = driver

    def open(self, path, query="", timeout=30):
        """Navigates to the page and waits for its ready mark, not for the load event, which
        comes before the program has built its window."""
        self.driver.get(page_url(path, query))
        page = Page(self.driver)
        page.wait_for("ready", timeout)
        return page


class Page:
    def __init__(self, driver):
        self.driver = driver

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def mark(self, name):
        """The page's mark `name` on <html> (ready, readyAt, ended), or None."""
        try:
            return self.js("return document.documentElement.dataset[arguments[0]] ?? null", name)
        except JavascriptException:
            return None

    def wait_for(self, name, timeout=30):
        deadline = time.monotonic() + timeout
        while self.mark(name) != "true":
            if time.monotonic() > deadline:
                raise NotReady("no %s mark after %g s" % (name, timeout))
            time.sleep(0.02)

    @property
    def window(self):
        return self.driver.find_element(By.ID, "window")

    def click(self, at):
        """A left click at client point `at` of #window. Selenium measures the offset from the
        element's in-view centre, which WebDriver floors to whole CSS pixels."""
        x, y, centre_x, centre_y = self.js(
            "const r = arguments[0].getBoundingClientRect();"
            "const left = Math.max(r.left, 0), top = Math.max(r.top, 0);"
            "const right = Math.min(r.right, innerWidth), bottom = Math.min(r.bottom, innerHeight);"
            "return [r.left, r.top, Math.floor((left + right) / 2), Math.floor((top + bottom) / 2)];",
            self.window)
        (ActionChains(self.driver)
         .move_to_element_with_offset(self.window, round(x + at[0]) - centre_x,
                                      round(y + at[1]) - centre_y)
         .click().perform())

    def key(self, *keys):
        """Presses keys by name, each with its modifiers: "Tab", "shift+Tab", "alt+Down",
        "ctrl+a", "Space", "Backspace". A name not in KEYS is the character itself."""
        chain = ActionChains(self.driver)
        for combination in keys:
            *modifiers, name = combination.split("+") if combination != "+" else ["+"]
            for modifier in modifiers:
                chain.key_down(MODIFIERS[modifier.lower()])
            chain.send_keys(KEYS.get(name.lower(), name))
            for modifier in reversed(modifiers):
                chain.key_up(MODIFIERS[modifier.lower()])
        chain.perform()

    def type(self, text):
        """Types `text` key by key into the focused element. ChromeDriver types only characters
        of the Basic Multilingual Plane; insert_text() takes any."""
        ActionChains(self.driver).send_keys(text).perform()

    def insert_text(self, text):
        """Commits `text` at the focus as an input method would: one input event, no keys."""
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    def paste(self, text):
        """Pastes `text` at the focus: a paste event carrying it, as Ctrl+V would send, handled
        by the page itself."""
        self.js("const data = new DataTransfer();"
                "data.setData('text/plain', arguments[0]);"
                "document.activeElement.dispatchEvent(new ClipboardEvent('paste',"
                " {clipboardData: data, bubbles: true, cancelable: true, composed: true}));",
                text)

    def paste_by_keys(self, text):
        """Puts `text` on the browser's clipboard and presses Ctrl+V: the whole real path."""
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        refused = self.driver.execute_async_script(
            "const done = arguments[1];"
            "navigator.clipboard.writeText(arguments[0]).then(() => done(null),"
            " e => done(String(e)))", text)
        if refused:
            raise RuntimeError("the clipboard refused the text: " + refused)
        self.key("ctrl+v")

    def element_at(self, at):
        return self.js("const r = arguments[0].getBoundingClientRect();"
                       "return document.elementFromPoint(r.left + arguments[1], r.top + arguments[2]);",
                       self.window, at[0], at[1])

    def value(self, at):
        """The value of the input at client point `at`, or None where there is none."""
        return self.js("return arguments[0] instanceof HTMLInputElement ? arguments[0].value : null",
                       self.element_at(at))

    def focused(self):
        """What has the focus: (tag, role, value) of the active element."""
        return self.js("const e = document.activeElement;"
                       "return [e.tagName.toLowerCase(), e.getAttribute('role'), e.value ?? null];")

    def open_listbox(self):
        """The items of the visible list box, or None when none is open."""
        return self.js(
            "for (const box of document.querySelectorAll('[role=listbox]'))"
            "  if (box.checkVisibility ? box.checkVisibility() : box.offsetParent)"
            "    return [...box.querySelectorAll('[role=option]')].map(o => o.textContent.trim());"
            "return null;")

    def option_place(self, index):
        """The client point at the middle of item `index` of the open list box."""
        return self.js(
            "const w = arguments[0].getBoundingClientRect();"
            "for (const box of document.querySelectorAll('[role=listbox]')) {"
            "  if (!(box.checkVisibility ? box.checkVisibility() : box.offsetParent)) continue;"
            "  const r = box.querySelectorAll('[role=option]')[arguments[1]].getBoundingClientRect();"
            "  return [r.left + r.width / 2 - w.left, r.top + r.height / 2 - w.top];"
            "}", self.window, index)

    def colour(self, at):
        """The (r, g, b) on the screen at client point `at`: a capture of the one CSS pixel
        there, whose top-left device pixel is read (decoding a whole screenshot in Python takes
        seconds)."""
        x, y = self.js("const r = arguments[0].getBoundingClientRect();"
                       "return [r.left + arguments[1], r.top + arguments[2]];",
                       self.window, at[0], at[1])
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "clip": {"x": x, "y": y, "width": 1, "height": 1, "scale": 1}})
        return png_rows(base64.b64decode(shot["data"]))[0][0]

    def pixels(self, element):
        """Rows of (r, g, b) that the screen shows of `element`, a device pixel each."""
        x, y, width, height = self.js("const r = arguments[0].getBoundingClientRect();"
                                      "return [r.left, r.top, r.width, r.height];", element)
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png",
            "clip": {"x": x, "y": y, "width": width, "height": height, "scale": 1}})
        return png_rows(base64.b64decode(shot["data"]))

    def screenshot(self, path):
        self.driver.get_screenshot_as_file(path)

    def dialog(self):
        """The text of the open modal dialog, or None when none is open."""
        return self.js("const d = document.querySelector('dialog[open]');"
                       "if (!d) return null;"
                       "const text = d.cloneNode(true);"
                       "text.querySelectorAll('button').forEach(b => b.remove());"
                       "return text.textContent.trim();")

    def dialog_ok(self):
        """Clicks the open dialog's button by mouse, where it is on the screen."""
        button = self.driver.find_element(By.CSS_SELECTOR, "dialog[open] button")
        ActionChains(self.driver).move_to_element(button).click().perform()


def png_rows(data):
    """Rows of (r, g, b) of an 8-bit RGB or RGBA non-interlaced PNG, as Chromium writes."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            assert depth == 8 and colour_type in (2, 6) and not interlace, "unexpected PNG"
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    size = 3 if colour_type == 2 else 4
    stride, raw, rows = width * size, zlib.decompress(idat), []
    previous = bytearray(stride)
    for row in range(height):  # each row's filter may refer to the row above
        start = row * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - size] if i >= size else 0
            b, c = previous[i], previous[i - size] if i >= size else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * size:x * size + 3]) for x in range(width)])
        previous = line
    return rows
