#!/usr/bin/env python3
"""Plays the game in a real window on a virtual X server: the window shows
pictures, a click arrives at the right design point, hiding and showing the
window send the game to the background and back, and Ctrl+Q ends it cleanly.
Then, in the shop: the mouse wheel scrolls it, and a resized window shows the
whole frame rescaled between black bars, a click still landing where it points.
Drawn by the game's canvas or by an SDL renderer, the window shows the frame
the game's screenshot shows, after it opened, was hidden and shown again, and
was resized away and back."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngcheck import distinct_colours, read_png  # noqa: E402
from savefiles import write_save  # noqa: E402
from xwdshot import window_pixels  # noqa: E402

GAME = sys.argv[1]
SKIP = 77  # CTest reads this as "skipped"

for tool in ("Xvfb", "xdotool", "xwd"):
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


def black(pixel):
    return max(pixel) <= 8


def game_window(what):
    """The game's window once it shows, or None (said as a failure)."""
    found = xdotool("search", "--sync", "--onlyvisible", "--name", "Glacimo Factory")
    window = found.stdout.split()[0] if found.stdout.split() else None
    check(window is not None, "the %s window appears" % what)
    return window


def quit_with_ctrl_q(game, window):
    """Ends the game as a player does; its exit status, or "hung"."""
    xdotool("windowactivate", "--sync", window)
    xdotool("key", "--window", window, "ctrl+q")
    try:
        return game.wait(timeout=15)
    except subprocess.TimeoutExpired:
        game.kill()
        return "hung"


def shop_content_top(scene_file):
    """Where the shop's scrolling content stands in a scene dump: it rises as the shop scrolls down."""
    with open(scene_file) as f:
        tree = json.load(f)

    def find(node):
        if node["name"] == "shopContent":
            return node["box"]["y"]
        return next((y for y in map(find, node["children"]) if y is not None), None)

    return find(tree)


def check_resized_shop(folder):
    data = os.path.join(folder, "save")
    write_save(data, {"tutorial_step": 15, "total_ball": "500000"})
    scene = os.path.join(folder, "scene.json")
    log_path = os.path.join(folder, "game.log")
    with open(log_path, "w") as log_file:
        game = subprocess.Popen([GAME, "--zoom", "0.5", "--log-touches", "--data-dir", data, "--dump-scene", scene],
                                env=env, stdout=log_file, stderr=subprocess.STDOUT)

        def log_text():
            log_file.flush()
            return open(log_path).read()

        window = game_window("second game's")
        if not window:
            game.kill()
            return
        time.sleep(1.0)
        # At half zoom a design point (x, y) is window pixel ((x - 25) * 4 / 3, (480 - y) * 4 / 3).
        xdotool("mousemove", "--window", window, "138", "598")  # the shop's tab at (128.5, 31.6)
        xdotool("click", "--window", window, "1")
        check(wait_for(lambda: "touch ended at 128.5, 31.5" in log_text(), 5), "the click on the shop's tab arrives")
        time.sleep(0.5)
        xdotool("mousemove", "--window", window, "180", "332")  # the shop's list at (160, 231)
        xdotool("click", "--window", window, "5")  # the wheel, one notch towards the player
        check(wait_for(lambda: "scroll of 20.0 points at 160.0, 231.0" in log_text(), 5),
              "a notch of the wheel over the shop scrolls it 20 points down: " + log_text()[-500:])

        # Twice as wide: the frame, shown at the same height, stands between two black bars.
        # Whole on the virtual screen, which is all that xwd reads back.
        xdotool("windowmove", window, "0", "0")
        xdotool("windowsize", window, "720", "640")
        time.sleep(1.5)
        width, height, rows = window_pixels(window, env)
        check((width, height) == (720, 640), "the window took the new size, got %dx%d" % (width, height))
        if (width, height) == (720, 640):
            drawn = [x for x in range(width) if not all(black(rows[y][x]) for y in range(0, height, 8))]
            left, right = (drawn[0], drawn[-1]) if drawn else (0, 0)
            check(abs(left - 180) <= 2 and abs(right - 539) <= 2,
                  "the frame is drawn whole, 360 pixels wide and centred, from %d to %d" % (left, right))
            column = [rows[y][360] for y in range(height)]
            check(not black(column[2]) and not black(column[height - 3]),
                  "the frame fills the window's height, not cropped at its top or bottom")
            colours = len({pixel for row in rows[::4] for pixel in row[180:540:4]})
            check(colours > 20, "the rescaled frame shows pictures (%d colours)" % colours)
        # The window's centre is the frame's centre, design point (160, 240).
        xdotool("mousemove", "--window", window, "360", "320")
        xdotool("click", "--window", window, "1")
        check(wait_for(lambda: "touch began at 160.0, 240.0" in log_text(), 5),
              "a click in the resized window lands where it points: " + log_text()[-300:])

        check(quit_with_ctrl_q(game, window) == 0, "the resized game ends with status 0")
        top = shop_content_top(scene) if os.path.exists(scene) else None
        # Shown from its top, the shop's content stands at y = -500; the notch raised it by 20.
        check(top is not None and abs(top - (-480)) < 0.5, "the shop stayed scrolled by the wheel, its content at %s" % top)
        if failures:
            print(log_text()[-3000:])


