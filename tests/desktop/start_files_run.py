#!/usr/bin/env python3
"""The game's own files at start. A font that is missing, no font at all, not
a font, without the face asked for or unreadable, and an art folder that holds
none of the pictures, each stop the game with status 2 and one line naming the
file and why (the font before the save is touched). An art folder that lacks
some pictures is reported once, by count and first names, and the game plays
on, its log naming each missing picture once however often it is drawn."""

import collections
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gamerun import check, finish, run  # noqa: E402
from pngcheck import distinct_colours  # noqa: E402
from savefiles import write_save  # noqa: E402

GAME = sys.argv[1]
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
# A 720 x 1280 frame draws from hd, then sd.
FRAME_FOLDERS = ["hd", "sd"]
ART_FOLDERS = ["xhd", "hd", "sd"]


def system_font():
    found = subprocess.run(["fc-match", "-f", "%{file}", ":lang=zh-tw"], capture_output=True, text=True)
    return found.stdout.strip()


def lines_naming(text, stderr):
    return [line for line in stderr.splitlines() if text in line]


def check_fonts(folder):
    not_a_font = os.path.join(folder, "notes.ttf")
    with open(not_a_font, "w") as f:
        f.write("these are notes, not a font\n")
    real = system_font()
    gone = os.path.join(folder, "gone.ttf")
    cases = [
        ("a missing --font", ["--font", gone], {}, gone, "(from --font) cannot be used: there is no such file"),
        ("a missing GLACIMO_FONT", [], {"GLACIMO_FONT": gone}, gone,
         "(from GLACIMO_FONT) cannot be used: there is no such file"),
        ("a file that is not a font", ["--font", not_a_font], {}, not_a_font, "not a font file"),
        ("a folder", ["--font", folder], {}, folder, "is a folder"),
        ("a face the font lacks", ["--font", real + ":99"], {}, real, "no face 99"),
    ]
    if os.geteuid() == 0:
        print("SKIP: an unreadable font (the tests run as root, who reads any file)")
    else:
        locked = os.path.join(folder, "locked.ttc")
        shutil.copy(real, locked)
        os.chmod(locked, 0)
        cases.append(("a font without read permission", ["--font", locked], {}, locked, "cannot be read"))

    for name, arguments, environment, path, reason in cases:
        data = os.path.join(folder, "save-" + name.replace(" ", "-"))
        result = run(GAME, ["--headless", "--seconds", "2", "--data-dir", data] + arguments, environment=environment)
        said = lines_naming('"%s"' % path, result.stderr)
        check(result.returncode == 2, "%s: exits with 2, got %d: %s" % (name, result.returncode, result.stderr[-500:]))
        check(len(said) == 1 and reason in said[0] and "cannot show its texts" in said[0],
              "%s: one line names the file and says '%s': %s" % (name, reason, result.stderr.strip()))
        check("text: cannot open font" not in result.stderr, "%s: the start-up check is the only report" % name)
        check(not os.path.exists(data), "%s: the save is not touched" % name)

    # No font for Traditional Chinese on the machine: fontconfig is given a configuration without fonts.
    empty_config = os.path.join(folder, "fonts.conf")
    with open(empty_config, "w") as f:
        f.write('<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' % folder)
    result = run(GAME, ["--headless", "--seconds", "2", "--data-dir", os.path.join(folder, "save-no-font")],
                 environment={"GLACIMO_FONT": None, "FONTCONFIG_FILE": empty_config})
    check(result.returncode == 2 and len(lines_naming("no font for Traditional Chinese", result.stderr)) == 1,
          "no font installed: exits with 2 and says so once, got %d: %s" % (result.returncode, result.stderr.strip()))


def check_no_art(folder):
    empty = os.path.join(folder, "empty-art")
    for art in ART_FOLDERS:
        os.makedirs(os.path.join(empty, art))
    result = run(GAME, ["--headless", "--seconds", "2", "--assets", empty, "--data-dir", os.path.join(folder, "save")])
    said = lines_naming("art:", result.stderr)
    check(result.returncode == 2, "no art: exits with 2, got %d: %s" % (result.returncode, result.stderr[-500:]))
    check(len(said) == 1 and "none of the game's" in said[0] and empty in said[0] and "hd, sd" in said[0],
          "no art: one line says none of the pictures is in the folder, and where it looked: " + result.stderr.strip())
    check(not lines_naming("texture:", result.stderr) and not lines_naming("sprite", result.stderr),
          "no art: nothing is logged picture by picture: " + result.stderr.strip())


def check_part_of_the_art(folder):
    part = os.path.join(folder, "part-art")
    shutil.copytree(ASSETS, part, ignore=shutil.ignore_patterns("server"))
    # The balls' sheet, a whole picture, and one picture only from the folder the frame draws from first.
    for art in ART_FOLDERS:
        os.remove(os.path.join(part, art, "foreground.png"))
        os.remove(os.path.join(part, art, "splash.png"))
    os.remove(os.path.join(part, FRAME_FOLDERS[0], "tut_page_1.png"))
    data = os.path.join(folder, "played")
    # The tutorial is done, so taps on the pool make balls.
    write_save(data, {"tutorial_step": 15, "total_ball": "100000000", "total_birth": "0"})
    taps = os.path.join(folder, "taps.txt")
    with open(taps, "w") as f:
        f.writelines("%.2f tap 160 193\n" % (1 + i / 4) for i in range(60))
    shot = os.path.join(folder, "part.png")
    result = run(GAME, ["--headless", "--seconds", "20", "--assets", part, "--data-dir", data, "--script", taps,
                        "--screenshot", shot], timeout=120)
    check(result.returncode == 0, "part of the art: the game plays on, got %d: %s" % (result.returncode,
                                                                                     result.stderr[-1000:]))
    said = lines_naming("art:", result.stderr)
    check(len(said) == 1 and "of the game's" in said[0] and "foreground.png" in said[0] and "splash.png" in said[0]
          and "more" in said[0], "part of the art: one line counts and names the missing pictures: %s" % said)
    check(not lines_naming("tut_page_1.png", result.stderr), "a picture the sd folder still has is not missing")
    check(lines_naming("img_ball_", result.stderr), "the taps made balls, whose pictures are missing")
    repeated = [line for line, count in collections.Counter(result.stderr.splitlines()).items() if count > 1]
    check(not repeated, "part of the art: no log line comes twice: %s" % repeated[:5])
    if os.path.exists(shot):
        colours, _, _ = distinct_colours(shot)
        check(colours > 20, "part of the art: the pictures that are there are drawn (%d colours)" % colours)
    else:
        check(False, "part of the art: the screenshot was written")


with tempfile.TemporaryDirectory() as folder:
    check_fonts(folder)
    check_no_art(folder)
    check_part_of_the_art(folder)

finish()
