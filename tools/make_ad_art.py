#!/usr/bin/env python3
"""Draws the house adverts' picture: assets/textures/ads/cast.png, the six
characters side by side in a moment of their idle loops, toon-shaded (smooth
bands) and outlined as preview_glb.py draws them, over nothing (transparent), so the
advert's own colours show round them. 1024 pixels wide (RGBA), as high as the
cast with a small margin, drawn at twice the size and halved, so the edges are
smooth.

    python3 tools/make_ad_art.py

Standard library only; the same bytes every run."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gltf_writer as gw  # noqa: E402
from preview_glb import Scene, render  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "textures", "ads", "cast.png")
WIDTH, HEIGHT = 1024, 512
SUPERSAMPLE = 2
SPACING = 1.25  # metres between neighbours
# The two in the middle a step forward, the ends turned a little inwards.
FORWARD = [0.0, 0.35, 0.7, 0.7, 0.35, 0.0]


def placed(tris, x, z, yaw):
    """The triangles turned by `yaw` degrees about y and moved to (x, 0, z)."""
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

    def turn(p):
        return (c * p[0] + s * p[2], p[1], -s * p[0] + c * p[2])

    out = []
    for p0, p1, p2, n0, n1, n2, rgba in tris:
        ps = [turn(p) for p in (p0, p1, p2)]
        ps = [(p[0] + x, p[1], p[2] + z) for p in ps]
        out.append((*ps, turn(n0), turn(n1), turn(n2), rgba))
    return out


def halve(rgba, width, height, factor):
    """Averages factor x factor blocks, colour weighted by coverage."""
    w, h = width // factor, height // factor
    out = bytearray(w * h * 4)
    for y in range(h):
        for x in range(w):
            r = g = b = a = 0
            for dy in range(factor):
                row = ((y * factor + dy) * width + x * factor) * 4
                for dx in range(factor):
                    i = row + dx * 4
                    pa = rgba[i + 3]
                    r += rgba[i] * pa
                    g += rgba[i + 1] * pa
                    b += rgba[i + 2] * pa
                    a += pa
            o = (y * w + x) * 4
            if a:
                out[o:o + 4] = bytes((round(r / a), round(g / a), round(b / a),
                                      round(a / (factor * factor))))
    return bytes(out)


def crop_rows(rgba, width, height, margin):
    """The rows holding something, with `margin` empty rows above and below."""
    used = [y for y in range(height)
            if any(rgba[(y * width + x) * 4 + 3] for x in range(width))]
    top, bottom = max(used[0] - margin, 0), min(used[-1] + 1 + margin, height)
    return rgba[top * width * 4:bottom * width * 4], bottom - top


def main():
    with open(os.path.join(ROOT, "assets", "cast.json")) as f:
        cast = json.load(f)["characters"]
    tris = []
    count = len(cast)
    for i, c in enumerate(cast):
        scene = Scene(os.path.join(ROOT, "assets", c["model"]))
        pose = scene.triangles("Idle", 0.6)
        x = (i - (count - 1) / 2) * SPACING
        yaw = -12.0 * (i - (count - 1) / 2)  # the ends face the middle a little
        tris += placed(pose, x, FORWARD[i % len(FORWARD)], yaw)
    # A view a little from above, framing the row with room for the tallest.
    target = (0.0, 1.05, 0.4)
    w, h = WIDTH * SUPERSAMPLE, HEIGHT * SUPERSAMPLE
    image = render(tris, w, h, 0.0, target, 7.6, fov=30.0, pitch=8.0, backdrop=False, smooth=True)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    picture, rows = crop_rows(halve(image, w, h, SUPERSAMPLE), WIDTH, HEIGHT, 12)
    gw.write_png(OUT, WIDTH, rows, picture)
    print("wrote", os.path.relpath(OUT, ROOT), os.path.getsize(OUT), "bytes")


if __name__ == "__main__":
    main()
