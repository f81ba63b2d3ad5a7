"""The settings card through the binary: opened from the main menu, its
controls change look sensitivity, invert look and captions, which are stored
in their own Settings.xml and read back by the next run, while GameData.xml
keeps its bytes; the card's music volume is the save's, as the menu's row is.
Opened from the pause panel, the new look applies to the next drag at once.
The text size steps through 100 %, 125 % and 150 % and every text on the
screen takes it at once, from the menu's card and from the pause panel's."""
import os
import xml.etree.ElementTree as ET

from encore_script import check, main, problems, run

CARD = "Canvas/SettingsPanel/Card"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def settings_file(data_dir):
    root = ET.fromstring(read(os.path.join(data_dir, "Settings.xml")))
    return {child.tag: child.text for child in root} | {"root": root.tag}


def shown(prefix=""):
    """Queries of what the card shows, each labelled with `prefix`."""
    return [
        (prefix + "sensitivity", f"get {CARD}/Sensitivity/Slider Slider.value"),
        (prefix + "sensitivity_text", f"get {CARD}/Sensitivity/Value Label.text"),
        (prefix + "invert_text", f"get {CARD}/InvertLook/Switch/Text Label.text"),
        (prefix + "volume", f"get {CARD}/Volume/Slider Slider.value"),
        (prefix + "captions_text", f"get {CARD}/Captions/Switch/Text Label.text"),
    ]


def test_menu_card(binary, data_dir):
    save = os.path.join(data_dir, "GameData.xml")
    # The menu's own volume row makes the save as it always has.
    run(binary, ["frames 3", "slider Canvas/Volume/Slider 4", "frames 3"], data_dir)
    before = read(save)
    check(b"<musicVolume>0.4</musicVolume>" in before, f"the save: {before!r}")

    out, _ = run(binary, [
        "frames 3",
        ("open", "tap Canvas/SettingsButton"),
        "frames 2",
        ("panel", "get Canvas/SettingsPanel"),
        *shown("first_"),
        ("drag", f"slider {CARD}/Sensitivity/Slider 10"),
        "frames 3",
        ("invert", f"tap {CARD}/InvertLook/Switch"),
        "frames 2",
        ("captions", f"tap {CARD}/Captions/Switch"),
        "frames 2",
        *shown("changed_"),
        ("settings", "get Systems DataManager.settings"),
        ("done", f"tap {CARD}/Done"),
        "frames 2",
        ("closed", "get Canvas/SettingsPanel"),
        ("log", "log"),
    ], data_dir)
    check(out["open"]["top"] == "Canvas/SettingsButton", f"the cog takes the tap: {out['open']}")
    check(out["panel"]["active"], "the card opens")
    first = {k: out["first_" + k] for k in
             ("sensitivity", "sensitivity_text", "invert_text", "volume", "captions_text")}
    check(first == {"sensitivity": 20, "sensitivity_text": "100%", "invert_text": "Off",
                    "volume": 4, "captions_text": "On"},
          f"the card shows the defaults and the stored volume: {first}")
    for label in ("drag", "invert", "captions"):
        check(out[label]["top"].startswith(CARD), f"{label} reaches the card: {out[label]}")
    check(out["changed_sensitivity"] == 10 and out["changed_sensitivity_text"] == "50%",
          f"the slider: {out['changed_sensitivity']} {out['changed_sensitivity_text']}")
    check(out["changed_invert_text"] == "On" and out["changed_captions_text"] == "Off",
          f"the switches: {out['changed_invert_text']} {out['changed_captions_text']}")
    check(out["settings"] == {"lookSensitivity": 0.5, "invertLook": True, "captions": False,
                              "textSize": 1},
          f"the settings in memory: {out['settings']}")
    check(not out["closed"]["active"], "Done closes the card")
    check(problems(out["log"]) == [], f"nothing went wrong: {problems(out['log'])}")
    check(read(save) == before, "GameData.xml keeps its bytes when only the settings change")
    stored = settings_file(data_dir)
    check(stored == {"root": "Settings", "lookSensitivity": "0.5", "invertLook": "true",
                     "captions": "false", "textSize": "1"}, f"Settings.xml: {stored}")
    leftovers = [n for n in os.listdir(data_dir) if ".tmp" in n]
    check(leftovers == [], f"no temporary files: {leftovers}")

    # The next run reads them back; the card's volume is the save's volume.
    written = read(os.path.join(data_dir, "Settings.xml"))
    out, _ = run(binary, [
        "frames 3",
        ("settings", "get Systems DataManager.settings"),
        "tap Canvas/SettingsButton",
        "frames 2",
        *shown(),
        f"slider {CARD}/Volume/Slider 9",
        "frames 3",
        ("menu_volume", "get Canvas/Volume/Slider Slider.value"),
        ("menu_text", "get Canvas/Volume/Value Label.text"),
        ("stored_volume", "get Systems DataManager.gameDataSave.audio.musicVolume"),
        ("log", "log"),
    ], data_dir)
    check(out["settings"] == {"lookSensitivity": 0.5, "invertLook": True, "captions": False,
                              "textSize": 1},
          f"read back by the next run: {out['settings']}")
    again = {k: out[k] for k in
             ("sensitivity", "sensitivity_text", "invert_text", "volume", "captions_text")}
    check(again == {"sensitivity": 10, "sensitivity_text": "50%", "invert_text": "On",
                    "volume": 4, "captions_text": "Off"}, f"the card shows them: {again}")
    check(out["stored_volume"] == 0.9, f"the card's volume is stored: {out['stored_volume']}")
    check(out["menu_volume"] == 9 and out["menu_text"] == "9",
          f"the menu's row follows: {out['menu_volume']} {out['menu_text']}")
    check(b"<musicVolume>0.9</musicVolume>" in read(save), "in GameData.xml, as the menu's row")
    check(read(os.path.join(data_dir, "Settings.xml")) == written,
          "the volume is not one of the player settings")
    check(problems(out["log"]) == [], f"nothing went wrong: {problems(out['log'])}")


