"""Pause pauses the performance, through the binary: however the level is paused
(the pause button, the back key, the window losing focus) the shared source holds
the bear's clip where it was (the `audio` command's time stands still) and the bear
keeps performing; focus coming back leaves it held behind the pause panel; resume
plays it on from that point; home stops it."""
from encore_script import LEVEL_FACING_THE_BEAR, check, main, problems, run

ESCAPE = ["key down Escape", "frames 2", "key up Escape", "frames 1"]

# How the level is paused, and what happens before resume is pressed.
PAUSES = [
    ("the pause button", ["tap Canvas/PauseButton", "frames 2"], []),
    ("the back key", ESCAPE, []),
    ("focus lost", ["focus off", "frames 1"], ["focus on", "wait 0.5"]),
]


def shared(audio):
    return [s for s in audio if s["path"] == "Audio"][0]


def pause_and_resume(binary, data_dir, name, pause, away):
    out, _ = run(binary, [
        *LEVEL_FACING_THE_BEAR,
        "wait 1.2",
        "tap Canvas/InteractButton",
        "wait 0.5",
        ("playing", "audio"),
        *pause,
        ("paused", "audio"),
        ("engine", "engine"),
        "wait 1",
        ("still", "audio"),
        *away,
        ("after_away", "audio"),
        ("panel", "get Canvas/PausePanel"),
        ("performing", "get Cast/Bramble Character.isPerforming"),
        "tap Canvas/PausePanel/ResumeButton",
        "frames 2",
        ("resumed", "audio"),
        "wait 0.5",
        ("on", "audio"),
        # Paused again, then home: the clip stops there and then.
        "tap Canvas/PauseButton",
        "frames 2",
        "tap Canvas/PausePanel/HomeButton",
        "frames 2",
        ("home", "audio"),
        ("log", "log"),
    ], data_dir)
    playing, paused, still = (shared(out[k]) for k in ("playing", "paused", "still"))
    check(playing["isPlaying"] and playing["clip"] == "audio/bramble.wav" and
          playing["time"] > 0.4, f"{name}: the bear's clip plays: {playing}")
    check(out["engine"]["timeScale"] == 0, f"{name}: the game is paused")
    check(paused["isPaused"] and not paused["isPlaying"] and
          paused["time"] - playing["time"] < 0.1,
          f"{name}: the clip is held where it was: {playing} -> {paused}")
    check(still["isPaused"] and still["time"] == paused["time"],
          f"{name}: it stands still while paused: {paused['time']} -> {still['time']}")
    after = shared(out["after_away"])
    check(after["isPaused"] and after["time"] == paused["time"] and out["panel"]["active"],
          f"{name}: nothing plays behind the pause panel: {after}")
    check(out["performing"] is True, f"{name}: the bear still performs")
    resumed, on = shared(out["resumed"]), shared(out["on"])
    check(resumed["isPlaying"] and not resumed["isPaused"] and
          0 <= resumed["time"] - paused["time"] < 0.05,
          f"{name}: resume plays it on from the same point: {paused['time']} -> {resumed['time']}")
    check(on["isPlaying"] and abs(on["time"] - resumed["time"] - 0.5) < 0.05,
          f"{name}: and it goes on: {resumed['time']} -> {on['time']}")
    home = shared(out["home"])
    check(not home["isPlaying"] and not home["isPaused"] and home["time"] == 0,
          f"{name}: home stops it: {home}")
    check(problems(out["log"]) == [], f"{name}: {problems(out['log'])}")


def test(binary, data_dir):
    for name, pause, away in PAUSES:
        pause_and_resume(binary, data_dir, name, pause, away)


if __name__ == "__main__":
    main(test)
