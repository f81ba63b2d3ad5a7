"""Playing the level by touch, on an upright phone and held sideways: the stick
held at its rim sprints (short of the rim it walks), the jump button beside
the note jumps, the crouch button crouches while held, the magnifier zooms,
and a drag anywhere off the controls turns the view while the stick's finger
never does. Standing still with Shift held starts no sprint, and a sprint
under way stays one. The tutorial names the touch controls on a touch screen
(--touch) and the keys with a keyboard, and its words fit at every shape.
Upright the view is as wide as the designed one at 16:9: a lamp post placed
38 degrees right of the view is drawn where that width puts it."""
import math
import os

from encore_script import check, main, problems, run
from test_render_offscreen import decode_png

UPRIGHT, SIDEWAYS = (1080, 2400), (2400, 1080)
TUTORIAL_SHAPES = [UPRIGHT, (1080, 2520), (720, 1280), (1536, 2048), SIDEWAYS, (1440, 1080),
                   (2520, 1080)]
DESIGNED_FOV, ZOOM_FOV, REFERENCE_ASPECT = 60.0, 30.0, 16.0 / 9.0
TEXT = "Canvas/TutorialPanel/Card/Text"

LEVEL = [
    "frames 2",
    "set Systems DataManager.gameDataSave.isTutorialFinished true",
    "call Systems GameManager.LoadScene \"Level\"",
    "frames 5",
]


def across(fov, aspect):
    """The angle across a screen of this aspect when `fov` is its vertical one."""
    return math.degrees(2 * math.atan(math.tan(math.radians(fov) / 2) * aspect))


def shown_across(fov, size):
    """What the level's camera shows across: upright, the width of the reference screen."""
    aspect = size[0] / size[1]
    return across(fov, REFERENCE_ASPECT if aspect < 1 else aspect)


def screen_args(size, touch=True):
    return ["--screen", f"{size[0]}x{size[1]}"] + (["--touch"] if touch else [])


def test_tutorial_words(binary, data_dir):
    for size in TUTORIAL_SHAPES:
        for touch in (True, False):
            folder = os.path.join(data_dir, f"tutorial-{size[0]}x{size[1]}-{touch}")
            os.makedirs(folder)
            out, _ = run(binary, [
                "frames 2",
                "call Systems GameManager.LoadScene \"Level\"",
                "frames 4",
                ("text", f"get {TEXT} Label.text"),
                ("touch", f"get {TEXT} ControlsText.showingTouch"),
                ("layout", "layout"),
                ("log", "log"),
            ], folder, extra_args=screen_args(size, touch))
            where = f"{size} {'touch' if touch else 'keyboard'}"
            text = out["text"]
            if touch:
                check("push it to the rim" in text and "dragging anywhere" in text and
                      "up arrow jumps" in text and "Shift" not in text,
                      f"{where}: the touch words: {text!r}")
            else:
                check("W A S D" in text and "Shift" in text and "Space jumps" in text and
                      "rim" not in text, f"{where}: the key words: {text!r}")
            check(out["touch"] is touch, f"{where}: showingTouch {out['touch']}")
            label = [e for e in out["layout"] if e["path"] == TEXT]
            check(label and label[0]["fits"] is True, f"{where}: the words do not fit: {label}")
            check(problems(out["log"]) == [], f"{where}: {problems(out['log'])}")


def centres(binary, folder, size):
    """Where the controls are on this screen, from the level's layout."""
    out, _ = run(binary, [*LEVEL, ("layout", "layout")], folder, extra_args=screen_args(size))
    rects = {e["path"]: e["rect"] for e in out["layout"]}
    return {path: (r[0] + r[2] / 2, r[1] + r[3] / 2) for path, r in rects.items()}


