#!/usr/bin/env python3
"""A headless frame that nobody draws does not step the pool's wandering
balls: they are shown where they stand whenever something looks at them.
Played with every frame drawn or with none drawn, the same seed and script
end in the same save, the same scene (every ball where the other run left
it) and the same last frame."""

import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bigfactory import FACTORY, buying_script  # noqa: E402
from gamerun import check, finish  # noqa: E402
from gamerun import run as run_game  # noqa: E402
from savefiles import stored_entries, write_save  # noqa: E402

GAME = sys.argv[1]


def balls(node):
    """The positions of the balls in a scene dump, in drawing order."""
    found = [tuple(node["position"].values())] if node.get("name") == "ball" else []
    for child in node.get("children", []):
        found += balls(child)
    return found


with tempfile.TemporaryDirectory() as folder:
    script = os.path.join(folder, "buying.txt")
    with open(script, "w") as f:
        f.write(buying_script(15))
    ends = {}
    # The undrawn game is asked for its scene and its last frame in separate
    # runs: drawing the last frame would look at every node before the dump does.
    for name, extra in [("drawn", ["--always-draw", "--dump-scene", "scene", "--screenshot", "shot"]),
                        ("undrawn", ["--dump-scene", "scene"]), ("undrawn-shot", ["--screenshot", "shot"])]:
        data = os.path.join(folder, name)
        write_save(data, FACTORY)
        extra = [os.path.join(folder, name + "." + word) if word in ("scene", "shot") else word for word in extra]
        # 47.3 s ends in the middle of the balls' moves, not at a round time.
        result = run_game(GAME, ["--headless", "--seconds", "47.3", "--data-dir", data, "--script", script,
                                 "--seed", "23"] + extra, timeout=120)
        check(result.returncode == 0, "%s run exits with 0: %s" % (name, result.stderr[-1500:]))
        ends[name] = stored_entries(data)
    with open(os.path.join(folder, "drawn.scene")) as drawn, open(os.path.join(folder, "undrawn.scene")) as undrawn:
        drawn_scene, undrawn_scene = json.load(drawn), json.load(undrawn)
    with open(os.path.join(folder, "drawn.shot"), "rb") as drawn, open(os.path.join(folder, "undrawn-shot.shot"),
                                                                       "rb") as undrawn:
        drawn_shot, undrawn_shot = drawn.read(), undrawn.read()

    drawn_save, undrawn_save = ends["drawn"], ends["undrawn"]
    check(drawn_save == undrawn_save == ends["undrawn-shot"], "drawn and undrawn frames end in the same save: %s" % (
        {key: (drawn_save.get(key), undrawn_save.get(key))
         for key in set(drawn_save) | set(undrawn_save) if drawn_save.get(key) != undrawn_save.get(key)}))
    check(int(undrawn_save.get("click_ball", 0)) > 0 and int(undrawn_save.get("row_level_0", 0)) > 10,
          "the script tapped and bought, so the comparison covers them: %s" % undrawn_save)
    drawn_balls, undrawn_balls = balls(drawn_scene), balls(undrawn_scene)
    check(len(set(undrawn_balls)) > 50, "the pool is full of balls at different places: %d" % len(set(undrawn_balls)))
    check(drawn_balls == undrawn_balls, "every ball stands where it stands in the drawn run: %s" % (
        [(a, b) for a, b in zip(drawn_balls, undrawn_balls) if a != b][:5]))
    check(drawn_scene == undrawn_scene, "the scene dumps are the same")
    check(drawn_shot == undrawn_shot, "the last frames are the same picture")

finish()
