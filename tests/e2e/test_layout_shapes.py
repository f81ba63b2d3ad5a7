"""Every screen of the game at every phone shape, from an upright 9:21 phone
through 4:3 to a 21:9 one held sideways: the menu, the quit question, the
loading screen, the first-run tutorial, the level's controls with the house
banner, the pause panel, both full-screen adverts, the AD button's "Loading...",
the showcase, the settings card from the menu and from the pause panel, a
performance's caption, and the notice that settings cannot be saved. On each,
`layout` must show every element on the screen and every label's text inside
its rectangle. On a 6-inch 9:20 phone (1080x2400), held either way, every
control is at least 9 mm across."""
import math
import os

from encore_script import check, main, problems, run

SHAPES = {"9:21": (1080, 2520), "9:16": (1080, 1920), "4:3": (1440, 1080),
          "16:9": (1920, 1080), "21:9": (2520, 1080)}
PHONE = (1080, 2400)  # a 6-inch 9:20 phone
PHONE_INCHES = 6.0
MIN_CONTROL_MM = 9.0
SLACK = 0.5  # pixels: rectangles come from float sums

SCREENS = ["menu", "quit", "menu_settings", "loading", "tutorial", "hud", "caption", "pause",
           "pause_settings", "interstitial", "ad_loading", "rewarded", "showcase"]
CARD = "Canvas/SettingsPanel/Card"


def controls(scene):
    """The queries that list a scene's controls, objects with a Button, a Slider
    or a Joystick (each in its own answer, labelled by the scene)."""
    return [(f"{kind}_{scene}", f"find {kind}") for kind in ("Button", "Slider", "Joystick")]


def control_paths(out):
    return {path for a in out.answers if a.label and a.label.split("_")[0] in
            ("Button", "Slider", "Joystick") for path in a.value}


def tour():
    """A script that stops at each screen with a `layout`."""
    return [
        "frames 3",
        ("menu", "layout"),
        *controls("menu"),
        "key down Escape",
        "frames 2",
        "key up Escape",
        ("quit", "layout"),
        "tap Canvas/QuitPanel/Card/No",
        "frames 2",
        "tap Canvas/SettingsButton",
        "frames 2",
        ("menu_settings", "layout"),
        f"tap {CARD}/Done",
        "frames 2",
        "call Systems GameManager.LoadScene \"Level\"",
        ("loading", "layout"),
        "frames 4",
        ("tutorial", "layout"),
        *controls("level"),
        "tap Canvas/TutorialPanel/Card/Done",
        "frames 2",
        # The sprint bar shows while sprinting; the banner a second and its
        # load after start.
        "key down LeftShift",
        "joystick 0 1",
        "wait 2",
        ("hud", "layout"),
        ("ads_up", "ads"),
        "joystick 0 0",
        "key up LeftShift",
        # The bear performs: its caption shows above the banner strip.
        "set Player Transform.position [0, 1, 11]",
        "set Player Transform.eulerAngles [0, 0, 0]",
        "set Player FirstPersonController.pitchAngle 2",
        "frames 2",
        "tap Canvas/InteractButton",
        "frames 3",
        ("caption", "layout"),
        "tap Canvas/PauseButton",
        "frames 2",
        ("pause", "layout"),
        "tap Canvas/PausePanel/SettingsButton",
        "frames 2",
        ("pause_settings", "layout"),
        f"tap {CARD}/Done",
        "frames 2",
        "tap Canvas/PausePanel/ResumeButton",
        "frames 2",
        "ads show interstitial",
        "frames 2",
        ("interstitial", "layout"),
        "ads close",
        # The next advert is still loading: the AD button says so.
        "tap Canvas/AdButton",
        "frames 2",
        ("ad_loading", "layout"),
        ("ad_text", "get Canvas/AdButton/Text Label.text"),
        "ads show rewarded",
        "wait 0.6",
        ("rewarded", "layout"),
        "ads close",
        "call Systems GameManager.LoadScene \"Showcase\"",
        "frames 4",
        ("showcase", "layout"),
        *controls("showcase"),
        ("log", "log"),
    ]


