#!/usr/bin/env python3
"""Plays the same random user-action sequences on the Windows program (under Wine), on the
Linux program and on the page, and compares what each window shows after every press of the
button: the result, both lamps, the focus, the picks and the fields. A sequence that differs
is shrunk to a short one that still differs. A difference the window systems force is named;
any other fails the run.

Usage: differential.py [--wine RUNNER.exe] [--qt RUNNER] [--web PAGE] [--seed N] [--count N]
                       [--length N] [--play FILE]

Two programs at least. The desktop runners are action_runner.exe and action_runner_qt
(ui/tests/action_runner.cpp), each run on a private display of its own by
scripts/with-display.sh, so that neither takes the other's activation (also when the
comparison itself runs on a display); the page is played in
headless Chromium by web/tests/action_runner_web.py. --play runs the sequences of FILE, one
per line, instead of random ones.
"""

import argparse
import collections
import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WITH_DISPLAY = os.path.join(HERE, "..", "..", "scripts", "with-display.sh")
WEB_RUNNER = os.path.join(HERE, "..", "..", "web", "tests", "action_runner_web.py")

FIELDS = ("voltage", "range", "bits", "result")
LISTS = ("range", "bits")
KEYS = ("Tab", "shift+Tab", "Space", "Enter", "Up", "Down", "Left", "Right", "Home", "End",
        "shift+Left", "shift+Right", "shift+Home", "shift+End", "OpenList", "Escape",
        "Backspace", "SelectAll")
CHARACTERS = "0123456789,.,.ab"  # the separators twice: they steer the reading


def random_text(rng, longest):
    return "".join(rng.choice(CHARACTERS) for _ in range(rng.randint(1, longest)))


def random_steps(rng):
    """One user's gesture, as one or more of the runner's actions."""
    kind = rng.choices(("click", "mouse-pick", "key-pick", "key", "type", "paste", "press"),
                       weights=(4, 3, 2, 6, 5, 1, 3))[0]
    if kind == "click":
        return ["click " + rng.choice(FIELDS)]
    if kind == "mouse-pick":
        return ["mouse-pick %s %d" % (rng.choice(LISTS), rng.randrange(5))]
    if kind == "key-pick":
        return (["click " + rng.choice(LISTS), "key OpenList"]
                + ["key Down"] * rng.randint(1, 5) + ["key Enter"])
    if kind == "key":
        return ["key " + rng.choice(KEYS)]
    if kind == "type":
        return ["type " + random_text(rng, 4)]
    if kind == "paste":
        return ["paste " + random_text(rng, 6)]
    return [rng.choice(("click button", "key Space"))]


def random_sequence(rng, length):
    steps = []
    while len(steps) < length:
        steps += random_steps(rng)
    return steps[:length]


Runner = collections.namedtuple("Runner", "name path")

# Actions a runner's driver could not play as a user would: each fails the comparison, as a
# difference would, but is told apart from one.
HARNESS_ERRORS = []


