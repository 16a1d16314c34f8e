"""Full pictures: splash, backgrounds, logo, tutorial pages, dialogs, gift
calendar parts, tab icons and the other captioned pictures."""
import math

from . import factory, items, motifs, ui
from . import palette as P
from .shapes import Capsule, Ellipse, Polygon, RoundRect, circle

GAME_TITLE = "冰淇淋工廠"
GAME_TITLE_LATIN = "Glacimo Factory"


def _candy_stripes(c, colour_a, colour_b, width):
    c.fill(RoundRect(0, 0, c.width, c.height, 0), (colour_a, P.lighter(colour_a, 0.4)))
    x = 0.0
    while x < c.width:
        c.fill(RoundRect(x, 0, x + width / 2, c.height, 0), colour_b, 0.35)
        x += width


def main_background(c):
    _candy_stripes(c, P.lighter(P.PINK, 0.45), P.WHITE, 28)
    for i, (x, y, w) in enumerate(((50, 40, 90), (250, 80, 110), (120, 150, 70), (280, 430, 80), (40, 440, 100))):
        motifs.cloud(c, x, y, w, P.WHITE, 0.75)
    motifs.sprinkles(c, (0, 0, c.width, c.height), 90, 7, length=5, width=1.8, opacity=0.45)
    c.fill(RoundRect(0, c.height - 70, c.width, c.height, 0), (P.lighter(P.MINT, 0.3), P.MINT))
    for i in range(12):
        c.fill(circle(i * 30 + 5, c.height - 70, 17), P.lighter(P.MINT, 0.3))


def logo(c):
    """Game title in puffy letters with a cone on each side."""
    cx = c.width / 2
    c.shadow(RoundRect(22, 8, c.width - 22, c.height - 6, 20), 0, 1.5, 1.5, 0.25)
    ui.panel(c, 22, 8, c.width - 22, c.height - 6, P.PINK, 20, rim=2.5, shadow=False)
    c.text(cx, 28, GAME_TITLE, 22, P.WHITE, stroke=P.PINK_DEEP, stroke_width=2.6)
    c.text(cx, 45.5, GAME_TITLE_LATIN, 8.5, P.TEXT)
    for side, flavour in ((-1, 1), (1, 11)):
        x = cx + side * (c.width / 2 - 18)
        items.treat(c, flavour, cx=x, base=c.height - 4, scale=1.25)
    motifs.sparkle(c, cx - 62, 12, 4, P.LEMON_DEEP)
    motifs.sparkle(c, cx + 66, 48, 3.5, P.LEMON_DEEP)


def splash(c):
    cx = c.width / 2
    c.fill(RoundRect(0, 0, c.width, c.height, 0), (P.lighter(P.SKY, 0.3), P.lighter(P.PINK, 0.4)))
    for x, y, w in ((70, 70, 100), (250, 120, 120), (90, 390, 90), (260, 420, 100)):
        motifs.cloud(c, x, y, w, P.WHITE, 0.85)
    # A giant soft-serve cone in the middle.
    c.glow(circle(cx, 265, 85), P.WHITE, 20, 0.8)
    motifs.cone(c, cx, 290, 80, 112)
    for i, (r, dy) in enumerate(((46, 0), (38, -52), (28, -96))):
        motifs.scoop(c, cx + (4 if i % 2 else -3), 270 + dy, r, (P.PINK, P.MINT, P.LAVENDER)[i], outline_width=2)
    motifs.face(c, cx, 276, 60, "happy")
    c.blob(circle(cx + 4, 148, 9), (P.CHERRY, P.darker(P.CHERRY, 0.1)), width=1.8)
    c.stroke([(cx + 4, 140), (cx + 10, 128)], 1.6, P.CHOCOLATE)
    motifs.sprinkles(c, (cx - 60, 160, cx + 60, 300), 40, 11, length=5, width=1.6)
    c.text(cx, 60, GAME_TITLE, 40, P.WHITE, stroke=P.PINK_DEEP, stroke_width=4)
    c.text(cx, 96, GAME_TITLE_LATIN, 15, P.TEXT, stroke=P.WHITE, stroke_width=2)
    for x, y, r in ((60, 180, 6), (262, 200, 7), (70, 320, 5), (250, 330, 6), (160, 20, 4)):
        motifs.sparkle(c, x, y, r, P.LEMON_DEEP)
    c.text(cx, 446, "準備冰淇淋中…", 13, P.TEXT, stroke=P.WHITE, stroke_width=2)


