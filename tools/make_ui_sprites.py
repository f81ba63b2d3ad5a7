"""Draws the UI sprites (256x256 RGBA, transparent outside the disc):
assets/textures/ui/play.png and exit.png, the main menu's play triangle and exit cross,
pause.png and home.png, the level's pause and home buttons, and
joystick_base.png and joystick_knob.png, the on-screen joystick,
slider_handle.png, the volume sliders' solid handle, and crosshair.png, the aim mark in the middle of the view, button_tile.png
with interact_icon.png, the interact button's face and its notes, and the
showcase's buttons: showcase_focus.png (an eye: look at a character),
showcase_release.png (arrows apart: zoom back out), showcase_shake.png (a jolt
line), showcase_kick.png (an impact star), showcase_slow.png (an hourglass)
and showcase_ball.png (a ball), settings.png, a cog that opens the
settings card from the main menu and the pause panel, and the level's touch
controls: jump.png (an arrow up off the ground), crouch.png (an arrow down
onto it) and zoom.png (a magnifying glass); and button_pill.png (512x272), the
lit face of a worded button such as the menu's Showcase, in the badges' style:
its word goes over it as a label.

Shapes are signed distances in pixels, so edges are smooth without
supersampling. Standard library only; the same bytes every run."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gltf_writer import write_png  # noqa: E402

SIZE = 256
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "textures", "ui", "play.png")

NOTE = (255, 255, 255)


def coverage(distance):
    """How much of a pixel a shape covers, from the distance to its edge."""
    return max(0.0, min(1.0, 0.5 - distance))


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def ellipse(x, y, cx, cy, rx, ry, degrees):
    a = math.radians(degrees)
    dx, dy = x - cx, y - cy
    u = dx * math.cos(a) + dy * math.sin(a)
    v = -dx * math.sin(a) + dy * math.cos(a)
    k = math.hypot(u / rx, v / ry)
    return (k - 1.0) * min(rx, ry)


def box(x, y, x0, y0, x1, y1):
    dx = max(x0 - x, 0.0, x - x1)
    dy = max(y0 - y, 0.0, y - y1)
    inside = min(max(x0 - x, x - x1), max(y0 - y, y - y1))
    return math.hypot(dx, dy) if dx > 0 or dy > 0 else inside


def segment(x, y, ax, ay, bx, by, r):
    px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - vx * t, py - vy * t) - r


# Two beamed eighth notes, a little left of centre so the pair looks centred.
HEADS = [(98, 172), (166, 156)]
STEM_TOP = [(116, 76), (184, 60)]


def note(x, y):
    d = min(ellipse(x, y, hx, hy, 25, 18, -22) for hx, hy in HEADS)
    for (hx, hy), (sx, sy) in zip(HEADS, STEM_TOP):
        d = min(d, box(x, y, sx - 6, sy, sx + 5, hy - 4))
    d = min(d, segment(x, y, STEM_TOP[0][0], STEM_TOP[0][1] + 8,
                       STEM_TOP[1][0], STEM_TOP[1][1] + 8, 11))
    return d


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def triangle(x, y):
    """The play sign: a triangle pointing right, a little right of centre."""
    pts = [(100, 70), (100, 186), (196, 128)]
    d = -1e9
    for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
        nx, ny = ay - by, bx - ax
        n = math.hypot(nx, ny)
        d = max(d, ((x - ax) * nx + (y - ay) * ny) / n)
    return d


def cross(x, y):
    return min(segment(x, y, 84, 84, 172, 172, 14), segment(x, y, 172, 84, 84, 172, 14))


def pause_bars(x, y):
    return min(box(x, y, 88, 72, 116, 184), box(x, y, 140, 72, 168, 184)) - 6


def house(x, y):
    """A roof over a box with a door cut out."""
    roof = min(segment(x, y, 60, 126, 128, 60, 13), segment(x, y, 128, 60, 196, 126, 13))
    walls = box(x, y, 82, 116, 174, 192)
    door = box(x, y, 114, 146, 142, 192)
    return min(roof, max(walls, -door))


def polygon(x, y, pts):
    """Signed distance to a closed polygon: negative inside (even-odd rule)."""
    d = 1e9
    inside = False
    for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
        d = min(d, segment(x, y, ax, ay, bx, by, 0.0))
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return -d if inside else d


def eye(x, y):
    """An almond outline with a round pupil."""
    lens = max(circle(x, y, 128, 218, 132), circle(x, y, 128, 38, 132))
    return min(abs(lens) - 9, circle(x, y, 128, 128, 28))


def arrow_head(x, y, tip, back, width):
    (tx, ty), (bx, by) = tip, back
    dx, dy = bx - tx, by - ty
    n = math.hypot(dx, dy)
    px, py = -dy / n * width, dx / n * width
    return polygon(x, y, [(tx, ty), (bx + px, by + py), (bx - px, by - py)])


def apart(x, y):
    """Four arrows pointing out to the corners."""
    d = 1e9
    for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        inner = (128 + sx * 26, 128 + sy * 26)
        tip = (128 + sx * 84, 128 + sy * 84)
        back = (128 + sx * 54, 128 + sy * 54)
        d = min(d, segment(x, y, inner[0], inner[1], back[0], back[1], 9),
                arrow_head(x, y, tip, back, 26))
    return d


JOLT = [(36, 140), (66, 140), (86, 84), (112, 186), (140, 62), (164, 166), (184, 116),
        (220, 116)]


def jolt(x, y):
    return min(segment(x, y, ax, ay, bx, by, 10) for (ax, ay), (bx, by) in zip(JOLT, JOLT[1:]))


def star(x, y):
    """An impact: a star of eight points."""
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16 - math.pi / 2
        r = 88 if i % 2 == 0 else 44
        pts.append((128 + r * math.cos(a), 132 + r * math.sin(a)))
    return polygon(x, y, pts)


def hourglass(x, y):
    """Two glass triangles between a top and a bottom bar, sand run down."""
    glass = min(polygon(x, y, [(80, 70), (176, 70), (128, 128)]),
                polygon(x, y, [(128, 128), (176, 186), (80, 186)]))
    frame = min(box(x, y, 70, 54, 186, 70), box(x, y, 70, 186, 186, 202))
    sand = polygon(x, y, [(104, 186), (152, 186), (128, 160)])
    return min(abs(glass) - 7, frame, sand)


def ball(x, y):
    """A ball with a curved seam."""
    disc = circle(x, y, 128, 128, 66)
    seam = abs(circle(x, y, 128 + 160, 128, 116)) - 5
    seam = min(seam, abs(circle(x, y, 128 - 160, 128, 116)) - 5)
    return max(disc, -seam)


def cog(x, y):
    """A cog: a ring with eight square teeth round a hole."""
    dx, dy = x - 128, y - 128
    r = math.hypot(dx, dy)
    a = math.atan2(dy, dx)
    # Each tooth is a box turned to its own angle.
    step = math.pi * 2 / 8
    nearest = round(a / step) * step
    u = dx * math.cos(nearest) + dy * math.sin(nearest)
    v = -dx * math.sin(nearest) + dy * math.cos(nearest)
    tooth = box(u, v, 56, -15, 88, 15) - 4
    wheel = r - 66
    return max(min(wheel, tooth), -(r - 26))


def up_arrow(x, y):
    """An arrow up off a ground line: jump."""
    head = polygon(x, y, [(128, 50), (188, 118), (68, 118)])
    stem = box(x, y, 112, 112, 144, 166)
    ground = box(x, y, 70, 186, 186, 204) - 2
    return min(head, stem, ground)


def down_arrow(x, y):
    """An arrow down onto a ground line: crouch."""
    head = polygon(x, y, [(128, 176), (188, 108), (68, 108)])
    stem = box(x, y, 112, 54, 144, 114)
    ground = box(x, y, 70, 190, 186, 208) - 2
    return min(head, stem, ground)


def magnifier(x, y):
    """A magnifying glass with a plus in its lens: zoom."""
    lens = abs(circle(x, y, 112, 112, 50)) - 10
    handle = segment(x, y, 150, 150, 190, 190, 15)
    plus = min(box(x, y, 90, 106, 134, 118), box(x, y, 106, 90, 118, 134))
    return min(lens, handle, plus)


def blank(x, y):
    """No sign: a badge whose word is a label drawn over it (the AD button)."""
    return SIZE


def badge(shape, top, bottom, rim_colour, shadow):
    """A lit disc with a darker rim and a white sign with a soft shadow."""
    def draw(px, py):
        x, y = px + 0.5, py + 0.5
        disc = circle(x, y, 128, 128, 122)
        alpha = coverage(disc)
        if alpha <= 0.0:
            return (0, 0, 0, 0)
        rim = 1.0 - coverage(disc + 8)
        colour = mix(mix(top, bottom, y / SIZE), rim_colour, rim)
        colour = mix(colour, shadow, 0.45 * coverage(shape(x - 4, y - 5)))
        colour = mix(colour, NOTE, coverage(shape(x, y)))
        return tuple(int(round(c)) for c in colour) + (int(round(alpha * 255)),)
    return draw


PILL_W, PILL_H = 512, 272  # the menu's worded buttons are 320x170


def pill(top, bottom, rim_colour):
    """A lit stadium with a darker rim, the badges' light and rim on a wide face."""
    r = PILL_H / 2 - 6

    def draw(px, py):
        x, y = px + 0.5, py + 0.5
        # The distance to the segment between the two end circles' centres.
        cx = min(max(x, r + 6), PILL_W - r - 6)
        d = math.hypot(x - cx, y - PILL_H / 2) - r
        alpha = coverage(d)
        if alpha <= 0.0:
            return (0, 0, 0, 0)
        rim = 1.0 - coverage(d + 10)
        colour = mix(mix(top, bottom, y / PILL_H), rim_colour, rim)
        return tuple(int(round(c)) for c in colour) + (int(round(alpha * 255)),)

    return draw


