#!/usr/bin/env python3
"""Builds the game's six characters: assets/models/<name>.glb (one skinned mesh
each, with an Idle loop, a Walk loop and an interaction clip),
assets/animators/<name>.json (the controller: Idle, Walk and Interact) and
assets/cast.json (what the level needs to place them).

Every character stands on y = 0 and faces +z (the game's forward after its
loader mirrors z). Parts are carried by the bones Root, Hips, Spine, Head,
Arm.L, Arm.R (and Leg.L/Leg.R, or extra ones such as Hat or Jaw); "L" is the
+x side. Run from anywhere: python3 tools/make_cast.py
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gltf_writer as gw  # noqa: E402
from cast_plan import CAST, IDLE_LENGTH, WALK_LENGTH, WALK_SPEED, entry  # noqa: E402
from meshkit import (Model, box, capsule, chain, ellipsoid, frustum, quat_euler, quat_mul,  # noqa: E402
                     quat_normalize, revolve, rot_x, rot_y, rot_z, scale, smoothstep, sphere, torus)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
FPS = 30
TAU = 2 * math.pi


def env(t, length, attack=0.35, release=0.5):
    """0 at both ends of an interaction clip, 1 in between: the clip starts and ends at rest."""
    return smoothstep(0.0, attack, t) * (1.0 - smoothstep(length - release, length, t))


def s(x):
    return math.sin(x)


def pos(x):
    return max(0.0, x)


def breathing(idle, length, arms_out=6.0, breath=1.5, shift=2.0):
    """An idle loop with a breath and a shift of weight laid over it, so that
    nobody stands stiff in the rest pose: the arms hang `arms_out` degrees
    away from the body (the rest pose has them straight down) and rise a
    little as the chest lifts once a loop; the upper body leans from one side
    to the other and the head keeps level against it."""

    def pose(t):
        w = TAU * t / length
        b = s(w - 0.5)  # the breath, a little after the loop's own sway
        lean = shift * s(w + 1.2)
        extra = {
            "Hips": {"t": (0, 0.004 * b, 0)},
            "Spine": {"r": quat_euler(x=-breath * b, z=lean)},
            "Head": {"r": quat_euler(x=0.6 * breath * b, z=-0.8 * lean)},
            "Arm.L": {"r": quat_euler(x=-2, z=arms_out + 1.5 * b)},
            "Arm.R": {"r": quat_euler(x=-2, z=-arms_out - 1.5 * b)},
        }
        out = idle(t)
        for bone, add in extra.items():
            have = out.setdefault(bone, {})
            if "r" in add:
                have["r"] = quat_mul(have.get("r", (0.0, 0.0, 0.0, 1.0)), add["r"])
            if "t" in add:
                have["t"] = tuple(a + c for a, c in zip(have.get("t", (0.0, 0.0, 0.0)), add["t"]))
        return out

    return pose


def legged_walk(length, leg, swing, arms, lean=4.0, arm_out=4.0, extra=None):
    """A walk cycle for a character on two legs: `leg` is the hip's height
    (unscaled), `swing` and `arms` the legs' and arms' swing in degrees.

    The left leg is forward at a quarter of the cycle, the right at three
    quarters; the arms swing against the legs, the hips turn with the leg
    that comes forward and the shoulders against them. The hips sink as the
    legs spread, by just what keeps the foot on the floor straight (legs have
    no knees), so the body bobs twice a cycle.
    """

    def walk(t):
        ph = TAU * t / length
        a = swing * s(ph)
        drop = leg * (1.0 - math.cos(math.radians(a)))
        pose = {
            "Hips": {"t": (0, -drop, 0), "r": quat_euler(y=-5 * s(ph))},
            "Spine": {"r": quat_euler(x=lean, y=8 * s(ph), z=1.5 * s(ph))},
            "Head": {"r": quat_euler(x=-0.6 * lean, y=-3 * s(ph), z=-1.5 * s(ph))},
            "Leg.L": {"r": quat_euler(x=-a)},
            "Leg.R": {"r": quat_euler(x=a)},
            "Arm.L": {"r": quat_euler(x=arms * s(ph), z=arm_out)},
            "Arm.R": {"r": quat_euler(x=-arms * s(ph), z=-arm_out)},
        }
        if extra:
            for bone, value in extra(ph).items():
                pose.setdefault(bone, {}).update(value)
        return pose

    return walk


class Character:
    def __init__(self, name, title, shape, accessory, materials, bones, height_scale=1.0):
        self.name = name
        self.title = title
        self.shape = shape
        self.accessory = accessory
        self.model = Model(materials)
        self.bones = bones  # [(name, parent, world position)]
        self.scale = height_scale
        self.clips = {}  # name -> (length, pose function)

    def add(self, geo, material, bone, weights=None):
        self.model.add(geo, material, bone, weights)

    def clip(self, name, length, fn):
        self.clips[name] = (length, fn)

    # -- writing

    def write(self, path):
        b = gw.GltfBuilder()
        k = self.scale
        bone_names = [n for n, _, _ in self.bones]
        bone_index = {n: i for i, n in enumerate(bone_names)}
        world = {n: tuple(c * k for c in p) for n, _, p in self.bones}
        # geometry at its final size
        for i, (geo, mat, bone, weights) in enumerate(self.model.parts):
            g = geo.placed(scale(k))
            w = None
            if weights is not None:
                w = (lambda fn: (lambda p: fn(tuple(c / k for c in p))))(weights)
            self.model.parts[i] = (g, mat, bone, w)
        prims = self.model.primitives(b, bone_index)
        mesh = b.mesh(self.title, prims)
        top = b.node(self.title)
        body = b.node(self.title + "Body", parent=top, mesh=mesh)
        nodes = {}
        for n, parent, _ in self.bones:
            p = world[n]
            pp = world[parent] if parent else (0.0, 0.0, 0.0)
            local = tuple(a - c for a, c in zip(p, pp))
            nodes[n] = b.node(n, parent=nodes[parent] if parent else top, translation=local)
        ibm = []
        for n in bone_names:
            x, y, z = world[n]
            ibm.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1))
        skin = b.skin(self.title + "Skin", [nodes[n] for n in bone_names], ibm, skeleton=nodes["Root"])
        b.gltf["nodes"][body]["skin"] = skin

        # which bones any clip scales: those get a scale channel in every clip
        scaled = set()
        for length, fn in self.clips.values():
            for i in range(int(round(length * FPS)) + 1):
                for bone, pose in fn(i / FPS).items():
                    if "s" in pose:
                        scaled.add(bone)
        for clip_name, (length, fn) in self.clips.items():
            frames = int(round(length * FPS))
            times = [round(i * length / frames, 6) for i in range(frames + 1)]
            poses = [fn(t) for t in times]
            channels = []
            for n, parent, _ in self.bones:
                p = world[n]
                pp = world[parent] if parent else (0.0, 0.0, 0.0)
                rest = tuple(a - c for a, c in zip(p, pp))
                tr, rot, sc = [], [], []
                prev = None
                for pose in poses:
                    bp = pose.get(n, {})
                    d = bp.get("t", (0.0, 0.0, 0.0))
                    tr.append(tuple(r + dd * k for r, dd in zip(rest, d)))
                    q = quat_normalize(bp.get("r", (0.0, 0.0, 0.0, 1.0)))
                    if prev is not None and sum(a * c for a, c in zip(q, prev)) < 0:
                        q = tuple(-c for c in q)  # keep neighbouring keys on one hemisphere
                    prev = q
                    rot.append(q)
                    sc.append(bp.get("s", (1.0, 1.0, 1.0)))
                for channel, values in (("translation", tr), ("rotation", rot), ("scale", sc)):
                    if channel == "scale" and n not in scaled:
                        continue
                    if all(max(abs(a - c) for a, c in zip(v, values[0])) < 1e-7 for v in values):
                        channels.append((nodes[n], channel, [times[0], times[-1]], [values[0], values[0]]))
                    else:
                        channels.append((nodes[n], channel, times, values))
            b.animation(clip_name, channels)
        data = b.write(path)
        return data

    def height(self):
        top = max(p[1] for geo, _, _, _ in self.model.parts for p in geo.positions)
        return top


# ====================================================================== cast


def make_rivet():
    """A tall slim robot with an antenna; waves."""
    mats = {
        "Metal": (0.62, 0.68, 0.78, 1), "Joint": (0.2, 0.22, 0.3, 1), "Teal": (0.1, 0.78, 0.74, 1),
        "Eye": (1.0, 0.86, 0.2, 1), "Red": (0.95, 0.26, 0.2, 1),
    }
    bones = [("Root", None, (0, 0, 0)), ("Hips", "Root", (0, 0.95, 0)), ("Spine", "Hips", (0, 1.08, 0)),
             ("Head", "Spine", (0, 1.68, 0)), ("Antenna", "Head", (0, 1.99, 0)),
             ("Arm.L", "Spine", (0.3, 1.56, 0)), ("Arm.R", "Spine", (-0.3, 1.56, 0)),
             ("Leg.L", "Hips", (0.12, 0.93, 0)), ("Leg.R", "Hips", (-0.12, 0.93, 0))]
    c = Character("rivet", "Rivet", "tall slim robot", "antenna with a red light", mats, bones)
    for side, sx in (("L", 1), ("R", -1)):
        x = 0.12 * sx
        c.add(frustum(0.05, 0.062, 0.1, 0.92, 12).placed(at=(x, 0, 0)), "Metal", "Leg." + side)
        c.add(sphere(0.075, 6, 12).placed(at=(x, 0.5, 0)), "Joint", "Leg." + side)
        c.add(box(0.17, 0.1, 0.28).placed(at=(x, 0.05, 0.04)), "Joint", "Leg." + side)
        ax = 0.31 * sx
        c.add(sphere(0.08, 6, 12).placed(at=(0.3 * sx, 1.56, 0)), "Teal", "Arm." + side)
        c.add(frustum(0.038, 0.048, 1.0, 1.54, 10).placed(at=(ax, 0, 0)), "Metal", "Arm." + side)
        c.add(sphere(0.055, 6, 10).placed(at=(ax, 1.27, 0)), "Joint", "Arm." + side)
        c.add(sphere(0.05, 6, 10).placed(at=(ax, 1.0, 0)), "Teal", "Arm." + side)
        for f in (-1, 1):
            c.add(box(0.035, 0.12, 0.07).placed(at=(ax + 0.03 * f, 0.92, 0)), "Joint", "Arm." + side)
        c.add(frustum(0.05, 0.05, -0.03, 0.03, 10).placed(rot_z(90), at=(0.19 * sx, 1.85, 0)), "Teal", "Head")
        c.add(sphere(0.03, 6, 10).placed(at=(0.075 * sx, 1.88, 0.16)), "Eye", "Head")
    c.add(box(0.34, 0.14, 0.22).placed(at=(0, 0.98, 0)), "Joint", "Hips")
    c.add(frustum(0.1, 0.12, 1.02, 1.1, 12), "Joint", "Spine")
    c.add(box(0.46, 0.54, 0.28).placed(at=(0, 1.36, 0)), "Metal", "Spine")
    c.add(box(0.56, 0.06, 0.26).placed(at=(0, 1.6, 0)), "Teal", "Spine")
    c.add(box(0.26, 0.16, 0.02).placed(at=(0, 1.42, 0.145)), "Teal", "Spine")
    for i, m in enumerate(("Red", "Eye", "Teal")):
        c.add(sphere(0.022, 4, 8).placed(at=(-0.07 + 0.07 * i, 1.25, 0.145)), m, "Spine")
    c.add(frustum(0.05, 0.05, 1.62, 1.73, 10), "Joint", "Head")
    c.add(box(0.36, 0.27, 0.3).placed(at=(0, 1.85, 0)), "Metal", "Head")
    c.add(box(0.3, 0.09, 0.02).placed(at=(0, 1.88, 0.155)), "Joint", "Head")
    c.add(box(0.14, 0.02, 0.02).placed(at=(0, 1.78, 0.155)), "Teal", "Head")
    c.add(frustum(0.03, 0.03, 1.985, 2.0, 8), "Joint", "Antenna")
    c.add(frustum(0.012, 0.012, 1.99, 2.1, 6), "Joint", "Antenna")
    c.add(sphere(0.04, 6, 10).placed(at=(0, 2.13, 0)), "Red", "Antenna")

    L = IDLE_LENGTH["rivet"]

    def idle(t):
        w = TAU * t / L
        return {
            "Hips": {"t": (0, 0.01 * s(2 * w), 0)},
            "Spine": {"r": quat_euler(y=3 * s(w))},
            "Head": {"r": quat_euler(y=8 * s(w + 0.6), z=3 * s(2 * w))},
            "Antenna": {"r": quat_euler(z=8 * s(2 * w + 1))},
            "Arm.L": {"r": quat_euler(z=4 + 2 * s(2 * w))},
            "Arm.R": {"r": quat_euler(z=-4 - 2 * s(2 * w))},
        }

    A = entry("rivet")["animLength"]

    def wave(t):
        e = env(t, A, 0.45, 0.5)
        wv = s(TAU * 2.5 * t)
        return {
            "Hips": {"t": (0, 0.02 * e * s(TAU * 2 * t), 0)},
            "Spine": {"r": quat_euler(z=5 * e)},
            "Head": {"r": quat_euler(y=-12 * e, z=-10 * e + 4 * e * wv)},
            "Antenna": {"r": quat_euler(z=18 * e * s(TAU * 5 * t))},
            "Arm.R": {"r": quat_euler(x=-12 * e, z=-150 * e + 24 * e * wv)},
            "Arm.L": {"r": quat_euler(z=10 * e)},
        }

    W = WALK_LENGTH["rivet"]
    walk = legged_walk(W, 0.93, 30, 22, lean=3, arm_out=5,
                       extra=lambda ph: {"Antenna": {"r": quat_euler(x=-6 - 6 * s(2 * ph + 0.8))}})

    c.clip("Idle", L, breathing(idle, L, arms_out=7, breath=1.2, shift=1.5))
    c.clip("Walk", W, walk)
    c.clip("Wave", A, wave)
    return c


def make_trill():
    """A round, chubby songbird with a bow tie; sings."""
    mats = {
        "Feather": (1.0, 0.8, 0.16, 1), "Wing": (0.98, 0.58, 0.1, 1), "Belly": (1.0, 0.95, 0.74, 1),
        "Beak": (1.0, 0.45, 0.08, 1), "White": (1.0, 1.0, 1.0, 1), "Black": (0.05, 0.05, 0.08, 1),
        "Cheek": (1.0, 0.52, 0.6, 1), "Bow": (0.2, 0.35, 0.95, 1),
    }
    bones = [("Root", None, (0, 0, 0)), ("Hips", "Root", (0, 0.45, 0)), ("Spine", "Hips", (0, 0.6, 0)),
             ("Head", "Spine", (0, 1.25, 0)), ("Jaw", "Head", (0, 1.38, 0.27)), ("Crest", "Head", (0, 1.74, 0)),
             ("Arm.L", "Spine", (0.47, 1.1, 0)), ("Arm.R", "Spine", (-0.47, 1.1, 0)),
             ("Leg.L", "Hips", (0.16, 0.45, 0)), ("Leg.R", "Hips", (-0.16, 0.45, 0))]
    c = Character("trill", "Trill", "round chubby songbird", "blue bow tie", mats, bones)
    c.add(ellipsoid(0.5, 0.55, 0.46, 12, 20).placed(at=(0, 0.95, 0)), "Feather", "Spine")
    c.add(ellipsoid(0.36, 0.4, 0.22, 14, 24).placed(at=(0, 0.86, 0.27)), "Belly", "Spine")
    c.add(sphere(0.34, 12, 20).placed(at=(0, 1.45, 0.03)), "Feather", "Head")
    c.add(frustum(0.09, 0.0, 0, 0.2, 12).placed(chain(scale(1, 0.7, 1), rot_x(90)), at=(0, 1.42, 0.32)),
          "Beak", "Head")
    c.add(frustum(0.07, 0.0, 0, 0.15, 12).placed(chain(scale(1, 0.6, 1), rot_x(90)), at=(0, 1.36, 0.3)),
          "Beak", "Jaw")
    for sx in (1, -1):
        side = "L" if sx > 0 else "R"
        c.add(sphere(0.08, 8, 12).placed(at=(0.13 * sx, 1.52, 0.27)), "White", "Head")
        c.add(sphere(0.042, 6, 10).placed(at=(0.135 * sx, 1.53, 0.34)), "Black", "Head")
        c.add(sphere(0.014, 4, 6).placed(at=(0.12 * sx, 1.555, 0.375)), "White", "Head")
        c.add(ellipsoid(0.06, 0.04, 0.03, 6, 10).placed(rot_y(30 * sx), at=(0.22 * sx, 1.38, 0.25)), "Cheek", "Head")
        c.add(ellipsoid(0.1, 0.34, 0.24, 10, 14).placed(rot_z(10 * sx), at=(0.53 * sx, 0.86, 0)), "Wing", "Arm." + side)
        c.add(frustum(0.035, 0.035, 0.06, 0.5, 8).placed(at=(0.16 * sx, 0, 0.05)), "Beak", "Leg." + side)
        c.add(ellipsoid(0.09, 0.035, 0.15, 6, 10).placed(at=(0.16 * sx, 0.035, 0.1)), "Beak", "Leg." + side)
        # bow tie lobes
        c.add(frustum(0.0, 0.08, 0, 0.13, 10).placed(chain(scale(1, 1, 0.45), rot_z(-90 * sx)), at=(0, 1.17, 0.44)),
              "Bow", "Spine")
    c.add(sphere(0.04, 6, 10).placed(at=(0, 1.17, 0.455)), "Bow", "Spine")
    for i, roll in enumerate((-28, 0, 28)):
        c.add(frustum(0.05, 0.0, 0, 0.2, 8).placed(rot_z(roll), at=(0, 1.73, -0.02)),
              "Wing" if i != 1 else "Beak", "Crest")

    L = IDLE_LENGTH["trill"]

    def idle(t):
        w = TAU * t / L
        return {
            "Hips": {"t": (0, 0.015 * s(2 * w), 0)},
            "Spine": {"r": quat_euler(z=2 * s(w))},
            "Head": {"r": quat_euler(x=3 * s(2 * w), z=6 * s(w + 0.5))},
            "Crest": {"r": quat_euler(z=6 * s(2 * w + 1))},
            "Arm.L": {"r": quat_euler(z=5 + 4 * s(2 * w))},
            "Arm.R": {"r": quat_euler(z=-5 - 4 * s(2 * w))},
        }

    A = entry("trill")["animLength"]

    def sing(t):
        e = env(t, A, 0.4, 0.5)
        flap = s(TAU * 2 * t)
        return {
            "Hips": {"t": (0, 0.06 * e * abs(s(TAU * t)), 0)},
            "Spine": {"r": quat_euler(x=-4 * e, z=6 * e * s(TAU * 0.5 * t))},
            "Head": {"r": quat_euler(x=-10 * e, z=14 * e * s(TAU * 0.5 * t + 0.4))},
            "Jaw": {"r": quat_euler(x=28 * e * pos(s(TAU * 3 * t)))},
            "Crest": {"r": quat_euler(z=15 * e * flap)},
            "Arm.L": {"r": quat_euler(z=e * (70 + 15 * flap))},
            "Arm.R": {"r": quat_euler(z=-e * (70 + 15 * flap))},
            "Leg.L": {"r": quat_euler(x=-6 * e * pos(s(TAU * t)))},
            "Leg.R": {"r": quat_euler(x=-6 * e * pos(-s(TAU * t)))},
        }

    W = WALK_LENGTH["trill"]
    # a waddle: short legs, the body rocking side to side, the wings flapping a little
    walk = legged_walk(W, 0.45, 32, 0, lean=6, arm_out=8,
                       extra=lambda ph: {
                           "Spine": {"r": quat_euler(x=6, z=7 * s(ph))},
                           "Arm.L": {"r": quat_euler(z=8 + 6 * pos(s(2 * ph)))},
                           "Arm.R": {"r": quat_euler(z=-8 - 6 * pos(s(2 * ph)))},
                           "Crest": {"r": quat_euler(x=-8 * s(2 * ph + 1))},
                       })

    c.clip("Idle", L, breathing(idle, L, arms_out=5, breath=2.0, shift=2.5))
    c.clip("Walk", W, walk)
    c.clip("Sing", A, sing)
    return c


def make_bramble():
    """A short, wide bear with pink sunglasses; dances."""
    mats = {
        "Fur": (0.6, 0.37, 0.2, 1), "Tan": (0.96, 0.8, 0.58, 1), "Nose": (0.12, 0.08, 0.07, 1),
        "Frame": (1.0, 0.25, 0.6, 1), "Lens": (0.08, 0.1, 0.2, 1),
    }
    bones = [("Root", None, (0, 0, 0)), ("Hips", "Root", (0, 0.55, 0)), ("Spine", "Hips", (0, 0.7, 0)),
             ("Head", "Spine", (0, 1.2, 0)), ("Arm.L", "Spine", (0.47, 1.08, 0)), ("Arm.R", "Spine", (-0.47, 1.08, 0)),
             ("Leg.L", "Hips", (0.22, 0.55, 0)), ("Leg.R", "Hips", (-0.22, 0.55, 0))]
    c = Character("bramble", "Bramble", "short wide bear", "pink sunglasses", mats, bones, height_scale=0.9)
    for sx in (1, -1):
        side = "L" if sx > 0 else "R"
        c.add(capsule(0.16, 0.06, 0.64, 5, 14).placed(at=(0.22 * sx, 0, 0)), "Fur", "Leg." + side)
        c.add(ellipsoid(0.15, 0.08, 0.2, 6, 12).placed(at=(0.22 * sx, 0.07, 0.08)), "Fur", "Leg." + side)
        c.add(ellipsoid(0.1, 0.06, 0.02, 5, 10).placed(at=(0.22 * sx, 0.08, 0.275)), "Tan", "Leg." + side)
        c.add(sphere(0.11, 6, 12).placed(at=(0.25 * sx, 1.68, -0.02)), "Fur", "Head")
        c.add(ellipsoid(0.065, 0.065, 0.02, 5, 10).placed(at=(0.25 * sx, 1.68, 0.085)), "Tan", "Head")
        c.add(frustum(0.085, 0.085, -0.01, 0.01, 14).placed(rot_x(90), at=(0.115 * sx, 1.47, 0.36)), "Lens", "Head")
        c.add(torus(0.085, 0.017, 360, 20, 6).placed(at=(0.115 * sx, 1.47, 0.365)), "Frame", "Head")
        c.add(capsule(0.12, -0.56, 0.08, 5, 12).placed(rot_z(8 * sx), at=(0.52 * sx, 1.08, 0)), "Fur", "Arm." + side)
        c.add(sphere(0.1, 6, 12).placed(at=(0.59 * sx, 0.6, 0.02)), "Tan", "Arm." + side)
    c.add(box(0.07, 0.022, 0.02).placed(at=(0, 1.49, 0.37)), "Frame", "Head")
    c.add(ellipsoid(0.56, 0.52, 0.46, 12, 20).placed(at=(0, 0.88, 0)), "Fur", "Spine")
    c.add(ellipsoid(0.4, 0.38, 0.2, 14, 24).placed(at=(0, 0.82, 0.3)), "Tan", "Spine")
    c.add(sphere(0.1, 6, 10).placed(at=(0, 0.6, -0.44)), "Tan", "Hips")
    c.add(sphere(0.34, 12, 20).placed(at=(0, 1.42, 0.03)), "Fur", "Head")
    c.add(ellipsoid(0.15, 0.11, 0.11, 8, 14).placed(at=(0, 1.32, 0.3)), "Tan", "Head")
    c.add(ellipsoid(0.055, 0.04, 0.04, 6, 10).placed(at=(0, 1.37, 0.41)), "Nose", "Head")
    c.add(torus(0.045, 0.009, 180, 10, 5).placed(rot_z(180), at=(0, 1.3, 0.41)), "Nose", "Head")

    L = IDLE_LENGTH["bramble"]

    def idle(t):
        w = TAU * t / L
        return {
            "Hips": {"t": (0, 0.012 * s(2 * w), 0)},
            "Spine": {"r": quat_euler(z=3 * s(w))},
            "Head": {"r": quat_euler(x=2 * s(2 * w), y=6 * s(w), z=-3 * s(w))},
            "Arm.L": {"r": quat_euler(x=4 * s(w), z=3 + 3 * s(2 * w))},
            "Arm.R": {"r": quat_euler(x=-4 * s(w), z=-3 - 3 * s(2 * w))},
        }

    A = entry("bramble")["animLength"]

    def dance(t):
        e = env(t, A, 0.4, 0.6)
        beat = s(TAU * t)  # two bounces a second
        pa = 1 - smoothstep(1.8, 2.3, t)
        pc = smoothstep(3.8, 4.3, t)
        pb = 1 - pa - pc
        # A: alternate arm pumps; B: both arms up ("raise the roof"); C: swing like a runner
        lz = pa * (60 + 60 * pos(beat)) + pb * (155 + 12 * s(TAU * 2 * t)) + pc * 25
        rz = pa * (60 + 60 * pos(-beat)) + pb * (155 + 12 * s(TAU * 2 * t)) + pc * 25
        lx = pc * 55 * beat
        rx = -pc * 55 * beat
        return {
            "Root": {"t": (0, 0.07 * e * abs(beat), 0)},
            "Hips": {"t": (0.06 * e * s(math.pi * t), 0, 0), "r": quat_euler(y=15 * e * s(math.pi * t))},
            "Spine": {"r": quat_euler(z=-8 * e * s(math.pi * t))},
            "Head": {"r": quat_euler(x=8 * e * s(TAU * 2 * t), z=6 * e * s(math.pi * t))},
            "Arm.L": {"r": quat_euler(x=e * lx, z=e * lz)},
            "Arm.R": {"r": quat_euler(x=e * rx, z=-e * rz)},
            "Leg.L": {"r": quat_euler(x=-25 * e * pos(beat))},
            "Leg.R": {"r": quat_euler(x=-25 * e * pos(-beat))},
        }

    W = WALK_LENGTH["bramble"]
    # a heavy, rolling bear walk
    walk = legged_walk(W, 0.55, 26, 24, lean=5, arm_out=5,
                       extra=lambda ph: {"Spine": {"r": quat_euler(x=5, y=8 * s(ph), z=5 * s(ph))}})

    c.clip("Idle", L, breathing(idle, L, arms_out=5, breath=2.0, shift=2.0))
    c.clip("Walk", W, walk)
    c.clip("Dance", A, dance)
    return c


def make_orin():
    """A wizard in a tall cone hat with a wand; spins."""
    mats = {
        "Robe": (0.45, 0.22, 0.78, 1), "RobeDark": (0.28, 0.13, 0.5, 1), "Hat": (0.16, 0.24, 0.7, 1),
        "Gold": (1.0, 0.8, 0.22, 1), "Skin": (1.0, 0.8, 0.66, 1), "Beard": (0.95, 0.95, 0.98, 1),
        "Black": (0.06, 0.05, 0.08, 1), "Wand": (0.45, 0.28, 0.15, 1), "Glow": (0.45, 1.0, 0.95, 1),
    }
    bones = [("Root", None, (0, 0, 0)), ("Hips", "Root", (0, 0.75, 0)), ("Spine", "Hips", (0, 0.9, 0)),
             ("Head", "Spine", (0, 1.42, 0)), ("Hat", "Head", (0, 1.74, 0)), ("HatTip", "Hat", (0, 1.96, 0)),
             ("Arm.L", "Spine", (0.26, 1.33, 0)), ("Arm.R", "Spine", (-0.26, 1.33, 0))]
    c = Character("orin", "Orin", "robed wizard", "tall cone hat with gold stars, and a wand", mats, bones,
                  height_scale=0.95)
    c.add(frustum(0.42, 0.27, 0.02, 0.92, 20), "Robe", "Hips")
    c.add(torus(0.415, 0.03, 360, 28, 6).placed(rot_x(90), at=(0, 0.05, 0)), "Gold", "Hips")
    c.add(frustum(0.28, 0.17, 0.88, 1.38, 18), "Robe", "Spine")
    c.add(torus(0.275, 0.035, 360, 24, 6).placed(rot_x(90), at=(0, 0.92, 0)), "Gold", "Spine")
    c.add(box(0.09, 0.08, 0.03).placed(at=(0, 0.92, 0.305)), "Gold", "Spine")
    c.add(torus(0.17, 0.03, 360, 18, 6).placed(rot_x(90), at=(0, 1.37, 0)), "Gold", "Spine")
    c.add(sphere(0.2, 10, 16).placed(at=(0, 1.56, 0)), "Skin", "Head")
    c.add(sphere(0.05, 6, 10).placed(at=(0, 1.56, 0.2)), "Skin", "Head")
    c.add(frustum(0.0, 0.17, 1.05, 1.52, 14).placed(scale(1, 1, 0.6), at=(0, 0, 0.12)), "Beard", "Head")
    for sx in (1, -1):
        side = "L" if sx > 0 else "R"
        c.add(ellipsoid(0.08, 0.05, 0.15, 6, 10).placed(at=(0.13 * sx, 0.04, 0.33)), "RobeDark", "Hips")
        c.add(sphere(0.025, 5, 8).placed(at=(0.075 * sx, 1.62, 0.178)), "Black", "Head")
        c.add(box(0.075, 0.022, 0.02).placed(rot_z(-10 * sx), at=(0.075 * sx, 1.675, 0.18)), "Beard", "Head")
        c.add(ellipsoid(0.085, 0.032, 0.045, 6, 10).placed(rot_z(-18 * sx), at=(0.065 * sx, 1.505, 0.19)),
              "Beard", "Head")
        ax = 0.27 * sx
        c.add(frustum(0.11, 0.065, 0.9, 1.34, 14).placed(at=(ax, 0, 0)), "Robe", "Arm." + side)
        c.add(torus(0.105, 0.02, 360, 16, 5).placed(rot_x(90), at=(ax, 0.92, 0)), "Gold", "Arm." + side)
        c.add(sphere(0.065, 6, 10).placed(at=(ax, 0.86, 0)), "Skin", "Arm." + side)
    # wand in the right hand, pointing forward and up
    c.add(frustum(0.016, 0.012, 0.0, 0.42, 8).placed(rot_x(70), at=(-0.27, 0.86, 0.02)), "Wand", "Arm.R")
    c.add(sphere(0.045, 6, 10).placed(at=(-0.27, 0.86 + 0.42 * math.cos(math.radians(70)),
                                          0.02 + 0.42 * math.sin(math.radians(70)))), "Glow", "Arm.R")
    # hat
    c.add(frustum(0.34, 0.33, 1.7, 1.73, 24), "Hat", "Hat")
    c.add(frustum(0.21, 0.12, 1.72, 1.97, 18), "Hat", "Hat")
    c.add(torus(0.2, 0.025, 360, 22, 6).placed(rot_x(90), at=(0, 1.76, 0)), "Gold", "Hat")
    c.add(frustum(0.12, 0.0, 1.96, 2.24, 16), "Hat", "HatTip")
    c.add(sphere(0.045, 2, 4).placed(at=(0, 2.25, 0)), "Gold", "HatTip")
    for i, (ang, y) in enumerate(((20, 1.86), (-50, 1.9), (100, 1.84), (160, 1.88), (-120, 1.85))):
        r = 0.21 - 0.09 * (y - 1.72) / 0.25 + 0.01
        a = math.radians(ang)
        c.add(sphere(0.032, 2, 4).placed(rot_y(ang), at=(r * math.sin(a), y, r * math.cos(a))), "Gold", "Hat")
    c.add(sphere(0.028, 2, 4).placed(at=(0.035, 2.06, 0.095)), "Gold", "HatTip")

    L = IDLE_LENGTH["orin"]

    def idle(t):
        w = TAU * t / L
        return {
            "Hips": {"t": (0, 0.008 * s(2 * w), 0)},
            "Spine": {"r": quat_euler(z=2 * s(w))},
            "Head": {"r": quat_euler(x=3 * s(w + 1), y=5 * s(w))},
            "Hat": {"r": quat_euler(z=-2 * s(w))},
            "HatTip": {"r": quat_euler(x=-6 + 3 * s(2 * w), z=5 * s(w - 0.8))},
            "Arm.L": {"r": quat_euler(z=4 + 2 * s(2 * w))},
            "Arm.R": {"r": quat_euler(x=-6 * (0.5 + 0.5 * s(w)), z=-5 - 2 * s(2 * w))},
        }

    A = entry("orin")["animLength"]

    def spin(t):
        e = env(t, A, 0.8, 0.8)
        lift = smoothstep(0.3, 1.2, t) * (1 - smoothstep(4.0, 4.8, t))
        turn = 720 * smoothstep(1.2, 3.4, t)
        speed = smoothstep(1.2, 2.3, t) * (1 - smoothstep(2.3, 3.4, t))
        return {
            "Root": {"t": (0, 0.16 * lift + 0.03 * lift * s(TAU * t), 0), "r": quat_euler(y=turn)},
            "Spine": {"r": quat_euler(x=-6 * e)},
            "Head": {"r": quat_euler(x=-12 * e, z=6 * e * s(TAU * 0.5 * t))},
            "Hat": {"r": quat_euler(z=8 * speed + 4 * e * s(TAU * t))},
            "HatTip": {"r": quat_euler(x=-10 * e - 25 * speed, z=20 * speed + 12 * e * s(TAU * 1.5 * t))},
            "Arm.L": {"r": quat_euler(x=-10 * e, z=e * (120 + 10 * s(TAU * 2 * t)))},
            "Arm.R": {"r": quat_euler(x=e * (10 * math.cos(TAU * 2 * t) - 20), z=-e * (140 + 10 * s(TAU * 2 * t)))},
        }

    W = WALK_LENGTH["orin"]

    def walk(t):
        # No legs under the robe: it sways with each hidden step, the body
        # bobs twice a cycle, the wand arm swings less than the free one and
        # the hat's tip trails behind.
        ph = TAU * t / W
        return {
            "Hips": {"t": (0, -0.025 * (0.5 - 0.5 * math.cos(2 * ph)), 0),
                     "r": quat_euler(y=-6 * s(ph), z=3 * s(ph))},
            "Spine": {"r": quat_euler(x=5, y=7 * s(ph), z=-2 * s(ph))},
            "Head": {"r": quat_euler(x=-3, y=-3 * s(ph))},
            "Hat": {"r": quat_euler(z=-2 * s(ph))},
            "HatTip": {"r": quat_euler(x=-14 - 4 * s(2 * ph), z=6 * s(ph - 0.8))},
            "Arm.L": {"r": quat_euler(x=18 * s(ph), z=5)},
            "Arm.R": {"r": quat_euler(x=-10 - 8 * s(ph), z=-5)},
        }

    c.clip("Idle", L, breathing(idle, L, arms_out=4, breath=1.5, shift=1.5))
    c.clip("Walk", W, walk)
    c.clip("Spin", A, spin)
    return c


def make_boxley():
    """A DJ with a box head and big headphones; grooves."""
    mats = {
        "Hoodie": (0.92, 0.22, 0.55, 1), "HoodieDark": (0.66, 0.12, 0.4, 1), "Pants": (0.14, 0.17, 0.34, 1),
        "Sneaker": (0.97, 0.97, 0.97, 1), "Box": (1.0, 0.62, 0.2, 1), "Screen": (0.08, 0.08, 0.1, 1),
        "Led": (0.3, 1.0, 0.85, 1), "Phones": (0.13, 0.13, 0.15, 1),
    }
    bones = [("Root", None, (0, 0, 0)), ("Hips", "Root", (0, 0.9, 0)), ("Spine", "Hips", (0, 1.0, 0)),
             ("Head", "Spine", (0, 1.48, 0)), ("Arm.L", "Spine", (0.34, 1.4, 0)), ("Arm.R", "Spine", (-0.34, 1.4, 0)),
             ("Leg.L", "Hips", (0.13, 0.9, 0)), ("Leg.R", "Hips", (-0.13, 0.9, 0))]
    c = Character("boxley", "Boxley", "box-headed DJ", "big headphones", mats, bones, height_scale=0.92)
    for sx in (1, -1):
        side = "L" if sx > 0 else "R"
        c.add(box(0.17, 0.8, 0.19).placed(at=(0.13 * sx, 0.5, 0)), "Pants", "Leg." + side)
        c.add(box(0.21, 0.12, 0.33).placed(at=(0.13 * sx, 0.06, 0.05)), "Sneaker", "Leg." + side)
        c.add(box(0.216, 0.035, 0.2).placed(at=(0.13 * sx, 0.075, 0.04)), "Hoodie", "Leg." + side)
        c.add(frustum(0.012, 0.012, 1.28, 1.46, 6).placed(at=(0.06 * sx, 0, 0.165)), "Sneaker", "Spine")
        c.add(box(0.075, 0.075, 0.012).placed(at=(0.09 * sx, 1.75, 0.238)), "Led", "Head")
        c.add(box(0.026, 0.045, 0.012).placed(at=(0.08 * sx, 1.668, 0.238)), "Led", "Head")
        c.add(frustum(0.125, 0.125, -0.05, 0.05, 16).placed(rot_z(90), at=(0.29 * sx, 1.72, 0)), "Phones", "Head")
        c.add(frustum(0.09, 0.09, -0.02, 0.02, 16).placed(rot_z(90), at=(0.35 * sx, 1.72, 0)), "Hoodie", "Head")
        ax = 0.37 * sx
        c.add(box(0.14, 0.5, 0.15).placed(at=(ax, 1.16, 0)), "Hoodie", "Arm." + side)
        c.add(box(0.15, 0.05, 0.16).placed(at=(ax, 0.92, 0)), "HoodieDark", "Arm." + side)
        c.add(sphere(0.075, 6, 12).placed(at=(ax, 0.85, 0)), "Sneaker", "Arm." + side)
    c.add(box(0.4, 0.16, 0.22).placed(at=(0, 0.92, 0)), "Pants", "Hips")
    c.add(box(0.54, 0.56, 0.32).placed(at=(0, 1.2, 0)), "Hoodie", "Spine")
    c.add(box(0.3, 0.14, 0.02).placed(at=(0, 1.04, 0.165)), "HoodieDark", "Spine")
    c.add(torus(0.17, 0.055, 360, 18, 8).placed(rot_x(90), at=(0, 1.49, -0.02)), "HoodieDark", "Spine")
    c.add(frustum(0.08, 0.08, 1.44, 1.52, 10), "Box", "Head")
    c.add(box(0.5, 0.44, 0.44).placed(at=(0, 1.72, 0)), "Box", "Head")
    c.add(box(0.4, 0.27, 0.02).placed(at=(0, 1.71, 0.225)), "Screen", "Head")
    c.add(box(0.14, 0.026, 0.012).placed(at=(0, 1.65, 0.238)), "Led", "Head")
    c.add(torus(0.3, 0.035, 180, 20, 8).placed(at=(0, 1.72, 0)), "Phones", "Head")

    L = IDLE_LENGTH["boxley"]

    def idle(t):
        w = TAU * t / L  # one nod a second
        nod = 0.5 - 0.5 * math.cos(2 * w)
        return {
            "Hips": {"t": (0, -0.006 * nod, 0)},
            "Spine": {"r": quat_euler(y=3 * s(w))},
            "Head": {"r": quat_euler(x=5 * nod)},
            "Arm.L": {"r": quat_euler(z=3 + 2 * nod)},
            "Arm.R": {"r": quat_euler(z=-3 - 2 * nod)},
        }

    A = entry("boxley")["animLength"]

    def groove(t):
        e = env(t, A, 0.4, 0.5)
        nod = 0.5 - 0.5 * math.cos(TAU * 2 * t)
        return {
            "Root": {"t": (0, 0.04 * e * abs(s(TAU * t)), 0)},
            "Hips": {"r": quat_euler(z=5 * e * s(TAU * 0.5 * t))},
            "Spine": {"r": quat_euler(x=4 * e, y=10 * e * s(TAU * 0.5 * t))},
            "Head": {"r": quat_euler(x=14 * e * nod, z=-4 * e)},
            "Arm.L": {"r": quat_euler(x=-8 * e, z=150 * e)},
            "Arm.R": {"r": quat_euler(x=-75 * e, y=25 * e * s(TAU * 2 * t), z=-10 * e)},
            "Leg.R": {"r": quat_euler(x=-14 * e * pos(s(TAU * 2 * t)))},
        }

    W = WALK_LENGTH["boxley"]
    # a loose, bouncy strut, the box head nodding on each step
    walk = legged_walk(W, 0.9, 28, 26, lean=2, arm_out=4,
                       extra=lambda ph: {"Head": {"r": quat_euler(x=4 * (0.5 - 0.5 * math.cos(2 * ph)),
                                                                   y=-4 * s(ph))}})

    c.clip("Idle", L, breathing(idle, L, arms_out=6, breath=1.2, shift=1.5))
    c.clip("Walk", W, walk)
    c.clip("Groove", A, groove)
    return c


def make_petal():
    """A soft green blob crowned with flowers; sings."""
    mats = {
        "Blob": (0.45, 0.88, 0.6, 1), "BlobLight": (0.78, 0.98, 0.82, 1), "BlobDark": (0.3, 0.7, 0.46, 1),
        "Black": (0.05, 0.06, 0.08, 1), "White": (1.0, 1.0, 1.0, 1), "Cheek": (1.0, 0.5, 0.6, 1),
        "Mouth": (0.55, 0.1, 0.2, 1), "PetalPink": (1.0, 0.5, 0.72, 1), "PetalLilac": (0.72, 0.55, 1.0, 1),
        "Pollen": (1.0, 0.85, 0.2, 1), "Leaf": (0.2, 0.6, 0.25, 1),
    }
    bones = [("Root", None, (0, 0, 0)), ("Hips", "Root", (0, 0.0, 0)), ("Spine", "Hips", (0, 0.35, 0)),
             ("Head", "Spine", (0, 0.85, 0)), ("Mouth", "Head", (0, 0.9, 0.54)), ("Crown", "Head", (0, 1.3, 0)),
             ("Arm.L", "Spine", (0.55, 0.68, 0)), ("Arm.R", "Spine", (-0.55, 0.68, 0))]
    c = Character("petal", "Petal", "soft gumdrop blob", "crown of flowers", mats, bones, height_scale=1.15)
    # an egg-shaped body: a short lower half and a tall dome
    a, b_lo, b_hi, cy = 0.62, 0.55, 0.85, 0.55
    prof, nrm = [], []
    n = 22
    for i in range(n + 1):
        th = -math.pi / 2 + math.pi * i / n
        b = b_lo if th < 0 else b_hi
        prof.append((a * math.cos(th), cy + b * math.sin(th)))
        nv = (b * math.cos(th), a * math.sin(th))
        ln = math.hypot(*nv)
        nrm.append((nv[0] / ln, nv[1] / ln))
    prof[0] = (0.0, cy - b_lo)
    prof[-1] = (0.0, cy + b_hi)
    body = revolve(prof, 32, nrm)

    def blend(p):
        h = smoothstep(0.55, 1.0, p[1])
        return {"Spine": 1 - h, "Head": h}

    c.add(body, "Blob", None, weights=blend)
    c.add(ellipsoid(0.36, 0.32, 0.12, 14, 28).placed(at=(0, 0.45, 0.52)), "BlobLight", "Spine")
    for sx in (1, -1):
        side = "L" if sx > 0 else "R"
        c.add(ellipsoid(0.06, 0.085, 0.04, 6, 10).placed(at=(0.16 * sx, 1.05, 0.47)), "Black", "Head")
        c.add(sphere(0.02, 4, 6).placed(at=(0.145 * sx, 1.085, 0.505)), "White", "Head")
        c.add(ellipsoid(0.075, 0.042, 0.03, 6, 10).placed(rot_y(32 * sx), at=(0.3 * sx, 0.93, 0.46)), "Cheek", "Head")
        c.add(ellipsoid(0.1, 0.21, 0.1, 8, 12).placed(rot_z(30 * sx), at=(0.64 * sx, 0.56, 0.04)), "BlobDark",
              "Arm." + side)
        c.add(ellipsoid(0.15, 0.06, 0.16, 6, 12).placed(at=(0.25 * sx, 0.04, 0.3)), "BlobDark", "Hips")
    c.add(ellipsoid(0.09, 0.05, 0.04, 6, 12).placed(at=(0, 0.9, 0.54)), "Mouth", "Mouth")
    # the crown: seven flowers round the top of the dome, leaves between them, one on top
    def flower(ang, tilt, at, petal, size=1.0):
        m = chain(rot_y(ang), rot_x(tilt))
        for k in range(5):
            g = ellipsoid(0.045 * size, 0.08 * size, 0.02 * size, 5, 8).placed(rot_z(72 * k))
            r = 0.07 * size
            g = g.placed(at=(-r * math.sin(math.radians(72 * k)), r * math.cos(math.radians(72 * k)), 0))
            c.add(g.placed(m, at=at), petal, "Crown")
        c.add(sphere(0.045 * size, 5, 8).placed(chain(m, scale(1, 1, 0.6)), at=at), "Pollen", "Crown")

    flowers = 7
    ring_y = 1.28
    th = math.asin((ring_y - cy) / b_hi)
    ring_r = a * math.cos(th) - 0.01
    for i in range(flowers):
        ang = 360.0 * i / flowers
        ar = math.radians(ang)
        flower(ang, -50, (ring_r * math.sin(ar), ring_y, ring_r * math.cos(ar)),
               ("PetalPink", "White", "PetalLilac")[i % 3])
        la = math.radians(ang + 180.0 / flowers)
        leaf = ellipsoid(0.04, 0.085, 0.014, 5, 8).placed(chain(rot_y(ang + 180.0 / flowers), rot_x(-60)))
        c.add(leaf.placed(at=(ring_r * math.sin(la), ring_y - 0.03, ring_r * math.cos(la))), "Leaf", "Crown")
    flower(0, -90, (0, cy + b_hi + 0.005, 0), "PetalPink", 1.25)

    L = IDLE_LENGTH["petal"]

    def idle(t):
        w = TAU * t / L
        sq = 0.025 * s(2 * w)
        return {
            "Hips": {"s": (1 - sq / 2, 1 + sq, 1 - sq / 2)},
            "Head": {"r": quat_euler(z=4 * s(w))},
            "Crown": {"r": quat_euler(z=3 * s(w + 1))},
            "Arm.L": {"r": quat_euler(z=6 * s(2 * w))},
            "Arm.R": {"r": quat_euler(z=-6 * s(2 * w))},
        }

    A = entry("petal")["animLength"]

    def sing(t):
        e = env(t, A, 0.4, 0.6)
        sq = 0.07 * e * s(TAU * 2 * t)
        open_ = e * (0.5 + 0.5 * s(TAU * 3 * t))
        return {
            "Root": {"t": (0, 0.05 * e * pos(s(TAU * 2 * t)), 0)},
            "Hips": {"s": (1 - sq / 2, 1 + sq, 1 - sq / 2)},
            "Head": {"r": quat_euler(x=-6 * e, z=10 * e * s(TAU * 0.5 * t))},
            "Mouth": {"s": (1 - 0.2 * open_, 1 + 1.3 * open_, 1)},
            "Crown": {"r": quat_euler(z=6 * e * s(TAU * 2 * t))},
            "Arm.L": {"r": quat_euler(z=e * (50 + 20 * s(TAU * t)))},
            "Arm.R": {"r": quat_euler(z=-e * (50 + 20 * s(TAU * t + math.pi)))},
        }

    W = WALK_LENGTH["petal"]

    def walk(t):
        # No legs: she hops, one hop a step, squashing as she lands and
        # stretching as she leaves the floor, her feet paddling under her.
        ph = TAU * t / W
        up = abs(s(ph))
        sq = 0.12 * (0.5 - up) if up < 0.5 else -0.08 * (up - 0.5)
        return {
            "Root": {"t": (0, 0.09 * up, 0)},
            "Hips": {"s": (1 + sq / 2, 1 - sq, 1 + sq / 2), "r": quat_euler(x=4, z=4 * s(ph))},
            "Head": {"r": quat_euler(x=-3 * up, z=-3 * s(ph))},
            "Crown": {"r": quat_euler(x=-6 * up, z=5 * s(ph + 0.8))},
            "Arm.L": {"r": quat_euler(x=14 * s(ph), z=10 + 12 * up)},
            "Arm.R": {"r": quat_euler(x=-14 * s(ph), z=-10 - 12 * up)},
        }

    c.clip("Idle", L, breathing(idle, L, arms_out=8, breath=2.0, shift=2.5))
    c.clip("Walk", W, walk)
    c.clip("Sing", A, sing)
    return c


BUILDERS = {"rivet": make_rivet, "trill": make_trill, "bramble": make_bramble,
            "orin": make_orin, "boxley": make_boxley, "petal": make_petal}


def hexcolor(rgba):
    return "#%02x%02x%02x" % tuple(int(round(c * 255)) for c in rgba[:3])


def main():
    os.makedirs(os.path.join(ASSETS, "models"), exist_ok=True)
    os.makedirs(os.path.join(ASSETS, "animators"), exist_ok=True)
    cast = []
    for plan in CAST:
        name = plan["name"]
        c = BUILDERS[name]()
        model_path = "models/%s.glb" % name
        data = c.write(os.path.join(ASSETS, model_path))
        height = c.height()
        controller = {
            "default": "Idle",
            "states": [
                {"name": "Idle", "clip": "%s#Idle" % model_path, "loop": True},
                {"name": "Walk", "clip": "%s#Walk" % model_path, "loop": True},
                {"name": "Interact", "clip": "%s#%s" % (model_path, plan["interaction"]), "loop": False,
                 "exit": "Idle"},
            ],
        }
        controller_path = "animators/%s.json" % name
        with open(os.path.join(ASSETS, controller_path), "w") as f:
            json.dump(controller, f, indent=2)
            f.write("\n")
        colors = list(c.model.materials.values())
        cast.append({
            "name": name,
            "displayName": c.title,
            "shape": c.shape,
            "accessory": c.accessory,
            "colors": [hexcolor(x) for x in colors[:3]],
            "height": round(height, 3),
            "model": model_path,
            "controller": controller_path,
            "interaction": plan["interaction"],
            "interactionClip": "%s#%s" % (model_path, plan["interaction"]),
            "interactionLength": plan["animLength"],
            "idleLength": IDLE_LENGTH[name],
            "walkLength": WALK_LENGTH[name],
            "walkSpeed": WALK_SPEED[name],
            "audioClip": "audio/%s.wav" % name,
            "audioLength": plan["audioLength"],
        })
        print("%-8s %.2f m  %s" % (name, height, gw.summary(data)))
    with open(os.path.join(ASSETS, "cast.json"), "w") as f:
        json.dump({"characters": cast}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
