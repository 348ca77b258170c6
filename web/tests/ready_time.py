#!/usr/bin/python3
"""Measures how long a page takes from the start of its navigation to its ready mark, against
the plain hand-written page beside this script, and fails when it takes more than --max-ratio
times as long or when it packs to more than --max-gzip bytes.

Usage: ready_time.py PAGE [--runs 20] [--max-ratio 1.5] [--max-gzip 71680] [--scale 1]

Each page records performance.now() in data-ready-at on <html> as it sets its ready mark, so
the time is the page's own, from navigation start, free of WebDriver's polling. The two pages
load alternately in one browser, each load a fresh navigation, after one load of each that is
not counted (the first start of the browser's processes would weigh on whichever comes first).
"""

import argparse
import os
import statistics
import subprocess
import sys

import browser

PLAIN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "plain_page.html")


def gzipped_size(path):
    return len(subprocess.run(["gzip", "-9", "-c", path], capture_output=True, check=True).stdout)


def ready_at(b, path):
    page = b.open(path)
    return float(page.mark("readyAt"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("page")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--max-ratio", type=float, default=1.5)
    parser.add_argument("--max-gzip", type=int, default=71680)
    parser.add_argument("--scale", type=int, choices=(1, 2), default=1)
    args = parser.parse_args()
    if not os.path.isfile(args.page):
        parser.error("no page at " + args.page)

    # Two lists, not a dict by path: the plain page may be measured against itself.
    pages = [(args.page, []), (PLAIN, [])]
    with browser.start(scale=args.scale) as b:
        for path, _ in pages:
            ready_at(b, path)
        for _ in range(args.runs):
            for path, taken in pages:
                taken.append(ready_at(b, path))

    medians = [statistics.median(taken) for _, taken in pages]
    sizes = [gzipped_size(path) for path, _ in pages]
    ratio = medians[0] / medians[1]
    for name, (path, taken), median, size in zip(("page", "plain"), pages, medians, sizes):
        print("%-5s ready after %6.1f ms median (%.1f to %.1f over %d runs), %d bytes gzipped: %s"
              % (name, median, min(taken), max(taken), len(taken), size, path))
    print("ratio page/plain %.2f (at most %.2f)" % (ratio, args.max_ratio))

    failed = False
    if ratio > args.max_ratio:
        print("FAILED: the page is ready %.2f times as late as the plain page" % ratio)
        failed = True
    if sizes[0] > args.max_gzip:
        print("FAILED: the page is %d bytes gzipped, over %d" % (sizes[0], args.max_gzip))
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except browser.NotReady as error:
        print("FAILED: %s" % error)
        sys.exit(2)
