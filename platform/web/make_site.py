#!/usr/bin/python3
"""Writes the game's page beside the compiled program: the page's own files,
the font cut down to the characters the game can show, one art pack per art
folder (the page fetches only the one its screen picks), the sounds' pack,
the icons, and the service worker that keeps all of it for offline play.

Run by the web build with Debian's Python, which has fonttools and PIL:
  make_site.py --root REPOSITORY --out build/web
"""
import argparse
import hashlib
import json
import pathlib
import re
import shutil
import struct
import subprocess
import sys

from PIL import Image

FONT = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
# The collection's faces run JP, KR, SC, TC, HK: the game's texts are Traditional Chinese.
FONT_FACE = 3
ART_FOLDERS = ("xhd", "hd", "sd")
SOUND_FOLDER = "Audio"
# Sources whose string literals hold the game's own texts, and the server's sample schedule.
TEXT_GLOBS = ("*/*.cpp", "*/*.h", "platform/*/*.cpp", "assets/server/*.json")
ICON_SIZES = (48, 72, 96, 144, 180, 192, 512)


def common_traditional_characters():
    """Big5's level-one characters (0xA440 to 0xC67E): the 5401 characters in
    common use in Traditional Chinese, which texts from the gift server may
    use besides the game's own; and Big5's punctuation and symbols before them."""
    found = set()
    for lead in range(0xA1, 0xC7):
        for trail in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)):
            if lead == 0xC6 and trail > 0x7E:
                break
            if lead == 0xA3 and trail > 0xBF:
                break
            try:
                found.add(bytes([lead, trail]).decode("big5"))
            except UnicodeDecodeError:
                pass
    return found


def game_characters(root):
    found = set()
    for pattern in TEXT_GLOBS:
        for path in root.glob(pattern):
            found.update(ch for ch in path.read_text(encoding="utf-8", errors="ignore") if ord(ch) > 0x7F)
    return found


def write_font(root, out):
    characters = set(chr(c) for c in range(0x20, 0x7F))
    characters |= game_characters(root) | common_traditional_characters()
    characters |= set("\u3000\uff0c\u3002\uff01\uff1f\uff1a\uff1b\u300c\u300d\u2026")
    text_file = out / "font-characters.txt"
    text_file.write_text("".join(sorted(characters)), encoding="utf-8")
    target = out / "font" / "glacimo.otf"
    target.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run([sys.executable, "-m", "fontTools.subset", str(FONT), "--font-number=%d" % FONT_FACE, "--text-file=%s" % text_file,
                    "--output-file=%s" % target, "--no-hinting", "--desubroutinize", "--layout-features=",
                    "--name-IDs=*", "--notdef-outline"], check=True)
    text_file.unlink()
    return len(characters)


def write_pack(files, target):
    """One file: a little-endian 32-bit length, the JSON index of
    {"name", "offset", "size"} of every file, then their bytes."""
    index = []
    data = bytearray()
    for name, path in files:
        content = path.read_bytes()
        index.append({"name": name, "offset": len(data), "size": len(content)})
        data += content
    header = json.dumps(index).encode()
    target.write_bytes(struct.pack("<I", len(header)) + header + bytes(data))


def write_art(root, out):
    packs = []
    for folder in ART_FOLDERS:
        base = root / "assets" / folder
        files = [(p.relative_to(base).as_posix(), p) for p in sorted(base.rglob("*"))
                 if p.is_file() and p.relative_to(base).parts[0] != SOUND_FOLDER]
        write_pack(files, out / ("art-%s.pack" % folder))
        packs.append("art-%s.pack" % folder)
    # The sounds are the same in every folder: one pack serves them all.
    base = root / "assets" / ART_FOLDERS[0]
    sounds = [(p.relative_to(base).as_posix(), p) for p in sorted((base / SOUND_FOLDER).rglob("*")) if p.is_file()]
    write_pack(sounds, out / "sound.pack")
    return packs


def write_icons(root, out):
    # The splash picture's middle, squared, is the game's icon.
    splash = Image.open(root / "assets" / "xhd" / "splash.png").convert("RGBA")
    side = min(splash.size)
    left = (splash.width - side) // 2
    top = (splash.height - side) // 2
    square = splash.crop((left, top, left + side, top + side))
    for size in ICON_SIZES:
        square.resize((size, size), Image.LANCZOS).save(out / ("icon-%d.png" % size), optimize=True)
    # The loading screen's picture: the page's own image, shown before the game's first frame.
    loading = splash.copy()
    loading.thumbnail((360, 640), Image.LANCZOS)
    loading.convert("RGB").save(out / "loading.jpg", quality=80, optimize=True, progressive=True)
    return loading.size


def build_version(out, files):
    """A digest of the build's files: a new version of any of them is a new version of the page."""
    digest = hashlib.sha256()
    for name in sorted(files):
        digest.update(name.encode())
        digest.update((out / name).read_bytes())
    return digest.hexdigest()[:16]


def write_service_worker(site, out, version, page, versioned, art_packs):
    worker = (site / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("@VERSION@", version).replace("@PAGE@", json.dumps(page))
    worker = worker.replace("@VERSIONED@", json.dumps(versioned)).replace("@ART_PACKS@", json.dumps(art_packs))
    (out / "sw.js").write_text(worker, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", type=pathlib.Path, required=True)
    parser.add_argument("--out", type=pathlib.Path, required=True)
    args = parser.parse_args()
    site = args.root / "platform" / "web" / "site"
    out = args.out
    out.mkdir(parents=True, exist_ok=True)

    characters = write_font(args.root, out)
    art_packs = write_art(args.root, out)
    loading_size = write_icons(args.root, out)
    # The build's files, fetched by versioned addresses; the page's own files by plain ones.
    versioned = ["glacimo.js", "glacimo.wasm", "font/glacimo.otf", "loading.jpg"] + \
        ["icon-%d.png" % s for s in ICON_SIZES]
    missing = [name for name in versioned + art_packs + ["sound.pack"] if not (out / name).exists()]
    if missing:
        sys.exit("make_site.py: missing in %s: %s" % (out, ", ".join(missing)))
    site_sources = sorted(p for p in site.iterdir() if p.name != "sw.js")
    version = build_version(out, versioned + art_packs + ["sound.pack"]) + hashlib.sha256(
        b"".join(p.read_bytes() for p in site_sources)).hexdigest()[:4]
    # The page's picture worker, fetched by the page like the build's files (the version covers it as a page file).
    versioned.append("pictures.js")
    for path in site_sources:
        text = path.read_text(encoding="utf-8")
        text = text.replace("@LOADING_WIDTH@", str(loading_size[0])).replace("@LOADING_HEIGHT@", str(loading_size[1]))
        (out / path.name).write_text(text.replace("@VERSION@", version), encoding="utf-8")
    if not (out / "config.json").exists():
        (out / "config.json").write_text("{}\n", encoding="utf-8")
    page = ["./", "index.html", "page.js?v=" + version, "manifest.webmanifest"]
    # The packs are kept as the page first fetches them: only the art pack a device's screen picks is ever fetched.
    write_service_worker(site, out, version, page, versioned, art_packs + ["sound.pack"])
    print("page written to %s: a font of %d characters, art packs %s" % (out, characters, ", ".join(art_packs)))


if __name__ == "__main__":
    main()
