"""The cast: who they are and how long their interaction animation and voice clip last.

make_cast.py builds the models and controllers from this list, make_sounds.py
the clips, and both write the same lengths into assets/cast.json. The lengths
are chosen so that the cast covers a clip much shorter than its animation, one
much longer, and some that end within a second of each other.
"""

CAST = [
    # name, interaction clip, animation seconds, voice/music seconds
    {"name": "rivet", "interaction": "Wave", "animLength": 3.0, "audioLength": 5.0},
    {"name": "trill", "interaction": "Sing", "animLength": 4.0, "audioLength": 4.4},
    {"name": "bramble", "interaction": "Dance", "animLength": 6.0, "audioLength": 3.0},
    {"name": "orin", "interaction": "Spin", "animLength": 5.0, "audioLength": 5.4},
    {"name": "boxley", "interaction": "Groove", "animLength": 4.0, "audioLength": 6.0},
    {"name": "petal", "interaction": "Sing", "animLength": 5.0, "audioLength": 3.5},
]

IDLE_LENGTH = {"rivet": 2.4, "trill": 2.8, "bramble": 2.4, "orin": 3.0, "boxley": 2.0, "petal": 2.6}

# One walk cycle (two steps), in seconds. Each is paced to the character's
# stride, so the feet keep up with the ground at WALK_SPEED metres a second
# when the clip plays at speed 1; the game plays it faster or slower with the
# actual speed.
WALK_LENGTH = {"rivet": 0.75, "trill": 0.5, "bramble": 0.6, "orin": 0.9, "boxley": 0.7, "petal": 0.6}
WALK_SPEED = {"rivet": 2.5, "trill": 1.8, "bramble": 1.6, "orin": 1.6, "boxley": 2.2, "petal": 1.4}

SAMPLE_RATE = 22050


def entry(name):
    for c in CAST:
        if c["name"] == name:
            return c
    raise KeyError(name)
