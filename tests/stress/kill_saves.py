"""Saves the settings in a loop in the real binary and kills it at random moments.

After every SIGKILL the save file must be a whole save document holding either
the value saved last or the one being saved when the kill came. Then two copies
of the game save on one data folder at once while this script reads the file
over and over: every read must be a whole document holding a value one of them
saved. Prints the counts and exits 1 on any torn or unexpected file.

    python3 tests/stress/kill_saves.py build/encore [--kills 300] [--rounds 20] [--seed S]
"""
import argparse
import os
import random
import re
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time

SAVE = "GameData.xml"
DOCUMENT = ("\ufeff<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<GameData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
            "  <audio>\n"
            "    <musicVolume>{volume}</musicVolume>\n"
            "  </audio>\n"
            "  <isTutorialFinished>false</isTutorialFinished>\n"
            "</GameData>")
VOLUME = re.compile(r"<musicVolume>([^<]*)</musicVolume>")


def as_float32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def read_save(data_dir):
    """The volume in the save file as a float32, None when there is no file, or the
    string "torn" when the file is not a whole save document."""
    try:
        with open(os.path.join(data_dir, SAVE), "rb") as f:
            raw = f.read()
    except FileNotFoundError:
        return None
    try:
        text = raw.decode("utf-8")
        found = VOLUME.search(text)
        if not found or text != DOCUMENT.format(volume=found.group(1)):
            return "torn"
        return as_float32(float(found.group(1)))
    except (UnicodeDecodeError, ValueError):
        return "torn"


def leftovers(data_dir):
    return sum(1 for name in os.listdir(data_dir) if name.startswith(SAVE + ".tmp"))


class Saver:
    """One running copy of the game that saves the values it is handed, one at a
    time: it sends the save and waits for its answer before the next."""

    def __init__(self, binary, data_dir):
        self.proc = subprocess.Popen(
            [binary, "--headless", "--data-dir", data_dir, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            bufsize=1)
        self.confirmed = []  # values whose save answered
        self.sent = []       # every value handed over
        self.stderr = []
        threading.Thread(target=self._drain_stderr, daemon=True).start()

    def _drain_stderr(self):
        for line in self.proc.stderr:
            self.stderr.append(line)

    def save(self, volume):
        """False once the game is gone."""
        try:
            self.sent.append(volume)
            self.proc.stdin.write(
                f"set Systems DataManager.gameDataSave.audio.musicVolume {volume}\n"
                "call Systems DataManager.SaveData\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            return False
        answer = self.proc.stdout.readline()
        if not answer:
            return False
        self.confirmed.append(volume)
        return True

    def kill(self):
        try:
            self.proc.send_signal(signal.SIGKILL)
        except ProcessLookupError:
            pass

    def finish(self):
        """Ends the script (a copy still running quits) and waits for the process."""
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        self.proc.wait()
        self.proc.stdout.close()


def volumes(start):
    """Distinct volumes from 0 to 1, each written and read back exactly."""
    n = start
    while True:
        n += 1
        yield round((n % 99991) / 99991, 6)


def kill_while_saving(binary, data_dir, kills, rng):
    counts = {"kills": 0, "saves": 0, "torn": 0, "unexpected": 0, "most leftover temp files": 0}
    values = volumes(0)
    last = read_save(data_dir)
    for _ in range(kills):
        saver = Saver(binary, data_dir)
        timer = threading.Timer(rng.uniform(0.05, 0.8), saver.kill)
        timer.start()
        while saver.save(next(values)):
            pass
        timer.cancel()
        saver.kill()
        saver.finish()
        counts["kills"] += 1
        counts["saves"] += len(saver.confirmed)
        now = read_save(data_dir)
        # The last answered save, or the one under way when the kill came.
        allowed = {last if not saver.confirmed else as_float32(saver.confirmed[-1])}
        if saver.sent:
            allowed.add(as_float32(saver.sent[-1]))
        if now == "torn":
            counts["torn"] += 1
            print(f"torn save file after kill {counts['kills']}", file=sys.stderr)
        elif now not in allowed:
            counts["unexpected"] += 1
            print(f"after kill {counts['kills']} the file holds {now}, wanted one of {allowed}",
                  file=sys.stderr)
        last = now
        counts["most leftover temp files"] = max(counts["most leftover temp files"],
                                                 leftovers(data_dir))
    return counts


def two_copies_saving(binary, data_dir, rounds, rng, saves_each=None):
    """Two copies save their own values on one folder at once while this reads the file
    over and over. With saves_each, each copy makes that many saves and ends by itself;
    without, a round lasts a random time, may kill one copy midway and kills both at its end."""
    counts = {"rounds": 0, "reads": 0, "torn": 0, "unexpected": 0, "saves": 0,
              "skipped saves": 0, "other error lines": 0}
    for r in range(rounds):
        savers = [Saver(binary, data_dir), Saver(binary, data_dir)]
        written = set()
        start = read_save(data_dir)
        if isinstance(start, float):
            written.add(start)
        lock = threading.Lock()
        done = threading.Event()

        def run(saver, first):
            values = volumes(first)
            n = 0
            while not done.is_set() and (saves_each is None or n < saves_each):
                v = next(values)
                with lock:
                    written.add(as_float32(v))
                if not saver.save(v):
                    break
                n += 1

        threads = [threading.Thread(target=run, args=(s, 50000 * i + 1000 * r))
                   for i, s in enumerate(savers)]
        for t in threads:
            t.start()
        timed = saves_each is None
        deadline = time.monotonic() + (rng.uniform(0.5, 2.0) if timed else 300)
        killed = None
        while time.monotonic() < deadline and any(t.is_alive() for t in threads):
            if timed and killed is None and rng.random() < 0.002:
                killed = rng.choice(savers)
                killed.kill()
            now = read_save(data_dir)
            counts["reads"] += 1
            with lock:
                if now == "torn":
                    counts["torn"] += 1
                elif now is not None and now not in written:
                    counts["unexpected"] += 1
        done.set()
        if timed:
            for s in savers:
                s.kill()
        for t in threads:
            t.join()
        for s in savers:
            s.finish()
            counts["saves"] += len(s.confirmed)
            for line in s.stderr:
                if "DataManager" in line and "not saved" in line:
                    key = "skipped saves" if "another copy" in line else "other error lines"
                    counts[key] += 1
        counts["rounds"] += 1
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--rounds", type=int, default=20, help="rounds of two copies at once")
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    print(f"seed {seed}")
    with tempfile.TemporaryDirectory(prefix="encore-kill-") as data_dir:
        kills = kill_while_saving(args.binary, data_dir, args.kills, rng)
        print("kills:", ", ".join(f"{k} {v}" for k, v in kills.items()))
    with tempfile.TemporaryDirectory(prefix="encore-pair-") as data_dir:
        pair = two_copies_saving(args.binary, data_dir, args.rounds, rng)
        print("two copies:", ", ".join(f"{k} {v}" for k, v in pair.items()))
    bad = kills["torn"] + kills["unexpected"] + pair["torn"] + pair["unexpected"]
    bad += pair["other error lines"]
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