def drag(label):
    """A 60 px drag right and 20 px up in the look area, and the view after it."""
    return [
        "touch down 0 900 550", "frames 1",
        "touch move 0 960 570", "frames 1",
        "touch up 0", "frames 2",
        (label + "_yaw", "get Player Transform.eulerAngles"),
        (label + "_pitch", "get Player FirstPersonController.pitchAngle"),
    ]


def test_pause_card(binary, data_dir):
    out, _ = run(binary, [
        "frames 2",
        "call Systems GameManager.LoadScene \"Level\"",
        "set Systems DataManager.gameDataSave.isTutorialFinished true",
        "frames 3",
        "set Player Transform.eulerAngles [0, 0, 0]",
        "set Player FirstPersonController.pitchAngle 0",
        "frames 1",
        *drag("designed"),
        "set Player Transform.eulerAngles [0, 0, 0]",
        "set Player FirstPersonController.pitchAngle 0",
        "tap Canvas/PauseButton",
        "frames 2",
        ("open", "tap Canvas/PausePanel/SettingsButton"),
        "frames 2",
        ("panel", "get Canvas/SettingsPanel"),
        f"slider {CARD}/Sensitivity/Slider 10",
        "frames 3",
        f"tap {CARD}/InvertLook/Switch",
        "frames 2",
        f"tap {CARD}/Done",
        "frames 2",
        ("paused", "get Canvas/PausePanel"),
        "tap Canvas/PausePanel/ResumeButton",
        "frames 2",
        *drag("changed"),
        # The slowest look, for a dense phone screen: 5% of the designed one.
        "set Player Transform.eulerAngles [0, 0, 0]",
        "set Player FirstPersonController.pitchAngle 0",
        "tap Canvas/PauseButton",
        "frames 2",
        "tap Canvas/PausePanel/SettingsButton",
        "frames 2",
        f"slider {CARD}/Sensitivity/Slider 1",
        "frames 3",
        ("slowest_text", f"get {CARD}/Sensitivity/Value Label.text"),
        f"tap {CARD}/Done",
        "frames 2",
        "tap Canvas/PausePanel/ResumeButton",
        "frames 2",
        *drag("slowest"),
        ("log", "log"),
    ], data_dir, extra_args=["--screen", "1280x720"])
    check(out["open"]["top"] == "Canvas/PausePanel/SettingsButton",
          f"the pause panel's cog takes the tap: {out['open']}")
    check(out["panel"]["active"], "the card opens over the pause panel")
    check(out["paused"]["active"], "closing the card goes back to the pause panel")
    # The look counts screen pixels: a degree a pixel by design.
    yaw, pitch = out["designed_yaw"][1], out["designed_pitch"]
    check(abs(yaw - 60) < 0.5 and abs(pitch + 20) < 0.5,
          f"the designed look: 60 px right turns 60 degrees, 20 px up tilts 20: {yaw} {pitch}")
    yaw, pitch = out["changed_yaw"][1], out["changed_pitch"]
    check(abs(yaw - 30) < 0.5, f"half the sensitivity turns half as far: {yaw}")
    check(abs(pitch - 10) < 0.5, f"inverted, the same drag tilts the other way: {pitch}")
    yaw, pitch = out["slowest_yaw"][1], out["slowest_pitch"]
    check(out["slowest_text"] == "5%", f"the slider reaches 5%: {out['slowest_text']}")
    check(abs(yaw - 3) < 0.05 and abs(pitch - 1) < 0.05,
          f"at 5% the 60 px drag turns 3 degrees and tilts 1: {yaw} {pitch}")
    check(problems(out["log"]) == [], f"nothing went wrong: {problems(out['log'])}")
    stored = settings_file(data_dir)
    check(stored["lookSensitivity"] == "0.05" and stored["invertLook"] == "true",
          f"stored from the pause panel too: {stored}")


