"""The factory floor: the soft-serve machine, the exhaust chimney, the
liquid-nitrogen tank, the ice-cream pool, the screen panels and the balls.

The machine, chimney and tank overlap on screen: the tank stands in front of
the chimney's lower part (only the top of the chimney pipe shows above it) and
the machine stands in front of both. The pool picture carries the conveyor
belt that takes each new ball from the machine's nozzle to the tub.
"""
import math

from . import motifs
from . import palette as P
from .shapes import Capsule, Ellipse, Polygon, RoundRect, circle

# Flavour colours of the seven ball pictures.
BALL_FLAVOURS = (P.PINK, P.MINT, P.VANILLA, P.CHOCOLATE_LIGHT, P.SKY, P.LEMON, P.LAVENDER)


def ball(c, index):
    r = c.width / 2 - 1.4
    cx, cy = c.width / 2, c.height / 2
    colour = BALL_FLAVOURS[index]
    c.blob(circle(cx, cy, r), (P.lighter(colour, 0.35), P.darker(colour, 0.05)), width=1.0)
    motifs.gloss(c, cx - r, cy - r, cx + r, cy + r, 0.6)
    if index % 2 == 0:
        motifs.sprinkles(c, (cx - r * 0.6, cy + r * 0.2, cx + r * 0.6, cy + r * 0.6), 4, 100 + index,
                         length=1.6, width=0.6)
    motifs.face(c, cx, cy - r * 0.05, r * 1.3, "happy")


def machine(c, frame):
    """The soft-serve machine; frame 0 is its normal look, 1-3 the fault frames."""
    broken = frame > 0
    shake = (0.0, -1.2, 1.2, -0.6)[frame]
    tilt = (0.0, 0.6, -0.6, 0.3)[frame]
    x0, x1, y0, y1 = 4 + shake, 133 + shake, 8 + tilt, 62
    body = RoundRect(x0, y0, x1, y1, 10)
    c.shadow(body, 0, 1.5, 1.5, 0.25)
    # Nozzle and lever over the conveyor (the ball leaves 37 points from the left).
    c.blob(RoundRect(30 + shake, 52, 44 + shake, 64.5, 3), (P.STEEL, P.STEEL_DEEP))
    c.blob(body, (P.lighter(P.PINK, 0.35), P.PINK), width=1.4)
    c.fill(RoundRect(x0 + 3, y0 + 3, x1 - 3, y0 + 14, 6), P.WHITE, 0.35)
    # Window with the churning cream.
    win = RoundRect(x0 + 12, y0 + 10, x0 + 62, y1 - 14, 7)
    c.blob(win, (P.SKY, P.lighter(P.SKY, 0.5)), width=1.1)
    swirl_colour = P.darker(P.GREY, 0.2) if broken else P.CREAM
    for i, (dx, r) in enumerate(((0, 9), (10, 7.5), (20, 8.5), (30, 7))):
        c.fill(circle(x0 + 22 + dx, y1 - 15 - (i % 2) * 3, r), swirl_colour)
    c.fill(Ellipse(x0 + 15, y0 + 12, x0 + 30, y0 + 17), P.WHITE, 0.7)
    c.blob(Capsule((37 + shake, 48), (37 + shake, 38), 2.2), P.STEEL_DEEP, width=0.8)
    c.blob(circle(37 + shake, 37, 3.2), P.CHERRY, width=0.8)
    # Control panel: dials and lights.
    for i, colour in enumerate((P.MINT_DEEP, P.LEMON_DEEP, P.SKY_DEEP)):
        cx = x0 + 75 + i * 15
        c.blob(circle(cx, y0 + 17, 5), (P.WHITE, P.STEEL), width=1.0)
        a = math.radians(-60 + i * 50 + frame * 70)
        c.stroke([(cx, y0 + 17), (cx + 3.5 * math.cos(a), y0 + 17 + 3.5 * math.sin(a))], 1.0, colour)
    lamp = P.CHERRY if broken and frame % 2 == 1 else (P.darker(P.CHERRY, 0.4) if broken else P.MINT_DEEP)
    if broken and frame % 2 == 1:
        c.glow(circle(x1 - 12, y0 + 34, 5), P.CHERRY, 3, 0.8)
    c.blob(circle(x1 - 12, y0 + 34, 4), lamp, width=1.0)
    c.fill(circle(x1 - 13.3, y0 + 32.7, 1.3), P.WHITE, 0.8)
    # A little soft-serve emblem on the panel.
    motifs.cone(c, x0 + 90, y0 + 36, 9, 12)
    motifs.scoop(c, x0 + 90, y0 + 31, 5.5, P.PINK, outline_width=0.8)
    # Feet.
    for fx in (x0 + 14, x1 - 14):
        c.blob(RoundRect(fx - 6, y1 - 1, fx + 6, y1 + 3.5, 2), P.STEEL_DEEP, width=0.9)
    if broken:
        _sparks(c, frame, x1 - 30, y0 + 2)
        _steam(c, frame, x0 + 8, y0 + 2)


