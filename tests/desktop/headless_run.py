#!/usr/bin/env python3
"""Runs the game without a window: a scripted tap reaches the game, the
screenshot shows a picture, bad flags or script lines stop the program
with status 2 before it touches the saved game, and a windowed game with no
display to show it on says so and exits with 1."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gamerun import check, finish  # noqa: E402
from gamerun import run as run_game  # noqa: E402
from pngcheck import distinct_colours  # noqa: E402

GAME = sys.argv[1]


def run(arguments, server_variable=None):
    return run_game(GAME, arguments, environment={"GLACIMO_SERVER": server_variable})


with tempfile.TemporaryDirectory() as folder:
    data = os.path.join(folder, "save")
    shot = os.path.join(folder, "shot.png")
    scene = os.path.join(folder, "scene.json")
    script = os.path.join(folder, "taps.txt")
    frames = os.path.join(folder, "frames.txt")
    with open(script, "w") as f:
        f.write("# the splash is over after half a second\n1.0 tap 160 100\n1.5 background\n2.0 foreground\n")

    result = run(["--headless", "--seconds", "3", "--data-dir", data, "--script", script, "--screenshot", shot,
                  "--dump-scene", scene, "--log-touches", "--seed", "7", "--frame-stats", frames, "--verbose"])
    check(result.returncode == 0, "headless run exits with 0, got %d: %s" % (result.returncode, result.stderr[-2000:]))
    check("touch began at 160.0, 100.0" in result.stderr, "the scripted tap reached the game")
    check("touch ended at 160.0, 100.0" in result.stderr, "the scripted tap ended")
    check("the game goes to the background" in result.stderr, "the script sent the game to the background")
    check("the game comes back to the foreground" in result.stderr, "the script brought the game back")
    check(os.path.exists(os.path.join(data, "store.db")), "the run made its saved game")
    check(os.path.exists(shot), "the screenshot was written")
    if os.path.exists(shot):
        colours, width, height = distinct_colours(shot)
        check((width, height) == (720, 1280), "the screenshot has the frame's size, got %dx%d" % (width, height))
        check(colours > 20, "the screenshot shows pictures, not a flat frame (%d colours)" % colours)
    check(os.path.exists(scene) and '"class": "Scene"' in open(scene).read(), "the scene dump was written")
    stats = open(frames).read() if os.path.exists(frames) else ""
    check(stats.startswith("cpu: ") and "frame work: 180 frames" in stats,
          "the frame statistics count three seconds of frames: " + stats[:200])

    bad_script = os.path.join(folder, "bad.txt")
    with open(bad_script, "w") as f:
        f.write("1 tap 10 10\n2 tap 10\n")
    long_drag = os.path.join(folder, "drag.txt")
    with open(long_drag, "w") as f:
        f.write("0.5 drag 10 10 100 100 1e7\n")
    untouched = os.path.join(folder, "untouched")
    for arguments, named in [
        (["--frame", "big"], "--frame"),
        (["--bogus"], "--bogus"),
        (["--script", bad_script], bad_script + ":2:"),
        (["--script", os.path.join(folder, "missing.txt")], "missing.txt"),
        (["--server", "ftp://example.org"], "--server"),
        (["--assets", folder], "--assets"),
        (["--script", folder], "--script"),
        (["--script", long_drag], long_drag + ":1:"),
        (["--facebook-page", "file:///etc/passwd"], "--facebook-page"),
        (["--facebook-page", "HTTPS://www.facebook.com/page"], "--facebook-page"),
        (["--server", "http://localhost:70000"], "--server"),
        (["--server", "http://bad host"], "--server"),
    ]:
        result = run(["--headless", "--seconds", "1", "--data-dir", untouched] + arguments)
        check(result.returncode == 2, "%s exits with 2, got %d" % (arguments, result.returncode))
        check(named in result.stderr, "the message for %s names %s: %s" % (arguments, named, result.stderr.strip()))
    result = run(["--headless", "--seconds", "1", "--data-dir", untouched], server_variable="http://:8080")
    check(result.returncode == 2 and "GLACIMO_SERVER" in result.stderr,
          "a GLACIMO_SERVER that does not parse is refused by name: %d %s" % (result.returncode, result.stderr.strip()))
    check(not os.path.exists(untouched), "a refused command line does not create the saved game")

    # Without --headless and with no display, SDL would fall back to a window nobody sees.
    unseen = os.path.join(folder, "unseen")
    result = run_game(GAME, ["--seconds", "1", "--data-dir", unseen],
                      environment={"DISPLAY": None, "WAYLAND_DISPLAY": None, "SDL_VIDEODRIVER": None})
    check(result.returncode == 1, "a game with no display to open its window on exits with 1, got %d: %s"
          % (result.returncode, result.stderr[-2000:]))
    check("cannot open the window" in result.stderr, "it says why: " + result.stderr.strip()[-2000:])
    check(not os.path.exists(os.path.join(unseen, "store.db")), "it leaves the saved game alone")

    result = run(["--help"])
    check(result.returncode == 0 and "--screenshot FILE" in result.stdout, "--help documents the flags")
    result = run(["--version", "--frame", "big"])
    check(result.returncode == 0 and result.stdout.startswith("glacimo ") and result.stdout.strip()[-1].isdigit(),
          "--version prints the version and exits with 0: %d %r" % (result.returncode, result.stdout))

    # Lines every start writes for whoever debugs the game, and the backup at its end.
    debugging = ["--headless", "--seconds", "1", "--data-dir", data, "--seed", "7"]
    quiet = run(debugging)
    check(quiet.returncode == 0, "a run without --verbose exits with 0: %s" % quiet.stderr[-500:])
    for line in ["screen width", "pool size", "create bottom menu", "backed the save up"]:
        check(line not in quiet.stderr, "without --verbose the player sees no \"%s\" line: %s" % (line, quiet.stderr[-800:]))
    for name, verbose in [("--verbose", run(debugging + ["--verbose"])),
                          ("GLACIMO_VERBOSE", run_game(GAME, debugging, environment={"GLACIMO_VERBOSE": "1"}))]:
        for line in ["screen width", "pool size", "create bottom menu", "backed the save up"]:
            check(line in verbose.stderr, "%s shows the \"%s\" line: %s" % (name, line, verbose.stderr[-800:]))

finish()
