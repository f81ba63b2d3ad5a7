"""Walk and look through the binary: the on-screen stick, pushed short of its
rim (the rim sprints), walks the player up the courtyard until the bear on
the stage is in reach, Shift sprints and brings up the stamina bar, and a
drag in the look area turns the view left past the wizard to the robot, which
the interaction ray then rests on."""
from encore_script import check, main, run

STEP_PX = 10  # one drag step; the view turns a degree per pixel
STEPS = 9
PUSH = 0.85  # the stick's push, short of the rim


def test(binary, data_dir):
    drag = ["touch down 0 900 500", "frames 1"]
    for i in range(1, STEPS + 1):
        drag += [f"touch move 0 {900 - STEP_PX * i} 500", "frames 1",
                 ("target", "get InteractionManager InteractionManager.currentTarget")]
    out, _ = run(binary, [
        "frames 2",
        "call Systems GameManager.LoadScene \"Level\"",
        "set Systems DataManager.gameDataSave.isTutorialFinished true",
        "frames 5",
        ("start", "get Player Transform.position"),
        f"joystick 0 {PUSH}",
        "wait 1.3",
        ("walking", "get Player FirstPersonController.walking"),
        "key down LeftShift",
        "wait 0.5",
        ("sprinting", "get Player FirstPersonController.sprinting"),
        ("bar", "get Player/Hud/SprintBar CanvasGroup.alpha"),
        "key up LeftShift",
        "joystick 0 0",
        "frames 20",
        ("stop", "get Player Transform.position"),
        ("still", "get Player FirstPersonController.walking"),
        ("before", "get InteractionManager InteractionManager.currentTarget"),
        *drag,
        "touch up 0",
        "frames 2",
        ("euler", "get Player Transform.eulerAngles"),
        ("manager", "get InteractionManager InteractionManager"),
        ("colour", "get Canvas/InteractButton/Face Image.color"),
    ], data_dir)
    start, walking, sprinting, bar, stop, still, before = out.values(
        "start", "walking", "sprinting", "bar", "stop", "still", "before")
    euler, manager, colour = out.values("euler", "manager", "colour")
    targets = out.all("target")
    check(walking is True, "the stick walks the player")
    check(sprinting is True and bar > 0.0, f"Shift sprints and shows the bar: {sprinting} {bar}")
    check(abs(stop[0] - start[0]) < 0.1 and abs(stop[1] - 1.0) < 0.05,
          f"straight ahead, feet on the floor: {start} -> {stop}")
    # 1.3 s at walking speed 5 plus 0.5 s at sprinting speed 7, both at the stick's
    # push, less the start and stop.
    check(6.0 < stop[2] - start[2] < 9.5, f"walked up the courtyard: {start} -> {stop}")
    check(still is False, "the player stops when the stick is let go")
    check(before == "Cast/Bramble", f"walked up to the bear: {before}")
    check(abs(euler[1] - (360 - STEP_PX * STEPS)) < 0.5, f"the drag turned the body: {euler}")
    check("Cast/Orin" in targets, f"the ray sweeps past the wizard: {targets}")
    check(manager["currentState"] == "CanInteract" and manager["currentTarget"] == "Cast/Rivet",
          f"the robot stays targeted once the finger lifts: {manager}")
    check(colour != [1.0, 1.0, 1.0, 1.0], f"the interact button lights up: {colour}")


if __name__ == "__main__":
    main(test)