def _sparks(c, frame, cx, cy):
    for i in range(3):
        a = math.radians(frame * 40 + i * 120)
        x, y = cx + 9 * math.cos(a), cy + 5 + 5 * math.sin(a)
        motifs.lightning(c, x, y, 8 + (i + frame) % 3 * 2)


def _steam(c, frame, x, y):
    for i in range(frame + 1):
        r = 3.5 + i * 1.2
        c.blob(circle(x + i * 6, y + 6 - i * 2, r), P.WHITE, outline=P.GREY_DEEP, width=0.7, opacity=0.9)


CHIMNEY_PIPE = (62, 86)  # left and right edge of the pipe, visible beside the tank


def chimney(c, frame):
    """The exhaust chimney; frame 0 breathes a white wisp, 1-3 puff black smoke."""
    left, right = CHIMNEY_PIPE
    top = 22
    pipe = RoundRect(left, top, right, c.height - 2, 3)
    c.blob(pipe, (P.lighter(P.LAVENDER, 0.2), P.LAVENDER_DEEP), width=1.3)
    for y in range(top + 14, int(c.height) - 6, 14):
        c.blob(RoundRect(left - 1.5, y, right + 1.5, y + 3.5, 1.5), P.LAVENDER, width=0.8)
    c.blob(RoundRect(left - 4, top - 5, right + 4, top + 3, 3), (P.PINK, P.PINK_DEEP), width=1.3)
    c.fill(RoundRect(left + 3, top + 6, left + 7, c.height - 8, 2), P.WHITE, 0.35)
    if frame == 0:
        for i, (dx, dy, r) in enumerate(((0, -8, 4.5), (6, -14, 3.5), (11, -19, 2.5))):
            c.blob(circle((left + right) / 2 + dx, top + dy, r), P.WHITE, outline=P.GREY, width=0.6, opacity=0.85)
        return
    # Black smoke grows and drifts left over three frames.
    puffs = ((0, -10, 7), (-12, -15, 8), (-26, -12, 7.5), (-38, -17, 6.5))
    for i, (dx, dy, r) in enumerate(puffs[:frame + 1]):
        drift = frame * 2.0
        c.blob(circle((left + right) / 2 + dx - drift, top + dy + 2, r + frame * 0.8),
               ("#6f6570", "#4a4250"), outline="#2f2833", width=0.9, opacity=0.95)
    c.glow(RoundRect(left - 4, top - 5, right + 4, top + 3, 3), P.ORANGE, 2.5, 0.9)
    motifs.sparkle(c, left - 2, top + 8, 3.5, P.ORANGE)


