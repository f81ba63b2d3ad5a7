"""Every screen of the game at nine phone and tablet shapes, upright and
sideways, at each text size the settings offer (100 %, 125 %, 150 %): the
menu, the quit question, the loading screen, the first-run tutorial, the
level's controls with the house banner, the pause panel, both full-screen
adverts, the AD button's "Loading...", the showcase, the settings card from
the menu and from the pause panel, a performance's caption, and the notice that
settings cannot be saved. On each, `layout` must show every element on the
screen and every label's text inside its rectangle, and no label's ink (its
glyphs as drawn) may run over an element that is neither part of it nor a
backing that holds all of its text. On a 6-inch 9:20 phone (1080x2400), held
either way, every control is at least 9 mm across and every text the player
reads is at least 2.5 mm high."""
import math
import os

from encore_script import ScriptFailed, check, main, problems, run

SHAPES = [(1080, 2340), (1080, 2520), (720, 1600), (720, 1280), (1536, 2048), (2048, 1536),
          (1440, 1080), (1920, 1080), (2520, 1080)]
TEXT_SIZES = (1, 1.25, 1.5)
PHONE = (1080, 2400)  # a 6-inch 9:20 phone
PHONE_INCHES = 6.0
MIN_CONTROL_MM = 9.0
MIN_TEXT_MM = 2.5
SLACK = 0.5  # pixels: rectangles come from float sums

# The screens whose labels must keep their ink off what they do not belong to.
INK_SCREENS = ["menu", "quit", "menu_settings", "loading", "tutorial", "hud", "caption", "pause",
               "pause_settings", "ad_loading", "showcase"]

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
        ("ad_text", "get Canvas/AdButton/Notice/Text Label.text"),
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


def settings_with_text_size(folder, size):
    """A returning player's settings file that asks for this text size."""
    with open(os.path.join(folder, "Settings.xml"), "w") as f:
        f.write(f"<Settings><textSize>{size}</textSize></Settings>")


def run_notice(binary, data_dir, size, text_size=1):
    folder = os.path.join(data_dir, f"notice-{size[0]}x{size[1]}-{text_size}")
    # A folder where the save's lock goes: no save can be written.
    os.makedirs(os.path.join(folder, "GameData.xml.lock"))
    settings_with_text_size(folder, text_size)
    out, _ = run(binary, notice_tour(), folder, extra_args=["--screen", f"{size[0]}x{size[1]}"])
    check(out["card"]["active"], f"{size}: the notice is not up")
    return out


def run_tour(binary, data_dir, size, text_size=1):
    # A fresh data folder each time, so every run starts with the tutorial.
    folder = os.path.join(data_dir, f"{size[0]}x{size[1]}-{text_size}")
    os.makedirs(folder)
    settings_with_text_size(folder, text_size)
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
        covers = [i for i, e in enumerate(elements) if full_screen(e, size)]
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


def own_part(label, path):
    """Whether the element at `path` is the label's own object, one of its
    parts or an object the label is part of (a button under its caption)."""
    return path == label or path.startswith(label + "/") or label.startswith(path + "/")


def holds(rect, ink):
    return (rect[0] <= ink[0] + SLACK and rect[1] <= ink[1] + SLACK and
            rect[0] + rect[2] >= ink[0] + ink[2] - SLACK and
            rect[1] + rect[3] >= ink[1] + ink[3] - SLACK)


def full_screen(element, size):
    x, y, w, h = element["rect"]
    return (not element["path"].startswith("GUI/") and x <= SLACK and y <= SLACK and
            w >= size[0] - SLACK and h >= size[1] - SLACK)


def check_ink(elements, where, size):
    """No label's glyphs run over an element that is not its own part, unless
    that element holds all of the text (a card behind it, a button's face) or
    a full-screen panel drawn between the two hides the lower one."""
    covers = [k for k, e in enumerate(elements) if full_screen(e, size)]
    for i, label in enumerate(elements):
        ink = label.get("ink")
        if not ink:
            continue
        for j, e in enumerate(elements):
            if i == j or own_part(label["path"], e["path"]) or holds(e["rect"], ink):
                continue
            if any(min(i, j) < k <= max(i, j) for k in covers):
                continue
            check(not overlap(ink, e["rect"]),
                  f"{where}: the text of {label['path']} {ink} runs over {e['path']} {e['rect']}")


