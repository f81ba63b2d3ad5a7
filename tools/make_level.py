#!/usr/bin/env python3
"""Builds the level's art: tileable textures (assets/textures/*.png), material
files for the floor and walls (assets/materials/*.json) and props
(assets/models/props/*.glb: a stage, a speaker, two plants, a bench, a lamp
post) and level pieces that repeat those textures (floor_wood and floor_tile:
10 x 10 m slabs whose top is y = 0; wall: 8 m wide, 3.5 m high, 0.2 m thick).
Props stand on y = 0 and face +z; sizes are in metres.

Run from anywhere: python3 tools/make_level.py
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gltf_writer as gw  # noqa: E402
from meshkit import (Model, box, chain, disk, ellipsoid, frustum, rot_x, rot_y, rot_z, scale,  # noqa: E402
                     sphere, torus)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")


# ---------------------------------------------------------------- textures


def hash2(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, y, period_x, period_y, seed):
    """Smooth noise that repeats every period_x by period_y cells."""
    x0, y0 = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - x0, y - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def h(i, j):
        return hash2(i % period_x, j % period_y, seed)

    a = h(x0, y0) + (h(x0 + 1, y0) - h(x0, y0)) * fx
    b = h(x0, y0 + 1) + (h(x0 + 1, y0 + 1) - h(x0, y0 + 1)) * fx
    return a + (b - a) * fy


def clamp8(v):
    return max(0, min(255, int(round(v))))


def wood_floor(size=128):
    """Planks running along x, eight across, with staggered joints, grain and dark seams."""
    px = bytearray()
    rows = 8
    ph = size // rows
    for y in range(size):
        row = y // ph
        fy = (y % ph) / ph
        for x in range(size):
            offset = (row * 37) % size if row % 2 else (row * 53) % size
            plank = ((x + offset) % size) // (size // 2)
            tone = hash2(row, plank, 3)
            base = (150 + 40 * tone, 96 + 26 * tone, 52 + 14 * tone)
            grain = value_noise(x / 4.0, y / 1.5, size // 4, int(size / 1.5), 7 + row)
            streak = 0.5 + 0.5 * math.sin(2 * math.pi * (x / size * 6 + grain * 1.2 + row * 0.37))
            k = 0.84 + 0.1 * streak + 0.08 * grain
            seam_y = fy < 1.0 / ph or fy > 1 - 1.0 / ph
            seam_x = ((x + offset) % (size // 2)) == 0
            if seam_y or seam_x:
                k = 0.45
            edge = 1.0 - 0.12 * (abs(fy - 0.5) * 2) ** 6
            px += bytes((clamp8(base[0] * k * edge), clamp8(base[1] * k * edge), clamp8(base[2] * k * edge), 255))
    return size, size, px


def wall_pattern(size=128):
    """Warm cream wallpaper with a teal lozenge lattice and small coral dots."""
    px = bytearray()
    cell = size // 4
    for y in range(size):
        for x in range(size):
            u = (x % cell) / cell - 0.5
            v = (y % cell) / cell - 0.5
            d = abs(u) + abs(v)
            n = value_noise(x / 8.0, y / 8.0, size // 8, size // 8, 11)
            r, g, b = 246 - 10 * n, 232 - 10 * n, 204 - 8 * n
            if abs(d - 0.5) < 0.035:
                r, g, b = 70, 170, 165
            elif d < 0.09:
                r, g, b = 240, 120, 110
            elif abs(d - 0.32) < 0.015:
                r, g, b = 225, 205, 170
            px += bytes((clamp8(r), clamp8(g), clamp8(b), 255))
    return size, size, px


def tile_checker(size=64):
    """Big two-tone tiles (coral and cream) with thin grout."""
    px = bytearray()
    tile = size // 2
    for y in range(size):
        for x in range(size):
            a = (x // tile + y // tile) % 2
            n = value_noise(x / 6.0, y / 6.0, size // 6 + 1, size // 6 + 1, 5)
            if a:
                r, g, b = 238 - 12 * n, 112 - 10 * n, 96 - 8 * n
            else:
                r, g, b = 250 - 10 * n, 240 - 10 * n, 222 - 8 * n
            gx, gy = x % tile, y % tile
            if gx == 0 or gy == 0 or gx == tile - 1 or gy == tile - 1:
                r, g, b = 170, 160, 150
            px += bytes((clamp8(r), clamp8(g), clamp8(b), 255))
    return size, size, px


TEXTURES = {"floor_wood": wood_floor, "wall_pattern": wall_pattern, "tile_checker": tile_checker}

MATERIALS = {
    "floor": {"color": [1, 1, 1, 1], "texture": "textures/floor_wood.png"},
    "wall": {"color": [1, 1, 1, 1], "texture": "textures/wall_pattern.png"},
    "tile": {"color": [1, 1, 1, 1], "texture": "textures/tile_checker.png"},
}


# ---------------------------------------------------------------- props


def write_prop(name, model, textures=None):
    b = gw.GltfBuilder()
    prims = model.primitives(b, textures=textures)
    mesh = b.mesh(name, prims)
    b.node(name, mesh=mesh)
    data = b.write(os.path.join(ASSETS, "models", "props", name + ".glb"))
    print("%-12s %s" % (name, gw.summary(data)))


def scaled_uvs(geo, s):
    geo.uvs = [(u * s, v * s) for u, v in geo.uvs]
    return geo


def stage(wood_png):
    m = Model({"Wood": (1, 1, 1, 1), "Skirt": (0.75, 0.12, 0.2, 1), "Gold": (1.0, 0.8, 0.25, 1),
               "Light": (1.0, 0.95, 0.6, 1), "Step": (0.55, 0.33, 0.18, 1)})
    r, h = 2.6, 0.45
    m.add(scaled_uvs(disk(r, h, True, 40), 4.0), "Wood")
    m.add(frustum(r, r, 0.0, h, 40, caps=False), "Skirt")
    m.add(torus(r, 0.05, 360, 48, 6).placed(rot_x(90), at=(0, h, 0)), "Gold")
    m.add(torus(r, 0.04, 360, 48, 6).placed(rot_x(90), at=(0, 0.04, 0)), "Gold")
    for k in range(-5, 6):
        a = math.radians(k * 11)
        m.add(sphere(0.06, 5, 8).placed(at=(r * 0.96 * math.sin(a), h + 0.05, r * 0.96 * math.cos(a))), "Light")
    for i, (w, y, z) in enumerate(((1.6, 0.15, r + 0.25), (1.6, 0.3, r + 0.05))):
        m.add(box(w, 0.15, 0.45).placed(at=(0, y - 0.075, z - 0.1)), "Step")
    write_prop("stage", m, {"Wood": wood_png})


def speaker():
    m = Model({"Cabinet": (0.16, 0.16, 0.2, 1), "Cone": (0.05, 0.05, 0.06, 1), "Rim": (0.55, 0.57, 0.62, 1),
               "Dust": (0.9, 0.3, 0.55, 1)})
    m.add(box(0.7, 1.2, 0.55).placed(at=(0, 0.6, 0)), "Cabinet")
    for y, rad in ((0.42, 0.24), (0.9, 0.13)):
        m.add(frustum(rad, rad * 0.55, 0.0, 0.06, 24).placed(rot_x(-90), at=(0, y, 0.29)), "Cone")
        m.add(torus(rad, 0.025, 360, 24, 6).placed(at=(0, y, 0.29)), "Rim")
        m.add(sphere(rad * 0.3, 6, 12).placed(scale(1, 1, 0.5), at=(0, y, 0.29)), "Dust")
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.add(box(0.1, 0.04, 0.1).placed(at=(0.28 * sx, 0.02, 0.2 * sz)), "Rim")
    write_prop("speaker", m)


def plant_round():
    m = Model({"Pot": (0.85, 0.42, 0.25, 1), "PotRim": (0.95, 0.55, 0.35, 1), "Soil": (0.3, 0.2, 0.12, 1),
               "Leaf": (0.25, 0.65, 0.3, 1), "LeafLight": (0.45, 0.8, 0.35, 1), "Bloom": (1.0, 0.45, 0.65, 1)})
    m.add(frustum(0.22, 0.3, 0.0, 0.5, 20), "Pot")
    m.add(torus(0.3, 0.04, 360, 24, 6).placed(rot_x(90), at=(0, 0.5, 0)), "PotRim")
    m.add(disk(0.28, 0.48, True, 20), "Soil")
    blobs = [(0, 0.9, 0, 0.38), (0.2, 0.78, 0.12, 0.26), (-0.2, 0.8, 0.1, 0.25), (0.05, 0.8, -0.2, 0.27),
             (0.0, 1.15, 0.05, 0.24)]
    for i, (x, y, z, r) in enumerate(blobs):
        m.add(sphere(r, 8, 12).placed(at=(x, y, z)), "Leaf" if i % 2 == 0 else "LeafLight")
    for x, y, z in ((0.18, 1.0, 0.3), (-0.25, 0.95, 0.22), (0.05, 1.32, 0.15), (0.3, 0.85, -0.1)):
        m.add(sphere(0.06, 5, 8).placed(at=(x, y, z)), "Bloom")
    write_prop("plant_round", m)


def plant_tall():
    m = Model({"Pot": (0.2, 0.45, 0.75, 1), "PotRim": (0.35, 0.6, 0.9, 1), "Soil": (0.3, 0.2, 0.12, 1),
               "Stem": (0.45, 0.35, 0.2, 1), "Leaf": (0.2, 0.6, 0.28, 1), "LeafLight": (0.4, 0.78, 0.3, 1)})
    m.add(frustum(0.2, 0.25, 0.0, 0.45, 18), "Pot")
    m.add(torus(0.25, 0.035, 360, 22, 6).placed(rot_x(90), at=(0, 0.45, 0)), "PotRim")
    m.add(disk(0.23, 0.43, True, 18), "Soil")
    m.add(frustum(0.04, 0.03, 0.4, 1.55, 8), "Stem")
    for i in range(7):
        ang = i * 360 / 7
        leaf = ellipsoid(0.1, 0.02, 0.4, 5, 10).placed(at=(0, 0, 0.38))
        leaf = leaf.placed(chain(rot_y(ang), rot_x(25 + 10 * (i % 2))), at=(0, 1.5 - 0.04 * (i % 3), 0))
        m.add(leaf, "Leaf" if i % 2 else "LeafLight")
    for i in range(4):
        ang = 45 + i * 90
        leaf = ellipsoid(0.07, 0.015, 0.25, 5, 8).placed(at=(0, 0, 0.24))
        m.add(leaf.placed(chain(rot_y(ang), rot_x(-20)), at=(0, 1.0, 0)), "Leaf")
    write_prop("plant_tall", m)


def bench():
    m = Model({"Plank": (0.78, 0.5, 0.28, 1), "Iron": (0.15, 0.3, 0.25, 1)})
    for k in range(3):
        m.add(box(1.6, 0.05, 0.12).placed(at=(0, 0.45, -0.15 + k * 0.15)), "Plank")
    for k in range(2):
        m.add(box(1.6, 0.11, 0.04).placed(rot_x(-12), at=(0, 0.65 + k * 0.16, -0.27 - k * 0.035)), "Plank")
    for sx in (-1, 1):
        x = 0.68 * sx
        m.add(box(0.06, 0.44, 0.06).placed(at=(x, 0.22, 0.12)), "Iron")
        m.add(box(0.06, 0.9, 0.06).placed(rot_x(-12), at=(x, 0.44, -0.22)), "Iron")
        m.add(box(0.06, 0.05, 0.48).placed(at=(x, 0.41, -0.03)), "Iron")
        m.add(box(0.05, 0.05, 0.4).placed(at=(x, 0.62, 0.0)), "Iron")
        m.add(box(0.06, 0.22, 0.05).placed(at=(x, 0.52, 0.18)), "Iron")
    write_prop("bench", m)


def lamp_post():
    m = Model({"Pole": (0.12, 0.28, 0.3, 1), "Trim": (0.85, 0.7, 0.3, 1), "Lamp": (1.0, 0.93, 0.6, 1)})
    m.add(frustum(0.2, 0.16, 0.0, 0.25, 16), "Pole")
    m.add(torus(0.16, 0.03, 360, 18, 6).placed(rot_x(90), at=(0, 0.26, 0)), "Trim")
    m.add(frustum(0.06, 0.045, 0.25, 2.6, 12), "Pole")
    m.add(torus(0.06, 0.02, 360, 14, 5).placed(rot_x(90), at=(0, 1.2, 0)), "Trim")
    m.add(frustum(0.09, 0.14, 2.58, 2.7, 14), "Trim")
    m.add(sphere(0.24, 10, 16).placed(at=(0, 2.92, 0)), "Lamp")
    m.add(frustum(0.26, 0.0, 3.08, 3.3, 16), "Pole")
    m.add(sphere(0.04, 5, 8).placed(at=(0, 3.32, 0)), "Trim")
    write_prop("lamp_post", m)


def planar_uvs(geo, metres):
    """Texture coordinates from positions, one texture repeat every `metres`, per face direction."""
    uvs = []
    for p, n in zip(geo.positions, geo.normals):
        ax = max(range(3), key=lambda k: abs(n[k]))
        if ax == 0:
            u, v = p[2] * (-1 if n[0] > 0 else 1), p[1]
        elif ax == 1:
            u, v = p[0], -p[2] if n[1] > 0 else p[2]
        else:
            u, v = p[0] * (1 if n[2] > 0 else -1), p[1]
        uvs.append((u / metres, -v / metres))
    geo.uvs = uvs
    return geo


def level_piece(name, size, centre, png, metres=2.0):
    """A textured slab (floor or wall) whose texture repeats every `metres`."""
    m = Model({"Surface": (1, 1, 1, 1)})
    m.add(planar_uvs(box(*size).placed(at=centre), metres), "Surface")
    write_prop(name, m, {"Surface": png})


def main():
    for sub in ("textures", "materials", os.path.join("models", "props")):
        os.makedirs(os.path.join(ASSETS, sub), exist_ok=True)
    pngs = {}
    for name, fn in TEXTURES.items():
        w, h, px = fn()
        pngs[name] = gw.png_bytes(w, h, px)
        with open(os.path.join(ASSETS, "textures", name + ".png"), "wb") as f:
            f.write(pngs[name])
        print("%-12s %dx%d texture, %d bytes" % (name, w, h, len(pngs[name])))
    for name, m in MATERIALS.items():
        doc = {"shader": "Toon",
               "colors": {"_BaseColor": m["color"], "_OutlineColor": [0, 0, 0, 1]},
               "floats": {"_OutlineWidth": 0.0},
               "textures": {"_MainTex": m["texture"]}}
        with open(os.path.join(ASSETS, "materials", name + ".json"), "w") as f:
            json.dump(doc, f, indent=2)
            f.write("\n")
    # floor and wall pieces that repeat their textures (the top of a floor is y = 0)
    level_piece("floor_wood", (10.0, 0.1, 10.0), (0, -0.05, 0), pngs["floor_wood"], 2.5)
    level_piece("floor_tile", (10.0, 0.1, 10.0), (0, -0.05, 0), pngs["tile_checker"], 2.0)
    level_piece("wall", (8.0, 3.5, 0.2), (0, 1.75, 0), pngs["wall_pattern"], 2.0)
    stage(pngs["floor_wood"])
    speaker()
    plant_round()
    plant_tall()
    bench()
    lamp_post()


if __name__ == "__main__":
    main()
