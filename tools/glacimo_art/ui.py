"""Panels, buttons, ribbons and tabs.

Buttons come in three looks that share one drawing: normal, pressed (face
darker and sunk by a point, without its drop shadow) and disabled (greyed,
with a small padlock).
Frames meant for nine-slice stretching keep their corners within the outer
third of each side and a flat middle, so any stretch leaves them intact.
"""
from . import motifs
from . import palette as P
from .shapes import RoundRect

NORMAL, PRESSED = "nor", "pre"


def panel(c, x0, y0, x1, y1, colour, radius=8.0, border=P.OUTLINE, rim=2.0, shadow=True):
    """A soft panel: outline, a lighter rim and a flat inner face."""
    outer = RoundRect(x0, y0, x1, y1, radius)
    if shadow:
        c.shadow(outer, 0, 1.0, 1.0, 0.2)
    c.blob(outer, P.lighter(colour, 0.45), outline=border, width=1.3)
    c.fill(RoundRect(x0 + rim, y0 + rim, x1 - rim, y1 - rim, max(radius - rim, 1)), colour)
    # The gloss sits a little below the face's top edge: touching it, it took
    # the rim's colour and read as a notch where it met the rounded corners.
    gloss_top = y0 + rim + min(0.9, rim * 0.3)
    c.fill(RoundRect(x0 + radius, gloss_top, x1 - radius, gloss_top + 1.2, 0.6), P.WHITE, 0.45)


def nine_slice_frame(c, colour, radius=None, rim=None):
    """A panel filling the whole canvas, with room for its outline."""
    m = 1.6
    radius = radius if radius is not None else min(c.width, c.height) / 4
    rim = rim if rim is not None else max(2.0, radius / 3)
    panel(c, m, m, c.width - m, c.height - m, colour, radius, rim=rim, shadow=False)


def button_face(c, x0, y0, x1, y1, colour, state, radius=None):
    """Glossy rounded button body; returns the vertical shift of its content."""
    radius = radius if radius is not None else (y1 - y0) / 2
    sink = 1.0 if state == PRESSED else 0.0
    base = P.darker(colour, 0.12) if state == PRESSED else colour
    body = RoundRect(x0, y0 + sink, x1, y1 - 1.5 + sink, radius)
    lip = RoundRect(x0, y0 + 1.5, x1, y1, radius)
    if state != PRESSED:
        c.shadow(lip, 0, 0.8, 0.8, 0.25)
    c.blob(lip, P.darker(base, 0.25), width=1.2)
    c.blob(body, (P.lighter(base, 0.35), base), width=1.2)
    h = y1 - y0
    c.fill(RoundRect(x0 + h * 0.2, y0 + sink + h * 0.1, x1 - h * 0.2, y0 + sink + h * 0.32, h * 0.12),
           P.WHITE, 0.5)
    return sink


def label_button(c, text, colour, state, size=None):
    """A pill button with a caption, filling the canvas."""
    m = 1.5
    sink = button_face(c, m, m, c.width - m, c.height - m, colour, state)
    size = size or (c.height - 2 * m) * 0.46
    c.text(c.width / 2, c.height / 2 - 0.8 + sink, text, size, P.WHITE, stroke=P.darker(colour, 0.35),
           stroke_width=size * 0.12)


def round_button(c, colour, state, draw_icon, inset=0.0):
    """A round glossy button with an icon; draw_icon(c, cx, cy, r) draws it."""
    m = 1.5 + inset
    sink = button_face(c, m, m, c.width - m, c.height - m, colour, state, radius=(c.height - 2 * m) / 2)
    r = (min(c.width, c.height) - 2 * m) / 2
    draw_icon(c, c.width / 2, c.height / 2 - 0.7 + sink, r)


def ribbon_title(c, text, colour):
    """A rounded banner label with a caption, filling the canvas."""
    m = 1.2
    panel(c, m, m, c.width - m, c.height - m, colour, (c.height - 2 * m) / 2, rim=1.5, shadow=False)
    size = (c.height - 2 * m) * 0.6
    c.text(c.width / 2, c.height / 2 - 0.5, text, size, P.WHITE, stroke=P.darker(colour, 0.35),
           stroke_width=size * 0.12)


def disabled(draw):
    """Wraps the normal drawing of a button so that it appears greyed and locked."""
    def draw_disabled(c):
        tmp = c.blank_like()
        draw(tmp)
        c.paste(tmp.transformed(grey=True))
        lock = min(c.width, c.height) * 0.3
        motifs.padlock(c, c.width - lock * 0.75, lock * 0.85, lock, P.GREY)
    return draw_disabled


def tab_button(c, caption, colour, state, draw_icon):
    """A tab of the bottom bar: a rounded tile with an icon above a caption."""
    m = 1.5
    sink = button_face(c, m, m, c.width - m, c.height - m, colour, state, radius=12)
    icon_cy = c.height * 0.4 + sink
    draw_icon(c, c.width / 2, icon_cy, c.height * 0.22)
    c.text(c.width / 2, c.height * 0.79 + sink, caption, 11, P.WHITE, stroke=P.darker(colour, 0.35),
           stroke_width=1.6)
