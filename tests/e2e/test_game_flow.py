"""The whole game through the binary, as a player goes: the menu shows the
stored volume, the slider moves it to 4, play loads the level behind the
loading screen, the first-run tutorial is finished, the bear performs at the
new volume, pause stops time, home returns to the menu at normal speed. A
second run on the same data folder shows 4 and no tutorial; Escape in the
menu asks before quitting."""
from encore_script import check, main, problems, run


def active(obj):
    return obj["active"]


def test(binary, data_dir):
    out, _ = run(binary, [
        "frames 3",
        ("shown", "get Canvas/Volume/Value Label.text"),
        "slider Canvas/Volume/Slider 4",
        "frames 2",
        ("slid", "get Canvas/Volume/Value Label.text"),
        "tap Canvas/PlayButton",
        "frames 2",
        ("loading", "get Systems/LoadingScreen"),
        "frames 3",
        ("level", "scenes"),
        ("tutorial", "get Canvas/TutorialPanel"),
        ("stick", "get Canvas/Joystick"),
        "tap Canvas/TutorialPanel/Card/Done",
        "frames 3",
        ("tutorial_after", "get Canvas/TutorialPanel"),
        ("stick_after", "get Canvas/Joystick"),
        ("volume", "get Audio AudioSource.volume"),
        "set Player Transform.position [0, 1, 11]",
        "set Player FirstPersonController.pitchAngle 2",
        "frames 3",
        "tap Canvas/InteractButton",
        "frames 3",
        ("performing", "get Cast/Bramble Character.isPerforming"),
        "tap Canvas/PauseButton",
        "frames 3",
        ("paused", "engine"),
        ("panel", "get Canvas/PausePanel"),
        ("level_shown", "get Canvas/PausePanel/Volume/Value Label.text"),
        "tap Canvas/PausePanel/HomeButton",
        "frames 5",
        ("home", "scenes"),
        ("home_time", "engine"),
        ("log", "log"),
    ], data_dir)
    shown, slid, level, volume = out.values("shown", "slid", "level", "volume")
    paused, level_shown, home, home_time = out.values("paused", "level_shown", "home", "home_time")
    log = out["log"]
    check(shown == "7", f"a first run shows 7: {shown}")
    check(slid == "4", f"the slider moved the label: {slid}")
    check(active(out["loading"]), "the loading screen shows while the level loads")
    check(level["loaded"] == ["Level"], f"play leads to the level: {level}")
    check(active(out["tutorial"]) and not active(out["stick"]),
          "the tutorial covers a first level start")
    check(not active(out["tutorial_after"]) and active(out["stick_after"]),
          "its button finishes it")
    check(abs(volume - 0.4) < 1e-6, f"the level plays at the stored volume: {volume}")
    check(out["performing"] is True, "the bear performs")
    check(paused["timeScale"] == 0 and active(out["panel"]), f"pause stops time: {paused}")
    check(level_shown == "4", f"the level's slider shows the volume too: {level_shown}")
    check(home["loaded"] == ["MainMenu"] and home_time["timeScale"] == 1,
          f"home returns to the menu at normal speed: {home} {home_time}")
    check(problems(log) == [], f"a player's way through the game went wrong: {problems(log)}")

    out, _ = run(binary, [
        "frames 3",
        ("shown", "get Canvas/Volume/Value Label.text"),
        ("value", "get Canvas/Volume/Slider Slider.value"),
        "key down Escape",
        "frames 2",
        "key up Escape",
        ("asking", "get Canvas/QuitPanel"),
        "tap Canvas/QuitPanel/Card/No",
        "frames 3",
        ("stayed", "get Canvas/QuitPanel"),
        "tap Canvas/PlayButton",
        "frames 5",
        ("tutorial", "get Canvas/TutorialPanel"),
        ("stick", "get Canvas/Joystick"),
    ], data_dir)
    shown, value = out.values("shown", "value")
    check(shown == "4" and value == 4, f"the next run shows the stored 4: {shown} {value}")
    check(active(out["asking"]) and not active(out["stayed"]),
          "Escape asks before quitting; Stay stays")
    check(not active(out["tutorial"]) and active(out["stick"]), "the tutorial never shows again")


if __name__ == "__main__":
    main(test)
