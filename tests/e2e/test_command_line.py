"""The binary's command line: options it refuses (with the line that says why and
exit code 2), runs that cannot start (exit code 1, naming what is missing), and
good ones that run a script to its end."""
import json
import subprocess

from encore_script import check, main

# (what, arguments, exit code, text standard error holds)
CASES = [
    ("a folder option followed by another option", ["--data-dir", "--script", "-"], 2,
     "--data-dir needs a folder"),
    ("an asset folder option followed by another option", ["--assets", "--headless"], 2,
     "--assets needs a folder"),
    ("a script option with nothing after it", ["--headless", "--script"], 2,
     "--script needs a file or -"),
    ("a screen size with junk after it", ["--headless", "--screen", "1920x1080junk"], 2,
     "--screen needs WIDTHxHEIGHT"),
    ("a screen size with junk before it", ["--headless", "--screen", "+1920x1080"], 2,
     "--screen needs WIDTHxHEIGHT"),
    ("a screen size with no height", ["--headless", "--screen", "1920x"], 2,
     "--screen needs WIDTHxHEIGHT"),
    ("a screen size of nothing", ["--headless", "--screen", "0x0"], 2,
     "--screen needs WIDTHxHEIGHT"),
    ("a frame of a billion seconds", ["--headless", "--fixed-dt", "1e9"], 2,
     "--fixed-dt must be above 0 and at most 1 second"),
    ("an endless frame", ["--headless", "--fixed-dt", "inf"], 2,
     "--fixed-dt must be above 0 and at most 1 second"),
    ("a frame that is not a number", ["--headless", "--fixed-dt", "nan"], 2,
     "--fixed-dt must be above 0 and at most 1 second"),
    ("a frame of no time", ["--headless", "--fixed-dt", "0"], 2,
     "--fixed-dt must be above 0 and at most 1 second"),
    ("a frame with a unit after it", ["--headless", "--fixed-dt", "0.02s"], 2,
     "--fixed-dt needs seconds, not '0.02s'"),
    ("a negative frame", ["--headless", "--fixed-dt", "-0.5"], 2,
     "--fixed-dt must be above 0 and at most 1 second, not '-0.5'"),
    ("more samples than any device has", ["--headless", "--msaa", "32"], 2,
     "--msaa needs a number of samples from 0 to 16, not '32'"),
    ("samples that are not a number", ["--headless", "--msaa", "4x"], 2,
     "--msaa needs a number of samples from 0 to 16, not '4x'"),
    ("a samples option with nothing after it", ["--headless", "--msaa"], 2,
     "--msaa needs a number of samples"),
    ("an unknown option", ["--headless", "--fast"], 2, "unknown option '--fast'"),
    ("both modes", ["--headless", "--offscreen"], 2, "choose one of"),
    ("an offscreen screen too large for a GL surface",
     ["--offscreen", "--screen", "100000x100000"], 1, "no GL context"),
    ("an asset folder that is not there", ["--headless", "--assets", "/nonexistent"], 1,
     "/nonexistent/project.json: cannot open the file"),
]

# Good command lines: (what, arguments, the screen the engine reports, a touch screen)
GOOD = [
    ("the longest frame allowed", ["--headless", "--fixed-dt", "1"], [1920, 1080], False),
    ("a short frame and a small screen", ["--headless", "--fixed-dt", "0.005", "--screen",
                                          "640x360"], [640, 360], False),
    ("a phone's touch screen", ["--headless", "--screen", "1080x2400", "--touch"], [1080, 2400],
     True),
]


def launch(binary, data_dir, args, script):
    try:
        return subprocess.run([binary, "--data-dir", data_dir, *args], input=script,
                              capture_output=True, text=True, timeout=60)
    except subprocess.TimeoutExpired:
        return None


# Every option the binary takes, each of which --help must name.
OPTIONS = ["--headless", "--offscreen", "--fixed-dt", "--screen", "--touch", "--data-dir",
           "--script", "--assets", "--msaa", "--help"]


def test(binary, data_dir):
    proc = subprocess.run([binary, "--help"], capture_output=True, text=True, timeout=60)
    check(proc.returncode == 0, f"--help exits {proc.returncode}\n{proc.stderr}")
    for option in OPTIONS:
        check(option in proc.stdout, f"--help should list {option}:\n{proc.stdout}")

    for what, args, code, text in CASES:
        proc = launch(binary, data_dir, [*args, "--script", "-"] if "--script" not in args
                      else args, "quit\n")
        check(proc is not None, f"{what}: {args} did not end within a minute")
        check(proc.returncode == code,
              f"{what}: {args} exits {proc.returncode}, wanted {code}\n{proc.stderr}")
        check(text in proc.stderr, f"{what}: {args} should say {text!r}:\n{proc.stderr}")
        check(proc.returncode != 2 or proc.stderr.count("\n") == 1,
              f"{what}: a refused command line is one line:\n{proc.stderr}")
        check(proc.stdout == "", f"{what}: nothing goes to standard output: {proc.stdout!r}")

    for what, args, screen, touch in GOOD:
        proc = launch(binary, data_dir, [*args, "--script", "-"], "frames 2\nengine\n")
        check(proc is not None, f"{what}: {args} did not end within a minute")
        check(proc.returncode == 0, f"{what}: {args} exits {proc.returncode}\n{proc.stderr}")
        reported = json.loads(proc.stdout)
        check(reported["screen"] == screen and reported["touchScreen"] is touch,
              f"{what}: {proc.stdout}")


if __name__ == "__main__":
    main(test)
