"""Runs the game binary on an automation script and hands back its answers by label.

A script is a list of lines. A line whose answer the test reads is written as a
(label, line) pair; a plain string is a line whose answer, if it prints one, is
kept but not named:

    out, _ = run(binary, ["frames 2", ("menu", "scenes"), "tap Canvas/PlayButton"], data_dir)
    check(out["menu"]["loaded"] == ["MainMenu"], ...)

Each answer is matched to the line that printed it, so adding a query to a script
never moves the answers of the others."""
import json
import subprocess
import sys
import tempfile


class ScriptFailed(AssertionError):
    pass


# The Level with its tutorial done and the player on the stage in front of the
# bear, looking at it: the interaction ray rests on it once the level has run
# a moment (tests wait about a second, which also lets the first advert load).
LEVEL_FACING_THE_BEAR = [
    "frames 2",
    "call Systems GameManager.LoadScene \"Level\"",
    "set Systems DataManager.gameDataSave.isTutorialFinished true",
    "frames 3",
    "set Player Transform.position [0, 1, 11]",
    "set Player Transform.eulerAngles [0, 0, 0]",
    "set Player FirstPersonController.pitchAngle 2",
]

# Which commands print one JSON line and which print nothing (docs/automation.md).
# A command in neither set is refused here rather than guessed at, since a wrong
# guess would hand every later answer to the wrong line.
PRINTING = {"engine", "scenes", "find", "get", "call", "log", "audio", "screenshot", "tap",
            "slider", "layout"}
SILENT = {"frames", "wait", "set", "touch", "key", "joystick", "focus", "quit"}


def prints_answer(line):
    """True if the script line prints one JSON line when it runs, False if it prints
    nothing (blank lines and comments included)."""
    words = line.split()
    if not words or words[0].startswith("#"):
        return False
    command = words[0]
    if command == "ads":  # `ads` alone reports; `ads close`, `ads show ...` and the rest do not
        return len(words) == 1
    if command in PRINTING:
        return True
    if command in SILENT:
        return False
    raise ScriptFailed(f"encore_script does not know whether '{command}' prints: {line!r}")


class Answer:
    def __init__(self, label, line, value):
        self.label, self.line, self.value = label, line, value

    def __repr__(self):
        return f"{self.line!r} -> {json.dumps(self.value)}"


class Answers:
    """The answers of one run in the order they were printed, each with its label
    (None for an unnamed line) and the script line that printed it."""

    def __init__(self, answers):
        self.answers = answers

    def __getitem__(self, label):
        found = [a for a in self.answers if a.label == label]
        if len(found) != 1:
            raise ScriptFailed(f"{len(found)} answers labelled {label!r} (wanted 1): {self}")
        return found[0].value

    def values(self, *labels):
        """The answers of these labels, each wanted once, in the order asked for."""
        return tuple(self[label] for label in labels)

    def all(self, label):
        """The answers of every line with this label, in script order."""
        return [a.value for a in self.answers if a.label == label]

    def __contains__(self, label):
        return any(a.label == label for a in self.answers)

    def __len__(self):
        return len(self.answers)

    def __repr__(self):
        return "[" + ", ".join(repr(a) for a in self.answers) + "]"


def _split(item):
    if isinstance(item, tuple):
        label, line = item
        return label, line
    return None, item


def _error_line(value):
    """The script line an {"error": "... (in: LINE)"} answer names, or None."""
    if not isinstance(value, dict) or set(value) != {"error"}:
        return None
    message = value["error"]
    start = message.rfind(" (in: ")
    return message[start + 6:-1] if start >= 0 and message.endswith(")") else None


def match_answers(script, printed):
    """Pairs each printed JSON value with the script line that printed it. The game may
    stop before the script's end (an error, or the game quitting): later lines have
    no answer then."""
    answers, pending = [], iter(printed)
    items = [_split(item) for item in script]
    for value in pending:
        failed = _error_line(value)
        while items:
            label, line = items.pop(0)
            if failed is not None:
                if line.strip() == failed:
                    answers.append(Answer(label, line, value))
                    break
            elif prints_answer(line):
                answers.append(Answer(label, line, value))
                break
        else:
            raise ScriptFailed(f"more printed lines than queries; unmatched: {json.dumps(value)}"
                               f"\nmatched so far: {Answers(answers)}")
    for label, line in items:
        prints_answer(line)  # an unknown command is refused even where the game stopped early
    return Answers(answers)


def run(binary, script, data_dir, extra_args=(), expect_code=0, timeout=120, mode="--headless"):
    """Runs `script` (lines or (label, line) pairs) headless, or offscreen with
    mode="--offscreen"; returns (Answers, stderr)."""
    lines = [_split(item)[1] for item in script]
    for line in lines:
        prints_answer(line)
    args = [binary, mode, "--data-dir", data_dir, "--script", "-", *extra_args]
    proc = subprocess.run(args, input="\n".join(lines) + "\n", capture_output=True,
                          text=True, timeout=timeout)
    if proc.returncode != expect_code:
        raise ScriptFailed(f"exit {proc.returncode} (wanted {expect_code})\n"
                           f"stdout:\n{proc.stdout}\nstderr:\n{proc.stderr}")
    printed = []
    for raw in proc.stdout.splitlines():
        try:
            printed.append(json.loads(raw))
        except json.JSONDecodeError as e:
            raise ScriptFailed(f"standard output holds a line that is not JSON: {raw!r}") from e
    return match_answers(script, printed), proc.stderr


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