def water_tank(c, frame=None):
    """The liquid-nitrogen tank; frame None is its normal look, 0-2 the leak frames."""
    x0, x1, y0, y1 = 5, 53, 24, 84
    leaking = frame is not None
    c.shadow(RoundRect(x0, y0, x1, y1, 12), 0, 1.5, 1.5, 0.25)
    # Valve pipe and wheel on top.
    c.blob(RoundRect(25, 12, 33, 26, 2), (P.STEEL, P.STEEL_DEEP), width=1.0)
    wheel_turn = 0 if frame is None else frame * 30
    for k in range(3):
        a = math.radians(wheel_turn + k * 60)
        c.stroke([(29 - 6 * math.cos(a), 11 - 2.5 * math.sin(a)), (29 + 6 * math.cos(a), 11 + 2.5 * math.sin(a))],
                 1.3, P.darker(P.CHERRY, 0.1))
    c.blob(Ellipse(21, 8, 37, 14), P.CHERRY, width=1.0)
    body = RoundRect(x0, y0, x1, y1, 12)
    c.blob(body, (P.lighter(P.SKY, 0.45), P.SKY), width=1.4)
    c.fill(RoundRect(x0 + 5, y0 + 6, x0 + 11, y1 - 8, 3), P.WHITE, 0.6)
    # Label band with the nitrogen mark and a snowflake.
    c.blob(RoundRect(x0 + 2, 44, x1 - 2, 62, 3), P.WHITE, width=0.9)
    c.text(29, 53, "N2", 10, P.SKY_DEEP)
    # Pressure gauge.
    c.blob(circle(41, 34, 5.5), P.WHITE, width=1.0)
    needle = -30 if frame is None else 40 + frame * 25
    a = math.radians(needle - 90)
    c.stroke([(41, 34), (41 + 4 * math.cos(a), 34 + 4 * math.sin(a))], 0.9, P.CHERRY)
    for fx in (x0 + 10, x1 - 10):
        c.blob(RoundRect(fx - 5, y1 - 1, fx + 5, y1 + 2, 1.5), P.STEEL_DEEP, width=0.8)
    if leaking:
        _leak(c, frame)
    else:
        motifs.sparkle(c, x1 - 9, y1 - 12, 3.5)


def _leak(c, frame):
    # A crack in the band and cold mist spraying out of it, changing each frame.
    c.stroke([(40, 64), (44, 68), (41, 72), (46, 77)], 1.0, P.OUTLINE)
    for i in range(4):
        t = (i + frame * 0.5) % 4
        c.blob(circle(50 + t * 6, 70 - t * 4 + (frame - 1) * 2, 3 + t * 1.3), P.WHITE,
               outline=P.SKY_DEEP, width=0.6, opacity=0.9 - t * 0.15)
    for i in range(2):
        dy = (frame * 6 + i * 9) % 16
        c.blob(Polygon([(10 + i * 22, 84 + dy * 0.1), (7 + i * 22, 80), (13 + i * 22, 80)]).inflated(1.2),
               P.SKY_DEEP, width=0.6)
    c.glow(circle(41, 34, 6), P.CHERRY, 2.5, 0.7 if frame != 1 else 0.3)


def fixing_icon(c, frame):
    """A wrench that swings while it repairs, with a sparkle that travels around it."""
    cx, cy = c.width / 2, c.height / 2
    angle = (-70, -40, -10, -40, -70)[frame]
    c.blob(circle(cx, cy, c.width / 2 - 1.5), P.with_alpha(P.WHITE, 210), outline=P.MINT_DEEP, width=1.2)
    motifs.wrench(c, cx, cy, c.width * 0.62, angle - 90)
    a = math.radians(frame * 72 - 90)
    motifs.sparkle(c, cx + c.width * 0.3 * math.cos(a), cy + c.height * 0.3 * math.sin(a), 4, P.LEMON_DEEP)


def alert_badge(c):
    r = c.width / 2 - 1.2
    cx, cy = c.width / 2, c.height / 2
    c.blob(circle(cx, cy, r), (P.lighter(P.CHERRY, 0.2), P.CHERRY), outline=P.WHITE, width=1.2)
    c.text(cx, cy - 0.5, "!", r * 1.5, P.WHITE)


