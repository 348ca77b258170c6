#!/usr/bin/env python3
"""Measures, for the Linux calculator and for a minimal Qt Widgets program that shows one empty
window, the time from start to the window being shown and the peak memory (VmHWM) once shown.
Not a test: a measurement to run by hand on a quiet machine with an X display.

Usage: start_time.py CALCULATOR EMPTY_WINDOW [RUNS]
"""

import statistics
import subprocess
import sys
import time


def measure(program, title):
    start = time.perf_counter()
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = []
    while not window:
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                                capture_output=True, text=True).stdout.split()
        if time.perf_counter() - start > 30:
            process.kill()
            raise RuntimeError("no window for " + program)
    shown = time.perf_counter() - start
    time.sleep(0.3)
    with open("/proc/%d/status" % process.pid) as status:
        peak_kib = next(int(line.split()[1]) for line in status if line.startswith("VmHWM"))
    subprocess.run(["xdotool", "windowactivate", "--sync", window[0], "key", "alt+F4"])
    process.wait(timeout=30)
    return shown, peak_kib


def summary(name, results):
    times = [t for t, _ in results]
    peaks = [p for _, p in results]
    print("%-11s median %.3f s (runs: %s), peak memory median %d KiB"
          % (name, statistics.median(times), ", ".join("%.3f" % t for t in times), statistics.median(peaks)))
    return statistics.median(times), statistics.median(peaks)


def main():
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    calc = summary("calculator", [measure(sys.argv[1], "^Калькулятор АЦП$") for _ in range(runs)])
    empty = summary("empty", [measure(sys.argv[2], "^Empty window$") for _ in range(runs)])
    print("ratio calculator / empty window: time %.2f, peak memory %.2f"
          % (calc[0] / empty[0], calc[1] / empty[1]))


if __name__ == "__main__":
    main()
