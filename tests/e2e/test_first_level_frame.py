"""The first frame of the level, drawn as the loading screen goes, already shows
what the next one does, through the binary: no controls, crosshair square or full
stamina bar before the tutorial card, no sharp textures that soften a frame later
(the mip limit is in force from the first frame), on a first start (the tutorial)
and on a later one (the HUD), held upright and sideways."""
import os

from encore_script import check, main, problems, run
from test_render_offscreen import decode_png

FRAMES = 6  # the loading screen shows for one or two of them
# A channel that moves more than this between the two frames is a change one
# sees; the cast's idle breathing in one frame moves a few edge pixels.
CHANNEL_STEP = 24
MOST_CHANGED = 0.005


def changed_share(first, second, skip_rows):
    """The share of pixels below the top `skip_rows` (the frame-time reading, which
    changes every frame) that differ visibly between two screenshots."""
    w, h, channels, a = decode_png(first)
    _, _, _, b = decode_png(second)
    changed = 0
    for y in range(skip_rows, h):
        ra, rb = a[y], b[y]
        for x in range(0, w * channels, channels):
            if max(abs(ra[x + k] - rb[x + k]) for k in range(3)) > CHANNEL_STEP:
                changed += 1
    return changed / (w * (h - skip_rows))


def first_level_frames(binary, data_dir, screen, tutorial_done):
    w, h = screen
    shots = [os.path.join(data_dir, f"frame{i}.png") for i in range(FRAMES)]
    script = ["frames 3"]
    if tutorial_done:
        script.append("set Systems DataManager.gameDataSave.isTutorialFinished true")
    script.append("tap Canvas/PlayButton")
    for i, shot in enumerate(shots):
        script += ["frames 1", (f"loading{i}", "get Systems/LoadingScreen"),
                   (f"scenes{i}", "scenes"), (f"engine{i}", "engine"), f"screenshot {shot}"]
    script += [("tutorial", "get Canvas/TutorialPanel"), ("log", "log")]
    out, _ = run(binary, script, data_dir, mode="--offscreen",
                 extra_args=["--screen", f"{w}x{h}"])
    name = f"{w}x{h} {'later start' if tutorial_done else 'first start'}"
    # The first frame drawn without the loading screen, with the level loaded.
    level = [i for i in range(FRAMES)
             if not out[f"loading{i}"]["active"] and out[f"scenes{i}"]["loaded"] == ["Level"]]
    check(level and level[0] > 0 and level[0] + 1 < FRAMES,
          f"{name}: the loading screen shows, then the level: {level}")
    first = level[0]
    check(out[f"loading{first - 1}"]["active"], f"{name}: the frame before is the loading screen")
    limits = [out[f"engine{i}"]["textureMipLimit"] for i in (first, first + 1)]
    check(limits == [2, 2], f"{name}: the mip limit from the first level frame on: {limits}")
    check(out["tutorial"]["active"] == (not tutorial_done), f"{name}: the tutorial card")
    share = changed_share(shots[first], shots[first + 1], h * 2 // 100)
    check(share < MOST_CHANGED,
          f"{name}: {share:.1%} of the first level frame changes in the next "
          f"({shots[first]} against {shots[first + 1]})")
    check(problems(out["log"]) == [], f"{name}: {problems(out['log'])}")


def test(binary, data_dir):
    for screen in ((540, 1200), (1200, 540)):
        for tutorial_done in (False, True):
            folder = os.path.join(data_dir, f"{screen[0]}x{screen[1]}-{tutorial_done}")
            os.makedirs(folder, exist_ok=True)
            first_level_frames(binary, folder, screen, tutorial_done)


if __name__ == "__main__":
    main(test)
