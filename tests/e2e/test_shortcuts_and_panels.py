"""Keys a player presses while something is over the game, through the binary: the
note button's E presses only where a finger could (not while paused, not under a
panel, the loading screen or an advert); W A S D, Space, Shift and Ctrl do not move
the player under the tutorial card or the pause panel; Escape on the tutorial is
"Got it!", and Escape on the quit question means Stay."""
import tempfile

from encore_script import LEVEL_FACING_THE_BEAR, check, main, problems, run

FACE_THE_BEAR = [
    *LEVEL_FACING_THE_BEAR,
    "wait 1.2",  # the ray rests on the bear and the first interstitial has loaded
]

ESCAPE = ["key down Escape", "frames 2", "key up Escape", "frames 1"]

def show(path):
    """Shows an object as a scene's wiring would: through the back key's calls."""
    calls = f'[{{"target": "{path}", "call": "GameObject.SetActive", "argument": true}}]'
    return [f"set UI BackButtonHandler.onBack {calls}", "call UI BackButtonHandler.Back"]


# What is over the note button (or what state the game is in) when E goes down four
# times, and whether the presses reach it.
SHORTCUT_CASES = [
    ("nothing in the way", [], True),
    ("paused behind the pause panel (Escape)", ESCAPE, False),
    ("paused behind the pause panel (the pause button)", ["tap Canvas/PauseButton", "frames 3"],
     False),
    ("paused with no panel shown", ["call UI UIManager.PauseGame true"], False),
    ("the pause panel over it while time runs",
     ["tap Canvas/PauseButton", "frames 3", "call UI UIManager.PauseGame false"], False),
    ("the loading screen's higher canvas over it", show("Systems/LoadingScreen"), False),
    ("an interstitial over it", ["ads show interstitial", "frames 1"], False),
    ("the button switched off", ["set Canvas/InteractButton Button.interactable false"], False),
]


def press_e_four_times():
    lines = []
    for _ in range(4):
        lines += ["key down E", "frames 2", "key up E", "frames 2"]
    return lines


def shortcut_cases(binary, data_dir):
    for name, arrange, reaches in SHORTCUT_CASES:
        out, _ = run(binary, [
            *FACE_THE_BEAR,
            ("state", "get InteractionManager InteractionManager.currentState"),
            *arrange,
            ("ads_before", "ads"),
            *press_e_four_times(),
            ("clicks", "get Canvas/InteractButton Button.clickCount"),
            ("performing", "get Cast/Bramble Character.isPerforming"),
            ("ads", "ads"),
            ("log", "log"),
        ], data_dir)
        check(out["state"] == "CanInteract", f"{name}: the bear is in reach first: {out['state']}")
        clicks, performing, ads = out.values("clicks", "performing", "ads")
        requests = ads["interstitialRequests"] - out["ads_before"]["interstitialRequests"]
        if reaches:
            check(clicks == 4 and performing is True and requests == 1,
                  f"{name}: four presses, the bear performs, the fourth brings an advert: "
                  f"{clicks} {performing} {ads}")
        else:
            check(clicks == 0 and performing is False and requests == 0,
                  f"{name}: E must not press the button: clicks {clicks}, performing "
                  f"{performing}, {ads}")
        check(problems(out["log"]) == [], f"{name}: {problems(out['log'])}")


MOVE_KEYS = ["W", "RightArrow", "LeftShift", "LeftControl"]


def hold_every_move_key():
    return [f"key down {k}" for k in MOVE_KEYS] + ["frames 1", "key down Space", "frames 1",
                                                   "key up Space"]


def release_every_move_key():
    return [f"key up {k}" for k in MOVE_KEYS] + ["frames 2"]


