"""A button answers the finger: while it is held it is drawn pressed, its laid-out
rectangle unchanged; the moment the finger lands a click plays through the UI's
own source, and the performance on the shared source plays on untouched (not
stopped, restarted or turned down). A press of the note starts a performance
with its click beside it. A run without a haptic motor ticks nothing and fails
nothing."""
from encore_script import LEVEL_FACING_THE_BEAR, check, main, problems, run

CLICK = "Systems/ButtonSound"


def source(audio, path):
    found = [s for s in audio if s["path"] == path]
    check(len(found) == 1, f"one source at {path}: {audio}")
    return found[0]


def pause_button_centre(binary, data_dir):
    out, _ = run(binary, [*LEVEL_FACING_THE_BEAR, "frames 2", ("layout", "layout")], data_dir)
    x, y, w, h = [e for e in out["layout"] if e["path"] == "Canvas/PauseButton"][0]["rect"]
    return round(x + w / 2), round(y + h / 2)


def test(binary, data_dir):
    x, y = pause_button_centre(binary, data_dir)
    out, _ = run(binary, [
        *LEVEL_FACING_THE_BEAR,
        "wait 1.2",
        ("note", "tap Canvas/InteractButton"),
        "frames 3",
        ("performing", "audio"),
        ("after_note", "get Systems/ButtonSound ButtonFeedback"),
        "wait 1",
        ("before", "audio"),
        ("layout_before", "layout"),
        # A finger lands on the pause button and stays there.
        f"touch down 7 {x} {y}",
        "frames 1",
        ("held", "audio"),
        ("shows", "get Canvas/PauseButton Button.showsPressed"),
        ("layout_held", "layout"),
        "frames 5",
        ("still_held", "audio"),
        ("feedback", "get Systems/ButtonSound ButtonFeedback"),
        "touch move 7 700 1500",
        "frames 1",
        ("slid_off", "get Canvas/PauseButton Button.showsPressed"),
        "touch up 7",
        "frames 2",
        ("log", "log"),
    ], data_dir)

    performing = out["performing"]
    bear, click = source(performing, "Audio"), source(performing, CLICK)
    check(bear["isPlaying"] and bear["clip"] == "audio/bramble.wav",
          f"the note starts the bear's performance: {bear}")
    check(click["clip"] == "audio/ui_click.wav" and click["volume"] < bear["volume"],
          f"the note clicked through the UI's own, quieter source: {click}")
    check(out["after_note"]["clicks"] == 1, f"one click for the note: {out['after_note']}")

    before, held, still = (source(out[k], "Audio") for k in ("before", "held", "still_held"))
    check(held["isPlaying"] and still["isPlaying"],
          f"the performance plays on under a held button: {before} {held} {still}")
    check(before["clip"] == held["clip"] == still["clip"] == "audio/bramble.wav",
          f"the same clip: {before} {held} {still}")
    check(before["time"] < held["time"] < still["time"],
          f"it goes on from where it was, never restarted: {before} {held} {still}")
    check(before["volume"] == held["volume"] == still["volume"] == 0.7,
          f"nor turned down: {before} {held} {still}")
    ui_click = source(out["held"], CLICK)
    check(ui_click["isPlaying"] and ui_click["clip"] == "audio/ui_click.wav",
          f"the click plays the moment the finger lands: {ui_click}")
    check(not source(out["still_held"], CLICK)["isPlaying"],
          f"the click is short: {out['still_held']}")
    feedback = out["feedback"]
    check(feedback["clicks"] == 2, f"a click for each press: {feedback}")
    check(feedback["hapticTicks"] == 0 and feedback["hapticDevice"] == "",
          f"no motor here, no tick: {feedback}")

    check(out["shows"] is True and out["slid_off"] is False,
          f"drawn pressed while held, not once the finger slides off: {out['shows']} "
          f"{out['slid_off']}")
    rects = lambda layout: {e["path"]: e["rect"] for e in layout}  # noqa: E731
    check(rects(out["layout_held"]) == rects(out["layout_before"]),
          "holding a button moves nothing the layout lists")
    check(problems(out["log"]) == [], f"nothing went wrong: {problems(out['log'])}")


if __name__ == "__main__":
    main(test)
