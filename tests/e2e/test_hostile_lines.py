"""Automation input that once ended the binary (a non-UTF-8 byte, a NUL, a huge
line, numbers no command can mean, deeply nested JSON): each is one
{"error": ...} line and exit 2, or an answer and exit 0; never anything else."""
import json
import os
import subprocess
import tempfile

from encore_script import check, main

DEEP = b"[" * 200000 + b"]" * 200000

# (script bytes, exit code, a part of the answer's text, as Python reads the JSON)
CASES = [
    (b"frob caf\xe9", 2, "(in: frob caf\ufffd)"),
    (b"find Foo\x00Bar", 2, "unknown component type 'Foo\x00Bar' (in: find Foo\x00Bar)"),
    (b"set Systems DataManager.gameDataSave.audio " + DEEP, 2,
     "bad JSON value: nested deeper than 64 levels"),
    (b"set Systems GameManager.SystemObjectTemplates " + DEEP, 2, "nested deeper than 64"),
    (b"frames 1e300", 2, "frame count must be from 0 to 10000000, not '1e300'"),
    (b"frames nan", 2, "not 'nan'"),
    (b"frames inf", 2, "not 'inf'"),
    (b"frames 1e17", 2, "not '1e17'"),
    (b"wait 1e30", 2, "seconds must be from 0 to 86400, not '1e30'"),
    (b"wait nan", 2, "not 'nan'"),
    (b"touch down 1e20 5 5", 2, "finger id must be from -2147483648 to 2147483647, not '1e20'"),
    (b"touch down 0 1e300 5", 2, "x must be from -1000000000 to 1000000000, not '1e300'"),
    (b"joystick nan 0", 2, "x axis must be from"),
    (b"set Systems GameManager.currenteLevelIndex 3000000000", 2,
     "3000000000 is outside the range -2147483648 to 2147483647"),
    (b"set Systems GameManager.currenteLevelIndex 1e300", 2, "1e+300 is outside the range"),
    (b"set Systems DataManager.gameDataSave.audio.musicVolume 1e300", 2,
     "1e+300 is too large for a float"),
    (b"frames 2\nget Systems GameManager.currenteLevelIndex", 0, "0"),
]


def run_bytes(binary, data_dir, script):
    proc = subprocess.run([binary, "--headless", "--data-dir", data_dir, "--script", "-"],
                          input=script + b"\n", capture_output=True, timeout=120)
    return proc.returncode, proc.stdout


def answers(stdout):
    # Every line must be JSON, and UTF-8: bad bytes come back as U+FFFD.
    return [json.loads(line.decode("utf-8")) for line in stdout.splitlines()]


def test(binary, data_dir):
    for script, code, text in CASES:
        got, stdout = run_bytes(binary, data_dir, script)
        shown = script[:60]
        check(got == code, f"{shown!r}: exit {got} (wanted {code})\n{stdout[:500]!r}")
        lines = answers(stdout)
        last = lines[-1] if lines else None
        said = last["error"] if isinstance(last, dict) and "error" in last else json.dumps(last)
        check(text in said, f"{shown!r}: {text!r} is not in {stdout[:400]!r}")

    # A 50 MB line is refused with an error that quotes it once, cut short.
    got, stdout = run_bytes(binary, data_dir, b"frob " + b"x" * 50_000_000)
    check(got == 2, f"the long line: exit {got}")
    check(len(stdout) < 2000, f"the long line's error is {len(stdout)} bytes")
    error = answers(stdout)[0]["error"]
    check(error.endswith("(in: frob " + "x" * 195 + "...)"), f"the echo: {error[-240:]!r}")

    # A data folder whose name is Latin-1, not UTF-8: its path shows in the
    # answers (the save folder, the log) with the bad byte replaced.
    with tempfile.TemporaryDirectory(prefix="encore-e2e-") as parent:
        latin = os.path.join(os.fsencode(parent), b"caf\xe9")
        os.mkdir(latin)
        proc = subprocess.run([binary, "--headless", "--data-dir", latin, "--script", "-"],
                              input=b"get Systems DataManager.saveDirectory\n"
                                    b"call Systems DataManager.SaveData\nlog\n",
                              capture_output=True, timeout=120)
        check(proc.returncode == 0, f"Latin-1 folder: exit {proc.returncode}\n{proc.stdout!r}")
        folder, saved, log = answers(proc.stdout)
        check(folder.endswith("caf\ufffd"), f"the save folder: {folder!r}")
        check(os.path.exists(os.path.join(latin, b"GameData.xml")), "the save is written")


if __name__ == "__main__":
    main(test)
