#!/usr/bin/env python3
"""Checks the generated assets as they are committed: every .glb under
assets/models is structurally sound (gltf_writer.validate_glb), every
controller names the Idle, Walk and Interact states and clips that exist in
its model, cast.json agrees with the models' clip lengths and the WAV files'
lengths, and the generated files stay small. Prints one line per problem and
exits 1 when there is any.

    python3 tools/check_assets.py
"""

import glob
import json
import os
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gltf_writer as gw  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
BUDGET = 4 * 1024 * 1024


def clip_lengths(path):
    with open(path, "rb") as f:
        g, _ = gw.parse_glb(f.read())
    out = {}
    for a in g.get("animations", []):
        out[a["name"]] = max(g["accessors"][s["input"]]["max"][0] for s in a["samplers"])
    return out


def main():
    problems = []
    total = 0
    models = sorted(glob.glob(os.path.join(ASSETS, "models", "**", "*.glb"), recursive=True))
    for path in models:
        with open(path, "rb") as f:
            data = f.read()
        total += len(data)
        for p in gw.validate_glb(data):
            problems.append("%s: %s" % (os.path.relpath(path, ASSETS), p))
    with open(os.path.join(ASSETS, "cast.json")) as f:
        cast = json.load(f)["characters"]
    for c in cast:
        name = c["name"]
        model = os.path.join(ASSETS, c["model"])
        clips = clip_lengths(model)
        with open(os.path.join(ASSETS, c["controller"])) as f:
            ctl = json.load(f)
        states = {s["name"]: s for s in ctl["states"]}
        if ctl.get("default") != "Idle" or set(states) != {"Idle", "Walk", "Interact"}:
            problems.append("%s: the controller must have the states Idle (default), Walk and Interact" % name)
        for s in ctl["states"]:
            file, _, clip = s["clip"].partition("#")
            if file != c["model"] or clip not in clips:
                problems.append("%s: state %s names %s, not a clip of %s" % (name, s["name"], s["clip"], c["model"]))
        if not states.get("Idle", {}).get("loop") or not states.get("Walk", {}).get("loop") \
                or states.get("Interact", {}).get("loop") or states.get("Interact", {}).get("exit") != "Idle":
            problems.append("%s: Idle and Walk must loop, Interact must not and must exit to Idle" % name)
        if states.get("Interact", {}).get("clip") != c["interactionClip"]:
            problems.append("%s: cast.json and the controller name different interaction clips" % name)
        length = clips.get(c["interaction"])
        if length is None or abs(length - c["interactionLength"]) > 1e-4:
            problems.append("%s: interaction clip lasts %s s, cast.json says %s" % (name, length, c["interactionLength"]))
        if not 2.0 <= clips.get("Idle", 0) <= 3.0:
            problems.append("%s: Idle lasts %s s" % (name, clips.get("Idle")))
        walk = clips.get("Walk")
        if walk is None or abs(walk - c.get("walkLength", -1)) > 1e-4 or not 0.4 <= walk <= 1.2:
            problems.append("%s: Walk lasts %s s, cast.json says %s" % (name, walk, c.get("walkLength")))
        wav = os.path.join(ASSETS, c["audioClip"])
        with wave.open(wav, "rb") as w:
            seconds = w.getnframes() / w.getframerate()
            if w.getnchannels() != 1 or w.getsampwidth() != 2:
                problems.append("%s: %s is not 16-bit mono" % (name, c["audioClip"]))
        total += os.path.getsize(wav)
        if abs(seconds - c["audioLength"]) > 1e-3:
            problems.append("%s: %s lasts %.3f s, cast.json says %s" % (name, c["audioClip"], seconds, c["audioLength"]))
        if not 2.0 <= seconds <= 8.0:
            problems.append("%s: the clip lasts %.2f s" % (name, seconds))
    diffs = [c["audioLength"] - c["interactionLength"] for c in cast]
    if not (any(d < -1 for d in diffs) and any(d > 1 for d in diffs) and any(abs(d) <= 1 for d in diffs)):
        problems.append("the cast no longer covers a clip shorter, longer and within a second of its animation")
    for path in glob.glob(os.path.join(ASSETS, "textures", "*.png")):
        total += os.path.getsize(path)
    if total > BUDGET:
        problems.append("generated assets take %d bytes, more than %d" % (total, BUDGET))
    for p in problems:
        print(p)
    print("%d models, %d characters, %d bytes of generated assets: %s" % (
        len(models), len(cast), total, "ok" if not problems else "%d problems" % len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
