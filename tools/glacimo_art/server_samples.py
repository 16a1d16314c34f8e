"""The sample gift schedule of the gift server and the coupon and banner
pictures it names, for playing and testing against a local server."""
import json
from functools import partial

from . import items, motifs, ui
from . import palette as P
from .shapes import RoundRect

# Coupons are shown 200 points wide in the game's coupon dialog; drawn at 100
# points and four pixels a point they are 400 pixels wide, twice that size.
COUPON_SIZE = (100, 50)
# The banner is scaled to about 110 points high above the gift calendar.
BANNER_SIZE = (115, 55)


def coupon(c, title, line, colour, flavour):
    """A ticket: a coloured card with a treat on the left and its offer beside it."""
    c.fill(RoundRect(0, 0, c.width, c.height, 0), P.WHITE)
    ui.panel(c, 2, 2, c.width - 2, c.height - 2, colour, 6, rim=1.2, shadow=False)
    for y in range(6, int(c.height) - 4, 6):
        c.fill(RoundRect(33, y, 34.2, y + 3, 0.6), P.OUTLINE, 0.35)
    items.treat(c, flavour, cx=17.5, base=c.height - 6, scale=0.9)
    c.text(66, 18, title, 9, P.WHITE, stroke=P.OUTLINE, stroke_width=1.0)
    c.text(66, 34, line, 5.5, P.TEXT)


def banner(c):
    """An advertisement strip for the summer flavours."""
    c.fill(RoundRect(0, 0, c.width, c.height, 0), (P.lighter(P.SKY, 0.3), P.SKY))
    motifs.cloud(c, 20, 12, 30, P.WHITE, 0.8)
    motifs.cloud(c, 95, 8, 26, P.WHITE, 0.7)
    for index, x in enumerate((18, 97)):
        items.treat(c, 3 + index * 5, cx=x, base=c.height - 4, scale=1.1)
    c.text(c.width / 2, 22, "夏日新口味", 10, P.WHITE, stroke=P.PINK_DEEP, stroke_width=1.4)
    c.text(c.width / 2, 38, "限時登場", 7, P.TEXT)


PICTURES = {
    "coupon_cone.png": (COUPON_SIZE, partial(coupon, title="甜筒買一送一", line="憑券到門市享第二支免費", colour=P.PINK,
                                             flavour=11)),
    "coupon_sundae.png": (COUPON_SIZE, partial(coupon, title="聖代九折", line="十二月底前有效", colour=P.LAVENDER,
                                               flavour=1)),
    "banner_summer.png": (BANNER_SIZE, banner),
}

SCHEDULE = {
    "banner": {"picture": "banner_summer.png", "link": "https://example.com/"},
    "default": [
        {"kind": "icecream", "amount": 100, "description": "一百粒冰淇淋"},
        {"kind": "icecream", "amount": 50},
        {"kind": "coupon", "picture": "coupon_cone.png", "description": "甜筒買一送一：憑此券到門市購買甜筒，第二支免費。"},
        {"kind": "icecream", "amount": 200},
        {"kind": "none"},
        {"kind": "icecream", "amount": 500, "description": "週末大禮"},
        {"kind": "coupon", "picture": "coupon_sundae.png", "description": "聖代九折：十二月底前到門市出示此券。"},
    ],
    "days": {
        "2026-12-25": {"kind": "icecream", "amount": 1225, "description": "聖誕快樂"},
        "2027-01-01": {"kind": "coupon", "picture": "coupon_sundae.png", "description": "新年快樂：聖代九折。"},
    },
}


def schedule_text():
    return json.dumps(SCHEDULE, ensure_ascii=False, indent=2) + "\n"
