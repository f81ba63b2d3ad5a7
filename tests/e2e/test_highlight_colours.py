"""The highlight a player sees, read from the materials the renderers draw with
(`get ... SkinnedMeshRenderer.materialValues`): the character the view rests
on is outlined white on every one of its materials, the others keep their
assets' black; turning away sets the released character's outline black."""
from encore_script import LEVEL_FACING_THE_BEAR, check, main, run

BEAR = "Cast/Bramble/Bramble/BrambleBody"
ROBOT = "Cast/Rivet/Rivet/RivetBody"
WHITE, BLACK = [1.0, 1.0, 1.0, 1.0], [0.0, 0.0, 0.0, 1.0]


def outlines(values):
    return [m["colors"].get("_OutlineColor") for m in values]


def test(binary, data_dir):
    look = f"get {BEAR} SkinnedMeshRenderer.materialValues"
    out, _ = run(binary, [
        *LEVEL_FACING_THE_BEAR,
        "frames 2",
        ("before", look),
        "wait 0.5",
        ("state", "get InteractionManager InteractionManager.currentTarget"),
        ("looked_at", look),
        ("robot", f"get {ROBOT} SkinnedMeshRenderer.materialValues"),
        "set Player Transform.eulerAngles [0, 180, 0]",
        "frames 3",
        ("away", "get InteractionManager InteractionManager.currentTarget"),
        ("released", look),
    ], data_dir)
    before, looked_at, robot, released = out.values("before", "looked_at", "robot", "released")
    check(out["state"] == "Cast/Bramble", f"the view rests on the bear: {out['state']}")
    check(len(looked_at) >= 2 and outlines(looked_at) == [WHITE] * len(looked_at),
          f"every material of the bear is outlined white: {looked_at}")
    check(all(m["asset"] is None for m in looked_at),
          f"through the renderer's own copies, not the shared assets: {looked_at}")
    check([m["colors"]["_BaseColor"] for m in looked_at] ==
          [m["colors"]["_BaseColor"] for m in before],
          f"the highlight leaves the colours alone: {before} {looked_at}")
    check(outlines(robot) == [BLACK] * len(robot) and all(m["asset"] for m in robot),
          f"a character never looked at keeps its assets: {robot}")
    check(out["away"] is None, f"turned away, nothing is targeted: {out['away']}")
    check(outlines(released) == [BLACK] * len(released),
          f"the released bear is set black: {released}")


if __name__ == "__main__":
    main(test)
