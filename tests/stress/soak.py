"""Plays the level loop headless for a while and reports the binary's memory.

Each round moves the menu's volume slider (a save), plays the level, stands in front of the bear, presses interact until the interstitial comes,
closes it, asks for a rewarded video and a banner, pauses by losing focus,
resumes, walks a little and goes home again. The resident set size is read from
/proc at the start (after the first round) and at the end.

    python3 tests/stress/soak.py build/encore [--minutes 10]
"""
import argparse
import json
import subprocess
import sys
import tempfile
import time

ROUND = [
    "slider Canvas/Volume/Slider {volume}",
    "frames 3",
    "set Systems DataManager.gameDataSave.isTutorialFinished true",
    "tap Canvas/PlayButton",
    "frames 5",
    "set Player Transform.position [0, 1, 11]",
    "set Player Transform.eulerAngles [0, 0, 0]",
    "set Player FirstPersonController.pitchAngle 2",
    "frames 2",
    "wait 1.2",
    "tap Canvas/InteractButton", "frames 3",
    "tap Canvas/InteractButton", "frames 3",
    "tap Canvas/InteractButton", "frames 3",
    "tap Canvas/InteractButton", "frames 3",
    "wait 0.6",
    "ads",
    "ads close",
    "frames 2",
    "ads show rewarded",
    "wait 0.6",
    "ads close",
    "ads show banner",
    "focus off",
    "frames 10",
    "focus on",
    "frames 2",
    "tap Canvas/PausePanel/ResumeButton",
    "frames 3",
    "joystick 0 1",
    "wait 1",
    "joystick 0 0",
    "frames 2",
    "call Systems GameManager.LoadScene \"MainMenu\"",
    "frames 3",
    "engine",
]


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--minutes", type=float, default=10.0)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="encore-soak-") as data_dir:
        proc = subprocess.Popen([args.binary, "--headless", "--data-dir", data_dir,
                                 "--script", "-"], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                bufsize=1)
        proc.stdin.write("frames 3\n")
        end = time.monotonic() + args.minutes * 60
        rounds = errors = 0
        start_rss = peak = None
        last = {}
        while time.monotonic() < end and proc.poll() is None:
            for line in ROUND:
                proc.stdin.write(line.format(volume=rounds % 11) + "\n")
            proc.stdin.flush()
            # Read the round's answers up to its closing `engine` line.
            while True:
                raw = proc.stdout.readline()
                if not raw:
                    break
                answer = json.loads(raw)
                if isinstance(answer, dict) and "error" in answer:
                    errors += 1
                if isinstance(answer, dict) and "frame" in answer:
                    last = answer
                    break
            rounds += 1
            rss = rss_kib(proc.pid)
            if start_rss is None:
                start_rss = rss
            peak = max(peak or 0, rss)
        end_rss = rss_kib(proc.pid) if proc.poll() is None else -1
        proc.stdin.write("quit\n")
        proc.stdin.close()
        code = proc.wait()
    print(f"rounds {rounds}, frames {last.get('frame')}, game time {last.get('unscaledTime')} s, "
          f"script errors {errors}, exit {code}")
    print(f"RSS after the first round {start_rss} KiB, at the end {end_rss} KiB, "
          f"highest {peak} KiB")
    sys.exit(0 if errors == 0 and code == 0 else 1)


if __name__ == "__main__":
    main()
