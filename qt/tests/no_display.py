#!/usr/bin/env python3
"""The Linux program with no display to open: it must say on stderr that it needs one and
which variable it looked at, and end with exit code 1, for the window and for /ik alike.

Usage: no_display.py PROGRAM
"""

import os
import subprocess
import sys

failures = []


def run(program, args, env):
    done = subprocess.run([program, *args], env=env, capture_output=True, text=True, timeout=60)
    return done.returncode, done.stderr


def main():
    program = sys.argv[1]
    base = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    cases = (
        ("DISPLAY unset", base, "DISPLAY is not set"),
        ("DISPLAY naming no server", dict(base, DISPLAY=":987"), "DISPLAY=:987 could not be opened"),
    )
    for name, env, said in cases:
        for args in ([], ["/ik"]):
            code, stderr = run(program, args, env)
            what = "%s %s" % (name, " ".join(args) or "(window)")
            ok = code == 1 and said in stderr and "einstall" not in stderr
            print(("ok     " if ok else "FAILED ") + "%s: exit %d, stderr %r" % (what, code, stderr))
            if not ok:
                failures.append(what)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