def run(runner, sequences):
    """Plays the sequences on one program; gives, for each, {action index: what was shown}.
    A runner that fails is an error of the harness, not a difference."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, encoding="utf-8") as f:
        f.write("".join(";".join(steps) + "\n" for steps in sequences))
    if runner.endswith(".html"):
        command = ["/usr/bin/python3", WEB_RUNNER]  # Debian's Selenium
    else:
        command = ["bash", WITH_DISPLAY] + (["wine"] if runner.endswith(".exe") else [])
    # Without DISPLAY, each desktop runner gets a display of its own, even when the comparison
    # itself runs on one: on a shared display, the Wine window takes the activation and with
    # it the Linux window's focus in the middle of a sequence.
    environment = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
    try:
        completed = subprocess.run(command + [runner, f.name], capture_output=True,
                                   env=environment, timeout=60 + 10 * len(sequences))
    except subprocess.TimeoutExpired as stuck:
        raise RuntimeError("%s stopped answering; its sequences are kept in %s"
                           % (runner, f.name)) from stuck
    os.unlink(f.name)
    shown = [{} for _ in sequences]
    for line in completed.stdout.decode("utf-8", "replace").splitlines():
        number, action, rest = line.split(" ", 2)
        if number.isdigit() and action.isdigit():
            if rest.startswith("harness-error "):
                HARNESS_ERRORS.append("%s, sequence %s, action %s: %s"
                                      % (runner, number, action, rest))
            shown[int(number)][int(action)] = rest
    if completed.returncode != 0:
        raise RuntimeError("%s ended with %d: %s" % (runner, completed.returncode,
                                                     completed.stderr.decode()[-2000:]))
    return shown


def run_all(runners, sequences):
    """For each sequence, what each program showed: [sequence][program] {action: line}."""
    with concurrent.futures.ThreadPoolExecutor(len(runners)) as pool:
        shown = list(pool.map(lambda runner: run(runner.path, sequences), runners))
    return list(zip(*shown))


def first_difference(shown):
    """(action index, each program's line) of the first press the programs show apart."""
    for index in sorted(set().union(*shown)):
        lines = [program.get(index) for program in shown]
        if len(set(lines)) > 1:
            return index, lines
    return None


def shrink(runners, steps, difference):
    """Removes ever smaller runs of actions while the two programs still differ; what follows
    the first difference goes first, unplayed."""
    steps = steps[:difference[0] + 1]
    chunk = max(1, len(steps) // 2)
    while chunk >= 1:
        candidates = [steps[:at] + steps[at + chunk:] for at in range(0, len(steps), chunk)]
        candidates = [c for c in candidates if c]
        for candidate, shown in zip(candidates, run_all(runners, candidates)):
            if first_difference(shown):
                steps = candidate
                break
        else:
            chunk //= 2
            continue
        chunk = min(chunk, max(1, len(steps) // 2))
    return steps


FIELDS_CLICKED = tuple("click " + field for field in FIELDS)


def caret_at_end(steps):
    """Each click into a field followed by End: the caret no longer depends on where the click
    fell in the text."""
    return [out for step in steps
            for out in ([step, "key End"] if step in FIELDS_CLICKED else [step])]


def list_closed_first(steps):
    """Escape before each click: no click lands on an open list."""
    return [out for step in steps
            for out in (["key Escape", step] if step.startswith("click ") else [step])]


def tab_as_shift_tabs(steps):
    """Each Tab as Shift+Tab four times, which reaches the same control of the five without
    leaving the window."""
    return [out for step in steps
            for out in (["key shift+Tab"] * 4 if step == "key Tab" else [step])]


# The differences the two window systems force, each with a change to a sequence that takes the
# cause away: a difference that the change makes vanish on both programs carries the name.
FORCED = (
    ("where a click puts the caret in a text follows each system's font metrics",
     caret_at_end),
    ("an open list covers the controls below it with items of each system's own height, "
     "so a click there hits another item", list_closed_first),
    ("a page must not trap the keyboard: Tab from the window's last control goes on to the "
     "page under it, where a desktop window wraps to its first", tab_as_shift_tabs),
)


def forced_causes(runners, sequences):
    """For each sequence, the name of the forced difference that explains it, or None."""
    variants = [change(list(steps)) for steps in sequences for _, change in FORCED]
    shown = run_all(runners, variants) if variants else []
    causes = []
    for at, steps in enumerate(sequences):
        cause = None
        for offset, (name, _) in enumerate(FORCED):
            index = at * len(FORCED) + offset
            variant = variants[index]
            if variant != list(steps) and not first_difference(shown[index]):
                cause = name
                break
        causes.append(cause)
    return causes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine")
    parser.add_argument("--qt")
    parser.add_argument("--web")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=100)
    parser.add_argument("--length", type=int, default=30)
    parser.add_argument("--batch", type=int, default=100)
    parser.add_argument("--play")
    args = parser.parse_args()
    runners = [Runner(name, path) for name, path in
               (("Windows", args.wine), ("Linux", args.qt), ("page", args.web)) if path]
    if len(runners) < 2:
        parser.error("give two programs at least")

    if args.play:
        with open(args.play, encoding="utf-8") as f:
            sequences = [line.rstrip("\n").split(";") for line in f if line.strip()]
    else:
        rng = random.Random(args.seed)
        sequences = [random_sequence(rng, args.length) for _ in range(args.count)]

    found = {}  # shrunk sequence -> its first difference
    forced = {}  # name of what the window systems force -> how many sequences it explains
    unexplained = 0
    played = 0
    for start in range(0, len(sequences), args.batch):
        batch = sequences[start:start + args.batch]
        played += len(batch)
        differing = []
        for steps, shown in zip(batch, run_all(runners, batch)):
            if any(line.startswith("harness-error ") for program in shown
                   for line in program.values()):
                continue  # counted among the harness errors, not compared
            difference = first_difference(shown)
            if difference:
                differing.append((steps[:difference[0] + 1], difference))
        causes = forced_causes(runners, [steps for steps, _ in differing])
        for (steps, difference), cause in zip(differing, causes):
            if not cause:
                # A change to the whole sequence may move other actions too: the shrunk one
                # shows the cause alone.
                small = tuple(shrink(runners, steps, difference))
                cause = forced_causes(runners, [list(small)])[0]
            if cause:
                forced[cause] = forced.get(cause, 0) + 1
                continue
            unexplained += 1
            if small in found:
                continue
            found[small] = first_difference(run_all(runners, [list(small)])[0]) or difference
            print("DIFFERENT after " + ";".join(small), flush=True)
            for runner, line in zip(runners, found[small][1]):
                print("  %-8s %s" % (runner.name + ":", line), flush=True)
        print("played %d of %d sequences: %d unexplained differences, %d forced"
              % (played, len(sequences), unexplained, sum(forced.values())), flush=True)
    print("%d sequences of %d actions, %d actions in all"
          % (len(sequences), args.length, sum(len(s) for s in sequences)))
    for name, count in sorted(forced.items()):
        print("  forced, %d sequences: %s" % (count, name))
    print("%d sequences differ unexplained, in %d distinct shrunk sequences"
          % (unexplained, len(found)))
    for error in HARNESS_ERRORS:
        print("  harness error: " + error)
    print("%d harness errors" % len(HARNESS_ERRORS))
    return 1 if unexplained or HARNESS_ERRORS else 0


if __name__ == "__main__":
    sys.exit(main())
