"""A tap through the real binary: the button's rectangle at a scaled screen,
the tap's routing to it, and its onClick call on another button."""
import os

from encore_script import check, main, run

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "ui")


def test(binary, data_dir):
    lines, _ = run(binary, [
        "frames 1",
        "get Canvas/Play RectTransform.screenRect",
        "tap Canvas/Play",
        "frames 1",
        "get Canvas/Count Button.clickCount",
        "frames 1",
        "get Canvas/Count Button.clickCount",
        "touch down 0 10 10",
        "touch up 0",
        "frames 2",
        "get Canvas/Play Button.clickCount",
    ], data_dir, extra_args=["--assets", FIXTURE, "--screen", "960x540"])
    # 300x300 reference pixels, 60 in from the bottom-right corner, at half scale.
    check(lines[0] == [780, 30, 150, 150], f"the Play button's rectangle: {lines[0]}")
    check(lines[1] == {"at": [855, 105], "top": "Canvas/Play"}, f"the tap: {lines[1]}")
    check(lines[2] == 0, "the click waits for the finger to lift")
    check(lines[3] == 1, f"the tap's click reached Count: {lines[3]}")
    check(lines[4] == 1, f"a touch off the buttons clicks nothing: {lines[4]}")


if __name__ == "__main__":
    main(test)
