#!/usr/bin/env python3
"""Measures the time from starting a program under Wine to its window being shown, for the
calculator and for a reference program started the same way: the yardstick (a minimal Win32
program with one window, win32/yardstick) or Wine's own notepad. The runs alternate, one of
each in turn after two warm-up starts of each, so that whatever else the machine does weighs
on both alike; it prints each program's median, the ratio of the medians and the median of
the ratios of the pairs. Not a test: a measurement to run by hand on a quiet machine with an
X display.

Usage: start_time.py CALCULATOR.EXE [YARDSTICK.EXE | notepad] [RUNS]
The reference is by default the yardstick built beside the calculator (win32/yardstick/ of
the same build tree); RUNS is the number of starts of each, 15 unless given.
"""

import ctypes
import ctypes.util
import os
import re
import statistics
import subprocess
import sys
import time

CALCULATOR_TITLE = "^Калькулятор АЦП$"
YARDSTICK_TITLE = "^Yardstick$"
NOTEPAD_TITLE = "Notepad"
WARM_UP_RUNS = 2
POLL_SECONDS = 0.002
SETTLE_SECONDS = 0.5
TIMEOUT_SECONDS = 30


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]  # the size of XEvent


IS_VIEWABLE = 2
CLIENT_MESSAGE = 33
# A window may go away between two looks; Xlib's default handler would end this program.
X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_x_error = X_ERROR_HANDLER(lambda display, error: 0)


class Display:
    """One connection to the X server, asked directly: starting a search program for every look
    would cost more than the steps it has to resolve, and would take a core from the program
    being measured."""

    def __init__(self):
        self.x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 4
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                ctypes.c_void_p]
        self.x.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong] + [ctypes.c_void_p] * 5
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                      ctypes.c_void_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
        self.x.XSetErrorHandler(ignore_x_error)
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")
        self.root = self.x.XDefaultRootWindow(self.display)
        self.net_wm_name = self.x.XInternAtom(self.display, b"_NET_WM_NAME", 0)
        self.utf8_string = self.x.XInternAtom(self.display, b"UTF8_STRING", 0)
        self.wm_protocols = self.x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        self.wm_delete_window = self.x.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)

    def children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[i] for i in range(count.value)]
        if children:
            self.x.XFree(children)
        return found

    def title(self, window):
        kind, size = ctypes.c_ulong(), ctypes.c_int()
        items, left = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.POINTER(ctypes.c_char)()
        status = self.x.XGetWindowProperty(
            self.display, window, self.net_wm_name, 0, 256, 0, self.utf8_string,
            ctypes.byref(kind), ctypes.byref(size), ctypes.byref(items), ctypes.byref(left),
            ctypes.byref(data))
        if status != 0 or not data:
            return None
        text = ctypes.string_at(data, items.value).decode("utf-8", "replace")
        self.x.XFree(data)
        return text

    def viewable(self, window):
        attributes = XWindowAttributes()
        return (self.x.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)) != 0
                and attributes.map_state == IS_VIEWABLE)

    def close(self, window):
        """Asks the window to close, as a window manager's close button does; unlike a key
        press it needs no focus."""
        event = XClientMessageEvent(type=CLIENT_MESSAGE, window=window,
                                    message_type=self.wm_protocols, format=32)
        event.data[0] = self.wm_delete_window
        self.x.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.display)

    def shown_window(self, title):
        """A viewable window whose title matches, searched two levels deep: a window manager
        puts each program's window inside a frame of its own."""
        pattern = re.compile(title)
        for top in self.children(self.root):
            for window in [top] + self.children(top):
                name = self.title(window)
                if name is not None and pattern.search(name) and self.viewable(window):
                    return window
        return None


def time_to_window(display, command, title):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = None
    while window is None:
        window = display.shown_window(title)
        if window is None:
            if time.perf_counter() - start > TIMEOUT_SECONDS:
                process.kill()
                raise RuntimeError("no window for " + " ".join(command))
            time.sleep(POLL_SECONDS)
    shown = time.perf_counter() - start
    # Wine drops a close request that comes too early, so the program is given time to
    # settle first, and asked again, by the window and by the keyboard, until it has ended.
    time.sleep(SETTLE_SECONDS)
    for _ in range(TIMEOUT_SECONDS // 3):
        display.close(window)
        try:
            process.wait(timeout=3)
            return shown
        except subprocess.TimeoutExpired:
            subprocess.run(["xdotool", "windowactivate", "--sync", str(window), "key", "alt+F4"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    process.kill()
    raise RuntimeError("%s did not close" % " ".join(command))


def measure(programs, display, runs):
    """Times each program `runs` times, alternating; returns the times, one list a program."""
    # The first starts fill the server's and the system's caches; they are not counted.
    for _ in range(WARM_UP_RUNS):
        for command, title in programs:
            time_to_window(display, command, title)
    times = [[] for _ in programs]
    for _ in range(runs):
        for (command, title), kept in zip(programs, times):
            kept.append(time_to_window(display, command, title))
    return times


def main():
    exe = sys.argv[1]
    beside = os.path.join(os.path.dirname(exe), "yardstick", "yardstick.exe")
    reference = sys.argv[2] if len(sys.argv) > 2 else beside
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    reference_title = NOTEPAD_TITLE if reference == "notepad" else YARDSTICK_TITLE
    display = Display()
    # Keep the server up between runs, as it is during a user's session; it runs in the
    # foreground, so it is left running beside the measurement.
    server = subprocess.Popen(["wineserver", "-p", "-f"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        calculator, other = measure([(["wine", exe], CALCULATOR_TITLE),
                                     (["wine", reference], reference_title)], display, runs)
    finally:
        # The server is stopped with the Wine processes it keeps (the desktop, the services):
        # left behind, they would hold this run's display and hang later starts. A server that
        # was running before is someone else's and stays.
        if server.poll() is None:
            subprocess.run(["wineserver", "-k"], check=False)
        server.wait()
    c = statistics.median(calculator)
    o = statistics.median(other)
    pairs = statistics.median(a / b for a, b in zip(calculator, other))
    name = "notepad" if reference == "notepad" else "yardstick"
    print("calculator: median %.3f s  (runs: %s)" % (c, ", ".join("%.3f" % t for t in calculator)))
    print("%-11s median %.3f s  (runs: %s)" % (name + ":", o, ", ".join("%.3f" % t for t in other)))
    print("ratio calculator / %s: %.2f of the medians, %.2f the median of the %d pairs"
          % (name, c / o, pairs, runs))


if __name__ == "__main__":
    main()
