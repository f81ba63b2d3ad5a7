"""The interaction loop through the binary: stand the player in front of a character, tap
the interact button four times; the character performs, its clip plays and the
fourth press brings up an interstitial that pauses the game until it is closed."""
from encore_script import LEVEL_FACING_THE_BEAR, check, main, run


def test(binary, data_dir):
    taps = []
    for _ in range(4):
        taps += [("tap", "tap Canvas/InteractButton"), "frames 3"]
    out, _ = run(binary, [
        *LEVEL_FACING_THE_BEAR,
        "frames 2",
        ("manager", "get InteractionManager InteractionManager"),
        "wait 1.2",
        *taps,
        ("performing", "get Cast/Bramble Character.isPerforming"),
        ("presses", "get Canvas/InteractButton InteractButton.pressCount"),
        ("audio", "audio"),
        ("ads", "ads"),
        ("before", "engine"),
        "frames 30",
        ("during", "engine"),
        "ads close",
        "frames 2",
        ("after_ads", "ads"),
        ("after", "engine"),
    ], data_dir)
    manager = out["manager"]
    check(manager["currentState"] == "CanInteract" and manager["currentTarget"] == "Cast/Bramble",
          f"the ray should rest on the bear: {manager}")
    tap_lines = out.all("tap")
    check(len(tap_lines) == 4 and all(t.get("top") == "Canvas/InteractButton" for t in tap_lines),
          f"taps: {tap_lines}")
    presses, ads, before, during, after_ads, after = out.values(
        "presses", "ads", "before", "during", "after_ads", "after")
    check(out["performing"] is True, "the bear performs")
    check(presses == 0, f"the fourth press starts the count again: {presses}")
    shared = [s for s in out["audio"] if s["path"] == "Audio"][0]
    check(shared["isPlaying"] and shared["clip"] == "audio/bramble.wav", f"audio: {shared}")
    check(ads["interstitialRequests"] == 1 and ads["interstitialVisible"], f"ads: {ads}")
    check(ads["bannerRequests"] == 1 and ads["bannerVisible"], f"the banner: {ads}")
    check(during["time"] == before["time"], f"no game time passes under the advert: {before} {during}")
    check(not after_ads["interstitialVisible"] and after_ads["interstitialsShown"] == 1,
          f"closed: {after_ads}")
    check(after["time"] > during["time"], "game time runs again once the advert is closed")


if __name__ == "__main__":
    main(test)
