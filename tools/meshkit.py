"""Simple shapes for the game's generated models, and the maths they need.

Shapes are Geometry objects (positions, normals, uvs, triangle indices) made
from surfaces of revolution (spheres, capsules, cones, frustums, blobs), boxes
and tori, then placed with a 3x3 matrix and an offset. A Model collects parts
(a shape, a material name, the bone that carries it) and turns them into one
mesh with a primitive per material, skinned or not. Quaternions are (x, y, z, w).
Everything is plain Python, so the output is the same on every run.
"""

import math

# ---------------------------------------------------------------- maths


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def mat_vec(m, v):
    return (m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2])


def identity():
    return [[1.0, 0.0, 0.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]]


def scale(sx, sy=None, sz=None):
    sy = sx if sy is None else sy
    sz = sx if sz is None else sz
    return [[sx, 0.0, 0.0], [0.0, sy, 0.0], [0.0, 0.0, sz]]


def rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return [[1.0, 0.0, 0.0], [0.0, c, -s], [0.0, s, c]]


def rot_y(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return [[c, 0.0, s], [0.0, 1.0, 0.0], [-s, 0.0, c]]


def rot_z(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return [[c, -s, 0.0], [s, c, 0.0], [0.0, 0.0, 1.0]]


def chain(*ms):
    """The product m0 * m1 * ... (the last one applies first)."""
    out = identity()
    for m in ms:
        out = mat_mul(out, m)
    return out


def cofactor(m):
    """Cofactor matrix: proportional to the inverse transpose, which carries normals."""
    (a, b, c), (d, e, f), (g, h, i) = m
    return [[e * i - f * h, f * g - d * i, d * h - e * g],
            [c * h - b * i, a * i - c * g, b * g - a * h],
            [b * f - c * e, c * d - a * f, a * e - b * d]]


def normalize(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    if n < 1e-12:
        return (0.0, 1.0, 0.0)
    return (v[0] / n, v[1] / n, v[2] / n)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def quat_axis(axis, deg):
    ax = normalize(axis)
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (ax[0] * s, ax[1] * s, ax[2] * s, math.cos(h))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def quat_euler(x=0.0, y=0.0, z=0.0):
    """Rotation by z (roll), then x (pitch), then y (yaw), in degrees."""
    return quat_mul(quat_axis((0, 1, 0), y), quat_mul(quat_axis((1, 0, 0), x), quat_axis((0, 0, 1), z)))


def quat_normalize(q):
    n = math.sqrt(sum(c * c for c in q))
    return tuple(c / n for c in q)


def smoothstep(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


# ---------------------------------------------------------------- geometry


class Geometry:
    def __init__(self):
        self.positions = []
        self.normals = []
        self.uvs = []
        self.indices = []

    def extend(self, other):
        base = len(self.positions)
        self.positions += other.positions
        self.normals += other.normals
        self.uvs += other.uvs
        self.indices += [i + base for i in other.indices]
        return self

    def placed(self, m=None, at=(0.0, 0.0, 0.0)):
        """A copy moved by the matrix m (rotation/scale) then by the offset `at`."""
        m = m or identity()
        cof = cofactor(m)
        g = Geometry()
        g.positions = [tuple(a + b for a, b in zip(mat_vec(m, p), at)) for p in self.positions]
        g.normals = [normalize(mat_vec(cof, n)) for n in self.normals]
        g.uvs = list(self.uvs)
        g.indices = list(self.indices)
        g.fix_winding()
        return g

    def fix_winding(self):
        """Orders every triangle counter-clockwise seen from the side its normals point to."""
        idx = self.indices
        for t in range(0, len(idx), 3):
            a, b, c = idx[t], idx[t + 1], idx[t + 2]
            pa, pb, pc = self.positions[a], self.positions[b], self.positions[c]
            face = cross(sub(pb, pa), sub(pc, pa))
            if dot(face, face) < 1e-20:
                continue
            n = [sum(x) for x in zip(self.normals[a], self.normals[b], self.normals[c])]
            if dot(face, n) < 0:
                idx[t + 1], idx[t + 2] = c, b
        return self


def revolve(profile, segments=16, normals=None):
    """A surface of revolution about y from a profile of (radius, y) points, bottom to top.
    Normals are taken from the profile's slope unless given (as (nr, ny) pairs)."""
    g = Geometry()
    n = len(profile)
    if normals is None:
        normals = []
        for i in range(n):
            a = profile[max(i - 1, 0)]
            b = profile[min(i + 1, n - 1)]
            tr, ty = b[0] - a[0], b[1] - a[1]
            normals.append(normalize((ty, -tr, 0.0))[:2])
    # arc length for v
    lengths = [0.0]
    for i in range(1, n):
        lengths.append(lengths[-1] + math.hypot(profile[i][0] - profile[i - 1][0], profile[i][1] - profile[i - 1][1]))
    total = lengths[-1] or 1.0
    for i, ((r, y), (nr, ny)) in enumerate(zip(profile, normals)):
        for j in range(segments + 1):
            phi = 2 * math.pi * j / segments
            s, c = math.sin(phi), math.cos(phi)
            g.positions.append((r * s, y, r * c))
            g.normals.append(normalize((nr * s, ny, nr * c)))
            g.uvs.append((j / segments, 1.0 - lengths[i] / total))
    row = segments + 1
    for i in range(n - 1):
        for j in range(segments):
            a = i * row + j
            b = a + 1
            c = a + row + 1
            d = a + row
            if profile[i][0] > 1e-9:
                g.indices += [a, b, c]
            if profile[i + 1][0] > 1e-9:
                g.indices += [a, c, d]
    return g.fix_winding()


def disk(radius, y, up=True, segments=16):
    g = Geometry()
    ny = 1.0 if up else -1.0
    g.positions.append((0.0, y, 0.0))
    g.normals.append((0.0, ny, 0.0))
    g.uvs.append((0.5, 0.5))
    for j in range(segments + 1):
        phi = 2 * math.pi * j / segments
        g.positions.append((radius * math.sin(phi), y, radius * math.cos(phi)))
        g.normals.append((0.0, ny, 0.0))
        g.uvs.append((0.5 + 0.5 * math.sin(phi), 0.5 + 0.5 * math.cos(phi)))
    for j in range(segments):
        g.indices += [0, j + 1, j + 2]
    return g.fix_winding()


def sphere(radius=1.0, rings=10, segments=16):
    prof, nrm = [], []
    for i in range(rings + 1):
        th = math.pi * i / rings - math.pi / 2
        prof.append((radius * math.cos(th), radius * math.sin(th)))
        nrm.append((math.cos(th), math.sin(th)))
    prof[0] = (0.0, -radius)
    prof[-1] = (0.0, radius)
    return revolve(prof, segments, nrm)


def ellipsoid(rx, ry, rz, rings=10, segments=16):
    return sphere(1.0, rings, segments).placed(scale(rx, ry, rz))


def capsule(radius, y0, y1, rings=6, segments=16):
    """A capsule along y from y0 to y1 (ends included)."""
    prof, nrm = [], []
    for i in range(rings + 1):
        th = -math.pi / 2 + (math.pi / 2) * i / rings
        prof.append((radius * math.cos(th), y0 + radius + radius * math.sin(th)))
        nrm.append((math.cos(th), math.sin(th)))
    for i in range(rings + 1):
        th = (math.pi / 2) * i / rings
        prof.append((radius * math.cos(th), y1 - radius + radius * math.sin(th)))
        nrm.append((math.cos(th), math.sin(th)))
    prof[0] = (0.0, y0)
    prof[-1] = (0.0, y1)
    return revolve(prof, segments, nrm)


def frustum(r0, r1, y0, y1, segments=16, caps=True):
    """A cylinder, cone or frustum along y from radius r0 at y0 to r1 at y1."""
    slope = normalize((y1 - y0, -(r1 - r0), 0.0))
    g = revolve([(r0, y0), (r1, y1)], segments, [slope[:2], slope[:2]])
    if caps:
        if r0 > 1e-9:
            g.extend(disk(r0, y0, up=False, segments=segments))
        if r1 > 1e-9:
            g.extend(disk(r1, y1, up=True, segments=segments))
    return g


def box(sx, sy, sz):
    """A box centred on the origin with flat faces."""
    g = Geometry()
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    faces = [
        ((1, 0, 0), (0, 0, -1), (0, 1, 0)),
        ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
        ((0, 1, 0), (1, 0, 0), (0, 0, -1)),
        ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
        ((0, 0, 1), (1, 0, 0), (0, 1, 0)),
        ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
    ]
    for n, u, v in faces:
        base = len(g.positions)
        for (a, b) in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = tuple(n[k] * (hx, hy, hz)[k] + a * u[k] * (hx, hy, hz)[k] + b * v[k] * (hx, hy, hz)[k]
                      for k in range(3))
            g.positions.append(p)
            g.normals.append(tuple(float(x) for x in n))
            g.uvs.append(((a + 1) / 2, 1 - (b + 1) / 2))
        g.indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return g.fix_winding()


def torus(radius, tube, arc=360.0, segments=24, sides=8):
    """A torus in the x/y plane around z (a ring facing +z); `arc` degrees of it, from +x counter-clockwise."""
    g = Geometry()
    for i in range(segments + 1):
        a = math.radians(arc) * i / segments
        ca, sa = math.cos(a), math.sin(a)
        for j in range(sides + 1):
            b = 2 * math.pi * j / sides
            cb, sb = math.cos(b), math.sin(b)
            n = (ca * cb, sa * cb, sb)
            g.positions.append(((radius + tube * cb) * ca, (radius + tube * cb) * sa, tube * sb))
            g.normals.append(n)
            g.uvs.append((i / segments, j / sides))
    row = sides + 1
    for i in range(segments):
        for j in range(sides):
            a = i * row + j
            g.indices += [a, a + row, a + row + 1, a, a + row + 1, a + 1]
    return g.fix_winding()


# ---------------------------------------------------------------- models


class Model:
    """Parts (geometry, material name, bone weights) of one model, merged into one mesh."""

    def __init__(self, materials):
        self.materials = materials  # name -> rgba, in order of first use is kept by dict
        self.parts = []

    def add(self, geometry, material, bone=None, weights=None):
        """Adds a part carried rigidly by `bone`, or with a function giving per-vertex
        {bone: weight} from the position (`weights`)."""
        if material not in self.materials:
            raise KeyError("unknown material " + material)
        self.parts.append((geometry, material, bone, weights))

    def primitives(self, builder, bone_index=None, textures=None):
        """glTF primitives, one per material, written with `builder` (a GltfBuilder)."""
        textures = textures or {}
        mat_ids = {}
        prims = []
        for name, color in self.materials.items():
            parts = [p for p in self.parts if p[1] == name]
            if not parts:
                continue
            mat_ids[name] = builder.material(name, color, png=textures.get(name))
            prim = {"positions": [], "normals": [], "uvs": [], "indices": [], "material": mat_ids[name]}
            if bone_index is not None:
                prim["joints"], prim["weights"] = [], []
            for geo, _, bone, weights in parts:
                base = len(prim["positions"])
                prim["positions"] += geo.positions
                prim["normals"] += geo.normals
                prim["uvs"] += geo.uvs
                prim["indices"] += [i + base for i in geo.indices]
                if bone_index is not None:
                    for p in geo.positions:
                        ws = weights(p) if weights else {bone: 1.0}
                        items = sorted(((w, bone_index[b]) for b, w in ws.items() if w > 1e-4),
                                       key=lambda x: (-x[0], x[1]))[:4]
                        total = sum(w for w, _ in items)
                        js = [j for _, j in items] + [0] * (4 - len(items))
                        wv = [w / total for w, _ in items] + [0.0] * (4 - len(items))
                        prim["joints"].append(tuple(js))
                        prim["weights"].append(tuple(wv))
            prims.append(prim)
        return prims