def containers():
    """The four big screen panels: colour, awning accent, sprinkle seed."""
    return {
        "bg_game_container.png": (P.PINK, P.PINK_DEEP, 21),
        "bg_tool_container.png": (P.MINT, P.MINT_DEEP, 22),
        "bg_gift_container.png": (P.LAVENDER, P.LAVENDER_DEEP, 23),
        "bg_info_container.png": (P.SKY, P.SKY_DEEP, 24),
    }


def card(c, header, accent):
    """A dialog card with a rounded header band; returns the top of its body."""
    ui.panel(c, 3, 3, c.width - 3, c.height - 3, P.CREAM, 16, rim=3)
    c.fill(RoundRect(6, 6, c.width - 6, 34, 13), (P.lighter(accent, 0.2), accent))
    c.fill(RoundRect(12, 8, c.width - 12, 11, 1.5), P.WHITE, 0.5)
    c.text(c.width / 2, 19.5, header, 15, P.WHITE, stroke=P.darker(accent, 0.35), stroke_width=1.8)
    return 40


# Tutorial pages: header, body text, the helper that illustrates the step.
def _illustrate_pool(c, x, y):
    c.blob(RoundRect(x - 20, y - 4, x + 20, y + 14, 8), ("#e9fbff", "#bfeaf7"), width=1.2)
    c.blob(RoundRect(x - 22, y - 7, x + 22, y - 1, 3), P.MINT_DEEP, width=1.0)
    for i, colour in enumerate(factory.BALL_FLAVOURS[:3]):
        c.blob(circle(x - 10 + i * 10, y + 6, 5), colour, width=0.9)
    motifs.pointing_hand(c, x + 8, y + 4, 26)


def _illustrate_drawer(c, x, y):
    c.blob(RoundRect(x - 4, y - 18, x + 12, y + 18, 6), (P.LEMON, P.LEMON_DEEP), width=1.2)
    c.stroke([(x + 7, y - 5), (x + 1, y), (x + 7, y + 5)], 1.6, P.WHITE)
    motifs.pointing_hand(c, x - 10, y + 2, 24)


def _illustrate_flavour(c, x, y):
    items.treat(c, 0, cx=x, base=y + 22, scale=1.3)
    c.blob(circle(x + 15, y + 10, 6), P.PINK_DEEP, width=1.0)
    c.text(x + 15, y + 9.6, "+", 9, P.WHITE)


def _illustrate_fault(c, x, y):
    motifs.wrench(c, x, y + 2, 26, -135)
    motifs.lightning(c, x + 12, y - 10, 12)
    motifs.sparkle(c, x - 14, y - 10, 4, P.LEMON_DEEP)


def _illustrate_chimney(c, x, y):
    c.blob(RoundRect(x - 6, y - 6, x + 6, y + 20, 2), (P.lighter(P.LAVENDER, 0.2), P.LAVENDER_DEEP), width=1.1)
    c.blob(RoundRect(x - 8, y - 9, x + 8, y - 4, 2), P.PINK_DEEP, width=1.1)
    for dx, dy, r in ((-2, -14, 5), (-10, -19, 6), (-20, -16, 5)):
        c.blob(circle(x + dx, y + dy, r), "#5b5260", outline="#2f2833", width=0.8)
    motifs.pointing_hand(c, x + 16, y + 2, 22)


