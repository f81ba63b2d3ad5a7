"""Boot, the menu scene, a load by name behind the loading screen, and settings
that are saved in one run and read back in the next."""
import os

from encore_script import check, logged, main, problems, run

SAVE = "GameData.xml"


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


def test(binary, data_dir):
    boot_and_save(binary, data_dir)
    read_back(binary, data_dir)
    bad_lines(binary, data_dir)


if __name__ == "__main__":
    main(test)