def check_presented_frames(folder):
    """A window presents only the frames that show something new: a still
    production screen presents a handful in four seconds while its pictures
    stay on screen, and with --always-draw every frame is presented."""
    counts = {}
    for name, extra in [("changed", []), ("always", ["--always-draw"])]:
        data = os.path.join(folder, name)
        write_save(data, {"tutorial_step": 15, "total_ball": "0", "total_birth": "0"})
        stats = os.path.join(folder, name + ".txt")
        game = subprocess.Popen([GAME, "--zoom", "0.5", "--data-dir", data, "--seconds", "4", "--frame-stats", stats]
                                + extra, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = game_window(name)
        if window and name == "changed":
            time.sleep(3)
            _, _, rows = window_pixels(window, env)
            colours = len({pixel for row in rows[::4] for pixel in row[::4]})
            check(colours > 20, "a still window keeps showing its pictures (%d colours)" % colours)
        try:
            game.wait(timeout=30)
        except subprocess.TimeoutExpired:
            game.kill()
        text = open(stats).read() if os.path.exists(stats) else ""
        presented = re.search(r"frames presented: (\d+)", text)
        stepped = re.search(r"frame work: (\d+) frames", text)
        check(presented and stepped, "the %s run wrote its frame statistics: %s" % (name, text[:300]))
        counts[name] = (int(presented.group(1)), int(stepped.group(1))) if presented and stepped else (0, 0)
    presented, stepped = counts["changed"]
    check(1 <= presented <= stepped // 10, "a still screen presented %d of its %d frames" % (presented, stepped))
    presented, stepped = counts["always"]
    check(stepped > 100 and presented >= stepped, "--always-draw presented %d of %d frames" % (presented, stepped))


def pixel_differences(window_rows, png_rows, channels, width, height):
    """How many pixels of the window differ from the picture's, and the mean difference of a channel."""
    differing = 0
    total = 0
    for y in range(height):
        shot = png_rows[y]
        for x in range(width):
            pixel = window_rows[y][x]
            difference = sum(abs(pixel[c] - shot[x * channels + c]) for c in range(3))
            differing += 1 if difference else 0
            total += difference
    return differing, total / (3 * width * height)


def check_window_shows_the_screenshot(folder, drawing):
    """A still production screen in a window of the frame's size: what the window shows after it opened,
    after it was hidden and shown, and after it was resized away and back, is the exit screenshot."""
    data = os.path.join(folder, drawing)
    write_save(data, {"tutorial_step": 15, "total_ball": "0", "total_birth": "0"})
    shot = os.path.join(folder, drawing + ".png")
    game = subprocess.Popen([GAME, "--frame", "360x640", "--zoom", "1", "--window-drawing", drawing, "--data-dir", data,
                             "--seconds", "8", "--screenshot", shot], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    window = game_window(drawing + " drawn")
    grabs = {}
    if window:
        xdotool("windowmove", window, "0", "0")
        time.sleep(2.5)
        grabs["opened"] = window_pixels(window, env)
        xdotool("windowunmap", window)
        time.sleep(0.5)
        xdotool("windowmap", window)
        time.sleep(0.8)
        grabs["shown again"] = window_pixels(window, env)
        xdotool("windowsize", window, "500", "640")
        time.sleep(0.8)
        xdotool("windowsize", window, "360", "640")
        time.sleep(0.8)
        grabs["resized back"] = window_pixels(window, env)
    try:
        game.wait(timeout=30)
    except subprocess.TimeoutExpired:
        game.kill()
    check(os.path.exists(shot), "the %s drawn game wrote its screenshot" % drawing)
    if not os.path.exists(shot):
        return
    width, height, rows, channels = read_png(shot)
    for moment, (grabbed_width, grabbed_height, grabbed) in grabs.items():
        if (grabbed_width, grabbed_height) != (width, height):
            check(False, "%s drawn, %s: the window is %dx%d" % (drawing, moment, grabbed_width, grabbed_height))
            continue
        differing, mean = pixel_differences(grabbed, rows, channels, width, height)
        print("%s drawn, %s: %d pixels differ, by %.2f a channel on average" % (drawing, moment, differing, mean))
        # The canvas draws the screenshot's very pixels; a renderer filters scaled pictures in its own way.
        if drawing == "canvas":
            check(differing == 0, "%s drawn, %s: %d pixels differ from the screenshot" % (drawing, moment, differing))
        else:
            check(mean < 6, "%s drawn, %s: the window differs from the screenshot by %.2f a channel on average"
                  % (drawing, moment, mean))


def check_following_window(folder):
    """With --follow-window, a window made wide lays the game out wide: no bars, and a wide visible area."""
    scene = os.path.join(folder, "scene.json")
    game = subprocess.Popen([GAME, "--zoom", "0.5", "--follow-window", "--data-dir", os.path.join(folder, "save"),
                             "--dump-scene", scene], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = game_window("following")
    if not window:
        game.kill()
        return
    time.sleep(1.0)
    xdotool("windowmove", window, "0", "0")
    xdotool("windowsize", window, "720", "640")
    time.sleep(1.5)
    width, height, rows = window_pixels(window, env)
    if (width, height) == (720, 640):
        edges = [rows[y][x] for y in range(0, height, 16) for x in (3, width - 4)]
        check(sum(black(pixel) for pixel in edges) < len(edges) / 4,
              "the game fills the following window to its sides, with no bars")
    check(quit_with_ctrl_q(game, window) == 0, "the following game ends with status 0")
    if os.path.exists(scene):
        with open(scene) as f:
            visible = json.load(f)["visibleArea"]
        check(abs(visible["width"] / visible["height"] - 720 / 640) < 0.01,
              "the game is laid out for the window's shape: %s" % visible)


try:
    if not wait_for(lambda: os.path.exists("/tmp/.X11-unix/X" + display[1:]), 10):
        print("Xvfb did not start")
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory() as folder:
        shot = os.path.join(folder, "shot.png")
        frames = os.path.join(folder, "frames.txt")
        log_path = os.path.join(folder, "game.log")
        log_file = open(log_path, "w")
        game = subprocess.Popen([GAME, "--zoom", "0.5", "--log-touches", "--verbose", "--data-dir", os.path.join(folder, "save"),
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

    with tempfile.TemporaryDirectory() as folder:
        check_resized_shop(folder)
    with tempfile.TemporaryDirectory() as folder:
        check_following_window(folder)
    with tempfile.TemporaryDirectory() as folder:
        check_presented_frames(folder)
    with tempfile.TemporaryDirectory() as folder:
        for drawing in ("canvas", "renderer"):
            check_window_shows_the_screenshot(folder, drawing)
finally:
    server.terminate()
    server.wait(timeout=10)

sys.exit(1 if failures else 0)
