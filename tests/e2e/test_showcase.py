"""The showcase through the binary: the robot backs up to the courtyard wall and
the camera slides in, a drag in the look area orbits the view round it and the
camera slides back out, the eye button focuses on Petal with a zoom and holds
the robot still, the arrows release it, the shake button shakes the camera,
the ball rolls into the pad and shakes it again, the hourglass dips the time
scale and brings it back to 1, and the house (or Escape) goes home to the menu.
The robot walks, legs swinging, while he moves, and stands idle again when he stops."""
import math

from encore_script import check, main, problems, run

CAMERA = "\"Rig/Pivot/Boom/Main Camera\""
LEG = "Cast/Rivet/Rivet/Root/Hips/Leg.L Transform.localEulerAngles"
STEP_PX = 40  # a quarter of a degree per pixel of drag
STEPS = 9


def test(binary, data_dir):
    drag = ["touch down 0 1000 800", "frames 1"]
    for i in range(1, STEPS + 1):
        drag += [f"touch move 0 {1000 + STEP_PX * i} 800", "frames 1"]
    out, _ = run(binary, [
        "frames 2",
        "call Systems GameManager.LoadScene \"Showcase\"",
        "frames 4",
        ("loaded", "scenes"),
        ("boom0", "get Rig/Pivot/Boom Transform.localPosition"),
        # Back up to the wall behind: it comes between the robot and the camera.
        "joystick 0 -1",
        "frames 90",
        "joystick 0 0",
        "frames 20",
        ("backed", "get Cast/Rivet Transform.position"),
        ("boom_in", "get Rig/Pivot/Boom Transform.localPosition"),
        # Orbit a quarter turn: the camera swings clear of the wall.
        *drag,
        "touch up 0",
        "frames 20",
        ("yaw", "get Rig CameraHandler.yawAngle"),
        ("rig_euler", "get Rig Transform.eulerAngles"),
        ("boom_world", "get Rig/Pivot/Boom Transform.position"),
        ("boom_out", "get Rig/Pivot/Boom Transform.localPosition"),
        # Focus on Petal; the stick does nothing meanwhile.
        ("tap Focus", "tap Canvas/FocusButton"),
        "frames 2",
        ("focusing", "get Rig CameraHandler.isFocusing"),
        "joystick 1 0",
        "wait 0.5",
        "joystick 0 0",
        "frames 2",
        ("fov_in", f"get {CAMERA} Camera.fieldOfView"),
        ("rig_focus", "get Rig Transform.eulerAngles"),
        ("still", "get Cast/Rivet Transform.position"),
        # Release: the zoom goes back out and the orbit takes over again.
        ("tap Release", "tap Canvas/ReleaseButton"),
        "frames 2",
        ("released", "get Rig CameraHandler.isFocusing"),
        "wait 0.5",
        ("fov_out", f"get {CAMERA} Camera.fieldOfView"),
        ("rig_back", "get Rig Transform.eulerAngles"),
        # The shake button, then the rest pose once it has died away.
        ("tap Shake", "tap Canvas/ShakeButton"),
        "frames 3",
        ("shaking", f"get {CAMERA} CameraEffects.shakeTimeLeft"),
        "wait 0.6",
        ("shaken", f"get {CAMERA} CameraEffects.shakeTimeLeft"),
        ("cam_rest", f"get {CAMERA} Transform.localPosition"),
        # The ball rolls into the pad, whose relay shakes the camera (a long
        # shake, so that it is still under way when looked at).
        "set Showcase ShowcaseDriver.shakeDuration 5",
        ("tap Ball", "tap Canvas/BallButton"),
        "wait 2",
        ("ball_shake", f"get {CAMERA} CameraEffects.shakeTimeLeft"),
        ("ball", "get Ball Transform.position"),
        # Slow motion dips the time scale and climbs back to 1.
        ("tap Slow", "tap Canvas/SlowButton"),
        "frames 14",
        ("slow", "engine"),
        "wait 1.2",
        ("normal", "engine"),
        ("tap Home", "tap Canvas/HomeButton"),
        "frames 4",
        ("home", "scenes"),
    ], data_dir)
    (loaded, boom0, backed, boom_in, yaw, rig_euler, boom_world, boom_out, focusing, fov_in,
     rig_focus, still, released, fov_out, rig_back, shaking, shaken, cam_rest, ball_shake, ball,
     slow, normal, home) = out.values(
         "loaded", "boom0", "backed", "boom_in", "yaw", "rig_euler", "boom_world", "boom_out",
         "focusing", "fov_in", "rig_focus", "still", "released", "fov_out", "rig_back", "shaking",
         "shaken", "cam_rest", "ball_shake", "ball", "slow", "normal", "home")
    for name in ("Focus", "Release", "Shake", "Ball", "Slow", "Home"):
        tap = out[f"tap {name}"]
        check(tap["top"] == f"Canvas/{name}Button", f"the tap lands on the {name} button: {tap}")

    check(loaded["loaded"] == ["Showcase"], f"the showcase loads: {loaded}")
    check(abs(boom0[2] + 5.0) < 1e-3, f"nothing in the way at the start: {boom0}")
    check(backed[2] < -6.0, f"the stick backs the robot up: {backed}")
    check(boom_in[2] > -4.0, f"the wall pulls the camera in: {boom_in}")

    check(abs(yaw - STEPS * STEP_PX * 0.25) < 1.0, f"the drag turns the rig: {yaw}")
    check(abs(rig_euler[1] - yaw) < 0.1 and abs(rig_euler[0]) < 0.1, f"a pure yaw: {rig_euler}")
    check(boom_world[0] < backed[0] - 4.5, f"the camera swings round to the robot's side: "
          f"{boom_world} around {backed}")
    check(boom_out[2] < -4.95, f"clear of the wall the camera slides back out: {boom_out}")

    check(focusing is True, "the eye focuses")
    check(fov_in == 25.0, f"the focus zooms in: {fov_in}")
    towards = math.degrees(math.atan2(3.8 - backed[0], 6.5 - backed[2]))  # Petal's place
    check(abs(rig_focus[1] - towards) < 2.0, f"the rig faces Petal: {rig_focus} vs {towards}")
    check(abs(still[0] - backed[0]) < 0.05 and abs(still[2] - backed[2]) < 0.05,
          f"the robot holds still during a focus: {backed} -> {still}")
    check(released is False, "the arrows release the focus")
    check(fov_out == 60.0, f"the zoom goes back out: {fov_out}")
    check(abs(rig_back[1] - yaw) < 0.1, f"the orbit takes over again: {rig_back}")

    check(shaking > 0.0, f"the shake button shakes the camera: {shaking}")
    check(shaken <= 1e-6 and cam_rest == [0.0, 0.0, 0.0],
          f"the camera is back at rest: {shaken} {cam_rest}")
    check(0.0 < ball_shake < 5.0, f"the ball in the pad shakes the camera: {ball_shake} {ball}")

    check(slow["timeScale"] < 0.5, f"slow motion: {slow}")
    check(normal["timeScale"] == 1.0, f"back to normal speed: {normal}")
    check(home["loaded"] == ["MainMenu"], f"home goes to the menu: {home}")

    # Escape (a phone's back button) goes home too.
    out, _ = run(binary, ["frames 2", "call Systems GameManager.LoadScene \"Showcase\"",
                          "frames 4", "key down Escape", "frames 2", "key up Escape", "frames 4",
                          ("home", "scenes")], data_dir)
    check(out["home"]["loaded"] == ["MainMenu"], f"Escape goes home: {out}")

    walk_and_stand(binary, data_dir)


