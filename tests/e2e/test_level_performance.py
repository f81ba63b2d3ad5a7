"""The level drawn offscreen with its cast, and one performance: the bear's
short clip plays through the shared source at the stored volume, is played
again when it ends, and is stopped once its longer dance has run."""
import os
import tempfile

from encore_script import check, main, problems, run
from test_render_offscreen import decode_png


def test(binary, data_dir):
    shot = os.path.join(data_dir, "level.png")
    out, _ = run(binary, [
        "frames 2",
        "call Systems GameManager.LoadScene \"Level\"",
        "frames 10",
        ("cast", "find Character"),
        ("shot", f"screenshot {shot}"),
        "call Cast/Bramble Character.PlayInteraction",
        "frames 1",
        ("first", "audio"),
        ("animator", "get Cast/Bramble Animator"),
        ("performing", "get Cast/Bramble Character.isPerforming"),
        "wait 3.3",
        ("restarted", "audio"),
        "wait 3.0",
        ("stopped", "audio"),
        ("state", "get Cast/Bramble Animator.currentState"),
        ("log", "log"),
    ], data_dir, extra_args=["--screen", "640x360"], mode="--offscreen")
    cast, shot_line, first, log = out.values("cast", "shot", "first", "log")
    check(len(cast) >= 6, f"the level should hold the cast: {cast}")
    check(shot_line.get("ok") and shot_line["width"] == 640, f"screenshot: {shot_line}")
    width, height, channels, rows = decode_png(shot)
    check((width, height) == (640, 360), f"screenshot size {width}x{height}")
    colours = {row[x:x + 3] for row in rows[::8] for x in range(0, len(row), channels * 8)}
    check(len(colours) > 40, f"the level looks blank: {len(colours)} colours")

    shared = [s for s in first if s["path"] == "Audio"]
    check(len(shared) == 1, f"one shared source: {first}")
    s = shared[0]
    check(s["isPlaying"] and s["clip"] == "audio/bramble.wav", f"the bear's clip plays: {s}")
    check(abs(s["volume"] - 0.7) < 1e-6 and not s["loop"], f"stored volume, no loop: {s}")
    fields = out["animator"]
    check(fields["inTransition"] and fields["transitionTarget"] == "Interact",
          f"the animator fades into the interaction: {fields}")
    check(out["performing"] is True, "the bear is performing")
    again = [x for x in out["restarted"] if x["path"] == "Audio"][0]
    check(again["isPlaying"] and again["time"] < 0.5, f"the short clip plays again: {again}")
    done = [x for x in out["stopped"] if x["path"] == "Audio"][0]
    check(not done["isPlaying"], f"the clip stops when the dance has run: {done}")
    check(problems(log) == [], f"the level or its performance went wrong: {problems(log)}")


if __name__ == "__main__":
    main(test)