def test_touch_play(binary, data_dir, size):
    folder = os.path.join(data_dir, f"play-{size[0]}x{size[1]}")
    os.makedirs(folder)
    at = centres(binary, folder, size)
    crouch_x, crouch_y = at["Canvas/CrouchButton"]
    width, height = size
    look_x, look_y = width / 2, height / 4  # low on the screen, off every control
    out, _ = run(binary, [
        *LEVEL,
        # The stick at its rim sprints; short of it, it walks.
        "joystick 0 1",
        "wait 1",
        ("rim", "get Canvas/Joystick Joystick.atRim"),
        ("rim_sprinting", "get Player FirstPersonController.sprinting"),
        ("rim_left", "get Player FirstPersonController.sprintTimeLeft"),
        ("rim_bar", "get Player/Hud/SprintBar CanvasGroup.alpha"),
        ("rim_fov", "get \"Player/Joint/Main Camera\" Camera.fieldOfView"),
        "joystick 0 0.6",
        "frames 3",
        ("inside_sprinting", "get Player FirstPersonController.sprinting"),
        ("inside_walking", "get Player FirstPersonController.walking"),
        "joystick 0 0",
        "wait 0.5",
        # Jump: a tap on the button beside the note.
        ("before_jump", "get Player Transform.position"),
        ("jump_tap", "tap Canvas/JumpButton"),
        "wait 0.25",
        ("jumped", "get Player Transform.position"),
        "wait 1.5",
        # Crouch while a finger holds the button.
        f"touch down 7 {crouch_x} {crouch_y}",
        "frames 3",
        ("crouched", "get Player FirstPersonController.crouched"),
        ("crouch_scale", "get Player Transform.localScale"),
        ("crouch_walk", "get Player FirstPersonController.walkSpeed"),
        "touch up 7",
        "frames 3",
        ("stood", "get Player FirstPersonController.crouched"),
        ("stood_walk", "get Player FirstPersonController.walkSpeed"),
        # The magnifier zooms in and, tapped again, out.
        ("zoom_tap", "tap Canvas/ZoomButton"),
        "wait 1.5",
        ("zoomed", "get Player FirstPersonController.zoomed"),
        ("zoom_camera", "get \"Player/Joint/Main Camera\" Camera"),
        "tap Canvas/ZoomButton",
        "wait 1.5",
        ("unzoomed", "get Player FirstPersonController.zoomed"),
        ("unzoom_camera", "get \"Player/Joint/Main Camera\" Camera"),
        # A drag low on the screen turns the view; the stick's finger does not.
        "set Player Transform.eulerAngles [0, 0, 0]",
        f"touch down 3 {look_x} {look_y}",
        "frames 1",
        f"touch move 3 {look_x - 30} {look_y}",
        "frames 1",
        "touch up 3",
        "frames 2",
        ("looked", "get Player Transform.eulerAngles"),
        "set Player Transform.eulerAngles [0, 0, 0]",
        "joystick 0.5 0",
        "frames 1",
        "joystick 1 0",
        "frames 1",
        "joystick -1 0",
        "frames 1",
        ("stick_yaw", "get Player Transform.eulerAngles"),
        "joystick 0 0",
        ("log", "log"),
    ], folder, extra_args=screen_args(size))
    where = f"{width}x{height}"
    check(out["rim"] is True and out["rim_sprinting"] is True,
          f"{where}: the stick at its rim sprints: {out['rim']} {out['rim_sprinting']}")
    check(out["rim_left"] < 4.2 and out["rim_bar"] > 0 and out["rim_fov"] > 75,
          f"{where}: a real sprint: time {out['rim_left']}, bar {out['rim_bar']}, "
          f"field {out['rim_fov']}")
    check(out["inside_sprinting"] is False and out["inside_walking"] is True,
          f"{where}: short of the rim it walks: {out['inside_sprinting']} {out['inside_walking']}")
    check(out["jump_tap"]["top"] == "Canvas/JumpButton", f"{where}: the jump tap: {out['jump_tap']}")
    rise = out["jumped"][1] - out["before_jump"][1]
    check(rise > 0.5, f"{where}: the jump button jumps: {out['before_jump']} -> {out['jumped']}")
    check(out["crouched"] is True and abs(out["crouch_scale"][1] - 0.75) < 1e-4 and
          out["crouch_walk"] == 2.5, f"{where}: held, the crouch button crouches: "
          f"{out['crouched']} {out['crouch_scale']} {out['crouch_walk']}")
    check(out["stood"] is False and out["stood_walk"] == 5,
          f"{where}: let go, the player stands: {out['stood']} {out['stood_walk']}")
    check(out["zoom_tap"]["top"] == "Canvas/ZoomButton", f"{where}: the zoom tap: {out['zoom_tap']}")
    zoom, unzoom = out["zoom_camera"], out["unzoom_camera"]
    check(out["zoomed"] is True and abs(zoom["fieldOfView"] - ZOOM_FOV) < 0.2,
          f"{where}: the magnifier zooms: {out['zoomed']} {zoom}")
    check(abs(zoom["horizontalFieldOfView"] - shown_across(ZOOM_FOV, size)) < 0.3,
          f"{where}: zoomed, the view is {zoom['horizontalFieldOfView']} across, "
          f"not {shown_across(ZOOM_FOV, size):.1f}")
    check(out["unzoomed"] is False and abs(unzoom["fieldOfView"] - DESIGNED_FOV) < 0.2 and
          abs(unzoom["horizontalFieldOfView"] - shown_across(DESIGNED_FOV, size)) < 0.3,
          f"{where}: tapped again it zooms out: {out['unzoomed']} {unzoom}")
    check(abs(out["looked"][1] - 330) < 0.5, f"{where}: a 30 px drag low on the screen turns "
                                             f"the view 30 degrees: {out['looked']}")
    check(abs(out["stick_yaw"][1]) < 1e-3, f"{where}: the stick's finger turned the view: "
                                           f"{out['stick_yaw']}")
    check(problems(out["log"]) == [], f"{where}: {problems(out['log'])}")


