"""Flavour pictures, the shop's power items and the repair tools.

Every drawing here works in a 40-unit square (the canvas zoom maps it to the
picture's real size), so the shop cell and the dialog picture of an item come
from the same drawing.
"""
import math

from . import motifs
from . import palette as P
from .shapes import Capsule, Ellipse, Polygon, RoundRect, circle, star

UNITS = 40

# Per flavour: scoop colours (bottom first), holder, topping.
FLAVOURS = (
    ((P.CHOCOLATE_LIGHT, P.CREAM), "cone", "drizzle"),        # 黑白巧克力
    ((P.WHITE, P.PINK), "cup:" + P.PINK, "strawberry"),        # 草莓牛奶
    ((P.LAVENDER, P.PINK), "cone", "marshmallow"),             # 棉花糖
    ((P.LEMON, P.PINK), "cone", "rainbow"),                    # 彩虹世界
    ((P.LAVENDER_DEEP,), "cup:" + P.LAVENDER, "bubbles"),      # 蘇打葡萄
    ((P.LEMON, P.ORANGE), "cone", "orange_slice"),             # 鳳梨鮮橙
    (("#7fe3f0",), "cup:" + P.SKY, "lightning"),               # 能量汽水
    ((P.PEACH, "#a8dd6e"), "cone", "kiwi"),                    # 奇異果水蜜桃
    ((P.LEMON,), "cup:" + P.LEMON_DEEP, "cheese"),             # 芝士
    ((P.ORANGE,), "cone", "leaf"),                             # 柑桔
    (("#c8f08a",), "cup:" + P.MINT_DEEP, "lime_slice"),        # 青檸
    ((P.SKY, P.LAVENDER), "cone", "magic_bubbles"),            # 魔幻泡泡
    ((P.PINK, P.LAVENDER), "cup:" + P.LAVENDER_DEEP, "wand"),  # 魔法棒
    ((P.LAVENDER_DEEP, P.SKY), "cone", "star"),                # 魔法力量
)


def flavour_colour(index):
    return FLAVOURS[index][0][-1]


def _citrus_slice(c, cx, cy, r, peel, flesh):
    c.blob(circle(cx, cy, r), peel, width=0.9)
    c.fill(circle(cx, cy, r * 0.78), flesh)
    for k in range(6):
        a = math.radians(k * 60)
        c.stroke([(cx, cy), (cx + r * 0.75 * math.cos(a), cy + r * 0.75 * math.sin(a))], 0.5, P.WHITE)


