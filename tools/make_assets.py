#!/usr/bin/python3
"""Generates the game's pictures, sprite sheets, sounds and asset manifest.

    /usr/bin/python3 tools/make_assets.py [output folder, default assets/]

It also writes the gift server's sample schedule and its pictures into
server/ of the output folder (server/schedule.json, server/pictures/).

Every picture is drawn once at xhd density (4 pixels per point) and reduced
for hd (8/3 pixels per point) and sd (1 pixel per point). The output is
byte-for-byte the same on every run: drawings use fixed seeds and PNG files
carry no time stamps.
"""
import multiprocessing
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glacimo_art import catalog, server_samples, sheets, sounds  # noqa: E402
from glacimo_art.canvas import Canvas  # noqa: E402

FOLDER_SCALES = {"xhd": 4.0, "hd": 8.0 / 3.0, "sd": 1.0}


def render(index):
    """Renders picture number index of the catalogue for every folder."""
    picture = catalog.all_pictures()[index]
    canvas = Canvas(picture.width, picture.height, picture.zoom)
    picture.draw(canvas)
    xhd = canvas.render()
    out = {}
    for folder, scale in FOLDER_SCALES.items():
        size = (max(1, round(picture.width * scale)), max(1, round(picture.height * scale)))
        out[folder] = xhd if size == xhd.size else xhd.resize(size, Image.Resampling.LANCZOS)
    return picture.name, picture.sheet, out


def save_png(image, path):
    """Opaque pictures keep full colour for their wide gradients; pictures
    with transparency (sheets, cards, buttons) are flat-shaded and lose
    nothing visible in a 256-colour palette, at a fifth of the size."""
    if image.getchannel("A").getextrema()[0] == 255:
        image.convert("RGB").save(path, "PNG", optimize=True)
    else:
        image.quantize(256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE).save(
            path, "PNG", optimize=True)


def write_folder(folder, rendered, root):
    out_dir = os.path.join(root, folder)
    os.makedirs(out_dir, exist_ok=True)
    for sheet in catalog.SHEETS:
        frames = [(name, images[folder]) for name, home, images in rendered if home == sheet]
        image, packed = sheets.pack(frames)
        texture = sheet + ".png"
        save_png(image, os.path.join(out_dir, texture))
        with open(os.path.join(out_dir, sheet + ".plist"), "w", encoding="utf-8", newline="\n") as f:
            f.write(sheets.plist(packed, texture, image.size))
    for name, home, images in rendered:
        if home is None:
            save_png(images[folder], os.path.join(out_dir, name))
    audio_dir = os.path.join(out_dir, "Audio")
    os.makedirs(audio_dir, exist_ok=True)
    for name, data in sounds.all_sounds():
        with open(os.path.join(audio_dir, name), "wb") as f:
            f.write(data)


def write_server_samples(root):
    """The gift server's sample schedule and the pictures it names, at xhd density."""
    pictures_dir = os.path.join(root, "server", "pictures")
    os.makedirs(pictures_dir, exist_ok=True)
    for name, ((width, height), draw) in server_samples.PICTURES.items():
        canvas = Canvas(width, height)
        draw(canvas)
        save_png(canvas.render(), os.path.join(pictures_dir, name))
    with open(os.path.join(root, "server", "schedule.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write(server_samples.schedule_text())


def manifest(rendered):
    lines = ["# Glacimo Factory assets, written by tools/make_assets.py; do not edit by hand.",
             "# Each of assets/xhd, assets/hd and assets/sd holds every file below, drawn once",
             "# at xhd density (4 px per point) and reduced to 8/3 and 1 px per point.",
             "# 'frame <sheet>.plist <name>' is a frame of that sprite sheet; 'file' a file of its own.",
             ""]
    for sheet in catalog.SHEETS:
        lines.append("file %s.plist" % sheet)
        lines.append("file %s.png" % sheet)
    for sheet in catalog.SHEETS:
        lines.append("")
        lines += ["frame %s.plist %s" % (sheet, name)
                  for name, home, _ in sorted(rendered, key=lambda r: r[0]) if home == sheet]
    lines.append("")
    lines += ["file %s" % name for name, home, _ in sorted(rendered, key=lambda r: r[0]) if home is None]
    lines.append("")
    lines += ["file Audio/%s" % name for name, _ in sounds.all_sounds()]
    return "\n".join(lines) + "\n"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    count = len(catalog.all_pictures())
    with multiprocessing.Pool() as pool:
        rendered = pool.map(render, range(count))
    for folder in FOLDER_SCALES:
        write_folder(folder, rendered, root)
    with open(os.path.join(root, "manifest.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write(manifest(rendered))
    write_server_samples(root)
    print("wrote %d pictures, %d sounds into %s" % (count, len(sounds.all_sounds()), os.path.abspath(root)))


if __name__ == "__main__":
    main()
