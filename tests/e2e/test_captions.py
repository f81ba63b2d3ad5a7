"""Captions through the binary: while a character performs, the caption above the
banner strip says who performs what; it goes when the performance ends, and a
player who turns captions off in the settings card sees none (and sees it again,
at once, on turning them back on)."""
from encore_script import LEVEL_FACING_THE_BEAR, check, main, problems, run

CARD = "Canvas/SettingsPanel/Card"


def caption(label):
    return [
        (label, "get Canvas/Caption CaptionBar"),
        (label + "_backing", "get Canvas/Caption/Backing"),
        (label + "_text", "get Canvas/Caption/Backing/Text Label.text"),
    ]


def test(binary, data_dir):
    out, _ = run(binary, [
        *LEVEL_FACING_THE_BEAR,
        "frames 2",
        *caption("idle"),
        "wait 1.2",
        "tap Canvas/InteractButton",
        "frames 3",
        *caption("performing"),
        ("clip", "get Cast/Bramble Character.clipLength"),
        ("animation", "get Cast/Bramble Character.animationLength"),
        "wait 8",
        *caption("after"),
        # Captions off through the card, from the pause panel.
        "tap Canvas/PauseButton",
        "frames 2",
        "tap Canvas/PausePanel/SettingsButton",
        "frames 2",
        ("switch", f"tap {CARD}/Captions/Switch"),
        "frames 2",
        f"tap {CARD}/Done",
        "frames 2",
        "tap Canvas/PausePanel/ResumeButton",
        "frames 2",
        "tap Canvas/InteractButton",
        "frames 3",
        ("performs", "get Cast/Bramble Character.isPerforming"),
        *caption("off"),
        "set Systems DataManager.settings.captions true",
        "frames 1",
        *caption("on_again"),
        ("log", "log"),
    ], data_dir)
    check(not out["idle"]["isShowing"] and not out["idle_backing"]["active"],
          f"no caption before anyone performs: {out['idle']}")
    performing = out["performing"]
    check(performing["isShowing"] and performing["performer"] == "Cast/Bramble",
          f"the bear performs under a caption: {performing}")
    check(out["performing_backing"]["activeInHierarchy"], "the caption's backing shows")
    check(out["performing_text"] == "\u266a Bramble dances",
          f"the caption says who performs what: {out['performing_text']!r}")
    check(max(out["clip"], out["animation"]) < 8, f"the performance fits the wait: {out}")
    check(not out["after"]["isShowing"] and not out["after_backing"]["active"],
          f"the caption goes with the performance: {out['after']}")
    check(out["switch"]["top"] == f"{CARD}/Captions/Switch", f"the switch: {out['switch']}")
    check(out["performs"] is True, "the bear performs again")
    check(not out["off"]["isShowing"] and not out["off_backing"]["active"],
          f"captions off: no caption: {out['off']}")
    check(out["on_again"]["isShowing"] and out["on_again_text"] == "\u266a Bramble dances",
          f"back on, at once: {out['on_again']}")
    check(problems(out["log"]) == [], f"nothing went wrong: {problems(out['log'])}")


if __name__ == "__main__":
    main(test)