def _topping(c, kind, cx, top):
    """Decoration on the top scoop, whose top edge is at (cx, top)."""
    if kind == "drizzle":
        pts = [(cx - 7 + i * 1.4, top + 5 + 2.5 * math.sin(i * 1.3)) for i in range(11)]
        c.stroke(pts, 1.6, P.CHOCOLATE)
        c.blob(circle(cx + 1, top + 0.5, 2.6), P.CHERRY, width=0.8)
    elif kind == "strawberry":
        berry = Polygon([(cx - 4, top + 1), (cx + 4, top + 1), (cx, top + 8)]).inflated(1.4)
        c.blob(berry, (P.CHERRY, P.darker(P.CHERRY, 0.1)), width=0.8)
        c.fill(RoundRect(cx - 3, top - 1.5, cx + 3, top + 0.8, 0.8), P.MINT_DEEP)
    elif kind == "marshmallow":
        for dx, colour in ((-5, P.WHITE), (1, P.PINK), (6, P.LEMON)):
            c.blob(RoundRect(cx + dx - 2.5, top + 1 - abs(dx) * 0.2, cx + dx + 2.5, top + 5, 1.4), colour, width=0.7)
    elif kind == "rainbow":
        for i, colour in enumerate((P.CHERRY, P.ORANGE, P.LEMON_DEEP, P.MINT_DEEP, P.SKY_DEEP)):
            r = 9 - i * 1.3
            arc = [(cx + r * math.cos(math.radians(a)), top + 6 - r * math.sin(math.radians(a))) for a in range(0, 181, 15)]
            c.stroke(arc, 1.3, colour)
    elif kind in ("bubbles", "magic_bubbles"):
        colour = P.LAVENDER if kind == "bubbles" else P.SKY
        for dx, dy, r in ((-8, 0, 2.5), (7, -3, 3.2), (2, -8, 2)):
            motifs.bubble(c, cx + dx, top + dy, r, colour)
        if kind == "magic_bubbles":
            motifs.sparkle(c, cx - 2, top - 2, 2.5, P.LEMON_DEEP)
    elif kind == "orange_slice":
        _citrus_slice(c, cx + 3, top + 1, 4.5, P.ORANGE, P.lighter(P.ORANGE, 0.4))
    elif kind == "lightning":
        motifs.lightning(c, cx + 1, top + 1, 10)
    elif kind == "kiwi":
        c.blob(circle(cx + 2, top + 1.5, 4.5), "#8a6a3c", width=0.8)
        c.fill(circle(cx + 2, top + 1.5, 3.6), "#8fd14f")
        c.fill(circle(cx + 2, top + 1.5, 1.4), P.CREAM)
        for k in range(8):
            a = math.radians(k * 45)
            c.fill(circle(cx + 2 + 2.4 * math.cos(a), top + 1.5 + 2.4 * math.sin(a), 0.35), P.OUTLINE)
    elif kind == "cheese":
        wedge = Polygon([(cx - 6, top + 4), (cx + 6, top - 1), (cx + 6, top + 4)]).inflated(0.8)
        c.blob(wedge, P.LEMON_DEEP, width=0.8)
        for hx, hy, r in ((-4, 6, 1.4), (4, 9, 1.1), (-1, 11, 0.9)):
            c.fill(circle(cx + hx, top + hy, r), P.darker(P.LEMON, 0.1))
    elif kind == "leaf":
        leaf = Ellipse(cx - 1, top - 3, cx + 7, top + 1.5)
        c.blob(leaf, (P.lighter(P.MINT_DEEP, 0.2), P.MINT_DEEP), width=0.8)
        c.stroke([(cx - 1, top + 0.5), (cx - 2, top + 3)], 0.8, P.CHOCOLATE)
    elif kind == "lime_slice":
        _citrus_slice(c, cx + 3, top + 1, 4.5, "#6ccf4a", "#d9f7a6")
    elif kind == "wand":
        c.stroke([(cx + 1, top + 8), (cx + 6, top - 4)], 1.4, P.CHOCOLATE)
        c.blob(star(cx + 6.5, top - 5.5, 4.5, 2, 5), (P.LEMON, P.LEMON_DEEP), width=0.8)
    elif kind == "star":
        c.glow(circle(cx, top, 5), P.LEMON, 3, 0.8)
        c.blob(star(cx, top + 1, 5, 2.3, 5), (P.LEMON, P.LEMON_DEEP), width=0.8)
        for sx, sy in ((-9, 4), (9, 2)):
            motifs.sparkle(c, cx + sx, top + sy, 2.2, P.LEMON_DEEP)


def treat(c, index, cx=20.0, base=37.0, scale=1.0):
    """Flavour index as a cone or cup with its scoops and topping, standing on y = base."""
    colours, holder, topping = FLAVOURS[index]
    s = scale
    holder_top = base - 15 * s
    if holder == "cone":
        motifs.cone(c, cx, holder_top, 16 * s, 15 * s)
    r = 8.5 * s
    tops = []
    for i, colour in enumerate(colours):
        cy = holder_top - r * 0.55 - i * r * 1.15
        motifs.scoop(c, cx + (0.6 if i % 2 else -0.4) * s, cy, r - i * 0.6 * s, colour, outline_width=1.0)
        tops.append(cy - r + i * 0.6 * s)
    if holder.startswith("cup:"):
        motifs.cup(c, cx, holder_top - 1, 19 * s, 15 * s, holder[4:])
    motifs.face(c, cx, holder_top - r * 0.55 - (len(colours) - 1) * r * 1.15, r * 1.25, "happy")
    _topping(c, topping, cx, tops[-1])


# Room above a flavour picture for its tallest toppings (a wand, bubbles, a star).
TOPPING_ROOM = 16


def flavour_picture(c, index):
    """A treat standing on its shadow, shrunk where its topping would not fit the square."""
    c.fill(Ellipse(7, 34, 33, 39), P.OUTLINE, 0.15)
    tall = c.taller(TOPPING_ROOM)
    treat(tall, index, base=37.0 + TOPPING_ROOM)
    c.paste_fitted(tall, TOPPING_ROOM, anchor=(20.0, 37.0), margin=1.5)