def check_notice(out, shape, size):
    elements = out["notice"]
    check("Systems/SaveNotice/Card/Text" in {e["path"] for e in elements}, f"{shape}: no notice")
    check(not [e for e in elements if off_screen(e, *size)], f"{shape} notice: off the screen")
    check(not [e for e in elements if e["fits"] is False], f"{shape} notice: text overflows")
    check_ink(elements, f"{shape} notice", size)


def px_per_mm(size):
    return math.hypot(*size) / (PHONE_INCHES * 25.4)


def check_text_heights(out, size, screens=SCREENS):
    """Every text on the canvases is at least 2.5 mm high on the 6-inch phone.
    A text's height is its font's pixel size as drawn (the font's ascent to
    its descent: the cell height the renderer asks FreeType for), at 1080x2400 on a 6-inch diagonal: 17.3 px a millimetre, so 2.5 mm
    is 43.2 px. The GUI pass's texts are left out: the frame-time overlay is a
    diagnostic, and an advert is drawn by its provider (a phone's advert SDK)."""
    least = MIN_TEXT_MM * px_per_mm(size)
    seen = 0
    for screen in screens:
        for e in out[screen]:
            if e["fontSize"] is None or e["path"].startswith("GUI/"):
                continue
            seen += 1
            check(e["fontSize"] >= least,
                  f"{size} {screen}: {e['path']} is {e['fontSize']} px high, "
                  f"{e['fontSize'] / px_per_mm(size):.2f} mm (under {MIN_TEXT_MM} mm, {least:.1f} px)")
    check(seen > 4 * len(screens), f"{size}: too few texts found to judge: {seen}")


def check_text_scaled(designed, scaled, size, text_size):
    """At a larger text size every text on the canvases is drawn that many
    times larger (to the pixel its face is baked at), on every screen."""
    for screen in SCREENS:
        before = {e["path"]: e["fontSize"] for e in designed[screen]
                  if e["fontSize"] and not e["path"].startswith("GUI/")}
        after = {e["path"]: e["fontSize"] for e in scaled[screen]
                 if e["fontSize"] and not e["path"].startswith("GUI/")}
        check(before.keys() == after.keys(),
              f"{size} {screen}: other texts at {text_size}: {before.keys() ^ after.keys()}")
        wrong = {p: (before[p], after[p]) for p in before
                 if abs(after[p] - before[p] * text_size) > 1}
        check(not wrong, f"{size} {screen}: not {text_size} times as high: {wrong}")


def collect(faults, f, *args):
    try:
        f(*args)
    except ScriptFailed as e:
        faults.append(str(e))


def test(binary, data_dir):
    faults = []
    for size in SHAPES:
        for text_size in TEXT_SIZES:
            shape = f"{size[0]}x{size[1]} at {text_size:.0%}"
            out = run_tour(binary, data_dir, size, text_size)
            collect(faults, check_screens, out, shape, size)
            collect(faults, check_sprint_bar_above_banner, out, size)
            collect(faults, check_nothing_covers_controls, out, shape, size)
            for screen in INK_SCREENS:
                collect(faults, check_ink, out[screen], f"{shape} {screen}", size)
            collect(faults, check_notice, run_notice(binary, data_dir, size, text_size), shape,
                    size)
    for size in (PHONE, (PHONE[1], PHONE[0])):
        designed = run_tour(binary, data_dir, size)
        shape = f"{size[0]}x{size[1]}"
        collect(faults, check_screens, designed, shape, size)
        collect(faults, check_control_sizes, designed, size)
        collect(faults, check_text_heights, designed, size)
        collect(faults, check_text_heights, run_notice(binary, data_dir, size), size, ["notice"])
        largest = run_tour(binary, data_dir, size, TEXT_SIZES[-1])
        collect(faults, check_control_sizes, largest, size)
        collect(faults, check_text_scaled, designed, largest, size, TEXT_SIZES[-1])
    check(not faults, f"{len(faults)} faults:\n" + "\n".join(faults))


if __name__ == "__main__":
    main(test)