def joystick_base(px, py):
    """A soft translucent ring the thumb moves inside."""
    x, y = px + 0.5, py + 0.5
    d = circle(x, y, 128, 128, 122)
    alpha = coverage(d)
    if alpha <= 0.0:
        return (0, 0, 0, 0)
    ring = 1.0 - coverage(d + 10)
    a = 0.22 + 0.5 * ring
    return (255, 255, 255, int(round(alpha * a * 255)))


def knob(opacity):
    """A round knob with a darker rim; the joystick's lets the base show through
    a little, the slider's handle is solid so the fill under it stays hidden."""

    def draw(px, py):
        x, y = px + 0.5, py + 0.5
        d = circle(x, y, 128, 128, 122)
        alpha = coverage(d)
        if alpha <= 0.0:
            return (0, 0, 0, 0)
        rim = 1.0 - coverage(d + 8)
        colour = mix(mix((250, 250, 255), (200, 205, 225), y / SIZE), (120, 125, 150), rim)
        return tuple(int(round(c)) for c in colour) + (int(round(alpha * opacity)),)

    return draw


def crosshair(px, py):
    """A small ring with a centre dot, white edged in dark so it reads on sky and floor."""
    x, y = px + 0.5, py + 0.5
    r = math.hypot(x - 128, y - 128)
    shape = min(abs(r - 84) - 12, r - 22)
    outline = coverage(shape - 10)
    if outline <= 0.0:
        return (0, 0, 0, 0)
    colour = mix((30, 30, 40), (255, 255, 255), coverage(shape))
    return tuple(int(round(c)) for c in colour) + (int(round(outline * 230)),)


