"""A tap through the real binary: the button's rectangle at a scaled screen,
the tap's routing to it, and its onClick call on another button."""
import os

from encore_script import check, main, run

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "ui")


def test(binary, data_dir):
    out, _ = run(binary, [
        "frames 1",
        ("rect", "get Canvas/Play RectTransform.screenRect"),
        ("tap", "tap Canvas/Play"),
        "frames 1",
        ("pressed", "get Canvas/Count Button.clickCount"),
        "frames 1",
        ("released", "get Canvas/Count Button.clickCount"),
        "touch down 0 10 10",
        "touch up 0",
        "frames 2",
        ("off_buttons", "get Canvas/Play Button.clickCount"),
    ], data_dir, extra_args=["--assets", FIXTURE, "--screen", "960x540"])
    # 300x300 reference pixels, 60 in from the bottom-right corner, at half scale.
    check(out["rect"] == [780, 30, 150, 150], f"the Play button's rectangle: {out['rect']}")
    check(out["tap"] == {"at": [855, 105], "top": "Canvas/Play"}, f"the tap: {out['tap']}")
    check(out["pressed"] == 0, "the click waits for the finger to lift")
    check(out["released"] == 1, f"the tap's click reached Count: {out['released']}")
    check(out["off_buttons"] == 1, f"a touch off the buttons clicks nothing: {out['off_buttons']}")


if __name__ == "__main__":
    main(test)