def off_screen(element, width, height):
    x, y, w, h = element["rect"]
    return x < -SLACK or y < -SLACK or x + w > width + SLACK or y + h > height + SLACK


def notice_tour():
    """The menu with the notice that a setting could not be saved."""
    return [
        "frames 3",
        "slider Canvas/Volume/Slider 4",
        "frames 3",
        ("notice", "layout"),
        ("card", "get Systems/SaveNotice/Card"),
    ]


def run_notice(binary, data_dir, size):
    folder = os.path.join(data_dir, f"notice-{size[0]}x{size[1]}")
    # A folder where the save's lock goes: no save can be written.
    os.makedirs(os.path.join(folder, "GameData.xml.lock"))
    out, _ = run(binary, notice_tour(), folder, extra_args=["--screen", f"{size[0]}x{size[1]}"])
    check(out["card"]["active"], f"{size}: the notice is not up")
    return out


def run_tour(binary, data_dir, size):
    # A fresh data folder each time, so every run starts with the tutorial.
    folder = os.path.join(data_dir, f"{size[0]}x{size[1]}")
    os.makedirs(folder)
    out, _ = run(binary, tour(), folder, extra_args=["--screen", f"{size[0]}x{size[1]}"])
    check(problems(out["log"]) == [], f"{size}: the tour went wrong: {problems(out['log'])}")
    check(out["ads_up"]["bannerVisible"], f"{size}: the banner is up in the level")
    return out


def check_screens(out, shape, size):
    width, height = size
    for screen in SCREENS:
        elements = out[screen]
        check(elements, f"{shape} {screen}: nothing on the screen")
        outside = [e for e in elements if off_screen(e, width, height)]
        check(not outside, f"{shape} {screen}: off the {width}x{height} screen: {outside}")
        overflowing = [e for e in elements if e["fits"] is False]
        check(not overflowing, f"{shape} {screen}: text overflows its rectangle: {overflowing}")
    # The screens are what they should be, not empty stand-ins.
    paths = {screen: {e["path"] for e in out[screen]} for screen in SCREENS}
    check("Canvas/QuitPanel/Card/Question" in paths["quit"], f"{shape}: no quit question")
    check("Systems/LoadingScreen/Backdrop/Text" in paths["loading"], f"{shape}: no loading screen")
    check("Canvas/TutorialPanel/Card/Text" in paths["tutorial"], f"{shape}: no tutorial")
    check({"Canvas/Joystick", "Canvas/InteractButton",
           "Player/Hud/SprintBar/Background/Backing"} <= paths["hud"], f"{shape}: the HUD: {paths['hud']}")
    check("Canvas/PausePanel/Volume/Slider" in paths["pause"], f"{shape}: no pause panel")
    for screen in ("menu_settings", "pause_settings"):
        check({f"{CARD}/Sensitivity/Slider", f"{CARD}/Captions/Switch", f"{CARD}/Done"}
              <= paths[screen], f"{shape}: no settings card on {screen}: {paths[screen]}")
    check("Canvas/Caption/Backing/Text" in paths["caption"], f"{shape}: no caption")
    check(any(p.startswith("GUI/") for p in paths["interstitial"]), f"{shape}: no advert drawn")
    check("Canvas/FocusButton" in paths["showcase"], f"{shape}: no showcase")
    check(out["ad_text"] == "Loading...", f"{shape}: the AD button's notice: {out['ad_text']!r}")


def check_sprint_bar_above_banner(out, size):
    """The stamina bar sits above the banner strip, not under it."""
    hud = {e["path"]: e["rect"] for e in out["hud"]}
    backing = hud["Player/Hud/SprintBar/Background/Backing"]
    banner = [e["rect"] for e in out["hud"] if e["path"].startswith("GUI/Box")]
    check(banner, f"{size}: the banner strip is not drawn")
    strip_top = max(r[1] + r[3] for r in banner if r[1] < SLACK)
    check(backing[1] >= strip_top, f"{size}: the sprint bar {backing} dips into the banner "
                                   f"(its top at {strip_top})")