def tier_stars(c, count, cy=36.5):
    for i in range(count):
        x = 20 + (i - (count - 1) / 2) * 7
        c.blob(star(x, cy, 3.2, 1.5, 5), (P.LEMON, P.LEMON_DEEP), width=0.7)


def _potion(c, colour):
    c.blob(RoundRect(16.5, 6, 23.5, 13, 1.5), P.CHOCOLATE_LIGHT, width=0.9)
    flask = [circle(20, 22, 10), RoundRect(16, 10, 24, 16, 2)]
    c.blob(flask, P.with_alpha(P.WHITE, 230), width=1.1)
    c.fill([circle(20, 23, 8.3)], (P.lighter(colour, 0.2), P.darker(colour, 0.1)))
    motifs.bubble(c, 17, 22, 1.6, P.WHITE)
    motifs.bubble(c, 22.5, 25, 1.1, P.WHITE)
    c.fill(Ellipse(13, 15, 18, 22), P.WHITE, 0.7)


def _trophy(c, colour):
    c.blob(Polygon([(10, 9), (30, 9), (27, 22), (13, 22)]).inflated(1.5), (P.LEMON, P.LEMON_DEEP), width=1.1)
    for side in (-1, 1):
        c.stroke([(20 + side * 10, 11), (20 + side * 14, 12), (20 + side * 12, 18), (20 + side * 7.5, 19)], 1.6,
                 P.LEMON_DEEP)
    c.blob(RoundRect(18, 22, 22, 27, 1), P.LEMON_DEEP, width=0.9)
    c.blob(RoundRect(13, 27, 27, 31, 1.5), P.CHOCOLATE_LIGHT, width=0.9)
    c.blob(circle(20, 15, 4), colour, width=0.8)
    c.fill(Ellipse(12, 10, 16, 16), P.WHITE, 0.6)


def power_item(c, flavour, tier):
    """The shop's power item of a flavour: potion, gift pack or trophy."""
    colour = flavour_colour(flavour)
    if colour in (P.WHITE, P.CREAM):
        colour = P.PINK
    if tier == 0:
        _potion(c, colour)
    elif tier == 1:
        motifs.gift_box(c, 20, 20, 24, P.lighter(colour, 0.1), P.PINK_DEEP if colour != P.PINK else P.SKY_DEEP)
    else:
        _trophy(c, colour)
    # A tiny treat of the flavour in the corner names the flavour the item boosts.
    treat(c, flavour, cx=31.5, base=33, scale=0.42)
    tier_stars(c, tier + 1)
    motifs.sparkle(c, 8, 8, 2.6 + tier * 0.5, P.LEMON_DEEP)


TAP_TOOL_METALS = ("#e0b98a", P.STEEL, P.LEMON, P.PINK, P.LAVENDER, P.MINT)


