"""The game in the background is silent, through the binary: the bear's clip stands
still while focus is away, and coming back leaves it held behind the pause panel
that focus loss opened, until resume plays it on from there; an interstitial over
a playing level holds the sound until it closes, and focus coming back while one
covers the game leaves the sound off."""
from encore_script import LEVEL_FACING_THE_BEAR, check, main, problems, run


def clip_time(audio):
    shared = [s for s in audio if s["path"] == "Audio"][0]
    return shared["isPlaying"], shared["time"]


RESUME = ["tap Canvas/PausePanel/ResumeButton", "frames 2"]


def test(binary, data_dir):
    out, _ = run(binary, [
        *LEVEL_FACING_THE_BEAR,
        "wait 1.2",
        "tap Canvas/InteractButton",
        "frames 3",
        ("playing", "audio"),
        "focus off",
        "frames 1",
        ("away", "audio"),
        "wait 1",
        ("still_away", "audio"),
        "focus on",
        "wait 0.5",
        ("back", "audio"),
        *RESUME,
        ("resumed", "audio"),
        "wait 0.5",
        ("on", "audio"),
        # An advert over the playing level holds the sound; closed, it plays on.
        "ads show interstitial",
        "frames 1",
        ("advert", "audio"),
        "wait 0.5",
        ("still_advert", "audio"),
        ("ads", "ads"),
        "ads close",
        "wait 0.5",
        ("closed", "audio"),
        # Away under an advert, back: the advert still holds the sound.
        "wait 1",  # the next interstitial loads
        "ads show interstitial",
        "frames 1",
        "focus off",
        "frames 1",
        "focus on",
        "frames 1",
        ("under_advert", "audio"),
        "wait 0.5",
        ("still_under_advert", "audio"),
        "ads close",
        "frames 1",
        *RESUME,
        "wait 0.5",
        ("after_all", "audio"),
        ("log", "log"),
    ], data_dir)
    playing, t0 = clip_time(out["playing"])
    check(playing and t0 > 0, f"the bear's clip plays: {out['playing']}")
    away, t1 = clip_time(out["away"])
    still_away, t2 = clip_time(out["still_away"])
    check(not away and not still_away and t2 == t1 and t1 - t0 < 0.1,
          f"focus off holds the clip where it was: {t0} {t1} {t2}")
    back, t3 = clip_time(out["back"])
    check(not back and t3 == t2, f"focus on leaves it held behind the pause panel: {t2} {t3}")
    resumed, t4 = clip_time(out["resumed"])
    on, t5 = clip_time(out["on"])
    check(resumed and 0 <= t4 - t3 < 0.05 and on and abs((t5 - t4) - 0.5) < 0.05,
          f"resume plays it on from there: {t3} -> {t4} -> {t5}")
    _, t6 = clip_time(out["advert"])
    _, t7 = clip_time(out["still_advert"])
    check(out["ads"]["interstitialVisible"], f"the advert covers the game: {out['ads']}")
    check(t7 == t6, f"the advert holds the sound: {t6} {t7}")
    closed, t8 = clip_time(out["closed"])
    check(closed and abs((t8 - t7) - 0.5) < 0.05, f"the advert closed, it plays on: {t7} {t8}")
    _, t9 = clip_time(out["under_advert"])
    _, t10 = clip_time(out["still_under_advert"])
    check(t10 == t9, f"focus back under an advert leaves the sound off: {t9} {t10}")
    after, t11 = clip_time(out["after_all"])
    check(after and abs((t11 - t10) - 0.5) < 0.05,
          f"advert closed and resumed, it plays on: {t10} {t11}")
    check(problems(out["log"]) == [], f"{problems(out['log'])}")


if __name__ == "__main__":
    main(test)
