"""Writes glTF 2.0 binary files (.glb) for the game's models, and checks them.

Standard library only. A GltfBuilder collects meshes (several primitives each),
materials (baseColorFactor, optionally an embedded PNG texture), nodes, one
skin with inverse bind matrices and animations with LINEAR samplers, then
packs one JSON chunk and one BIN chunk. `validate_glb` parses a file back and
checks its structure (chunk lengths, buffer ranges, accessor counts, index
ranges, skin joints, weights, animation times), so every generator can check
what it wrote.

Coordinates are glTF's own: +y up, right-handed, the model's front towards +z.
The game's loader mirrors z on import, so a model that faces +z here faces the
game's forward.
"""

import json
import math
import struct
import zlib

# glTF enums
FLOAT = 5126
UNSIGNED_BYTE = 5121
UNSIGNED_SHORT = 5123
UNSIGNED_INT = 5125
ARRAY_BUFFER = 34962
ELEMENT_ARRAY_BUFFER = 34963
TRIANGLES = 4

_COMPONENT_SIZE = {5120: 1, UNSIGNED_BYTE: 1, 5122: 2, UNSIGNED_SHORT: 2, UNSIGNED_INT: 4, FLOAT: 4}
_COMPONENT_FMT = {5120: "b", UNSIGNED_BYTE: "B", 5122: "h", UNSIGNED_SHORT: "H", UNSIGNED_INT: "I", FLOAT: "f"}
_TYPE_COUNT = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT2": 4, "MAT3": 9, "MAT4": 16}

MAX_JOINTS = 64


# ---------------------------------------------------------------- PNG


def png_bytes(width, height, rgba):
    """A PNG file (8-bit RGBA) from a flat list/bytes of width*height*4 values, top row first."""
    if len(rgba) != width * height * 4:
        raise ValueError("png_bytes: expected %d values, got %d" % (width * height * 4, len(rgba)))
    raw = bytearray()
    stride = width * 4
    data = bytes(rgba)
    for y in range(height):
        raw.append(0)  # filter: none
        raw += data[y * stride:(y + 1) * stride]

    def chunk(kind, payload):
        c = struct.pack(">I", len(payload)) + kind + payload
        return c + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_png(path, width, height, rgba):
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, rgba))


