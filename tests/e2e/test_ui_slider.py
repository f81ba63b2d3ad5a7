"""`slider PATH VALUE` through the real binary: the finger takes hold of the
handle, moves to the value on the next frame and lifts on the third; the
slider's scene wiring follows the drag, a silent `set` tells no one, and a
value outside the range is refused."""
import os

from encore_script import check, main, run

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "widgets")


def test(binary, data_dir):
    lines, _ = run(binary, [
        "frames 1",
        "get Canvas/Volume Slider.value",
        "slider Canvas/Volume 4",
        "frames 1",
        "get Canvas/Volume Slider",
        "frames 1",
        "get Canvas/Volume Slider.value",
        "get Canvas/Mirror Slider.value",
        "frames 1",
        "get Canvas/Volume Slider.dragging",
        "slider Canvas/Volume 10",
        "frames 3",
        "get Canvas/Volume Slider.value",
        "get Canvas/Volume/Handle RectTransform.anchorMin",
        "set Canvas/Volume Slider.value 2",
        "get Canvas/Mirror Slider.value",
        "slider Canvas/Volume 0",
        "frames 3",
        "get Canvas/Volume Slider.value",
        "get Canvas/Mirror Slider.value",
        "get Canvas/VolumeValue Label.text",
    ], data_dir, extra_args=["--assets", FIXTURE, "--screen", "960x540"])
    check(lines[0] == 7, f"the scene's value: {lines[0]}")
    # 800 reference pixels wide at half scale, 50 pixels left of the centre: x 230 to 630.
    check(lines[1] == {"from": [510, 220], "to": [390, 220], "top": "Canvas/Volume/Handle"},
          f"the drag's points: {lines[1]}")
    check(lines[2]["value"] == 7 and lines[2]["dragging"],
          f"the handle is held, not moved, on the first frame: {lines[2]}")
    check(lines[3] == 4, f"the finger's move set the value: {lines[3]}")
    check(lines[4] == 4, f"the scene's wiring followed the change: {lines[4]}")
    check(lines[5] is False, "the finger lifted on the third frame")
    check(lines[6]["to"] == [630, 220], f"the top of the range is the right end: {lines[6]}")
    check(lines[7] == 10, f"dragged to the top: {lines[7]}")
    check(lines[8] == [1, 0.5], f"the handle at the right end: {lines[8]}")
    check(lines[9] == 10, f"a silent set tells no one: {lines[9]}")
    check(lines[11] == 0 and lines[12] == 0, f"from 2 down to 0: {lines[11]}, {lines[12]}")
    check(lines[13] == "7", f"the label's text: {lines[13]}")

    out, _ = run(binary, ["frames 1", "slider Canvas/Volume 11"], data_dir, expect_code=2,
                 extra_args=["--assets", FIXTURE])
    check("outside" in out[-1].get("error", ""), f"a value past the range: {out}")


if __name__ == "__main__":
    main(test)
