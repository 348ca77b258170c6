#!/usr/bin/env python3
"""Fails when the page, gzipped at the highest level as a web server would send it, is larger
than its budget.

Usage: page_size.py PAGE BUDGET_BYTES
"""

import gzip
import sys


def main():
    page, budget = sys.argv[1], int(sys.argv[2])
    with open(page, "rb") as f:
        size = len(gzip.compress(f.read(), 9))
    print("%s: %d bytes gzipped, budget %d" % (page, size, budget))
    return 0 if size <= budget else 1


if __name__ == "__main__":
    sys.exit(main())