def _illustrate_stats(c, x, y):
    _chart_icon(c, x, y + 2, 16)


def _illustrate_gift(c, x, y):
    motifs.gift_box(c, x, y + 4, 34, P.PINK, P.SKY_DEEP)
    c.text(x, y + 25, "200粒", 9, P.PINK_DEEP, stroke=P.WHITE, stroke_width=1.2)


def _illustrate_tabs(c, x, y):
    for i, (colour, icon) in enumerate(TAB_LOOKS):
        tx = x - 27 + i * 18
        c.blob(RoundRect(tx - 8, y - 8, tx + 8, y + 8, 4), colour, width=1.0)
        icon(c, tx, y, 5)
    motifs.sparkle(c, x + 32, y - 14, 4, P.LEMON_DEEP)


TUTORIAL_PAGES = (
    ("歡迎來到冰淇淋工廠！", "點一下下方的冰淇淋池，\n就會做出一粒冰淇淋。\n先做出 15 粒吧！", _illustrate_pool),
    ("打開口味抽屜", "冰淇淋夠多了！\n點一下右邊的抽屜把手，\n看看可以買哪些口味。", _illustrate_drawer),
    ("買下第一個口味", "按下第一個口味右邊的\n升級按鈕，買下它，\n工廠就會自動生產囉！", _illustrate_flavour),
    ("小心機器故障", "工廠開始自動生產了！\n不過機器偶爾會壞掉，\n壞掉時要趕快修理喔。", _illustrate_fault),
    ("排氣孔壞掉了！", "排氣孔冒出黑煙，\n冰淇淋正在融化！\n快按排氣孔維修按鈕。", _illustrate_chimney),
    ("修好了，做得好！", "現在可以打開下方的\n「統計」分頁，查看\n工廠的各種紀錄。", _illustrate_stats),
    ("送你 200 粒冰淇淋", "用這些冰淇淋買下\n「草莓牛奶」口味，\n讓工廠產量更高吧！", _illustrate_gift),
    ("全部分頁都開放了！", "商店、統計和禮物分頁\n都能使用了，打造最棒\n的冰淇淋工廠吧！", _illustrate_tabs),
)


def tutorial_page(c, number):
    header, body, illustrate = TUTORIAL_PAGES[number - 1]
    top = card(c, header, P.PINK_DEEP)
    c.text(c.width - 22, 19.5, "%d/8" % number, 9, P.WHITE)
    # Body text on the left, picture on the right; the lower part stays free
    # for the confirm button the game puts over the page.
    picture_x = c.width - 50
    # Narrow pages take a smaller hand so the lines keep clear of the border.
    c.text((picture_x - 30) / 2 + 4, top + 32, body, 12.5 if c.width >= 240 else 11, P.TEXT, spacing=0.3)
    c.fill(circle(picture_x, top + 32, 30), P.lighter(P.PINK, 0.7))
    illustrate(c, picture_x, top + 30)
    motifs.sprinkles(c, (20, c.height - 32, c.width - 20, c.height - 12), 12, number, length=3, width=1.1,
                     opacity=0.6)


def dialog_no_gift(c):
    top = card(c, "這天沒有禮物", P.LAVENDER_DEEP)
    motifs.gift_box(c, c.width / 2, top + 48, 58, P.LAVENDER, P.PINK_DEEP, lid_open=True)
    c.fill(Ellipse(c.width / 2 - 18, top + 36, c.width / 2 + 18, top + 46), P.darker(P.LAVENDER, 0.35), 0.5)
    c.text(c.width / 2, top + 104, "禮物盒空空的…\n明天再來試試手氣吧！", 13, P.TEXT, spacing=0.3)