def tap_tool(c, level):
    """The tap tools: an ice-cream scoop that grows grander with its level."""
    metal = TAP_TOOL_METALS[level]
    c.blob(Capsule((11, 31), (22, 18), 2.8), (P.lighter(metal, 0.3), P.darker(metal, 0.1)), width=1.1)
    c.blob(Capsule((9, 33), (13, 29), 3.6), P.CHERRY if level % 2 else P.SKY_DEEP, width=1.0)
    c.blob(circle(26, 14, 8), (P.lighter(metal, 0.4), metal), width=1.2)
    c.fill(Ellipse(21, 9, 31, 15), P.darker(metal, 0.15))
    motifs.scoop(c, 26, 11.5, 5.5, (P.PINK, P.MINT, P.VANILLA, P.SKY, P.LEMON, P.LAVENDER_DEEP)[level],
                 outline_width=0.8)
    for i in range(level // 2):
        motifs.sparkle(c, 33 - i * 5, 24 + i * 4, 2.5, P.LEMON_DEEP)
    c.blob(RoundRect(22, 29, 38, 38, 4), P.PINK_DEEP, outline=P.WHITE, width=1.0)
    c.text(30, 33.2, "Lv%d" % (level + 1), 6.5, P.WHITE)


def tool_item(c, cell):
    """Shop cell picture number cell + 1 (cells 0-41 power items, 42-47 tap tools)."""
    if cell < 42:
        power_item(c, cell // 3, cell % 3)
    else:
        tap_tool(c, cell - 42)


def _machine_badge(c, cx, cy, r):
    motifs.wrench(c, cx, cy, r * 1.6, -135)


def _chimney_badge(c, cx, cy, r):
    c.blob(RoundRect(cx - r * 0.25, cy - r * 0.35, cx + r * 0.25, cy + r * 0.75, r * 0.08),
           (P.lighter(P.LAVENDER, 0.2), P.LAVENDER_DEEP), width=1.0)
    c.blob(RoundRect(cx - r * 0.38, cy - r * 0.5, cx + r * 0.38, cy - r * 0.28, r * 0.08), P.PINK_DEEP, width=1.0)
    for i, (dx, dy, rr) in enumerate(((0.05, -0.7, 0.2), (0.3, -0.85, 0.15))):
        c.blob(circle(cx + dx * r, cy + dy * r, rr * r), P.WHITE, outline=P.GREY_DEEP, width=0.6)
    motifs.sparkle(c, cx - r * 0.55, cy + r * 0.1, r * 0.22, P.LEMON_DEEP)


def _water_badge(c, cx, cy, r):
    drop = [circle(cx, cy + r * 0.22, r * 0.45),
            Polygon([(cx - r * 0.4, cy + r * 0.05), (cx + r * 0.4, cy + r * 0.05), (cx, cy - r * 0.7)])]
    c.blob(drop, (P.lighter(P.SKY, 0.4), P.SKY_DEEP), width=1.0)
    c.fill(Ellipse(cx - r * 0.25, cy - r * 0.05, cx - r * 0.05, cy + r * 0.3), P.WHITE, 0.8)
    motifs.sparkle(c, cx + r * 0.5, cy - r * 0.45, r * 0.22)


REPAIR_TOOLS = (
    ("mach", P.MINT_DEEP, _machine_badge),
    ("chimney", P.LEMON_DEEP, _chimney_badge),
    ("water", P.SKY_DEEP, _water_badge),
)


def repair_picture(c, tool):
    """Dialog picture of a repair tool: its badge on a soft disc."""
    _, colour, badge = REPAIR_TOOLS[tool]
    c.blob(circle(20, 20, 17), (P.lighter(colour, 0.7), P.lighter(colour, 0.4)), width=1.2)
    badge(c, 20, 20, 15)


def item_cell(c):
    """Background of a shop cell."""
    c.shadow(RoundRect(2, 2, 38, 38, 8), 0, 0.8, 0.8, 0.2)
    c.blob(RoundRect(2, 2, 38, 38, 8), (P.WHITE, P.lighter(P.PINK, 0.75)), outline=P.PINK_DEEP, width=1.2)
    c.fill(RoundRect(5, 4.5, 35, 7, 1.2), P.WHITE, 0.9)


def closed_item(c):
    c.blob(circle(20, 20, 11), (P.lighter(P.GREY, 0.3), P.GREY), outline=P.GREY_DEEP, width=1.1)
    c.text(20, 19.5, "?", 14, P.WHITE, stroke=P.GREY_DEEP, stroke_width=1.0)


def done_mark(c):
    """The bought mark laid over a cell: a green check badge in its corner."""
    c.fill(RoundRect(2, 2, 38, 38, 8), P.WHITE, 0.2)
    c.blob(circle(30, 30, 7.5), (P.lighter(P.MINT_DEEP, 0.3), P.MINT_DEEP), outline=P.WHITE, width=1.3)
    c.stroke([(26.5, 30), (29, 32.8), (33.5, 27)], 1.6, P.WHITE)


def row_button(c):
    """The round level-up button at the end of a flavour row."""
    c.shadow(circle(20, 20, 16), 0, 1.2, 1.2, 0.25)
    c.blob(circle(20, 20, 16), (P.lighter(P.PINK_DEEP, 0.3), P.PINK_DEEP), width=1.6)
    c.fill(Ellipse(10, 7, 26, 15), P.WHITE, 0.45)
    arrow = Polygon([(20, 9), (30, 20), (24, 20), (24, 30), (16, 30), (16, 20), (10, 20)]).inflated(0.8)
    c.blob(arrow, P.WHITE, outline=P.darker(P.PINK_DEEP, 0.3), width=1.0)


def lock(c):
    motifs.padlock(c, 20, 21, 30)
