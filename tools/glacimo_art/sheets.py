"""Sprite-sheet packing and the XML property list (format 2) describing it.

Frames are trimmed to their visible pixels (the offset and source colour
rectangle record where the trimmed part sat) and packed in shelves. Frames
much taller than wide are stored turned 90 degrees clockwise, which keeps the
shelves low; their frame rectangle still gives the upright width and height.
"""
from dataclasses import dataclass

from PIL import Image

PADDING = 2
ROTATE_ASPECT = 1.25   # store a frame rotated when its height exceeds width by this factor
MAX_WIDTH = 2048


@dataclass
class PackedFrame:
    name: str
    image: Image.Image          # trimmed, upright
    source_size: tuple
    trim_origin: tuple          # top-left of the trimmed part in the source picture
    rotated: bool = False
    position: tuple = (0, 0)

    @property
    def stored_size(self):
        w, h = self.image.size
        return (h, w) if self.rotated else (w, h)


def trim(name, picture):
    box = picture.getchannel("A").getbbox() or (0, 0, 1, 1)
    return PackedFrame(name, picture.crop(box), picture.size, box[:2])


def _shelf_pack(frames, width):
    x = y = shelf_h = 0
    used_w = 0
    for f in frames:
        w, h = f.stored_size
        if x + w > width:
            x, y, shelf_h = 0, y + shelf_h + PADDING, 0
        f.position = (x, y)
        x += w + PADDING
        shelf_h = max(shelf_h, h)
        used_w = max(used_w, x - PADDING)
    return used_w, y + shelf_h


def pack(named_pictures):
    """Returns the sheet image and the packed frames, in a stable order."""
    frames = [trim(name, img) for name, img in named_pictures]
    for f in frames:
        w, h = f.image.size
        f.rotated = h > w * ROTATE_ASPECT
    frames.sort(key=lambda f: (-f.stored_size[1], -f.stored_size[0], f.name))
    area = sum((f.stored_size[0] + PADDING) * (f.stored_size[1] + PADDING) for f in frames)
    widest = max(f.stored_size[0] for f in frames)
    width = min(MAX_WIDTH, max(widest, int(area ** 0.5 * 1.1)))
    used_w, used_h = _shelf_pack(frames, width)
    sheet = Image.new("RGBA", (used_w, used_h), (0, 0, 0, 0))
    for f in frames:
        img = f.image.transpose(Image.Transpose.ROTATE_270) if f.rotated else f.image
        sheet.paste(img, f.position)
    return sheet, frames


def _point(x, y):
    return "{%s,%s}" % (_num(x), _num(y))


def _rect(x, y, w, h):
    return "{%s,%s}" % (_point(x, y), _point(w, h))


def _num(v):
    return str(int(v)) if float(v).is_integer() else ("%.1f" % v)


def plist(frames, texture_name, size):
    """The property list text for a packed sheet."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]
    for f in sorted(frames, key=lambda fr: fr.name):
        w, h = f.image.size
        sw, sh = f.source_size
        tx, ty = f.trim_origin
        # Offset of the trimmed centre from the source centre, y pointing up.
        offset = (tx + w / 2 - sw / 2, sh / 2 - (ty + h / 2))
        lines += ["        <key>%s</key>" % f.name, "        <dict>",
                  "            <key>frame</key>", "            <string>%s</string>" % _rect(*f.position, w, h),
                  "            <key>offset</key>", "            <string>%s</string>" % _point(*offset),
                  "            <key>rotated</key>", "            <%s/>" % ("true" if f.rotated else "false"),
                  "            <key>sourceColorRect</key>", "            <string>%s</string>" % _rect(tx, ty, w, h),
                  "            <key>sourceSize</key>", "            <string>%s</string>" % _point(sw, sh),
                  "        </dict>"]
    lines += ["    </dict>", "    <key>metadata</key>", "    <dict>",
              "        <key>format</key>", "        <integer>2</integer>",
              "        <key>realTextureFileName</key>", "        <string>%s</string>" % texture_name,
              "        <key>size</key>", "        <string>%s</string>" % _point(*size),
              "        <key>textureFileName</key>", "        <string>%s</string>" % texture_name,
              "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(lines)
