"""The game in the background is silent, through the binary: the bear's clip stands
still while focus is away and plays on from there when it comes back; focus coming
back while an interstitial covers the game leaves the sound off until it closes."""
from encore_script import LEVEL_FACING_THE_BEAR, check, main, problems, run


def clip_time(audio):
    shared = [s for s in audio if s["path"] == "Audio"][0]
    return shared["isPlaying"], shared["time"]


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
        # Away, an advert comes up, back: the advert still holds the sound.
        "focus off",
        "ads show interstitial",
        "frames 1",
        "focus on",
        "frames 1",
        ("under_advert", "audio"),
        "wait 0.5",
        ("still_under_advert", "audio"),
        ("ads", "ads"),
        "ads close",
        "wait 0.5",
        ("closed", "audio"),
        ("log", "log"),
    ], data_dir)
    playing, t0 = clip_time(out["playing"])
    check(playing and t0 > 0, f"the bear's clip plays: {out['playing']}")
    away, t1 = clip_time(out["away"])
    still_away, t2 = clip_time(out["still_away"])
    check(away and still_away and t2 == t1 and t1 - t0 < 0.1,
          f"focus off holds the clip where it was (not stopped): {t0} {t1} {t2}")
    back, t3 = clip_time(out["back"])
    check(back and abs((t3 - t2) - 0.5) < 0.05, f"focus on plays it on from there: {t2} -> {t3}")
    _, t4 = clip_time(out["under_advert"])
    _, t5 = clip_time(out["still_under_advert"])
    check(out["ads"]["interstitialVisible"], f"the advert covers the game: {out['ads']}")
    check(t5 == t4, f"focus back under an advert leaves the sound off: {t4} {t5}")
    closed, t6 = clip_time(out["closed"])
    check(closed and abs((t6 - t5) - 0.5) < 0.05, f"the advert closed, it plays on: {t5} {t6}")
    check(problems(out["log"]) == [], f"{problems(out['log'])}")


if __name__ == "__main__":
    main(test)
