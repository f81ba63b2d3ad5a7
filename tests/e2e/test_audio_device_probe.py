"""A windowed run looks for a real audio output. Without a sound card the audio
libraries' own complaints stay off the terminal and the game says in one line
that it plays silent; with one (here ALSA's null device stands in for a card)
the device opens without a word and a clip plays on it. Runs on a virtual
display (xvfb-run, which scripts/setup.sh installs), with ALSA pointed at a
card of the case's choosing through its per-user configuration."""
import json
import os
import shutil
import subprocess
import tempfile

from encore_script import ScriptFailed, check, main

CASES = [
    # name, ~/.asoundrc, whether the device opens
    ("no sound card", 'pcm.!default { type hw card "NoSuchCard" }\n', False),
    ("a card", "pcm.!default { type null }\n", True),
]
SCRIPT = "\n".join([
    "frames 2",
    'call Systems GameManager.LoadScene "Level"',
    "frames 5",
    "call Cast/Bramble Character.PlayInteraction",
    "audio",
]) + "\n"


def windowed_run(binary, home, data_dir):
    env = dict(os.environ, HOME=home, ALSOFT_DRIVERS="alsa")
    env.pop("ALSOFT_LOGLEVEL", None)  # the game's own choice is what is tested
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    proc = subprocess.run(["xvfb-run", "-a", binary, "--data-dir", data_dir, "--script", "-"],
                          input=SCRIPT, capture_output=True, text=True, timeout=120, env=env)
    if proc.returncode != 0:
        raise ScriptFailed(f"exit {proc.returncode}\n{proc.stdout}\n{proc.stderr}")
    return proc.stdout.splitlines(), proc.stderr.splitlines()


def test(binary, data_dir):
    check(shutil.which("xvfb-run") is not None, "xvfb-run is missing: scripts/setup.sh installs it")
    for name, asoundrc, opens in CASES:
        with tempfile.TemporaryDirectory(prefix="encore-home-") as home:
            with open(os.path.join(home, ".asoundrc"), "w") as f:
                f.write(asoundrc)
            out, err = windowed_run(binary, home, os.path.join(home, "data"))
        noise = [line for line in err if line.startswith(("ALSA lib", "AL lib"))]
        check(noise == [], f"{name}: the audio libraries speak for themselves: {noise}")
        silent = [line for line in err if "plays silent" in line]
        check(len(silent) == (0 if opens else 1), f"{name}: one line says it plays silent: {err}")
        if opens:
            audio = json.loads(out[-1])
            bear = [s for s in audio if s["path"] == "Audio"][0]
            check(bear["isPlaying"] and bear["clip"] == "audio/bramble.wav",
                  f"{name}: the clip plays on the device: {audio}")


if __name__ == "__main__":
    main(test)
