#!/usr/bin/env python3
"""Side by side: two builds' bench_window programs (say main's and a branch's)
in alternating rounds, which goes first changing every round, so both see the
same machine load. Prints each build's median ms per frame (wall and CPU over
all threads) at each crowd size, and the ratio new / base.

    xvfb-run -a -s "-screen 0 1920x1080x24" \\
        bench/compare_frames.py build-base/bench/bench_window build/bench/bench_window
"""
import argparse
import json
import statistics
import subprocess
import sys


def run(program, characters, turning):
    out = subprocess.run(
        [program,
         f"--benchmark_filter=BM_LevelWindowFrame/characters:{characters}/turning:{turning}/",
         "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    runs = json.loads(out)["benchmarks"]
    if not runs or runs[0].get("error_occurred"):
        sys.exit(f"{program}: {runs[0].get('error_message') if runs else 'no run'}")
    return runs[0]["ms_wall"], runs[0]["ms_cpu"]


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("base")
    parser.add_argument("new")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--characters", type=int, nargs="+", default=[6, 36, 96])
    parser.add_argument("--turning", type=int, nargs="+", default=[0, 1],
                        help="0: the view from the entrance, 1: turning on the spot")
    args = parser.parse_args()
    for characters, turning in [(c, t) for c in args.characters for t in args.turning]:
        times = {"base": [], "new": []}
        for r in range(args.rounds):
            order = ["base", "new"] if r % 2 == 0 else ["new", "base"]
            for which in order:
                times[which].append(run(getattr(args, which), characters, turning))
        med = {k: (statistics.median(t[0] for t in v), statistics.median(t[1] for t in v))
               for k, v in times.items()}
        view = "turning" if turning else "entrance"
        print(f"{characters:3d} characters, {view:8s}: base {med['base'][0]:6.2f} ms wall "
              f"{med['base'][1]:6.2f} ms cpu | new {med['new'][0]:6.2f} wall "
              f"{med['new'][1]:6.2f} cpu | new/base wall {med['new'][0] / med['base'][0]:.3f} "
              f"cpu {med['new'][1] / med['base'][1]:.3f}", flush=True)


if __name__ == "__main__":
    main()
