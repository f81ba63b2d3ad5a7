"""Runs the game binary on an automation script and hands back its JSON lines."""
import json
import subprocess
import sys
import tempfile


class ScriptFailed(AssertionError):
    pass


def run(binary, script, data_dir, extra_args=(), expect_code=0, timeout=120, mode="--headless"):
    """Runs `script` (a list of lines) headless, or offscreen with mode="--offscreen";
    returns (parsed output lines, stderr)."""
    args = [binary, mode, "--data-dir", data_dir, "--script", "-", *extra_args]
    proc = subprocess.run(args, input="\n".join(script) + "\n", capture_output=True,
                          text=True, timeout=timeout)
    if proc.returncode != expect_code:
        raise ScriptFailed(f"exit {proc.returncode} (wanted {expect_code})\n"
                           f"stdout:\n{proc.stdout}\nstderr:\n{proc.stderr}")
    lines = []
    for raw in proc.stdout.splitlines():
        try:
            lines.append(json.loads(raw))
        except json.JSONDecodeError as e:
            raise ScriptFailed(f"standard output holds a line that is not JSON: {raw!r}") from e
    return lines, proc.stderr


def texts(log):
    """The text of each line of a `log` answer."""
    return [line["text"] for line in log]


def problems(log):
    """The lines of a `log` answer at warning or error level: a run that went right has none."""
    return [line for line in log if line["level"] != "info"]


def logged(log, level, text):
    """True if some line of a `log` answer at `level` contains `text`."""
    return any(line["level"] == level and text in line["text"] for line in log)


def check(condition, message):
    if not condition:
        raise ScriptFailed(message)


def main(test):
    """Calls test(binary, data_dir) with a fresh data folder; exit code says pass or fail."""
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="encore-e2e-") as data_dir:
        try:
            test(binary, data_dir)
        except ScriptFailed as e:
            print(f"FAILED: {e}")
            sys.exit(1)
    print("passed")
