"""Small recurring drawings: scoops, cones, faces, sparkles, gift boxes, tools."""
import math
import random

from . import palette as P
from .shapes import Capsule, Ellipse, Polygon, RoundRect, circle, heart, star


def gloss(c, x0, y0, x1, y1, opacity=0.55):
    """The white highlight that gives rounded parts their shine (upper left)."""
    w, h = x1 - x0, y1 - y0
    c.fill(Ellipse(x0 + w * 0.16, y0 + h * 0.1, x0 + w * 0.5, y0 + h * 0.32), P.WHITE, opacity)
    c.fill(circle(x0 + w * 0.62, y0 + h * 0.18, min(w, h) * 0.05), P.WHITE, opacity)


def face(c, cx, cy, size, mood="happy"):
    """Two eyes, rosy cheeks and a mouth; mood is happy, sad or dizzy."""
    eye_dx, eye_r = size * 0.22, size * 0.075
    for side in (-1, 1):
        ex = cx + side * eye_dx
        if mood == "dizzy":
            d = eye_r * 1.1
            c.stroke([(ex - d, cy - d), (ex + d, cy + d)], size * 0.05, P.OUTLINE)
            c.stroke([(ex - d, cy + d), (ex + d, cy - d)], size * 0.05, P.OUTLINE)
        else:
            c.fill(circle(ex, cy, eye_r), P.OUTLINE)
            c.fill(circle(ex - eye_r * 0.35, cy - eye_r * 0.4, eye_r * 0.35), P.WHITE)
        c.fill(Ellipse(ex + side * size * 0.08 - size * 0.09, cy + size * 0.1,
                       ex + side * size * 0.08 + size * 0.09, cy + size * 0.2), P.CHERRY, 0.35)
    mouth_y = cy + size * 0.12
    if mood == "happy":
        pts = [(cx + size * 0.08 * math.cos(math.radians(a)), mouth_y + size * 0.06 * math.sin(math.radians(a)))
               for a in range(10, 171, 20)]
    else:
        pts = [(cx + size * 0.08 * math.cos(math.radians(a)), mouth_y + size * 0.1 + size * 0.06 * math.sin(math.radians(a)))
               for a in range(190, 351, 20)]
    c.stroke(pts, size * 0.045, P.OUTLINE)


def sparkle(c, cx, cy, r, colour=P.WHITE, opacity=1.0):
    c.fill(star(cx, cy, r, r * 0.28, 4, -90), colour, opacity)


def sprinkles(c, box, count, seed, colours=(P.PINK_DEEP, P.SKY_DEEP, P.LEMON_DEEP, P.MINT_DEEP, P.LAVENDER_DEEP),
              length=2.2, width=0.8, opacity=1.0):
    rng = random.Random(seed)
    x0, y0, x1, y1 = box
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        a = rng.uniform(0, math.pi)
        dx, dy = math.cos(a) * length / 2, math.sin(a) * length / 2
        c.fill(Capsule((x - dx, y - dy), (x + dx, y + dy), width / 2), rng.choice(colours), opacity)


def scoop_shapes(cx, cy, r):
    """A scoop of ice cream: a round top with a wavy, dripping lower edge."""
    shapes = [Ellipse(cx - r, cy - r, cx + r, cy + r * 0.8)]
    for i in range(5):
        bx = cx - r * 0.8 + i * r * 0.4
        shapes.append(circle(bx, cy + r * 0.62 + (i % 2) * r * 0.12, r * 0.26))
    return shapes


def scoop(c, cx, cy, r, colour, mood=None, outline_width=1.2):
    shapes = scoop_shapes(cx, cy, r)
    c.blob(shapes, (P.lighter(colour, 0.3), P.darker(colour, 0.08)), width=outline_width)
    gloss(c, cx - r, cy - r, cx + r, cy + r)
    if mood:
        face(c, cx, cy + r * 0.05, r * 1.4, mood)


