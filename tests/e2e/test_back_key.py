"""Back (Escape, a phone's back button) closes what is on top, and only that, through
the binary: on the menu's settings card it closes the card, on the quit question it
means Stay, and with nothing up it asks before quitting; in the level it opens the
pause panel, on the pause panel it resumes, on the pause panel's settings card it
closes the card, during a full-screen advert it closes the advert as its close
button would (no pause panel under it), and on the tutorial it is "Got it!"."""
import tempfile

from encore_script import LEVEL_FACING_THE_BEAR, check, main, problems, run

ESCAPE = ["key down Escape", "frames 2", "key up Escape", "frames 1"]

MENU = ["frames 3"]
LEVEL = [*LEVEL_FACING_THE_BEAR, "wait 1.2"]  # the first interstitial has loaded
FIRST_LEVEL = ["frames 2", "call Systems GameManager.LoadScene \"Level\"", "frames 3"]

MENU_PANELS = ["Canvas/QuitPanel", "Canvas/SettingsPanel"]
LEVEL_PANELS = ["Canvas/PausePanel", "Canvas/SettingsPanel", "Canvas/TutorialPanel"]

# name, how the scene is reached, what is put on top, what is shown before back
# ("advert" for the full-screen advert), and what is shown after it (every panel
# not named is hidden), with the time scale after it.
CASES = [
    ("menu, nothing up", MENU, [], [], ["Canvas/QuitPanel"], 1),
    ("menu, the quit question (Stay)", MENU, ESCAPE, ["Canvas/QuitPanel"], [], 1),
    ("menu, the settings card", MENU, ["tap Canvas/SettingsButton", "frames 2"],
     ["Canvas/SettingsPanel"], [], 1),
    ("level, nothing up", LEVEL, [], [], ["Canvas/PausePanel"], 0),
    ("level, the pause panel (resume)", LEVEL, ["tap Canvas/PauseButton", "frames 2"],
     ["Canvas/PausePanel"], [], 1),
    ("level, the pause panel's settings card", LEVEL,
     ["tap Canvas/PauseButton", "frames 2", "tap Canvas/PausePanel/SettingsButton", "frames 2"],
     ["Canvas/PausePanel", "Canvas/SettingsPanel"], ["Canvas/PausePanel"], 0),
    ("level, a full-screen advert", LEVEL, ["ads show interstitial", "frames 1"], ["advert"], [],
     1),
    ("level, the tutorial (Got it!)", FIRST_LEVEL, [], ["Canvas/TutorialPanel"], [], 1),
]


def shown(out, prefix, panels):
    """What is up: the panels shown and "advert" while one covers the game."""
    up = [p for p in panels if out[f"{prefix}{p}"]["active"]]
    return up + (["advert"] if out[f"{prefix}ads"]["interstitialVisible"] else [])


def back_case(binary, data_dir, name, start, arrange, before, after, time_scale):
    in_menu = start is MENU
    panels = MENU_PANELS if in_menu else LEVEL_PANELS

    def state(prefix):
        return [(f"{prefix}{p}", f"get {p}") for p in panels] + [(f"{prefix}ads", "ads")]

    out, _ = run(binary, [
        *start,
        *arrange,
        *state("before "),
        *ESCAPE,
        *state("after "),
        ("engine", "engine"),
        "frames 2",
        ("later", "engine"),
        ("scenes", "scenes"),
        ("saved", "get Systems DataManager.gameDataSave"),
        ("log", "log"),
    ], data_dir)
    check(shown(out, "before ", panels) == before,
          f"{name}: up before back: {shown(out, 'before ', panels)} (wanted {before})")
    check(shown(out, "after ", panels) == after,
          f"{name}: up after back: {shown(out, 'after ', panels)} (wanted {after})")
    check(out["engine"]["timeScale"] == time_scale,
          f"{name}: time scale {out['engine']['timeScale']} (wanted {time_scale})")
    # Time runs (or stands) as the time scale says: no advert holds it any more.
    moved = out["later"]["time"] - out["engine"]["time"]
    check((moved > 0) == (time_scale > 0), f"{name}: game time moved {moved} s")
    check(out["scenes"]["loaded"] == (["MainMenu"] if in_menu else ["Level"]),
          f"{name}: back changed the scene: {out['scenes']}")
    if "Canvas/TutorialPanel" in before:
        check(out["saved"]["isTutorialFinished"] is True, f"{name}: as its button, it is stored")
    check(problems(out["log"]) == [], f"{name}: {problems(out['log'])}")


def test(binary, data_dir):
    for case in CASES:
        # Each case is a first run of its own, on a data folder of its own.
        with tempfile.TemporaryDirectory(dir=data_dir) as own:
            back_case(binary, own, *case)


if __name__ == "__main__":
    main(test)