def dialog_gift_ball(c):
    card(c, "恭喜獲得冰淇淋！", P.PINK_DEEP)
    cx = c.width / 2
    c.fill(RoundRect(30, 60, c.width - 30, 120, 14), P.WHITE, 0.8)
    for i, side in enumerate((-1, 1)):
        items.treat(c, 1 + i * 4, cx=cx + side * 92, base=c.height - 18, scale=1.4)
    motifs.sprinkles(c, (50, c.height - 40, c.width - 50, c.height - 14), 18, 31, length=3, width=1.2)
    c.text(cx, c.height - 30, "已存入你的冰淇淋池", 10, P.TEXT)


def coupon_frame(c):
    ui.panel(c, 3, 3, c.width - 3, c.height - 3, P.CREAM, 18, rim=4)
    # Ticket notches down both sides.
    for y in range(40, int(c.height) - 30, 30):
        for x in (3, c.width - 3):
            c.blob(circle(x, y, 4), P.lighter(P.LAVENDER, 0.5), outline=P.OUTLINE, width=1.0)


def date_bar(c):
    ui.panel(c, 1.5, 1.5, c.width - 1.5, c.height - 1.5, P.LEMON, (c.height - 3) / 2, rim=2, shadow=False)


def month_background(c):
    """The calendar sheet behind the thirty day cells."""
    ui.panel(c, 2, 2, c.width - 2, c.height - 2, P.WHITE, 12, rim=3)
    for i in range(6):
        c.fill(RoundRect(8, 8 + i * 31.3, c.width - 8, 8 + i * 31.3 + 0.8, 0.4), P.LAVENDER, 0.5)
    for x in (40, 80, 150, 190):
        c.blob(Capsule((x, -1), (x, 6), 2.2), P.STEEL_DEEP, width=0.8)


def day_cell(c, colour):
    """A closed day of the calendar: a little wrapped present."""
    c.blob(RoundRect(1.5, 1.5, c.width - 1.5, c.height - 1.5, 6), (P.lighter(colour, 0.5), P.lighter(colour, 0.2)),
           width=1.1)
    motifs.gift_box(c, c.width / 2, c.height / 2 + 2, c.height * 0.58, colour, P.WHITE)


def today_cell(c):
    c.glow(RoundRect(2, 2, c.width - 2, c.height - 2, 6), P.LEMON_DEEP, 2, 0.9)
    c.blob(RoundRect(1.5, 1.5, c.width - 1.5, c.height - 1.5, 6), (P.LEMON, P.LEMON_DEEP), width=1.2)
    motifs.gift_box(c, c.width / 2 - 5, c.height / 2 + 2, c.height * 0.6, P.PINK, P.SKY_DEEP)
    c.blob(RoundRect(c.width - 17, 3, c.width - 3, 12, 3), P.CHERRY, outline=P.WHITE, width=0.8)
    c.text(c.width - 10, 7.3, "今天", 5.5, P.WHITE)


def opened_cell(c, content):
    """A day whose gift was opened; content draws what was inside."""
    c.blob(RoundRect(1.5, 1.5, c.width - 1.5, c.height - 1.5, 6), (P.WHITE, P.lighter(P.MINT, 0.4)), width=1.1)
    content(c, c.width / 2, c.height / 2)


def _empty_box(c, cx, cy):
    motifs.gift_box(c, cx, cy + 3, 18, P.GREY, P.LAVENDER, lid_open=True)


def _ball_gift(c, cx, cy):
    motifs.scoop(c, cx, cy, 8.5, P.PINK, mood="happy", outline_width=1.0)


def _coupon_gift(c, cx, cy):
    ticket = RoundRect(cx - 13, cy - 7, cx + 13, cy + 7, 2)
    c.blob(ticket, (P.lighter(P.ORANGE, 0.3), P.ORANGE), width=1.0)
    for y in (cy - 7, cy + 7):
        c.fill(circle(cx + 5, y, 2), P.WHITE)
    c.stroke([(cx + 5, cy - 4), (cx + 5, cy + 4)], 0.6, P.WHITE)
    c.text(cx - 4, cy - 0.3, "券", 8, P.WHITE)


