"""The house adverts at nine phone and tablet shapes and on a 6-inch phone held
either way, as `layout` lists the GUI pass: the banner's parts inside its strip;
the full-screen advert and the rewarded video each a card of parts that keep a
margin from the screen's edges, with every line of text inside its box as the
font draws it; the close button, drawn last, at least 9 mm on the phone."""
import math

from encore_script import check, main, problems, run

SHAPES = [(1080, 2340), (1080, 2520), (720, 1600), (720, 1280), (1536, 2048), (2048, 1536),
          (1440, 1080), (1920, 1080), (2520, 1080), (1080, 2400), (2400, 1080)]
PHONE_MM_PER_PX = 6 * 25.4 / math.hypot(1080, 2400)
SLACK = 0.5


def gui(layout):
    return [e for e in layout if e["path"].startswith("GUI/")]


def inside(r, box, margin=0.0):
    return (r[0] >= box[0] + margin - SLACK and r[1] >= box[1] + margin - SLACK and
            r[0] + r[2] <= box[0] + box[2] - margin + SLACK and
            r[1] + r[3] <= box[1] + box[3] - margin + SLACK)


def check_card(elements, name, width, height):
    screen = [0, 0, width, height]
    margin = round(min(width, height) * 0.03)
    check(elements and elements[0]["rect"] == screen, f"{name}: a backdrop over the screen: {elements}")
    overflowing = [e for e in elements if e["fits"] is False]
    check(not overflowing, f"{name}: text outside its box: {overflowing}")
    for e in elements[1:]:
        check(inside(e["rect"], screen, margin - 1), f"{name}: {e} is within a margin of the edge")
    labels = [e for e in elements if e["path"].startswith("GUI/Label")]
    check(len(labels) == 4, f"{name}: a headline, a line, the action and the badge: {labels}")
    close = [e for e in elements if e["path"].startswith("GUI/Box")][-1]
    return close


def test(binary, data_dir):
    for width, height in SHAPES:
        name = f"{width}x{height}"
        out, _ = run(binary, [
            "frames 2",
            "ads show banner",
            "wait 0.6",
            ("banner", "layout"),
            "ads show interstitial",
            "frames 1",
            ("interstitial", "layout"),
            "ads close",
            "ads show rewarded",
            "wait 0.6",
            ("rewarded", "layout"),
            ("log", "log"),
        ], data_dir, extra_args=["--screen", name])
        banner = gui(out["banner"])
        strips = [e for e in banner if e["path"].startswith("GUI/Box") and e["rect"][2] == width]
        check(len(strips) == 1, f"{name}: one banner strip: {banner}")
        strip = strips[0]["rect"]
        check(strip[1] == 0, f"{name}: the banner sits at the bottom: {strip}")
        ad_parts = [e for e in banner if e is not strips[0] and inside(e["rect"], strip)]
        check(len(ad_parts) >= 3, f"{name}: the badge, its word and the line in the strip: {banner}")
        check(not [e for e in ad_parts if e["fits"] is False], f"{name}: banner text fits: {banner}")
        for screen in ("interstitial", "rewarded"):
            close = check_card(gui(out[screen]), f"{name} {screen}", width, height)
            if (width, height) in ((1080, 2400), (2400, 1080)):
                mm = min(close["rect"][2:]) * PHONE_MM_PER_PX
                check(mm >= 9.0, f"{name} {screen}: the close button is {mm:.1f} mm: {close}")
        check(problems(out["log"]) == [], f"{name}: {problems(out['log'])}")


if __name__ == "__main__":
    main(test)
