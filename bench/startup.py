#!/usr/bin/env python3
"""How long the real binary takes to start, drawn offscreen: from launch to the
first frame of the main menu, and from launch through the menu (the play button
tapped on its first frame) to the first frame of the Level; and the peak memory
(resident set) of a run that plays a second of the Level, drawn and headless.

With --base it times a second binary (a build of an older commit) side by side,
in alternating rounds (the order flips every round), and prints each figure's
median for both and their ratio, so a busy machine slows both alike:

    python3 bench/startup.py build/encore --base build-base/encore --rounds 15

A time runs from the launch to the moment the answer of the line after the frame
arrives on standard output (the runner flushes each answer), so the binary's
exit is not counted."""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# The Boot scene loads the menu before its first frame, which draws it.
MENU = ["frames 1", "scenes"]
# The play button is tapped after the menu's first frame (down on the next
# frame, up on the one after); the load completes in the frame after that,
# which draws the Level.
LEVEL = ["frames 1", "tap Canvas/PlayButton", "frames 3", "scenes"]
# A second of the Level after it is drawn, for the peak memory.
PLAYED = LEVEL[:-1] + ["frames 60", "scenes"]


def run(binary, lines, mode, screen, want):
    """Runs the script; returns (seconds to the last answer, peak RSS in MiB)."""
    with tempfile.TemporaryDirectory() as data:
        args = [binary, mode, "--data-dir", data, "--script", "-"]
        if mode == "--offscreen":
            args += ["--screen", screen]
        start = time.perf_counter()
        p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
        p.stdin.write("\n".join(lines) + "\nquit\n")
        p.stdin.close()
        answers = []
        seconds = None
        for line in p.stdout:
            answers.append(line.strip())
            if '"loaded"' in line and seconds is None:
                seconds = time.perf_counter() - start
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        last = answers[-1] if answers else ""
        if p.returncode != 0 or seconds is None or f'"loaded":["{want}"]' not in last:
            sys.exit(f"{binary} {' / '.join(lines)}: exit {p.returncode}, answers {answers}")
        return seconds, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary")
    parser.add_argument("--base", help="a second binary timed side by side")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--screen", default="1280x720")
    a = parser.parse_args()
    binaries = [a.binary] + ([a.base] if a.base else [])
    figures = {
        "menu s": lambda b: run(b, MENU, "--offscreen", a.screen, "MainMenu")[0],
        "level s": lambda b: run(b, LEVEL, "--offscreen", a.screen, "Level")[0],
        "level peak MiB": lambda b: run(b, PLAYED, "--offscreen", a.screen, "Level")[1],
        "headless peak MiB": lambda b: run(b, PLAYED, "--headless", a.screen, "Level")[1],
    }
    samples = {(name, b): [] for name in figures for b in binaries}
    for r in range(a.rounds):
        order = binaries if r % 2 == 0 else binaries[::-1]
        for name, measure in figures.items():
            for b in order:
                samples[(name, b)].append(measure(b))
    print(f"{a.rounds} rounds, offscreen at {a.screen}, medians"
          + (" (this / base)" if a.base else ""))
    for name in figures:
        this = statistics.median(samples[(name, a.binary)])
        line = f"  {name:18} {this:8.3f}"
        if a.base:
            base = statistics.median(samples[(name, a.base)])
            line += f"   base {base:8.3f}   ratio {this / base:.2f}"
        print(line)


if __name__ == "__main__":
    main()