def leg_swing(out, label):
    """How far the left leg's pitch ranged over the samples, in degrees."""
    pitches = [math.remainder(e[0], 360.0) for e in out.all(label)]
    return max(pitches) - min(pitches)


def walk_and_stand(binary, data_dir):
    samples = lambda label: [step for _ in range(8) for step in ("frames 3", (label, f"get {LEG}"))]
    out, _ = run(binary, [
        "frames 2",
        "call Systems GameManager.LoadScene \"Showcase\"",
        "frames 30",
        ("standing", "get Cast/Rivet Animator.currentState"),
        *samples("idle_leg"),
        "joystick 1 0",
        "frames 30",
        ("walking", "get Cast/Rivet Animator.currentState"),
        ("driver_walking", "get Showcase ShowcaseDriver.walking"),
        *samples("walk_leg"),
        "joystick 0 0",
        "frames 30",
        ("stopped", "get Cast/Rivet Animator.currentState"),
        ("driver_stopped", "get Showcase ShowcaseDriver.walking"),
        ("log", "log"),
    ], data_dir)
    check(out["standing"] == "Idle", f"the robot stands idle first: {out['standing']}")
    check(out["walking"] == "Walk" and out["driver_walking"] is True,
          f"he walks while he moves: {out['walking']} {out['driver_walking']}")
    check(out["stopped"] == "Idle" and out["driver_stopped"] is False,
          f"and stands again when he stops: {out['stopped']} {out['driver_stopped']}")
    idle_swing, walk_swing = leg_swing(out, "idle_leg"), leg_swing(out, "walk_leg")
    check(idle_swing < 2.0, f"standing, his legs stay still: {idle_swing}")
    check(walk_swing > 30.0, f"walking, his legs swing: {walk_swing}")
    check(problems(out["log"]) == [], f"walking went wrong somewhere: {problems(out['log'])}")


if __name__ == "__main__":
    main(test)
