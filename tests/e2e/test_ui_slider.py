"""`slider PATH VALUE` through the real binary: the finger takes hold of the
handle, moves to the value on the next frame and lifts on the third; the
slider's scene wiring follows the drag, a silent `set` tells no one, and a
value outside the range is refused."""
import os

from encore_script import check, main, run

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "widgets")


def test(binary, data_dir):
    out, _ = run(binary, [
        "frames 1",
        ("start", "get Canvas/Volume Slider.value"),
        ("drag", "slider Canvas/Volume 4"),
        "frames 1",
        ("held", "get Canvas/Volume Slider"),
        "frames 1",
        ("moved", "get Canvas/Volume Slider.value"),
        ("mirror_moved", "get Canvas/Mirror Slider.value"),
        "frames 1",
        ("dragging", "get Canvas/Volume Slider.dragging"),
        ("drag_top", "slider Canvas/Volume 10"),
        "frames 3",
        ("top", "get Canvas/Volume Slider.value"),
        ("handle", "get Canvas/Volume/Handle RectTransform.anchorMin"),
        "set Canvas/Volume Slider.value 2",
        ("mirror_silent", "get Canvas/Mirror Slider.value"),
        "slider Canvas/Volume 0",
        "frames 3",
        ("bottom", "get Canvas/Volume Slider.value"),
        ("mirror_bottom", "get Canvas/Mirror Slider.value"),
        ("label", "get Canvas/VolumeValue Label.text"),
    ], data_dir, extra_args=["--assets", FIXTURE, "--screen", "960x540"])
    check(out["start"] == 7, f"the scene's value: {out['start']}")
    # 800 reference pixels wide at half scale, 50 pixels left of the centre: x 230 to 630.
    check(out["drag"] == {"from": [510, 220], "to": [390, 220], "top": "Canvas/Volume/Handle"},
          f"the drag's points: {out['drag']}")
    held = out["held"]
    check(held["value"] == 7 and held["dragging"],
          f"the handle is held, not moved, on the first frame: {held}")
    check(out["moved"] == 4, f"the finger's move set the value: {out['moved']}")
    check(out["mirror_moved"] == 4,
          f"the scene's wiring followed the change: {out['mirror_moved']}")
    check(out["dragging"] is False, "the finger lifted on the third frame")
    check(out["drag_top"]["to"] == [630, 220],
          f"the top of the range is the right end: {out['drag_top']}")
    check(out["top"] == 10, f"dragged to the top: {out['top']}")
    check(out["handle"] == [1, 0.5], f"the handle at the right end: {out['handle']}")
    check(out["mirror_silent"] == 10, f"a silent set tells no one: {out['mirror_silent']}")
    check(out["bottom"] == 0 and out["mirror_bottom"] == 0,
          f"from 2 down to 0: {out['bottom']}, {out['mirror_bottom']}")
    check(out["label"] == "7", f"the label's text: {out['label']}")

    out, _ = run(binary, ["frames 1", ("past", "slider Canvas/Volume 11")], data_dir,
                 expect_code=2, extra_args=["--assets", FIXTURE])
    check("outside" in out["past"].get("error", ""), f"a value past the range: {out}")


if __name__ == "__main__":
    main(test)