def tile(px, py):
    """The interact button's face: a white rounded square that its colour tints.
    The button drops its sprite once nothing is in reach and then draws as a
    plain square, so the tile is nearly square to keep the look the same."""
    x, y = px + 0.5, py + 0.5
    d = box(x, y, 2 + 18, 2 + 18, SIZE - 2 - 18, SIZE - 2 - 18) - 18
    alpha = coverage(d)
    if alpha <= 0.0:
        return (0, 0, 0, 0)
    rim = 1.0 - coverage(d + 6)
    colour = mix((255, 255, 255), (222, 222, 230), rim)
    return tuple(int(round(c)) for c in colour) + (int(round(alpha * 255)),)


def note_icon(px, py):
    """The music notes alone, dark, drawn over the interact button's face."""
    x, y = px + 0.5, py + 0.5
    alpha = coverage(note(x, y))
    return (52, 40, 70, int(round(alpha * 255)))


SPRITES = {
    "play.png": badge(triangle, (120, 220, 120), (40, 160, 70), (25, 110, 50), (20, 100, 40)),
    "joystick_base.png": joystick_base,
    "joystick_knob.png": knob(235),
    "slider_handle.png": knob(255),
    "crosshair.png": crosshair,
    "button_tile.png": tile,
    "interact_icon.png": note_icon,
    "ad.png": badge(blank, (255, 214, 90), (240, 160, 40), (180, 105, 20), (170, 100, 20)),
    "pause.png": badge(pause_bars, (120, 180, 250), (60, 120, 220), (40, 80, 160), (30, 70, 150)),
    "home.png": badge(house, (250, 200, 110), (230, 150, 60), (170, 100, 30), (160, 90, 30)),
    "exit.png": badge(cross, (240, 110, 110), (200, 50, 60), (140, 30, 40), (130, 30, 40)),
    "showcase_focus.png": badge(eye, (120, 180, 250), (60, 120, 220), (40, 80, 160),
                                (30, 70, 150)),
    "showcase_release.png": badge(apart, (110, 215, 210), (40, 160, 160), (25, 110, 115),
                                  (20, 100, 105)),
    "showcase_shake.png": badge(jolt, (255, 190, 90), (240, 130, 40), (180, 90, 25),
                                (170, 80, 20)),
    "showcase_kick.png": badge(star, (245, 120, 110), (205, 55, 60), (145, 30, 40),
                               (135, 30, 40)),
    "showcase_slow.png": badge(hourglass, (185, 140, 240), (125, 80, 205), (85, 50, 150),
                               (80, 45, 140)),
    "showcase_ball.png": badge(ball, (130, 220, 120), (45, 160, 70), (25, 110, 50), (20, 100, 40)),
    "settings.png": badge(cog, (185, 140, 240), (125, 80, 205), (85, 50, 150), (80, 45, 140)),
    "jump.png": badge(up_arrow, (130, 220, 120), (45, 160, 70), (25, 110, 50), (20, 100, 40)),
    "crouch.png": badge(down_arrow, (255, 190, 90), (240, 130, 40), (180, 90, 25), (170, 80, 20)),
    "zoom.png": badge(magnifier, (110, 215, 210), (40, 160, 160), (25, 110, 115), (20, 100, 105)),
    "button_pill.png": (pill((120, 180, 250), (60, 120, 220), (40, 80, 160)), PILL_W, PILL_H),
}


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    for name, sprite in SPRITES.items():
        draw, width, height = sprite if isinstance(sprite, tuple) else (sprite, SIZE, SIZE)
        rgba = bytearray()
        for py in range(height):
            for px in range(width):
                rgba += bytes(draw(px, py))
        path = os.path.join(os.path.dirname(OUT), name)
        write_png(path, width, height, rgba)
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
