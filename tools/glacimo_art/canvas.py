"""Vector-ish drawing on PIL images, in design points.

Pictures are described in points with the origin at the top-left corner and
y growing downwards. A canvas renders at SUPERSAMPLE times the xhd pixel
density and is reduced once at the end, which gives every edge smooth
anti-aliasing without PIL having to support it.
"""
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

from . import palette
from .shapes import Shape

XHD_PIXELS_PER_POINT = 4
SUPERSAMPLE = 2
PX = XHD_PIXELS_PER_POINT * SUPERSAMPLE

FONT_FILES = {
    "bold": "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "regular": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
}
# Index of the Traditional Chinese face inside the Noto Sans CJK collections.
TRADITIONAL_CHINESE_FACE = 3

_font_cache = {}


def font(size_px, weight="bold"):
    key = (weight, size_px)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(FONT_FILES[weight], size_px, index=TRADITIONAL_CHINESE_FACE)
    return _font_cache[key]


def _solid(size, colour):
    return Image.new("RGBA", size, colour)


def _vertical_gradient(size, top, bottom):
    ramp = Image.linear_gradient("L").resize(size, Image.Resampling.BILINEAR)
    return Image.composite(_solid(size, bottom), _solid(size, top), ramp)


class Canvas:
    """A picture of width_pt x height_pt points.

    Drawing coordinates are in units of 1/zoom points, so one drawing written
    for a 40-unit square serves a 40-point and a 45-point picture alike;
    width and height are given in those units.
    """

    def __init__(self, width_pt, height_pt, zoom=1.0):
        self.size_pt = (width_pt, height_pt)
        self.px = PX * zoom
        self.width = width_pt / zoom
        self.height = height_pt / zoom
        self.image = Image.new("RGBA", (round(width_pt * PX), round(height_pt * PX)), (0, 0, 0, 0))

    # -- low level -------------------------------------------------------
    def _layer_box(self, shapes, grow):
        boxes = [s.bbox() for s in shapes]
        x0 = min(b[0] for b in boxes) - grow
        y0 = min(b[1] for b in boxes) - grow
        x1 = max(b[2] for b in boxes) + grow
        y1 = max(b[3] for b in boxes) + grow
        left, top = int(x0 * self.px) - 2, int(y0 * self.px) - 2
        right, bottom = int(x1 * self.px) + 3, int(y1 * self.px) + 3
        return left, top, max(right - left, 1), max(bottom - top, 1)

    def _mask(self, shapes, box, grow=0.0):
        left, top, w, h = box
        mask = Image.new("L", (w, h), 0)
        draw = ImageDraw.Draw(mask)
        for shape in shapes:
            shape.inflated(grow).draw(draw, lambda x, y: (x * self.px - left, y * self.px - top))
        return mask

    def _paint(self, size, fill, box_pt):
        if isinstance(fill, tuple) and len(fill) == 2 and not isinstance(fill[0], (int, float)):
            top, bottom = fill
            return _vertical_gradient(size, palette.rgba(top), palette.rgba(bottom))
        return _solid(size, palette.rgba(fill))

    def _composite(self, paint, mask, box, opacity=1.0):
        left, top, w, h = box
        if opacity < 1.0:
            mask = mask.point(lambda v: round(v * opacity))
        # The mask becomes the layer's alpha; pasting through the mask instead
        # would blend the colour with transparent black and darken soft edges.
        layer = paint.copy()
        layer.putalpha(ImageChops.multiply(paint.getchannel("A"), mask))
        # Pasting a layer partly outside the canvas: crop it to the canvas first.
        cx0, cy0 = max(left, 0), max(top, 0)
        cx1, cy1 = min(left + w, self.image.width), min(top + h, self.image.height)
        if cx0 >= cx1 or cy0 >= cy1:
            return
        cropped = layer.crop((cx0 - left, cy0 - top, cx1 - left, cy1 - top))
        self.image.alpha_composite(cropped, (cx0, cy0))

    # -- drawing ---------------------------------------------------------
    def fill(self, shapes, fill, opacity=1.0):
        shapes = _as_list(shapes)
        box = self._layer_box(shapes, 0)
        paint = self._paint(box[2:], fill, box)
        self._composite(paint, self._mask(shapes, box), box, opacity)

    def blob(self, shapes, fill, outline=palette.OUTLINE, width=1.2, opacity=1.0):
        """Filled shapes (unioned) with a rounded outline around the union."""
        shapes = _as_list(shapes)
        if outline is not None and width > 0:
            box = self._layer_box(shapes, width)
            self._composite(_solid(box[2:], palette.rgba(outline)),
                            self._mask(shapes, box, width), box, opacity)
        self.fill(shapes, fill, opacity)

    def erase(self, shapes):
        """Clears the canvas inside the shapes."""
        shapes = _as_list(shapes)
        box = self._layer_box(shapes, 0)
        left, top, w, h = box
        region = (left, top, left + w, top + h)
        clip = self.image.crop(region)
        keep = ImageChops.invert(self._mask(shapes, box))
        clip.putalpha(ImageChops.multiply(clip.getchannel("A"), keep))
        self.image.paste(clip, region[:2])

    def shadow(self, shapes, dx=0.0, dy=1.5, blur=1.5, opacity=0.25, colour=palette.OUTLINE):
        shapes = [s.moved(dx, dy) for s in _as_list(shapes)]
        box = self._layer_box(shapes, blur * 2)
        mask = self._mask(shapes, box).filter(ImageFilter.GaussianBlur(blur * self.px))
        self._composite(_solid(box[2:], palette.rgba(colour)), mask, box, opacity)

    def glow(self, shapes, colour, blur=3.0, opacity=0.6):
        self.shadow(shapes, 0, 0, blur, opacity, colour)

    def stroke(self, points, width, colour, opacity=1.0):
        """A polyline with round caps and joints."""
        from .shapes import Capsule
        self.fill([Capsule(a, b, width / 2) for a, b in zip(points, points[1:])], colour, opacity)

    def text(self, x, y, content, size, colour, stroke=None, stroke_width=0.0,
             anchor="mm", weight="bold", spacing=0.25):
        """Text centred (by default) on (x, y); multi-line text uses '\n'."""
        draw = ImageDraw.Draw(self.image)
        draw.multiline_text(
            (x * self.px, y * self.px), content, font=font(round(size * self.px), weight),
            fill=palette.rgba(colour),
            anchor=anchor, align="center", spacing=round(size * spacing * self.px),
            stroke_width=round(stroke_width * self.px),
            stroke_fill=palette.rgba(stroke) if stroke else None)

    def text_width(self, content, size, weight="bold"):
        return font(round(size * self.px), weight).getlength(content) / self.px

    def paste(self, other, x=0.0, y=0.0, opacity=1.0):
        """Draws another canvas with its top-left corner at (x, y)."""
        src = other.image
        if opacity < 1.0:
            src = src.copy()
            src.putalpha(src.getchannel("A").point(lambda v: round(v * opacity)))
        self._composite_at(src, round(x * self.px), round(y * self.px))

    def transformed(self, angle=0.0, grey=False, darken=0.0, shift=(0.0, 0.0)):
        """A copy rotated about its centre, optionally desaturated, darkened or moved."""
        out = self.blank_like()
        img = self.image
        if angle:
            img = img.rotate(angle, resample=Image.Resampling.BICUBIC)
        if grey:
            alpha = img.getchannel("A")
            lum = img.convert("L").point(lambda v: round(90 + v * 0.6))
            img = Image.merge("RGBA", (lum, lum, lum, alpha))
        if darken:
            alpha = img.getchannel("A")
            rgb = img.convert("RGB").point(lambda v: round(v * (1 - darken)))
            img = Image.merge("RGBA", (*rgb.split(), alpha))
        out.image.alpha_composite(img, (round(shift[0] * self.px), round(shift[1] * self.px)))
        return out

    def taller(self, extra):
        """An empty canvas of the same width and zoom with extra units of room above."""
        zoom = self.px / PX
        return Canvas(self.size_pt[0], self.size_pt[1] + extra * zoom, zoom=zoom)

    def paste_fitted(self, other, extra, anchor, margin):
        """Draws a canvas made by taller(extra) onto this one, its lower part
        over this canvas, shrunk about anchor (a point of this canvas) just
        enough that nothing drawn on it comes within margin of the top edge."""
        box = other.image.getchannel("A").getbbox()
        if box is None:
            return
        ax, ay = anchor[0] * self.px, anchor[1] * self.px
        lowered = extra * self.px  # how much lower everything sits on the taller canvas
        drawn_top = box[1] - lowered
        scale = min(1.0, (ay - margin * self.px) / (ay - drawn_top)) if drawn_top < ay else 1.0
        image = other.image
        if scale < 1.0:
            image = image.resize((round(image.width * scale), round(image.height * scale)),
                                 Image.Resampling.LANCZOS)
        self._composite_at(image, round(ax - ax * scale), round(ay - (ay + lowered) * scale))

    def _composite_at(self, image, left, top):
        """Draws an image with its top-left pixel at (left, top), cut to the canvas."""
        cx0, cy0 = max(left, 0), max(top, 0)
        cx1, cy1 = min(left + image.width, self.image.width), min(top + image.height, self.image.height)
        if cx0 < cx1 and cy0 < cy1:
            self.image.alpha_composite(image.crop((cx0 - left, cy0 - top, cx1 - left, cy1 - top)), (cx0, cy0))

    def blank_like(self):
        """An empty canvas of the same size and zoom."""
        return Canvas(*self.size_pt, zoom=self.px / PX)

    def render(self):
        """The picture at xhd density (4 pixels per point)."""
        size = (round(self.size_pt[0] * XHD_PIXELS_PER_POINT), round(self.size_pt[1] * XHD_PIXELS_PER_POINT))
        return self.image.resize(size, Image.Resampling.LANCZOS)


def _as_list(shapes):
    return shapes if isinstance(shapes, (list, tuple)) and not isinstance(shapes, Shape) else [shapes]
