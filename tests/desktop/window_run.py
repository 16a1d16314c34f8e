#!/usr/bin/env python3
"""Plays the game in a real window on a virtual X server: the window shows
pictures, a click arrives at the right design point, hiding and showing the
window send the game to the background and back, and Ctrl+Q ends it cleanly."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngcheck import distinct_colours  # noqa: E402

GAME = sys.argv[1]
SKIP = 77  # CTest reads this as "skipped"

for tool in ("Xvfb", "xdotool"):
    if not shutil.which(tool):
        print(tool + " is not installed (scripts/install-deps --test installs it)")
        sys.exit(SKIP)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def free_display():
    for number in range(99, 160):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
            return ":%d" % number
    raise RuntimeError("no free X display")


def wait_for(predicate, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


display = free_display()
server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x1024x24", "-nolisten", "tcp"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
env = dict(os.environ, DISPLAY=display)
# X libraries keep caches that look like leaks to the sanitizer; the game's own leaks are caught headless.
env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
env.pop("SDL_VIDEODRIVER", None)


def xdotool(*arguments):
    return subprocess.run(["xdotool"] + list(arguments), env=env, capture_output=True, text=True, timeout=20)


try:
    if not wait_for(lambda: os.path.exists("/tmp/.X11-unix/X" + display[1:]), 10):
        print("Xvfb did not start")
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory() as folder:
        shot = os.path.join(folder, "shot.png")
        frames = os.path.join(folder, "frames.txt")
        log_path = os.path.join(folder, "game.log")
        log_file = open(log_path, "w")
        game = subprocess.Popen([GAME, "--zoom", "0.5", "--log-touches", "--data-dir", os.path.join(folder, "save"),
                                 "--screenshot", shot, "--frame-stats", frames], env=env, stdout=log_file, stderr=subprocess.STDOUT)

        def log_text():
            log_file.flush()
            return open(log_path).read()

        found = xdotool("search", "--sync", "--onlyvisible", "--name", "Glacimo Factory")
        window = found.stdout.split()[0] if found.stdout.split() else None
        check(window is not None, "the game's window appears")
        if window:
            geometry = xdotool("getwindowgeometry", window).stdout
            check("360x640" in geometry, "the window is the frame at half size: " + geometry.strip())
            time.sleep(1.0)  # the splash is on screen for half a second
            # Window pixel (90, 160) at zoom 0.5 is frame pixel (180, 320). A 720 x 1280 frame shows
            # the 320 x 480 design from x = 25 at 2.667 pixels a point: design point (92.5, 360).
            xdotool("mousemove", "--window", window, "90", "160")
            xdotool("click", "--window", window, "1")
            check(wait_for(lambda: "touch began at 92.5, 360.0" in log_text(), 5), "the click arrives at (92.5, 360)")
            check(wait_for(lambda: "touch ended at 92.5, 360.0" in log_text(), 5), "the click ends there")

            xdotool("windowunmap", window)
            check(wait_for(lambda: "the game goes to the background" in log_text(), 5), "hiding the window sends the game to the background")
            xdotool("windowmap", window)
            check(wait_for(lambda: "the game comes back to the foreground" in log_text(), 5), "showing it again brings the game back")
            time.sleep(0.3)

            xdotool("windowactivate", "--sync", window)
            xdotool("key", "--window", window, "ctrl+q")
        try:
            status = game.wait(timeout=15)
        except subprocess.TimeoutExpired:
            game.kill()
            status = "hung"
        check(status == 0, "Ctrl+Q ends the game with status 0, got %s" % status)
        check(os.path.exists(shot), "the screenshot was written at exit")
        stats = open(frames).read() if os.path.exists(frames) else ""
        check(stats.startswith("cpu: ") and "frame work: " in stats and "frame interval: " in stats,
              "the frame statistics were written at exit: " + stats[:300])
        if os.path.exists(shot):
            colours, _, _ = distinct_colours(shot)
            check(colours > 20, "the window showed pictures (%d colours)" % colours)
        if failures:
            print(log_text()[-3000:])
finally:
    server.terminate()
    server.wait(timeout=10)

sys.exit(1 if failures else 0)
