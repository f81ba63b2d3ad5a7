"""The main menu's buttons through the real touch routing: play loads the level
behind the loading screen, showcase loads the showcase, exit quits the game
(and ends the script)."""
from encore_script import check, main, run


def test(binary, data_dir):
    out, _ = run(binary, [
        "frames 2",
        ("menu", "scenes"),
        ("tap", "tap Canvas/PlayButton"),
        "frames 2",
        ("loading", "get Systems/LoadingScreen"),
        "frames 3",
        ("level", "scenes"),
        ("loaded", "get Systems/LoadingScreen"),
    ], data_dir)
    menu, tap, loading, level, loaded = out.values("menu", "tap", "loading", "level", "loaded")
    check(menu["loaded"] == ["MainMenu"], f"the menu: {menu}")
    check(tap["top"] == "Canvas/PlayButton", f"the tap lands on play: {tap}")
    check(loading["active"], "the loading screen shows while the level loads")
    check(level["loaded"] == ["Level"], f"play leads to the level: {level}")
    check(not loaded["active"], "the loading screen hides again")
    out, _ = run(binary, ["frames 2", ("tap", "tap Canvas/ShowcaseButton"), "frames 5",
                          ("showcase", "scenes")], data_dir)
    tap, showcase = out.values("tap", "showcase")
    check(tap["top"] == "Canvas/ShowcaseButton" and showcase["loaded"] == ["Showcase"],
          f"the showcase button leads to the showcase: {out}")
    out, _ = run(binary, ["frames 2", ("tap", "tap Canvas/ExitButton"), "frames 5",
                          ("after", "scenes")], data_dir)
    check(len(out) == 1 and "after" not in out, f"exit quits before the script's end: {out}")


if __name__ == "__main__":
    main(test)
