#!/usr/bin/env python3
"""Draws a .glb as a PNG contact sheet with a tiny software rasterizer, so a
model and its clips can be looked at without the game: several views of the
bind pose, then poses sampled from the clips (skinning and LINEAR sampling
as the game does them), toon-shaded with dark outlines.

    python3 tools/preview_glb.py assets/models/rivet.glb /tmp/rivet.png
    python3 tools/preview_glb.py assets/models/rivet.glb /tmp/wave.png --clip Wave --times 0.5,1,1.5,2
    python3 tools/preview_glb.py assets/models/props/stage.glb /tmp/stage.png --views 0,35,90
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gltf_writer as gw  # noqa: E402


def mat_identity():
    return [[1.0 if i == j else 0.0 for j in range(4)] for i in range(4)]


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def trs(t, r, s):
    x, y, z, w = r
    m = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w), t[0]],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w), t[1]],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y), t[2]],
         [0.0, 0.0, 0.0, 1.0]]
    for i in range(3):
        for j in range(3):
            m[i][j] *= s[j]
    return m


def transform(m, p, w=1.0):
    return (m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2] + m[0][3] * w,
            m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2] + m[1][3] * w,
            m[2][0] * p[0] + m[2][1] * p[1] + m[2][2] * p[2] + m[2][3] * w)


def sample(times, values, t, rotation):
    if t <= times[0]:
        return values[0]
    if t >= times[-1]:
        return values[-1]
    lo, hi = 0, len(times) - 1
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if times[mid] <= t:
            lo = mid
        else:
            hi = mid
    f = (t - times[lo]) / (times[hi] - times[lo])
    a, b = values[lo], values[hi]
    if rotation and sum(x * y for x, y in zip(a, b)) < 0:
        b = tuple(-x for x in b)
    v = tuple(x + (y - x) * f for x, y in zip(a, b))
    if rotation:
        n = math.sqrt(sum(x * x for x in v))
        v = tuple(x / n for x in v)
    return v


class Scene:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.g, self.bin = gw.parse_glb(f.read())
        self.acc = lambda i: gw.read_accessor(self.g, self.bin, i)
        self.prims = []
        for n in self.g["nodes"]:
            pass
        self.parent = {}
        for i, n in enumerate(self.g["nodes"]):
            for c in n.get("children", []):
                self.parent[c] = i
        self.mesh_cache = {}

    def clip_names(self):
        return [a["name"] for a in self.g.get("animations", [])]

    def world_matrices(self, clip=None, t=0.0):
        g = self.g
        local = []
        for n in g["nodes"]:
            local.append([list(n.get("translation", (0, 0, 0))), list(n.get("rotation", (0, 0, 0, 1))),
                          list(n.get("scale", (1, 1, 1)))])
        if clip is not None:
            anim = [a for a in g["animations"] if a["name"] == clip][0]
            for ch in anim["channels"]:
                s = anim["samplers"][ch["sampler"]]
                times = [x[0] for x in self.acc(s["input"])]
                vals = self.acc(s["output"])
                path = ch["target"]["path"]
                v = sample(times, vals, t, path == "rotation")
                local[ch["target"]["node"]][{"translation": 0, "rotation": 1, "scale": 2}[path]] = list(v)
        world = [None] * len(g["nodes"])

        def get(i):
            if world[i] is None:
                m = trs(*local[i])
                world[i] = mat_mul(get(self.parent[i]), m) if i in self.parent else m
            return world[i]

        for i in range(len(g["nodes"])):
            get(i)
        return world

    def triangles(self, clip=None, t=0.0):
        """World-space triangles: (p0, p1, p2, n0, n1, n2, rgba)."""
        g = self.g
        world = self.world_matrices(clip, t)
        out = []
        for ni, n in enumerate(g["nodes"]):
            if "mesh" not in n:
                continue
            mesh = g["meshes"][n["mesh"]]
            joint_mats = None
            if "skin" in n:
                skin = g["skins"][n["skin"]]
                ibms = self.acc(skin["inverseBindMatrices"])
                joint_mats = []
                for j, ibm in zip(skin["joints"], ibms):
                    im = [[ibm[c * 4 + r] for c in range(4)] for r in range(4)]  # column-major
                    joint_mats.append(mat_mul(world[j], im))
            for p in mesh["primitives"]:
                a = p["attributes"]
                pos = self.acc(a["POSITION"])
                nrm = self.acc(a["NORMAL"])
                color = (1, 1, 1, 1)
                if "material" in p:
                    color = g["materials"][p["material"]].get("pbrMetallicRoughness", {}).get(
                        "baseColorFactor", color)
                if joint_mats is not None:
                    js = self.acc(a["JOINTS_0"])
                    ws = self.acc(a["WEIGHTS_0"])
                    wp, wn = [], []
                    for v, nv, j, w in zip(pos, nrm, js, ws):
                        px = py = pz = nx = ny = nz = 0.0
                        for k in range(4):
                            if w[k] == 0:
                                continue
                            m = joint_mats[j[k]]
                            q = transform(m, v)
                            r = transform(m, nv, 0.0)
                            px += w[k] * q[0]; py += w[k] * q[1]; pz += w[k] * q[2]
                            nx += w[k] * r[0]; ny += w[k] * r[1]; nz += w[k] * r[2]
                        wp.append((px, py, pz))
                        ln = math.sqrt(nx * nx + ny * ny + nz * nz) or 1
                        wn.append((nx / ln, ny / ln, nz / ln))
                else:
                    m = world[ni]
                    wp = [transform(m, v) for v in pos]
                    wn = []
                    for nv in nrm:
                        r = transform(m, nv, 0.0)
                        ln = math.sqrt(sum(x * x for x in r)) or 1
                        wn.append(tuple(x / ln for x in r))
                idx = [x[0] for x in self.acc(p["indices"])]
                for k in range(0, len(idx), 3):
                    i0, i1, i2 = idx[k], idx[k + 1], idx[k + 2]
                    out.append((wp[i0], wp[i1], wp[i2], wn[i0], wn[i1], wn[i2], color))
        return out


def render(tris, width, height, yaw, target, distance, fov=35.0, pitch=10.0, backdrop=True,
           smooth=False):
    """Renders triangles seen from a camera orbiting `target` (yaw 0: in front, on +z),
    over a sky gradient, or over nothing (transparent) when `backdrop` is false.
    `smooth` shades each pixel by the normal interpolated across its triangle, so
    the toon bands follow the surface rather than the triangles' edges (slower)."""
    cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    cp, sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
    eye = (target[0] + distance * sy * cp, target[1] + distance * sp, target[2] + distance * cy * cp)
    fwd = tuple(t - e for t, e in zip(target, eye))
    ln = math.sqrt(sum(x * x for x in fwd))
    fwd = tuple(x / ln for x in fwd)
    right = (fwd[1] * 0 - fwd[2] * 1, fwd[2] * 0 - fwd[0] * 0, fwd[0] * 1 - fwd[1] * 0)  # fwd x up
    ln = math.sqrt(sum(x * x for x in right))
    right = tuple(x / ln for x in right)
    up = (right[1] * fwd[2] - right[2] * fwd[1], right[2] * fwd[0] - right[0] * fwd[2],
          right[0] * fwd[1] - right[1] * fwd[0])
    f = 1.0 / math.tan(math.radians(fov) / 2)
    light = (0.45, 0.8, 0.4)
    ln = math.sqrt(sum(x * x for x in light))
    light = tuple(x / ln for x in light)
    depth = [1e9] * (width * height)
    ident = [-1] * (width * height)
    color = bytearray()
    for y in range(height):
        k = y / height
        row = (int(120 + 60 * k), int(160 + 50 * k), int(215 + 20 * k), 255) if backdrop else (0, 0, 0, 0)
        color += bytes(row) * width

    def project(p):
        d = (p[0] - eye[0], p[1] - eye[1], p[2] - eye[2])
        z = d[0] * fwd[0] + d[1] * fwd[1] + d[2] * fwd[2]
        x = d[0] * right[0] + d[1] * right[1] + d[2] * right[2]
        yy = d[0] * up[0] + d[1] * up[1] + d[2] * up[2]
        sx = width / 2 + (x / z) * f * height / 2
        sy_ = height / 2 - (yy / z) * f * height / 2
        return sx, sy_, z

    for ti, (p0, p1, p2, n0, n1, n2, rgba) in enumerate(tris):
        a, b, c = project(p0), project(p1), project(p2)
        if min(a[2], b[2], c[2]) < 0.05:
            continue
        area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
        if area >= 0:  # counter-clockwise in world = clockwise on screen (y down): front faces have area < 0
            continue
        nx = (n0[0] + n1[0] + n2[0]); ny = (n0[1] + n1[1] + n2[1]); nz = (n0[2] + n1[2] + n2[2])
        ln = math.sqrt(nx * nx + ny * ny + nz * nz) or 1
        lam = (nx * light[0] + ny * light[1] + nz * light[2]) / ln
        shade = 1.0 if lam > 0.35 else (0.78 if lam > -0.1 else 0.6)
        col = bytes((min(255, int(rgba[0] * 255 * shade)), min(255, int(rgba[1] * 255 * shade)),
                     min(255, int(rgba[2] * 255 * shade)), 255))
        x0 = max(int(min(a[0], b[0], c[0])), 0)
        x1 = min(int(max(a[0], b[0], c[0])) + 1, width - 1)
        y0 = max(int(min(a[1], b[1], c[1])), 0)
        y1 = min(int(max(a[1], b[1], c[1])) + 1, height - 1)
        inv = 1.0 / area
        for py in range(y0, y1 + 1):
            yc = py + 0.5
            for px in range(x0, x1 + 1):
                xc = px + 0.5
                w0 = ((b[0] - xc) * (c[1] - yc) - (b[1] - yc) * (c[0] - xc)) * inv
                w1 = ((c[0] - xc) * (a[1] - yc) - (c[1] - yc) * (a[0] - xc)) * inv
                w2 = 1 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * a[2] + w1 * b[2] + w2 * c[2]
                i = py * width + px
                if z < depth[i]:
                    depth[i] = z
                    ident[i] = ti
                    if smooth:
                        mx = w0 * n0[0] + w1 * n1[0] + w2 * n2[0]
                        my = w0 * n0[1] + w1 * n1[1] + w2 * n2[1]
                        mz = w0 * n0[2] + w1 * n1[2] + w2 * n2[2]
                        lam = (mx * light[0] + my * light[1] + mz * light[2]) / (
                            math.sqrt(mx * mx + my * my + mz * mz) or 1)
                        k = 1.0 if lam > 0.3 else (0.82 if lam > -0.15 else 0.66)
                        col = bytes((min(255, int(rgba[0] * 255 * k)), min(255, int(rgba[1] * 255 * k)),
                                     min(255, int(rgba[2] * 255 * k)), 255))
                    color[i * 4:i * 4 + 4] = col
    # outlines where depth jumps or the surface changes colour
    out = bytearray(color)
    for y in range(1, height - 1):
        for x in range(1, width - 1):
            i = y * width + x
            d = depth[i]
            for j in (i - 1, i + 1, i - width, i + width):
                dj = depth[j]
                if (d < 1e8 or dj < 1e8) and abs(dj - d) > 0.08 * min(d, dj):
                    if d <= dj:
                        out[i * 4:i * 4 + 3] = b"\x14\x14\x1c"
                    break
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("model")
    ap.add_argument("out")
    ap.add_argument("--clip")
    ap.add_argument("--times", default="")
    ap.add_argument("--views", default="0,35,90,180")
    ap.add_argument("--size", type=int, default=260)
    args = ap.parse_args()
    scene = Scene(args.model)
    frames = []
    views = [float(v) for v in args.views.split(",") if v]
    if args.clip:
        times = [float(t) for t in args.times.split(",")] if args.times else [0.5, 1.0, 1.5, 2.0]
        for t in times:
            frames.append((args.clip, t, 25.0))
    else:
        for v in views:
            frames.append((None, 0.0, v))
    base = scene.triangles()
    lo = [min(p[k] for tri in base for p in tri[:3]) for k in range(3)]
    hi = [max(p[k] for tri in base for p in tri[:3]) for k in range(3)]
    size = max(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2])
    target = ((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2)
    distance = size * 0.62 / math.tan(math.radians(35) / 2)
    w, h = args.size, int(args.size * 1.3)
    images = []
    for clip, t, yaw in frames:
        tris = base if clip is None else scene.triangles(clip, t)
        images.append(render(tris, w, h, yaw, target, distance))
    sheet = bytearray()
    for y in range(h):
        for img in images:
            sheet += img[y * w * 4:(y + 1) * w * 4]
    gw.write_png(args.out, w * len(images), h, sheet)


if __name__ == "__main__":
    main()
