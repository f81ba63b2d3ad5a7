"""Presses that would otherwise look dead, through the binary: beside the AD button
a card says "Loading..." for a moment while no advert is ready (and nothing shows
when one is), and
settings that cannot be saved are told once: "Settings can't be saved"."""
import os

from encore_script import check, main, problems, run


def advert_button(binary, data_dir):
    out, _ = run(binary, [
        "frames 2",
        "call Systems GameManager.LoadScene \"Level\"",
        "set Systems DataManager.gameDataSave.isTutorialFinished true",
        "frames 3",
        ("resting", "get Canvas/AdButton/Notice/Text Label.text"),
        ("hidden", "get Canvas/AdButton/Notice"),
        ("face", "get Canvas/AdButton/Text Label.text"),
        "tap Canvas/AdButton",
        "frames 2",
        ("loading", "get Canvas/AdButton/Notice/Text Label"),
        ("shown", "get Canvas/AdButton/Notice"),
        ("face_loading", "get Canvas/AdButton/Text Label.text"),
        ("ads_loading", "ads"),
        "wait 2",
        ("after", "get Canvas/AdButton/Notice/Text Label.text"),
        ("gone", "get Canvas/AdButton/Notice"),
        "tap Canvas/AdButton",
        "frames 2",
        ("ready", "get Canvas/AdButton/Notice/Text Label.text"),
        ("still_gone", "get Canvas/AdButton/Notice"),
        ("ads_ready", "ads"),
        ("log", "log"),
    ], data_dir)
    resting, loading, after, ready = out.values("resting", "loading", "after", "ready")
    check(not out["hidden"]["active"], "no notice before the press")
    check(loading["text"] == "Loading..." and out["shown"]["active"] and
          not out["ads_loading"]["interstitialVisible"],
          f"no advert ready: the card beside the button says so: {loading['text']} "
          f"{out['ads_loading']}")
    check(out["face_loading"] == out["face"] == "<b>AD</b>", "the button keeps its own word")
    check(after == resting and not out["gone"]["active"],
          f"a moment later the notice is gone: {after!r}")
    check(ready == resting and not out["still_gone"]["active"] and
          out["ads_ready"]["interstitialVisible"],
          f"with one ready the advert shows and nothing is said: {ready!r} {out['ads_ready']}")
    check(problems(out["log"]) == [], f"{problems(out['log'])}")


def unsaved_settings(binary, data_dir):
    # A folder where the save's lock goes: no save can be written, as in a read-only folder.
    os.mkdir(os.path.join(data_dir, "GameData.xml.lock"))
    out, _ = run(binary, [
        "frames 3",
        ("hidden", "get Systems/SaveNotice/Card"),
        "slider Canvas/Volume/Slider 4",
        "frames 3",
        ("told", "get Systems/SaveNotice/Card"),
        ("text", "get Systems/SaveNotice/Card/Text Label.text"),
        "wait 3.5",
        ("gone", "get Systems/SaveNotice/Card"),
        "slider Canvas/Volume/Slider 6",
        "frames 3",
        ("again", "get Systems/SaveNotice/Card"),
        ("shown", "get Canvas/Volume/Value Label.text"),
        ("log", "log"),
    ], data_dir)
    check(not out["hidden"]["active"], "no notice before anything fails")
    check(out["told"]["active"] and out["text"] == "Settings can't be saved",
          f"the failed save is told: {out['told']['active']} {out['text']!r}")
    check(not out["gone"]["active"], "the notice goes after a few seconds")
    check(not out["again"]["active"], "a second failure is not told again")
    check(out["shown"] == "6", f"the game goes on with the change: {out['shown']}")
    errors = [line for line in problems(out["log"]) if "not saved" in line["text"]]
    check(len(errors) == 2 and len(problems(out["log"])) == 2,
          f"each failure is logged, nothing else: {problems(out['log'])}")


def test(binary, data_dir):
    for part in (advert_button, unsaved_settings):
        own = os.path.join(data_dir, part.__name__)
        os.mkdir(own)
        part(binary, own)


if __name__ == "__main__":
    main(test)
