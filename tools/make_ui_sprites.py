"""Draws the UI sprites: assets/textures/ui/interact.png, the interact button's
round music-note icon (256x256 RGBA, transparent outside the disc).

Shapes are signed distances in pixels, so edges are smooth without
supersampling. Standard library only; the same bytes every run."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gltf_writer import write_png  # noqa: E402

SIZE = 256
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "textures", "ui", "interact.png")

TOP = (255, 204, 84)      # the disc, lit from above
BOTTOM = (240, 140, 40)
RIM = (190, 96, 28)       # a darker edge
NOTE = (255, 255, 255)
SHADOW = (170, 80, 20)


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


def pixel(px, py):
    x, y = px + 0.5, py + 0.5
    disc = circle(x, y, 128, 128, 122)
    alpha = coverage(disc)
    if alpha <= 0.0:
        return (0, 0, 0, 0)
    # The rim: the outer 8 pixels of the disc.
    rim = 1.0 - coverage(disc + 8)
    colour = mix(mix(TOP, BOTTOM, y / SIZE), RIM, rim)
    colour = mix(colour, SHADOW, 0.45 * coverage(note(x - 4, y - 5)))
    colour = mix(colour, NOTE, coverage(note(x, y)))
    return tuple(int(round(c)) for c in colour) + (int(round(alpha * 255)),)


def main():
    rgba = bytearray()
    for py in range(SIZE):
        for px in range(SIZE):
            rgba += bytes(pixel(px, py))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    write_png(OUT, SIZE, SIZE, rgba)
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