GIFT_CONTENTS = {"open": _empty_box, "ball": _ball_gift, "coupon": _coupon_gift}


def arrow_button(c, direction, state):
    def icon(cv, cx, cy, r):
        d = r * 0.42 * direction
        cv.blob(Polygon([(cx + d, cy - r * 0.5), (cx - d, cy), (cx + d, cy + r * 0.5)]).inflated(1.2), P.WHITE,
                outline=P.darker(P.LAVENDER_DEEP, 0.3), width=1.0)
    ui.round_button(c, P.LAVENDER_DEEP, state, icon)


def close_button(c, state):
    def icon(cv, cx, cy, r):
        d = r * 0.36
        for a, b in (((cx - d, cy - d), (cx + d, cy + d)), ((cx - d, cy + d), (cx + d, cy - d))):
            cv.stroke([a, b], r * 0.32, P.WHITE)
    ui.round_button(c, P.CHERRY, state, icon)


def confirm_check_button(c, state):
    ui.label_button(c, "確定", P.MINT_DEEP, state)


# Tab icons: each draws at (cx, cy) with radius r.
def _home_icon(c, cx, cy, r):
    c.blob(Polygon([(cx - r * 1.1, cy - r * 0.05), (cx, cy - r * 1.05), (cx + r * 1.1, cy - r * 0.05)]).inflated(r * 0.12),
           P.CHERRY, outline=P.WHITE, width=r * 0.14)
    c.blob(RoundRect(cx - r * 0.8, cy - r * 0.2, cx + r * 0.8, cy + r * 0.85, r * 0.15), P.WHITE, width=r * 0.1)
    c.fill(RoundRect(cx - r * 0.25, cy + r * 0.2, cx + r * 0.25, cy + r * 0.85, r * 0.1), P.PINK_DEEP)


def _shop_icon(c, cx, cy, r):
    arc = [(cx + r * 0.4 * math.cos(math.radians(a)), cy - r * 0.35 - r * 0.45 * math.sin(math.radians(a)))
           for a in range(0, 181, 20)]
    c.stroke(arc, r * 0.16, P.WHITE)
    c.blob(RoundRect(cx - r * 0.85, cy - r * 0.35, cx + r * 0.85, cy + r * 0.9, r * 0.2), P.WHITE, width=r * 0.1)
    motifs.scoop(c, cx, cy + r * 0.25, r * 0.42, P.PINK, outline_width=r * 0.08)


def _chart_icon(c, cx, cy, r):
    for i, (h, colour) in enumerate(((0.6, P.MINT_DEEP), (1.1, P.PINK_DEEP), (1.6, P.LEMON_DEEP))):
        x = cx - r * 0.7 + i * r * 0.7
        c.blob(RoundRect(x - r * 0.26, cy + r * 0.85 - h * r, x + r * 0.26, cy + r * 0.85, r * 0.12), colour,
               outline=P.WHITE, width=r * 0.12)


def _gift_icon(c, cx, cy, r):
    motifs.gift_box(c, cx, cy + r * 0.1, r * 1.8, P.WHITE, P.CHERRY)


TAB_LOOKS = ((P.PINK_DEEP, _home_icon), (P.MINT_DEEP, _shop_icon), (P.SKY_DEEP, _chart_icon),
             (P.LAVENDER_DEEP, _gift_icon))
TAB_CAPTIONS = ("工廠", "商店", "統計", "禮物")


def tab(c, index, state):
    colour, icon = TAB_LOOKS[index]
    ui.tab_button(c, TAB_CAPTIONS[index], colour, state, icon)