def pool(c):
    """The tub where the balls gather, with the conveyor belt above it."""
    w, h = c.width, c.height
    rim_top = 84
    # Conveyor belt from under the nozzle to the drop point over the tub.
    belt = RoundRect(22, 30, 136, 40, 5)
    for lx in (34, 118):
        c.blob(RoundRect(lx - 2.5, 38, lx + 2.5, rim_top + 4, 1.5), (P.STEEL, P.STEEL_DEEP), width=1.0)
    c.blob(belt, P.STEEL_DEEP, width=1.3)
    for i in range(9):
        c.blob(circle(28 + i * 12.8, 35, 3.2), (P.WHITE, P.STEEL), width=0.6)
    c.fill(RoundRect(24, 30.5, 134, 32, 0.8), P.WHITE, 0.6)
    # The tub: a frosted glass basin.
    tub = RoundRect(3, rim_top, w - 3, h - 3, 22)
    c.shadow(tub, 0, 2, 2, 0.25)
    c.blob(tub, ("#e9fbff", "#bfeaf7"), width=1.5)
    inner = RoundRect(10, rim_top + 14, w - 10, h - 10, 16)
    c.fill(inner, ("#f6feff", "#d3f2f8"))
    c.fill(Ellipse(18, rim_top + 20, 58, h - 40), P.WHITE, 0.35)
    c.fill(RoundRect(w - 24, rim_top + 24, w - 17, h - 60, 3.5), P.WHITE, 0.5)
    # Soft cream pooled at the bottom.
    waves = [circle(20 + i * 20, h - 38 + (i % 2) * 3, 13) for i in range(10)]
    c.fill(waves + [RoundRect(10, h - 38, w - 10, h - 10, 14)], (P.lighter(P.PINK, 0.6), P.lighter(P.PINK, 0.3)), 0.85)
    # Rim.
    c.blob(RoundRect(0, rim_top - 2, w, rim_top + 12, 7), (P.lighter(P.MINT, 0.3), P.MINT_DEEP), width=1.5)
    c.fill(RoundRect(6, rim_top, w - 6, rim_top + 3, 1.5), P.WHITE, 0.6)
    for i in range(6):
        motifs.sparkle(c, 30 + i * 33, rim_top + 28 + (i % 3) * 30, 2.2 + (i % 2), P.WHITE, 0.9)


AWNING_STRIPES = 14


def container(c, colour, accent, seed):
    """A screen's large rounded panel with a scalloped awning along its top."""
    w, h = c.width, c.height
    m = 2
    c.blob(RoundRect(m, m, w - m, h - m, 16), (P.lighter(colour, 0.6), P.lighter(colour, 0.3)), width=1.6)
    inner = RoundRect(m + 5, m + 16, w - m - 5, h - m - 5, 12)
    c.fill(inner, (P.lighter(colour, 0.75), P.lighter(colour, 0.5)))
    # Faint polka dots on the wall.
    for row in range(int((h - 40) / 24)):
        for col in range(int((w - 20) / 24)):
            x = 18 + col * 24 + (row % 2) * 12
            y = 34 + row * 24
            if x < w - 14:
                c.fill(circle(x, y, 2.6), P.WHITE, 0.5)
    # Awning: an outlined white band with coloured stripes and scallops.
    left, right, top, bottom = m + 6, w - m - 6, m + 3, m + 11
    stripe = (right - left) / AWNING_STRIPES
    scallops = [circle(left + (i + 0.5) * stripe, bottom, stripe / 2) for i in range(AWNING_STRIPES)]
    c.shadow(RoundRect(left, top, right, bottom + stripe / 2, 3), 0, 1.5, 1.2, 0.2)
    c.blob([RoundRect(left, top, right, bottom, 3)] + scallops, P.WHITE, width=1.3)
    for i in range(0, AWNING_STRIPES, 2):
        x = left + i * stripe
        c.fill([RoundRect(x, top, x + stripe, bottom, 0), scallops[i]], (P.lighter(accent, 0.2), accent))
    c.fill(RoundRect(left + 2, top + 1.5, right - 2, top + 3, 0.8), P.WHITE, 0.55)
    motifs.sprinkles(c, (14, 40, w - 14, h - 14), 26, seed, opacity=0.35)