def movement_under_panels(binary, data_dir):
    out, _ = run(binary, [
        "frames 2",
        "call Systems GameManager.LoadScene \"Level\"",
        "frames 5",
        ("tutorial", "get Canvas/TutorialPanel"),
        ("start", "get Player Transform"),
        *hold_every_move_key(),
        "wait 1",
        ("under_card", "get Player Transform"),
        ("under_card_fpc", "get Player FirstPersonController"),
        *release_every_move_key(),
        # Back on the card is its "Got it!"; the keys walk from then on.
        *ESCAPE,
        ("after_back", "get Canvas/TutorialPanel"),
        ("pause_after_back", "get Canvas/PausePanel"),
        ("finished", "get Systems DataManager.gameDataSave.isTutorialFinished"),
        ("stick", "get Canvas/Joystick"),
        ("free_start", "get Player Transform.position"),
        "key down W",
        "wait 0.5",
        "key up W",
        "frames 30",
        ("free_end", "get Player Transform.position"),
        # The next Escape pauses behind the panel: the keys do nothing there.
        *ESCAPE,
        ("panel", "get Canvas/PausePanel"),
        ("paused_start", "get Player Transform"),
        *hold_every_move_key(),
        "wait 0.5",
        ("under_panel", "get Player Transform"),
        ("under_panel_fpc", "get Player FirstPersonController"),
        *release_every_move_key(),
        "tap Canvas/PausePanel/ResumeButton",
        "frames 3",
        ("resumed", "engine"),
        "wait 0.5",
        ("after_resume", "get Player Transform"),
        ("log", "log"),
    ], data_dir)
    check(out["tutorial"]["active"], "a first level start shows the tutorial")

    def still(a, b, what):
        moved = max(abs(x - y) for x, y in zip(a["position"], b["position"]))
        check(moved < 0.02, f"{what}: the player moved {moved} m: {a['position']} -> "
                            f"{b['position']}")
        check(b["localScale"] == a["localScale"], f"{what}: crouched: {b['localScale']}")

    still(out["start"], out["under_card"], "under the tutorial card")
    fpc = out["under_card_fpc"]
    check(not fpc["walking"] and not fpc["sprinting"] and not fpc["crouched"],
          f"under the tutorial card: {fpc}")
    check(not out["after_back"]["active"] and not out["pause_after_back"]["active"],
          "Escape on the tutorial closes it, and does not pause")
    check(out["finished"] is True and out["stick"]["active"],
          "closed by Escape as by its button: stored, and the controls shown")
    walked = out["free_end"][2] - out["free_start"][2]
    check(walked > 1.0, f"with nothing over the game W walks: {walked} m")
    check(out["panel"]["active"], "the second Escape pauses behind the panel")
    still(out["paused_start"], out["under_panel"], "under the pause panel")
    fpc = out["under_panel_fpc"]
    check(not fpc["sprinting"] and not fpc["crouched"], f"under the pause panel: {fpc}")
    check(out["resumed"]["timeScale"] == 1, "resumed")
    still(out["paused_start"], out["after_resume"], "after resuming (no jump was kept)")
    check(problems(out["log"]) == [], f"{problems(out['log'])}")


def back_on_the_quit_question(binary, data_dir):
    out, _ = run(binary, [
        "frames 3",
        *ESCAPE,
        ("asking", "get Canvas/QuitPanel"),
        *ESCAPE,
        ("stayed", "get Canvas/QuitPanel"),
        ("scenes", "scenes"),
        ("log", "log"),
    ], data_dir)
    check(out["asking"]["active"], "Escape in the menu asks before quitting")
    check(not out["stayed"]["active"] and out["scenes"]["loaded"] == ["MainMenu"],
          f"a second Escape means Stay: {out['stayed']['active']} {out['scenes']}")
    check(problems(out["log"]) == [], f"{problems(out['log'])}")


def test(binary, data_dir):
    # Each part starts as a first run, on a data folder of its own.
    for part in (shortcut_cases, movement_under_panels, back_on_the_quit_question):
        with tempfile.TemporaryDirectory(dir=data_dir) as own:
            part(binary, own)


if __name__ == "__main__":
    main(test)