def drawer_handle(c, state):
    """The drawer's handle at the right edge: a tab with an arrow and 口味."""
    colour = P.LEMON_DEEP
    sink = 1.0 if state == ui.PRESSED else 0.0
    base = P.darker(colour, 0.12) if state == ui.PRESSED else colour
    body = RoundRect(2, 2 + sink, c.width + 10, c.height - 2 + sink, 12)
    c.shadow(body, -1, 1, 1.2, 0.25)
    c.blob(body, (P.lighter(base, 0.4), base), width=1.4)
    c.fill(RoundRect(6, 8 + sink, 10, c.height - 8 + sink, 2), P.WHITE, 0.45)
    mid = c.height / 2 + sink
    c.stroke([(c.width / 2 + 4, mid - 32), (c.width / 2 - 3, mid - 25), (c.width / 2 + 4, mid - 18)], 2.2, P.WHITE)
    c.text(c.width / 2 + 1, mid + 8, "口\n味", 12, P.WHITE, stroke=P.darker(colour, 0.35), stroke_width=1.5,
           spacing=0.05)
    for dy in (30, 36):
        c.fill(circle(c.width / 2 + 1, mid + dy, 1.6), P.WHITE, 0.8)


def share_button(c, network, state):
    if network == "fb":
        colour, mark, caption = "#5b7fd6", "f", "Facebook"
    else:
        colour, mark, caption = "#3dc46b", "L", "LINE"
    m = 1.5
    sink = ui.button_face(c, m, m, c.width - m, c.height - m, colour, state, radius=10)
    cy = c.height / 2 - 0.8 + sink
    c.blob(RoundRect(7, cy - 9, 25, cy + 9, 5), P.WHITE, outline=P.darker(colour, 0.3), width=0.9)
    c.text(16, cy + 0.5, mark, 14, colour)
    c.text(c.width / 2 + 9, cy, caption, 9.5 if network == "fb" else 11, P.WHITE, stroke=P.darker(colour, 0.35),
           stroke_width=1.2)


def magic_button(c, state):
    m = 1.5
    sink = ui.button_face(c, m, m, c.width - m, c.height - m, P.LAVENDER_DEEP, state)
    cy = c.height / 2 - 0.8 + sink
    c.stroke([(12, cy + 8), (20, cy - 4)], 2, P.CHOCOLATE_LIGHT)
    c.blob(Polygon([(20, cy - 11), (22.5, cy - 6), (28, cy - 5.5), (24, cy - 2), (25, cy + 3.5), (20, cy + 1),
                    (15, cy + 3.5), (16, cy - 2), (12, cy - 5.5), (17.5, cy - 6)]), (P.LEMON, P.LEMON_DEEP), width=0.8)
    c.text(c.width / 2 + 8, cy, "分享加速", 11, P.WHITE, stroke=P.darker(P.LAVENDER_DEEP, 0.35), stroke_width=1.3)


def info_link(c):
    """The button to the game's fan page."""
    m = 1.5
    ui.button_face(c, m, m, c.width - m, c.height - m, "#5b7fd6", ui.NORMAL, radius=10)
    cy = c.height / 2 - 0.8
    motifs.hearts(c, 18, cy, 12, P.PINK)
    c.text(c.width / 2 + 8, cy, "加入我們的粉絲專頁", 11, P.WHITE, stroke="#3a5ab0", stroke_width=1.2)


def separator(c):
    y = c.height / 2
    for x in range(6, int(c.width) - 4, 8):
        if abs(x - c.width / 2) > 12:
            c.fill(circle(x, y, 1.6), P.PINK, 0.9)
    motifs.scoop(c, c.width / 2, y + 0.5, 5.5, P.PINK, outline_width=0.8)


def ball_icon(c, enough):
    colour = P.PINK if enough else P.GREY
    motifs.scoop(c, c.width / 2, c.height / 2 + 0.5, c.width / 2 - 2.5, colour, mood="happy" if enough else "sad",
                 outline_width=1.0)


def row_info_strip(c):
    c.fill(RoundRect(0, 0, c.width, c.height, 0), (P.with_alpha(P.WHITE, 170), P.with_alpha(P.lighter(P.PINK, 0.6), 220)))
    c.fill(RoundRect(0, 0, c.width, 1, 0), P.PINK, 0.6)
