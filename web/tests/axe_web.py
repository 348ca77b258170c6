#!/usr/bin/env python3
"""Audits the page with axe-core in headless Chromium against WCAG 2.0 and 2.1, levels A and
AA: as it opens, after a result, with a list open, with the details panel open and with a
converter problem shown in it. Any violation fails; what axe cannot decide alone is listed.

axe-core comes from npm, pinned by package-lock.json: `npm ci` in web/tests first.

Usage: axe_web.py PAGE    (Debian's Selenium: run it with /usr/bin/python3)
"""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "ui", "tests"))

import browser  # noqa: E402
from harness import ARROW_X, BITS, BUTTON, RANGE, VOLTAGE, check, failures  # noqa: E402
from end_to_end_web import Window  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

AXE = os.path.join(HERE, "node_modules", "axe-core", "axe.min.js")
TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]

RUN = """
const done = arguments[arguments.length - 1];
const where = (nodes) => nodes.map((n) => n.target.join(' ') + ': ' + n.failureSummary);
axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}}).then((r) => done({
  violations: r.violations.map((v) => [v.id, v.help, where(v.nodes)]),
  incomplete: r.incomplete.map((v) => [v.id, v.nodes.map((n) => n.target.join(' '))]),
  passes: r.passes.map((v) => v.id),
}), (e) => done({error: String(e)}));
"""


def audit(page, moment):
    if not page.js("return typeof axe === 'object'"):
        with open(AXE, encoding="utf-8") as f:
            page.js(f.read())
    result = page.driver.execute_async_script(RUN, TAGS)
    check("error" not in result, "%s: axe ran (%s)" % (moment, result.get("error")))
    if "error" in result:
        return
    # A page where axe checked nothing would pass as well: the rules that hold are named.
    check("label" in result["passes"] and "aria-allowed-attr" in result["passes"],
          "%s: axe checked the labels and the ARIA (%d rules held)"
          % (moment, len(result["passes"])))
    for rule, text, nodes in result["violations"]:
        print("  %s (%s):\n    %s" % (rule, text, "\n    ".join(nodes)))
    check(not result["violations"], "%s: no violation of %s (%s)"
          % (moment, ", ".join(TAGS), [v[0] for v in result["violations"]]))
    for rule, nodes in result["incomplete"]:
        print("  for review, %s: %s" % (rule, ", ".join(nodes)))


def wait_for_exact_module(page):
    deadline = time.monotonic() + 20
    # The panel's toggle event, which starts the loading, comes after the click.
    while (page.js("return document.getElementById('details').dataset.exact") in (None, "loading")
           and time.monotonic() < deadline):
        time.sleep(0.02)
    check(page.js("return document.getElementById('details').dataset.exact") == "ready",
          "the panel's exact module is loaded")


def main():
    if not os.path.exists(AXE):
        print("axe-core is missing: run `npm ci` in %s" % HERE)
        return 1
    with browser.start() as b:
        page = b.open(sys.argv[1])
        audit(page, "as the page opens")
        w = Window(page)
        w.pick(RANGE, 0)
        w.pick(BITS, 1)
        w.replace_text(VOLTAGE, "1")
        w.click(BUTTON)
        audit(page, "after a result")
        w.click((ARROW_X, RANGE[1]))
        check(page.open_listbox() is not None, "the list of maximum signals is open")
        audit(page, "with a list open")
        w.key("Escape")
        page.driver.find_element(browser.By.CSS_SELECTOR, "#details > summary").click()
        wait_for_exact_module(page)
        page.driver.find_element(browser.By.ID, "details-code").send_keys("77\n")
        check(page.js("return document.getElementById('details').open"), "the panel is open")
        check(page.js("return document.getElementById('details-numbers').checkVisibility()"),
              "the panel shows its numbers")
        audit(page, "with the details panel open")
        Select(page.driver.find_element(browser.By.ID, "details-span")).select_by_value("2")
        check(page.js("return [...document.querySelectorAll('#details [aria-invalid=true]')]"
                      ".map((e) => e.id)") == ["details-umin"]
              and page.js("return document.getElementById('details-problem').checkVisibility()"),
              "the panel shows its problem, the empty Umin, and marks that field invalid")
        audit(page, "with a converter problem in the panel")
    print("axe on the page: %d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