def read_png_size(data):
    """(width, height) of a PNG, after checking its signature and IHDR."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    return struct.unpack(">II", data[16:24])


# ---------------------------------------------------------------- builder


class GltfBuilder:
    """Collects the parts of one glTF asset; `write(path)` packs the .glb."""

    def __init__(self, generator="Encore tools"):
        self.gltf = {
            "asset": {"version": "2.0", "generator": generator},
            "scene": 0,
            "scenes": [{"nodes": []}],
            "nodes": [],
            "meshes": [],
            "materials": [],
            "accessors": [],
            "bufferViews": [],
            "buffers": [{"byteLength": 0}],
        }
        self.bin = bytearray()

    # -- raw data

    def _view(self, data, target=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target is not None:
            view["target"] = target
        self.bin += data
        self.gltf["bufferViews"].append(view)
        return len(self.gltf["bufferViews"]) - 1

    def accessor(self, values, type_, component=FLOAT, target=None, minmax=False, normalized=False):
        """An accessor over a new buffer view; `values` is a list of tuples (or numbers for SCALAR)."""
        n = _TYPE_COUNT[type_]
        flat = []
        for v in values:
            if n == 1 and not isinstance(v, (tuple, list)):
                flat.append(v)
            else:
                if len(v) != n:
                    raise ValueError("accessor: element of size %d for %s" % (len(v), type_))
                flat.extend(v)
        fmt = "<%d%s" % (len(flat), _COMPONENT_FMT[component])
        data = struct.pack(fmt, *flat)
        acc = {"bufferView": self._view(data, target), "componentType": component,
               "count": len(values), "type": type_}
        if normalized:
            acc["normalized"] = True
        if minmax and values:
            cols = [flat[i::n] for i in range(n)]
            if component == FLOAT:
                # the min/max must hold the stored (float32) values exactly
                acc["min"] = [_f32(min(c)) for c in cols]
                acc["max"] = [_f32(max(c)) for c in cols]
            else:
                acc["min"] = [min(c) for c in cols]
                acc["max"] = [max(c) for c in cols]
        self.gltf["accessors"].append(acc)
        return len(self.gltf["accessors"]) - 1

    # -- materials and textures

    def material(self, name, color, png=None, double_sided=False):
        """A material with baseColorFactor `color` (rgba, linear) and optionally a PNG texture (bytes)."""
        pbr = {"baseColorFactor": [float(c) for c in color], "metallicFactor": 0.0, "roughnessFactor": 1.0}
        if png is not None:
            g = self.gltf
            g.setdefault("images", []).append(
                {"bufferView": self._view(png), "mimeType": "image/png", "name": name})
            g.setdefault("samplers", []).append(
                {"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497})
            g.setdefault("textures", []).append(
                {"source": len(g["images"]) - 1, "sampler": len(g["samplers"]) - 1})
            pbr["baseColorTexture"] = {"index": len(g["textures"]) - 1}
        mat = {"name": name, "pbrMetallicRoughness": pbr}
        if double_sided:
            mat["doubleSided"] = True
        self.gltf["materials"].append(mat)
        return len(self.gltf["materials"]) - 1

    # -- meshes

    def mesh(self, name, primitives):
        """A mesh from primitives: dicts with positions, normals, uvs, indices, material and
        optionally colors (rgba), joints (4 ints) and weights (4 floats) per vertex."""
        prims = []
        for p in primitives:
            count = len(p["positions"])
            attrs = {
                "POSITION": self.accessor(p["positions"], "VEC3", target=ARRAY_BUFFER, minmax=True),
                "NORMAL": self.accessor(p["normals"], "VEC3", target=ARRAY_BUFFER),
            }
            if p.get("uvs"):
                attrs["TEXCOORD_0"] = self.accessor(p["uvs"], "VEC2", target=ARRAY_BUFFER)
            if p.get("colors"):
                attrs["COLOR_0"] = self.accessor(p["colors"], "VEC4", target=ARRAY_BUFFER)
            if p.get("joints"):
                attrs["JOINTS_0"] = self.accessor(p["joints"], "VEC4", component=UNSIGNED_BYTE,
                                                  target=ARRAY_BUFFER)
                attrs["WEIGHTS_0"] = self.accessor(p["weights"], "VEC4", target=ARRAY_BUFFER)
            index_type = UNSIGNED_SHORT if count <= 65535 else UNSIGNED_INT
            prim = {"attributes": attrs,
                    "indices": self.accessor(p["indices"], "SCALAR", component=index_type,
                                             target=ELEMENT_ARRAY_BUFFER),
                    "mode": TRIANGLES}
            if p.get("material") is not None:
                prim["material"] = p["material"]
            prims.append(prim)
        self.gltf["meshes"].append({"name": name, "primitives": prims})
        return len(self.gltf["meshes"]) - 1

    # -- nodes, skin, animations

    def node(self, name, parent=None, translation=None, rotation=None, scale=None, mesh=None, skin=None):
        """A node; without a parent it is a root of the scene."""
        n = {"name": name}
        if translation is not None and any(abs(v) > 0 for v in translation):
            n["translation"] = [float(v) for v in translation]
        if rotation is not None and tuple(rotation) != (0, 0, 0, 1):
            n["rotation"] = [float(v) for v in rotation]
        if scale is not None and tuple(scale) != (1, 1, 1):
            n["scale"] = [float(v) for v in scale]
        if mesh is not None:
            n["mesh"] = mesh
        if skin is not None:
            n["skin"] = skin
        self.gltf["nodes"].append(n)
        index = len(self.gltf["nodes"]) - 1
        if parent is None:
            self.gltf["scenes"][0]["nodes"].append(index)
        else:
            self.gltf["nodes"][parent].setdefault("children", []).append(index)
        return index

    def skin(self, name, joints, inverse_bind_matrices, skeleton=None):
        """One skin: joint node indices and their inverse bind matrices (16 floats, column-major)."""
        if len(joints) > MAX_JOINTS:
            raise ValueError("skin %s: %d joints, at most %d" % (name, len(joints), MAX_JOINTS))
        s = {"name": name, "joints": list(joints),
             "inverseBindMatrices": self.accessor(inverse_bind_matrices, "MAT4")}
        if skeleton is not None:
            s["skeleton"] = skeleton
        self.gltf.setdefault("skins", []).append(s)
        return len(self.gltf["skins"]) - 1

    def animation(self, name, channels):
        """An animation from channels: (node index, "translation"|"rotation"|"scale", times, values)."""
        samplers, chans = [], []
        time_cache = {}
        for node, path, times, values in channels:
            key = tuple(times)
            if key not in time_cache:
                time_cache[key] = self.accessor(list(times), "SCALAR", minmax=True)
            out = self.accessor(values, "VEC4" if path == "rotation" else "VEC3")
            samplers.append({"input": time_cache[key], "output": out, "interpolation": "LINEAR"})
            chans.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
        self.gltf.setdefault("animations", []).append({"name": name, "samplers": samplers, "channels": chans})
        return len(self.gltf["animations"]) - 1

    # -- output

    def glb_bytes(self):
        g = dict(self.gltf)
        for key in ("meshes", "materials"):
            if not g[key]:
                del g[key]
        while len(self.bin) % 4:
            self.bin.append(0)
        g["buffers"] = [{"byteLength": len(self.bin)}]
        js = json.dumps(g, separators=(",", ":"), sort_keys=False).encode("utf-8")
        while len(js) % 4:
            js += b" "
        total = 12 + 8 + len(js) + 8 + len(self.bin)
        out = bytearray(struct.pack("<III", 0x46546C67, 2, total))
        out += struct.pack("<II", len(js), 0x4E4F534A) + js
        out += struct.pack("<II", len(self.bin), 0x004E4942) + self.bin
        return bytes(out)

    def write(self, path):
        data = self.glb_bytes()
        problems = validate_glb(data)
        if problems:
            raise ValueError("%s is not a valid model:\n  %s" % (path, "\n  ".join(problems)))
        with open(path, "wb") as f:
            f.write(data)
        return data


def _f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


# ---------------------------------------------------------------- checking


def parse_glb(data):
    """(json dict, bin bytes) of a .glb, or raises ValueError."""
    if len(data) < 20:
        raise ValueError("file too short")
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67:
        raise ValueError("bad magic")
    if version != 2:
        raise ValueError("version %d, expected 2" % version)
    if length != len(data):
        raise ValueError("header length %d, file is %d bytes" % (length, len(data)))
    off = 12
    chunks = []
    while off < len(data):
        if off + 8 > len(data):
            raise ValueError("truncated chunk header at %d" % off)
        clen, ctype = struct.unpack_from("<II", data, off)
        if clen % 4:
            raise ValueError("chunk at %d has length %d, not a multiple of 4" % (off, clen))
        if off + 8 + clen > len(data):
            raise ValueError("chunk at %d runs past the end" % off)
        chunks.append((ctype, data[off + 8:off + 8 + clen]))
        off += 8 + clen
    if not chunks or chunks[0][0] != 0x4E4F534A:
        raise ValueError("first chunk is not JSON")
    if len(chunks) > 1 and chunks[1][0] != 0x004E4942:
        raise ValueError("second chunk is not BIN")
    gltf = json.loads(chunks[0][1].decode("utf-8"))
    binary = chunks[1][1] if len(chunks) > 1 else b""
    return gltf, binary


def read_accessor(gltf, binary, index):
    """The values of an accessor as a list of tuples."""
    acc = gltf["accessors"][index]
    view = gltf["bufferViews"][acc["bufferView"]]
    n = _TYPE_COUNT[acc["type"]]
    size = _COMPONENT_SIZE[acc["componentType"]]
    stride = view.get("byteStride", n * size)
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    fmt = "<%d%s" % (n, _COMPONENT_FMT[acc["componentType"]])
    return [struct.unpack_from(fmt, binary, start + i * stride) for i in range(acc["count"])]


def validate_glb(data):
    """A list of problems found in a .glb (empty when it is sound)."""
    problems = []
    try:
        g, binary = parse_glb(data)
    except (ValueError, UnicodeDecodeError, json.JSONDecodeError) as e:
        return ["glb: %s" % e]

    def bad(msg):
        problems.append(msg)

    if g.get("asset", {}).get("version") != "2.0":
        bad("asset.version is not 2.0")
    buffers = g.get("buffers", [])
    if len(buffers) > 1:
        bad("more than one buffer")
    if buffers:
        if "uri" in buffers[0]:
            bad("buffer 0 has a uri in a .glb")
        if buffers[0]["byteLength"] > len(binary):
            bad("buffer 0 byteLength %d exceeds the BIN chunk (%d)" % (buffers[0]["byteLength"], len(binary)))
    for i, v in enumerate(g.get("bufferViews", [])):
        end = v.get("byteOffset", 0) + v["byteLength"]
        if v["buffer"] != 0 or end > len(binary):
            bad("bufferView %d runs past the buffer" % i)
    accessors = g.get("accessors", [])
    for i, a in enumerate(accessors):
        v = g["bufferViews"][a["bufferView"]]
        size = _COMPONENT_SIZE[a["componentType"]] * _TYPE_COUNT[a["type"]]
        stride = v.get("byteStride", size)
        need = a.get("byteOffset", 0) + (a["count"] - 1) * stride + size if a["count"] else 0
        if need > v["byteLength"]:
            bad("accessor %d needs %d bytes, its view has %d" % (i, need, v["byteLength"]))
        if (v.get("byteOffset", 0) + a.get("byteOffset", 0)) % _COMPONENT_SIZE[a["componentType"]]:
            bad("accessor %d is misaligned" % i)
        if a["count"] < 1:
            bad("accessor %d is empty" % i)
        if "min" in a or "max" in a:
            vals = read_accessor(g, binary, i)
            n = _TYPE_COUNT[a["type"]]
            for c in range(n):
                col = [x[c] for x in vals]
                if abs(min(col) - a["min"][c]) > 1e-6 or abs(max(col) - a["max"][c]) > 1e-6:
                    bad("accessor %d min/max do not match its data" % i)
                    break

    nodes = g.get("nodes", [])
    parent = {}
    for i, n in enumerate(nodes):
        for c in n.get("children", []):
            if c in parent:
                bad("node %d has two parents" % c)
            if c == i or c >= len(nodes):
                bad("node %d has a bad child %d" % (i, c))
            parent[c] = i
        if "rotation" in n:
            q = n["rotation"]
            if abs(math.sqrt(sum(x * x for x in q)) - 1) > 1e-4:
                bad("node %d rotation is not a unit quaternion" % i)
        if "mesh" in n and n["mesh"] >= len(g.get("meshes", [])):
            bad("node %d names a missing mesh" % i)
    for i in range(len(nodes)):
        seen, j = set(), i
        while j in parent:
            if j in seen:
                bad("node %d is in a cycle" % i)
                break
            seen.add(j)
            j = parent[j]
    for r in g["scenes"][g.get("scene", 0)]["nodes"]:
        if r in parent:
            bad("scene root %d has a parent" % r)
    names = [n.get("name") for n in nodes]
    if len(set(names)) != len(names):
        bad("node names are not unique")

    skins = g.get("skins", [])
    for i, s in enumerate(skins):
        if len(s["joints"]) > MAX_JOINTS:
            bad("skin %d has %d joints (at most %d)" % (i, len(s["joints"]), MAX_JOINTS))
        if any(j >= len(nodes) for j in s["joints"]):
            bad("skin %d names a missing joint" % i)
        if "inverseBindMatrices" in s:
            a = accessors[s["inverseBindMatrices"]]
            if a["type"] != "MAT4" or a["count"] != len(s["joints"]):
                bad("skin %d inverse bind matrices do not match its joints" % i)

    materials = g.get("materials", [])
    for mi, m in enumerate(g.get("meshes", [])):
        for pi, p in enumerate(m["primitives"]):
            where = "mesh %d primitive %d" % (mi, pi)
            attrs = p["attributes"]
            if "POSITION" not in attrs:
                bad(where + ": no POSITION")
                continue
            count = accessors[attrs["POSITION"]]["count"]
            if "min" not in accessors[attrs["POSITION"]]:
                bad(where + ": POSITION without min/max")
            for name, ai in attrs.items():
                if accessors[ai]["count"] != count:
                    bad(where + ": %s count differs from POSITION" % name)
            if "NORMAL" in attrs:
                for nv in read_accessor(g, binary, attrs["NORMAL"]):
                    if abs(math.sqrt(sum(x * x for x in nv)) - 1) > 1e-3:
                        bad(where + ": a normal is not unit length")
                        break
            if "indices" in p:
                idx = [x[0] for x in read_accessor(g, binary, p["indices"])]
                if len(idx) % 3:
                    bad(where + ": index count not a multiple of 3")
                if idx and max(idx) >= count:
                    bad(where + ": index %d out of range (%d vertices)" % (max(idx), count))
            if p.get("material", 0) >= max(len(materials), 1):
                bad(where + ": names a missing material")
            if "JOINTS_0" in attrs:
                if "WEIGHTS_0" not in attrs:
                    bad(where + ": JOINTS_0 without WEIGHTS_0")
                    continue
                users = [n for n in nodes if n.get("mesh") == mi]
                if not users or any("skin" not in n for n in users):
                    bad(where + ": skinned but its node has no skin")
                    continue
                njoints = len(skins[users[0]["skin"]]["joints"])
                for j in read_accessor(g, binary, attrs["JOINTS_0"]):
                    if max(j) >= njoints:
                        bad(where + ": joint index %d out of range (%d joints)" % (max(j), njoints))
                        break
                for w in read_accessor(g, binary, attrs["WEIGHTS_0"]):
                    if abs(sum(w) - 1.0) > 1e-3 or min(w) < 0:
                        bad(where + ": weights do not sum to 1")
                        break

    for ai, anim in enumerate(g.get("animations", [])):
        samplers = anim["samplers"]
        for ci, ch in enumerate(anim["channels"]):
            s = samplers[ch["sampler"]]
            where = "animation %s channel %d" % (anim.get("name", ai), ci)
            if s.get("interpolation", "LINEAR") not in ("LINEAR", "STEP"):
                bad(where + ": interpolation %s" % s["interpolation"])
            ia, oa = accessors[s["input"]], accessors[s["output"]]
            if "min" not in ia or "max" not in ia:
                bad(where + ": input without min/max")
            times = [t[0] for t in read_accessor(g, binary, s["input"])]
            if any(b <= a for a, b in zip(times, times[1:])):
                bad(where + ": times do not increase")
            if times and times[0] < 0:
                bad(where + ": negative time")
            path = ch["target"]["path"]
            want = "VEC4" if path == "rotation" else "VEC3"
            if oa["type"] != want or oa["count"] != ia["count"]:
                bad(where + ": output does not match input or path")
            if ch["target"]["node"] >= len(nodes):
                bad(where + ": targets a missing node")
            if path == "rotation":
                for q in read_accessor(g, binary, s["output"]):
                    if abs(math.sqrt(sum(x * x for x in q)) - 1) > 1e-3:
                        bad(where + ": a rotation is not a unit quaternion")
                        break

    for ii, img in enumerate(g.get("images", [])):
        v = g["bufferViews"][img["bufferView"]]
        o = v.get("byteOffset", 0)
        try:
            read_png_size(binary[o:o + v["byteLength"]])
        except ValueError:
            bad("image %d is not a PNG" % ii)
    return problems


def summary(data):
    """A short description of a .glb: counts of vertices, triangles, joints and clips."""
    g, binary = parse_glb(data)
    verts = tris = 0
    for m in g.get("meshes", []):
        for p in m["primitives"]:
            verts += g["accessors"][p["attributes"]["POSITION"]]["count"]
            tris += g["accessors"][p["indices"]]["count"] // 3
    clips = []
    for a in g.get("animations", []):
        length = 0.0
        for s in a["samplers"]:
            length = max(length, g["accessors"][s["input"]]["max"][0])
        clips.append("%s %.2fs" % (a["name"], length))
    joints = sum(len(s["joints"]) for s in g.get("skins", []))
    return "%d vertices, %d triangles, %d joints, %d bytes%s" % (
        verts, tris, joints, len(data), (", clips: " + ", ".join(clips)) if clips else "")
