#!/usr/bin/env python3
"""Measures the time from starting a program under Wine to its window being shown, for the
calculator and for Wine's own notepad started the same way, and prints both and their ratio.
Not a test: a measurement to run by hand on a quiet machine with an X display.

Usage: start_time.py CALCULATOR.EXE [RUNS]
"""

import statistics
import subprocess
import sys
import time


def time_to_window(command, title):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = ""
    while not window:
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                                capture_output=True, text=True).stdout.split()
        if time.perf_counter() - start > 30:
            process.kill()
            raise RuntimeError("no window for " + " ".join(command))
    shown = time.perf_counter() - start
    subprocess.run(["xdotool", "windowactivate", "--sync", window[0], "key", "alt+F4"])
    process.wait(timeout=30)
    return shown


def main():
    exe = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    # Keep the server up between runs, as it is during a user's session; it runs in the
    # foreground, so it is left running beside the measurement.
    server = subprocess.Popen(["wineserver", "-p", "-f"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    time.sleep(1)
    calculator = [time_to_window(["wine", exe], "^Калькулятор АЦП$") for _ in range(runs)]
    notepad = [time_to_window(["wine", "notepad"], "Notepad") for _ in range(runs)]
    c = statistics.median(calculator)
    n = statistics.median(notepad)
    print("calculator: median %.3f s  (runs: %s)" % (c, ", ".join("%.3f" % t for t in calculator)))
    print("notepad:    median %.3f s  (runs: %s)" % (n, ", ".join("%.3f" % t for t in notepad)))
    print("ratio calculator / notepad: %.2f" % (c / n))
    server.terminate()


if __name__ == "__main__":
    main()