def test_sprint_at_rest(binary, data_dir):
    """Standing still with Shift held: no sprint and the time stays full; a
    sprint under way keeps going when the player stops."""
    folder = os.path.join(data_dir, "rest")
    os.makedirs(folder)
    out, _ = run(binary, [
        *LEVEL,
        "frames 30",
        ("resting", "get Player Rigidbody.velocity"),
        "key down LeftShift",
        "wait 1",
        ("still_sprinting", "get Player FirstPersonController.sprinting"),
        ("still_left", "get Player FirstPersonController.sprintTimeLeft"),
        "key down W",
        "wait 0.5",
        ("moving_sprinting", "get Player FirstPersonController.sprinting"),
        "key up W",
        "wait 0.5",
        ("stopped_sprinting", "get Player FirstPersonController.sprinting"),
        ("stopped_velocity", "get Player Rigidbody.velocity"),
        ("stopped_left", "get Player FirstPersonController.sprintTimeLeft"),
        "key up LeftShift",
        ("log", "log"),
    ], folder)
    check(out["still_sprinting"] is False and out["still_left"] == 5,
          f"at rest ({out['resting']}), Shift starts no sprint: {out['still_sprinting']}, "
          f"time left {out['still_left']}")
    check(out["moving_sprinting"] is True, "Shift and W sprint")
    speed = math.hypot(out["stopped_velocity"][0], out["stopped_velocity"][2])
    check(out["stopped_sprinting"] is True and speed < 1e-3 and out["stopped_left"] < 4.1,
          f"a sprint under way stays one when the player stops: {out['stopped_sprinting']}, "
          f"speed {speed}, time left {out['stopped_left']}")
    check(problems(out["log"]) == [], f"{problems(out['log'])}")


def test_upright_view(binary, data_dir):
    """A lamp post 38 degrees right of the view, found by what changes when it
    goes: its pole stands where the 16:9 width puts it on the upright screen
    (with the field of view as the vertical angle it would be off the screen)."""
    width, height = UPRIGHT
    folder = os.path.join(data_dir, "upright")
    os.makedirs(folder)
    shots = [os.path.join(folder, name) for name in ("with.png", "without.png")]
    eye = (0.0, 1.6, -2.5)  # the camera where the level starts the player, facing +z
    theta, distance = 38.0, 8.0
    post = (eye[0] + distance * math.sin(math.radians(theta)),
            eye[2] + distance * math.cos(math.radians(theta)))
    out, _ = run(binary, [
        *LEVEL,
        ("camera", "get \"Player/Joint/Main Camera\" Camera"),
        ("eye", "get \"Player/Joint/Main Camera\" Transform.position"),
        # Time stands still, so only the post changes between the two pictures.
        "call UI UIManager.PauseGame true",
        f"set Environment/LampPost Transform.position [{post[0]}, 0, {post[1]}]",
        "frames 2",
        f"screenshot {shots[0]}",
        "set Environment/LampPost Transform.position [0, 0, -40]",
        "frames 2",
        f"screenshot {shots[1]}",
        ("log", "log"),
    ], folder, extra_args=screen_args(UPRIGHT, touch=False), mode="--offscreen")
    camera = out["camera"]
    check(camera["fieldOfView"] == DESIGNED_FOV, f"the field of view stays as designed: {camera}")
    wide = shown_across(DESIGNED_FOV, UPRIGHT)
    check(abs(camera["horizontalFieldOfView"] - wide) < 0.05,
          f"upright the view is {camera['horizontalFieldOfView']} across, not {wide:.2f}")
    check(all(abs(a - b) < 0.01 for a, b in zip(out["eye"], eye)), f"the eye: {out['eye']}")
    _, _, channels, with_post = decode_png(shots[0])
    _, _, _, without_post = decode_png(shots[1])
    columns = []
    for row in range(height // 2 - 200, height // 2 + 200):  # round the horizon, clear of the UI
        a, b = with_post[row], without_post[row]
        for col in range(width):
            i = col * channels
            if sum(abs(a[i + k] - b[i + k]) for k in range(3)) > 30:
                columns.append(col)
    check(len(columns) > 1000, f"the lamp post is not on the screen ({len(columns)} pixels)")
    seen = sum(columns) / len(columns)
    expected = (1 + math.tan(math.radians(theta)) / math.tan(math.radians(wide / 2))) / 2 * width
    check(abs(seen - expected) < 8, f"the post stands at x {seen:.1f}, not {expected:.1f}")
    check(problems(out["log"]) == [], f"{problems(out['log'])}")


def test(binary, data_dir):
    test_tutorial_words(binary, data_dir)
    for size in (UPRIGHT, SIDEWAYS):
        test_touch_play(binary, data_dir, size)
    test_sprint_at_rest(binary, data_dir)
    test_upright_view(binary, data_dir)


if __name__ == "__main__":
    main(test)