def text_sizes(layout):
    """Each canvas label's drawn font size, by path."""
    return {e["path"]: e["fontSize"] for e in layout
            if e["fontSize"] and not e["path"].startswith("GUI/")}


def check_scaled(before, after, times, what):
    """Every text of `before` shows, `times` as high (to the pixel of its face)."""
    missing = before.keys() - after.keys()
    check(not missing, f"{what}: these texts went: {missing}")
    wrong = {p: (before[p], after[p]) for p in before if abs(after[p] - before[p] * times) > 1}
    check(not wrong, f"{what}: not {times} times as high: {wrong}")
    check(len(before) >= 5, f"{what}: too few texts to judge: {before}")


TEXT_SIZE = f"{CARD}/TextSize/Button"


def test_text_size(binary, data_dir):
    out, _ = run(binary, [
        "frames 3",
        "tap Canvas/SettingsButton",
        "frames 2",
        ("designed", "layout"),
        ("first", f"get {TEXT_SIZE}/Text Label.text"),
        ("tap", f"tap {TEXT_SIZE}"),
        "frames 2",
        ("larger", "layout"),
        ("second", f"get {TEXT_SIZE}/Text Label.text"),
        f"tap {TEXT_SIZE}",
        "frames 2",
        ("largest", "layout"),
        ("third", f"get {TEXT_SIZE}/Text Label.text"),
        ("settings", "get Systems DataManager.settings.textSize"),
        ("log", "log"),
    ], data_dir)
    check(out["tap"]["top"] == TEXT_SIZE, f"the text size button takes the tap: {out['tap']}")
    shown = (out["first"], out["second"], out["third"])
    check(shown == ("100%", "125%", "150%"), f"the button steps through the sizes: {shown}")
    designed = text_sizes(out["designed"])
    check({"Canvas/Tagline", f"{CARD}/Captions/Caption", f"{TEXT_SIZE}/Text"} <= designed.keys(),
          f"the menu and the card are measured: {designed.keys()}")
    check_scaled(designed, text_sizes(out["larger"]), 1.25, "at 125 %, the menu and the card")
    check_scaled(designed, text_sizes(out["largest"]), 1.5, "at 150 %, the menu and the card")
    check(out["settings"] == 1.5, f"in memory: {out['settings']}")
    check(settings_file(data_dir)["textSize"] == "1.5", f"stored: {settings_file(data_dir)}")
    check(problems(out["log"]) == [], f"nothing went wrong: {problems(out['log'])}")

    # The next run starts at the stored size; from the pause panel it goes
    # round to 100 % and the level's texts follow at once.
    out, _ = run(binary, [
        "frames 3",
        ("menu", "layout"),
        "call Systems GameManager.LoadScene \"Level\"",
        "set Systems DataManager.gameDataSave.isTutorialFinished true",
        "frames 3",
        "tap Canvas/PauseButton",
        "frames 2",
        "tap Canvas/PausePanel/SettingsButton",
        "frames 2",
        ("shown", f"get {TEXT_SIZE}/Text Label.text"),
        ("level_largest", "layout"),
        f"tap {TEXT_SIZE}",
        "frames 2",
        ("level_designed", "layout"),
        ("after", f"get {TEXT_SIZE}/Text Label.text"),
        ("log", "log"),
    ], data_dir)
    menu = {p: size for p, size in text_sizes(out["menu"]).items() if not p.startswith(CARD)}
    check_scaled({p: designed[p] for p in menu}, menu, 1.5, "the next run's menu")
    check(out["shown"] == "150%" and out["after"] == "100%",
          f"the card shows the stored size, then the first again: {out['shown']} {out['after']}")
    level = text_sizes(out["level_designed"])
    check({"Canvas/AdButton/Text", "Canvas/PausePanel/Volume/Caption"} <= level.keys(),
          f"the HUD and the pause panel are measured: {level.keys()}")
    check_scaled(level, text_sizes(out["level_largest"]), 1.5, "the level, back to 100 %")
    check(settings_file(data_dir)["textSize"] == "1", f"stored: {settings_file(data_dir)}")
    check(problems(out["log"]) == [], f"nothing went wrong: {problems(out['log'])}")


def test(binary, data_dir):
    test_menu_card(binary, os.path.join(data_dir, "menu"))
    test_pause_card(binary, os.path.join(data_dir, "level"))
    test_text_size(binary, os.path.join(data_dir, "text"))


if __name__ == "__main__":
    main(test)