def cone(c, cx, top, width, height):
    """A waffle cone whose rim is centred at (cx, top)."""
    tri = Polygon([(cx - width / 2, top), (cx + width / 2, top), (cx, top + height)])
    c.blob(tri.inflated(0.6), (P.WAFFLE, P.WAFFLE_DEEP))
    step = width / 4
    for i in range(1, 4):
        x = cx - width / 2 + i * step
        c.stroke([(x, top + 0.5), (cx + (x - cx) * 0.2, top + height * 0.8)], 0.45, P.WAFFLE_DEEP)
    for i in range(1, 3):
        y = top + height * i / 3.2
        half = width / 2 * (1 - (y - top) / height)
        c.stroke([(cx - half * 0.9, y), (cx + half * 0.9, y)], 0.45, P.WAFFLE_DEEP)


def cup(c, cx, top, width, height, colour):
    """A paper cup with stripes, rim centred at (cx, top)."""
    body = Polygon([(cx - width / 2, top), (cx + width / 2, top), (cx + width * 0.36, top + height),
                    (cx - width * 0.36, top + height)])
    c.blob(body.inflated(0.5), (P.WHITE, P.lighter(colour, 0.5)))
    for i in range(-1, 2):
        x = cx + i * width * 0.26
        c.stroke([(x, top + 1), (x * 0.85 + cx * 0.15, top + height - 1)], width * 0.08, colour, 0.8)
    c.blob(RoundRect(cx - width / 2 - 1, top - 1.2, cx + width / 2 + 1, top + 1.8, 1.4), P.lighter(colour, 0.2))


def gift_box(c, cx, cy, size, box_colour, ribbon_colour, lid_open=False):
    s = size / 2
    body = RoundRect(cx - s * 0.85, cy - s * 0.2, cx + s * 0.85, cy + s, s * 0.15)
    c.blob(body, (P.lighter(box_colour, 0.2), box_colour))
    c.fill(RoundRect(cx - s * 0.14, cy - s * 0.2, cx + s * 0.14, cy + s, 0), ribbon_colour)
    lid_dy = -s * 0.55 if lid_open else 0
    tilt = -s * 0.1 if lid_open else 0
    lid = Polygon([(cx - s, cy - s * 0.5 + lid_dy + tilt), (cx + s, cy - s * 0.5 + lid_dy - tilt),
                   (cx + s, cy - s * 0.15 + lid_dy - tilt), (cx - s, cy - s * 0.15 + lid_dy + tilt)])
    c.blob(lid.inflated(0.4), P.lighter(box_colour, 0.35))
    c.fill(RoundRect(cx - s * 0.14, cy - s * 0.52 + lid_dy, cx + s * 0.14, cy - s * 0.13 + lid_dy, 0), ribbon_colour)
    if not lid_open:
        bow = [Ellipse(cx - s * 0.55, cy - s * 0.85, cx - s * 0.02, cy - s * 0.45),
               Ellipse(cx + s * 0.02, cy - s * 0.85, cx + s * 0.55, cy - s * 0.45)]
        c.blob(bow, ribbon_colour, width=0.9)
        c.blob(circle(cx, cy - s * 0.55, s * 0.13), P.lighter(ribbon_colour, 0.2), width=0.8)
    gloss(c, cx - s * 0.85, cy - s * 0.2, cx + s * 0.85, cy + s, 0.35)


def wrench(c, cx, cy, length, angle_deg, colour=P.STEEL):
    """An open-ended wrench centred at (cx, cy), its jaw pointing along angle_deg."""
    a = math.radians(angle_deg)
    dx, dy = math.cos(a) * length / 2, math.sin(a) * length / 2
    head = (cx + dx * 0.8, cy + dy * 0.8)
    w = length * 0.12
    # Drawn apart so that cutting the jaw open leaves whatever lies beneath intact.
    part = c.blank_like()
    part.blob([Capsule((cx - dx, cy - dy), head, w), circle(head[0], head[1], length * 0.23)],
              (P.lighter(colour, 0.35), colour))
    tip = (head[0] + math.cos(a) * length * 0.3, head[1] + math.sin(a) * length * 0.3)
    part.erase(Capsule(head, tip, length * 0.085))
    part.fill(circle(cx - dx, cy - dy, w * 0.45), P.darker(colour, 0.3))
    part.fill(Capsule((cx - dx * 0.5, cy - dy * 0.5), (cx + dx * 0.3, cy + dy * 0.3), w * 0.25), P.WHITE, 0.5)
    c.paste(part)


