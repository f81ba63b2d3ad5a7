"""Boot, the menu scene, a load by name behind the loading screen, and settings
that are saved in one run and read back in the next. The very first frame
drawn is the loading screen, not the boot scene's empty sky."""
import os

from encore_script import check, logged, main, problems, run
from test_render_offscreen import decode_png

SAVE = "GameData.xml"
BACKDROP = (31, 20, 56)  # the loading screen's colour (0.12, 0.08, 0.22)


def boot_and_save(binary, data_dir):
    out, _ = run(binary, [
        ("boot", "scenes"),
        "frames 1",
        ("menu", "scenes"),
        ("boot_loaders", "find BootLoader"),
        ("screen_before", "get Systems/LoadingScreen"),
        ("load_call", "call Systems GameManager.LoadScene \"Level\""),
        ("screen_loading", "get Systems/LoadingScreen"),
        ("current", "get Systems GameManager._currentScene"),
        "frames 2",
        ("level", "scenes"),
        ("screen_after", "get Systems/LoadingScreen"),
        ("slow", "find SlowMotionManager"),
        "set Systems DataManager.gameDataSave.audio.musicVolume 0.4",
        "set Systems DataManager.gameDataSave.isTutorialFinished true",
        ("save", "call Systems DataManager.SaveData"),
        ("log", "log"),
    ], data_dir)
    boot, menu, level, log = out.values("boot", "menu", "level", "log")
    check(out["load_call"] == {"ok": True}, f"LoadScene: {out['load_call']}")
    check(boot["loaded"] == ["Boot"], f"the game starts in the boot scene: {boot}")
    check(boot["build"] == ["Boot", "MainMenu", "Level", "Showcase"], f"build list: {boot}")
    check(menu["loaded"] == ["MainMenu"], f"boot should move on to the menu: {menu}")
    check(out["boot_loaders"] == [],
          f"the boot loader should be gone with its scene: {out['boot_loaders']}")
    check(not out["screen_before"]["active"], "the loading screen starts hidden")
    check(out["screen_loading"]["active"], "the loading screen shows while the level loads")
    check(out["current"] == "Level", f"_currentScene: {out['current']}")
    check(level["loaded"] == ["Level"], f"the level should be the only scene: {level}")
    check(not out["screen_after"]["active"], "the loading screen hides when the load completes")
    check(out["slow"] == ["SlowMotion"], f"the level holds a slow-motion manager: {out['slow']}")
    check(out["save"] == {"ok": True}, f"SaveData: {out['save']}")
    check(logged(log, "info", "BootLoader"), f"boot line missing from the log: {log}")
    check(logged(log, "info", "saved"), f"save line missing from the log: {log}")
    check(problems(log) == [], f"boot, load and save went wrong somewhere: {problems(log)}")
    check(os.path.exists(os.path.join(data_dir, SAVE)), "the save file was not written")


def read_back(binary, data_dir):
    out, _ = run(binary, [
        "frames 3",
        ("data", "get Systems DataManager.gameDataSave"),
        ("loaded", "get Systems DataManager.hasLoaded"),
    ], data_dir)
    data, loaded = out.values("data", "loaded")
    check(data == {"audio": {"musicVolume": 0.4}, "isTutorialFinished": True},
          f"settings did not survive the restart: {data}")
    check(loaded is True, "the second run should have loaded the file")


def bad_lines(binary, data_dir):
    out, _ = run(binary, ["frames 1", ("nowhere", "get Nowhere")], data_dir, expect_code=2)
    check(len(out) == 1 and "error" in out["nowhere"], f"a bad path should print one error: {out}")
    out, _ = run(binary, [("load", "call Systems GameManager.LoadScene \"NoSuchScene\""),
                          "frames 1", ("log", "log")], data_dir)
    check(out["load"] == {"ok": True}, f"a refused load is not a script error: {out}")
    check(logged(out["log"], "error", "NoSuchScene"),
          f"refused load not logged as an error: {out['log']}")


def backdrop_share(path):
    """The share of a screenshot's pixels in the loading screen's backdrop colour."""
    width, height, channels, rows = decode_png(path)
    hits = total = 0
    for y in range(0, height, 4):
        for x in range(0, width, 4):
            r, g, b = rows[y][x * channels:x * channels + 3]
            hits += abs(r - BACKDROP[0]) <= 3 and abs(g - BACKDROP[1]) <= 3 and abs(b - BACKDROP[2]) <= 3
            total += 1
    return hits / total


def first_frames(binary, data_dir):
    boot_shot = os.path.join(data_dir, "boot.png")
    menu_shot = os.path.join(data_dir, "menu.png")
    out, _ = run(binary, [
        "frames 1",  # the boot scene's frame; the menu loads at its end
        ("boot_shot", f"screenshot {boot_shot}"),
        ("menu", "scenes"),
        "frames 2",
        ("menu_shot", f"screenshot {menu_shot}"),
        ("screen", "get Systems/LoadingScreen"),
        ("log", "log"),
    ], data_dir, mode="--offscreen", extra_args=["--screen", "320x180"])
    check(out["menu"]["loaded"] == ["MainMenu"], f"the menu follows the boot frame: {out['menu']}")
    boot, menu = backdrop_share(boot_shot), backdrop_share(menu_shot)
    check(boot > 0.5, f"the first frame shows the loading screen ({boot:.0%} backdrop)")
    check(menu < 0.05, f"the menu's frames do not ({menu:.0%} backdrop)")
    check(not out["screen"]["active"], "the loading screen is hidden once the menu shows")
    check(problems(out["log"]) == [], f"the boot went wrong somewhere: {problems(out['log'])}")


def test(binary, data_dir):
    first_frames(binary, data_dir)
    boot_and_save(binary, data_dir)
    read_back(binary, data_dir)
    bad_lines(binary, data_dir)


if __name__ == "__main__":
    main(test)
