"""Two copies of the game saving the settings on one data folder at once: every read of
the save file in the meantime finds a whole document holding a value one of them saved,
and neither copy fails a save (they take turns at the lock beside the file)."""
import os
import random
import sys

from encore_script import check, main

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "stress"))
from kill_saves import two_copies_saving  # noqa: E402

SAVES_EACH = 300


def test(binary, data_dir):
    counts = two_copies_saving(binary, data_dir, rounds=1, rng=random.Random(1),
                               saves_each=SAVES_EACH)
    check(counts["saves"] == 2 * SAVES_EACH, f"every save answered: {counts}")
    check(counts["reads"] > 0, f"the file was read while they saved: {counts}")
    check(counts["torn"] == 0 and counts["unexpected"] == 0, f"a torn save was seen: {counts}")
    check(counts["other error lines"] == 0, f"a copy failed to save: {counts}")
    names = sorted(os.listdir(data_dir))
    check(names == ["GameData.xml", "GameData.xml.lock", "encore.log"],
          f"no temporary file is left behind: {names}")


if __name__ == "__main__":
    main(test)