def overlap(a, b):
    return (a[0] < b[0] + b[2] - SLACK and b[0] < a[0] + a[2] - SLACK and
            a[1] < b[1] + b[3] - SLACK and b[1] < a[1] + a[3] - SLACK)


def check_nothing_covers_controls(out, shape, size):
    """On each screen no two controls overlap (a finger would not know which it
    presses), and the caption covers none."""
    every_control = control_paths(out)
    for screen in SCREENS:
        elements = out[screen]
        # A panel as large as the screen covers what was drawn before it.
        covers = [i for i, e in enumerate(elements)
                  if not e["path"].startswith("GUI/") and e["rect"][0] <= SLACK and
                  e["rect"][1] <= SLACK and e["rect"][2] >= size[0] - SLACK and
                  e["rect"][3] >= size[1] - SLACK]
        shown = [(i, e) for i, e in enumerate(elements) if e["path"] in every_control]
        for n, (i, a) in enumerate(shown):
            for j, b in shown[n + 1:]:
                nested = b["path"].startswith(a["path"] + "/") or a["path"].startswith(b["path"] + "/")
                covered = any(i < k <= j for k in covers)
                check(nested or covered or not overlap(a["rect"], b["rect"]),
                      f"{shape} {screen}: {a['path']} {a['rect']} and {b['path']} {b['rect']} overlap")
    caption = [e for e in out["caption"] if e["path"] == "Canvas/Caption/Backing"]
    for e in out["caption"]:
        if e["path"] in every_control and caption:
            check(not overlap(caption[0]["rect"], e["rect"]),
                  f"{shape}: the caption {caption[0]['rect']} covers {e['path']} {e['rect']}")


def check_control_sizes(out, size):
    """Every control at least 9 mm across on the 6-inch phone."""
    width, height = size
    diagonal_px = math.hypot(width, height)
    px_per_mm = diagonal_px / (PHONE_INCHES * 25.4)
    least = MIN_CONTROL_MM * px_per_mm
    every_control = control_paths(out)
    seen = 0
    for screen in SCREENS:
        for e in out[screen]:
            if e["path"] not in every_control:
                continue
            seen += 1
            w, h = e["rect"][2], e["rect"][3]
            check(min(w, h) >= least, f"{size} {screen}: {e['path']} is {w:.0f}x{h:.0f} px, "
                                      f"under 9 mm ({least:.0f} px)")
    check(seen > 30, f"{size}: too few controls found to judge: {seen}")
    # The advert's close button is the last rectangle its GUI pass draws.
    close = [e for e in out["interstitial"] if e["path"].startswith("GUI/Box")][-1]
    check(min(close["rect"][2:]) >= least, f"{size}: the advert's close button {close}")


def check_notice(out, shape, size):
    elements = out["notice"]
    check("Systems/SaveNotice/Card/Text" in {e["path"] for e in elements}, f"{shape}: no notice")
    check(not [e for e in elements if off_screen(e, *size)], f"{shape} notice: off the screen")
    check(not [e for e in elements if e["fits"] is False], f"{shape} notice: text overflows")


def test(binary, data_dir):
    for shape, size in SHAPES.items():
        out = run_tour(binary, data_dir, size)
        check_screens(out, shape, size)
        check_sprint_bar_above_banner(out, size)
        check_nothing_covers_controls(out, shape, size)
        check_notice(run_notice(binary, data_dir, size), shape, size)
    for size in (PHONE, (PHONE[1], PHONE[0])):
        out = run_tour(binary, data_dir, size)
        check_screens(out, f"{size[0]}x{size[1]}", size)
        check_control_sizes(out, size)


if __name__ == "__main__":
    main(test)
