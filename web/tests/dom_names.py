#!/usr/bin/env python3
"""The numbers the page and the program exchange are named on both sides: the events, keys and
element kinds of web/backend_web.h, and ADC.event, ADC.key and ADC.kind in web/dom.js. Checks
that each pair holds the same names with the same numbers, and that dom.js uses no name its
tables lack (JavaScript would quietly read it as undefined).

Usage: dom_names.py
"""

import os
import re
import sys

WEB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PAIRS = {"Event": "event", "Key": "key", "PageKind": "kind"}


def entries(body):
    body = re.sub(r"//[^\n]*", "", body)
    return {name: int(number) for name, number in re.findall(r"(\w+)\s*[=:]\s*(\d+)", body)}


def cpp_enums(text):
    return {name: entries(body)
            for name, body in re.findall(r"enum class (\w+)\s*\{(.*?)\};", text, re.S)}


def js_tables(text):
    return {name: entries(body)
            for name, body in re.findall(r"^\s*(event|key|kind): \{(.*?)\},", text, re.S | re.M)}


def main():
    with open(os.path.join(WEB, "backend_web.h"), encoding="utf-8") as f:
        cpp = cpp_enums(f.read())
    with open(os.path.join(WEB, "dom.js"), encoding="utf-8") as f:
        dom = f.read()
    js = js_tables(dom)
    failures = []
    for cpp_name, js_name in PAIRS.items():
        if not cpp.get(cpp_name) or cpp.get(cpp_name) != js.get(js_name):
            failures.append("%s %s differs from ADC.%s %s"
                            % (cpp_name, cpp.get(cpp_name), js_name, js.get(js_name)))
    for table, name in re.findall(r"ADC\.(event|key|kind)\.(\w+)", dom):
        if name not in js.get(table, {}):
            failures.append("dom.js uses ADC.%s.%s, which its table lacks" % (table, name))
    for failure in failures:
        print("FAILED " + failure)
    if not failures:
        print("ok     %s" % ", ".join("%s: %d names" % (name, len(js[name]))
                                      for name in PAIRS.values()))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