def padlock(c, cx, cy, size, colour=P.LEMON_DEEP):
    s = size / 2
    c.blob(Capsule((cx - s * 0.45, cy - s * 0.1), (cx - s * 0.45, cy - s * 0.5), s * 0.13), P.STEEL_DEEP)
    c.blob(Capsule((cx + s * 0.45, cy - s * 0.1), (cx + s * 0.45, cy - s * 0.5), s * 0.13), P.STEEL_DEEP)
    arc = [(cx + s * 0.45 * math.cos(math.radians(t)), cy - s * 0.5 - s * 0.45 * math.sin(math.radians(t)))
           for t in range(0, 181, 15)]
    c.stroke(arc, s * 0.26 + 2.0, P.OUTLINE)
    c.stroke(arc, s * 0.26, P.STEEL)
    body = RoundRect(cx - s * 0.8, cy - s * 0.15, cx + s * 0.8, cy + s, s * 0.22)
    c.blob(body, (P.lighter(colour, 0.35), colour))
    c.fill([circle(cx, cy + s * 0.32, s * 0.15),
            Polygon([(cx - s * 0.08, cy + s * 0.35), (cx + s * 0.08, cy + s * 0.35), (cx + s * 0.12, cy + s * 0.7),
                     (cx - s * 0.12, cy + s * 0.7)])], P.OUTLINE)
    gloss(c, cx - s * 0.8, cy - s * 0.15, cx + s * 0.8, cy + s, 0.5)


def pointing_hand(c, cx, top, size):
    """A cartoon hand pointing up; the fingertip is at (cx, top)."""
    s = size
    finger = Capsule((cx, top + s * 0.1), (cx, top + s * 0.55), s * 0.1)
    palm = RoundRect(cx - s * 0.3, top + s * 0.45, cx + s * 0.28, top + s * 0.95, s * 0.16)
    knuckles = [circle(cx + s * 0.17, top + s * 0.5, s * 0.1), circle(cx + s * 0.27, top + s * 0.6, s * 0.09)]
    thumb = Capsule((cx - s * 0.3, top + s * 0.62), (cx - s * 0.14, top + s * 0.55), s * 0.09)
    skin = ("#fff1e6", "#ffd3b8")
    c.shadow([finger, palm], 0.8, 1.0, 1.2, 0.3)
    c.blob([finger, palm, thumb] + knuckles, skin, width=1.3)
    cuff = RoundRect(cx - s * 0.33, top + s * 0.86, cx + s * 0.31, top + s * 0.99, s * 0.04)
    c.blob(cuff, (P.SKY, P.SKY_DEEP), width=1.0)
    c.fill(Ellipse(cx - s * 0.05, top + s * 0.15, cx + s * 0.03, top + s * 0.3), P.WHITE, 0.6)


def lightning(c, cx, cy, size, colour=P.LEMON):
    s = size / 2
    bolt = Polygon([(cx + s * 0.2, cy - s), (cx - s * 0.55, cy + s * 0.1), (cx - s * 0.02, cy + s * 0.1),
                    (cx - s * 0.25, cy + s), (cx + s * 0.55, cy - s * 0.15), (cx + s * 0.02, cy - s * 0.15)])
    c.blob(bolt, (P.lighter(colour, 0.3), P.LEMON_DEEP), width=0.9)


def hearts(c, cx, cy, size, colour):
    c.blob(heart(cx, cy, size), (P.lighter(colour, 0.3), colour), width=0.9)


def bubble(c, cx, cy, r, colour=P.SKY):
    c.blob(circle(cx, cy, r), P.with_alpha(P.lighter(colour, 0.5), 200), width=0.7)
    c.fill(Ellipse(cx - r * 0.6, cy - r * 0.65, cx - r * 0.05, cy - r * 0.2), P.WHITE, 0.8)


def cloud(c, cx, cy, w, colour=P.WHITE, opacity=1.0, outline=None):
    h = w * 0.45
    shapes = [RoundRect(cx - w / 2, cy - h * 0.1, cx + w / 2, cy + h / 2, h * 0.3),
              circle(cx - w * 0.18, cy - h * 0.05, h * 0.42), circle(cx + w * 0.12, cy - h * 0.2, h * 0.55)]
    if outline:
        c.blob(shapes, colour, outline=outline, width=1.0, opacity=opacity)
    else:
        c.fill(shapes, colour, opacity)
