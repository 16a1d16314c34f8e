"""The pastel colours of the factory, shared by every picture."""


def rgba(colour):
    """Accepts '#rrggbb', '#rrggbbaa' or an RGB(A) tuple."""
    if isinstance(colour, str):
        h = colour.lstrip("#")
        values = [int(h[i:i + 2], 16) for i in range(0, len(h), 2)]
        return tuple(values + [255] * (4 - len(values)))
    return tuple(colour) + (255,) * (4 - len(colour))


def mix(a, b, t):
    """Linear blend from colour a (t = 0) to colour b (t = 1)."""
    a, b = rgba(a), rgba(b)
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(4))


def lighter(c, t=0.35):
    return mix(c, "#ffffff", t)


def darker(c, t=0.25):
    return mix(c, "#3a1f2b", t)


def with_alpha(c, alpha):
    return rgba(c)[:3] + (alpha,)


OUTLINE = "#6b3a4a"          # soft plum-brown line used around every shape
WHITE = "#ffffff"
CREAM = "#fff6e0"
VANILLA = "#ffe9b8"
PINK = "#ff9ec7"
PINK_DEEP = "#f0609e"
MINT = "#a6ecd4"
MINT_DEEP = "#3fbf9b"
SKY = "#aee0ff"
SKY_DEEP = "#4fa3e6"
LAVENDER = "#cdb9ff"
LAVENDER_DEEP = "#8d6ee6"
LEMON = "#ffe889"
LEMON_DEEP = "#f2b632"
PEACH = "#ffc49e"
ORANGE = "#ff9f5a"
CHOCOLATE = "#8e5a3c"
CHOCOLATE_LIGHT = "#b9805a"
CHERRY = "#ff4f6d"
GREY = "#c9c2c8"
GREY_DEEP = "#8d8590"
STEEL = "#d7e3ee"
STEEL_DEEP = "#8fa3b8"
WAFFLE = "#f4c27a"
WAFFLE_DEEP = "#d9954a"
TEXT = "#7a3b55"             # dark raspberry used for captions
