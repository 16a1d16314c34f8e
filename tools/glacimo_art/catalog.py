"""Every picture of the game: its name, size in points, drawing and home.

A picture with a sheet is a frame of that sprite sheet; the others are image
files of their own. Sizes are design points of the 320 x 480 screen.
"""
from dataclasses import dataclass
from functools import partial
from typing import Callable, Optional

from . import factory, items, motifs, screens, ui
from . import palette as P

BACKGROUND, FOREGROUND, SPRITES = "background", "foreground", "sprites"
SHEETS = (BACKGROUND, FOREGROUND, SPRITES)


@dataclass(frozen=True)
class Picture:
    name: str
    width: float
    height: float
    draw: Callable
    sheet: Optional[str] = None
    units: Optional[float] = None  # drawing width in units when it differs from the size

    @property
    def zoom(self):
        return self.width / self.units if self.units else 1.0


def _button_states(prefix_nor, prefix_pre, size, draw, sheet, prefix_dis=None, units=None):
    """Normal, pressed and (optionally) disabled looks of one button drawing."""
    w, h = size
    pictures = [Picture(prefix_nor, w, h, partial(draw, state=ui.NORMAL), sheet, units),
                Picture(prefix_pre, w, h, partial(draw, state=ui.PRESSED), sheet, units)]
    if prefix_dis:
        pictures.append(Picture(prefix_dis, w, h, ui.disabled(partial(draw, state=ui.NORMAL)), sheet, units))
    return pictures


def _nine_slice(name, size, colour, radius=None):
    return Picture(name, size[0], size[1], partial(ui.nine_slice_frame, colour=colour, radius=radius), BACKGROUND)


def background_sheet():
    pics = [
        _nine_slice("ball_score_bar_bg.png", (60, 36), "#b24a86", radius=14),
        _nine_slice("level_row_bg.png", (48, 48), P.CREAM, radius=10),
        _nine_slice("game_level_bg.png", (60, 60), P.LEMON, radius=14),
        _nine_slice("level_up_dialog_bg.png", (60, 60), P.CREAM, radius=14),
        _nine_slice("cant_level_up_dialog_bg.png", (60, 60), "#e3dcef", radius=14),
        _nine_slice("tool_row_bg.png", (48, 48), "#7a4e3a", radius=12),
        _nine_slice("dialog_share_bg.png", (72, 72), P.CREAM, radius=18),
        Picture("level_row_info.png", 100, 20, screens.row_info_strip, BACKGROUND),
        Picture("gift_date_bar.png", 230, 24, screens.date_bar, BACKGROUND),
        Picture("gift_lock_0.png", 40, 30, partial(screens.day_cell, colour=P.PINK), BACKGROUND),
        Picture("gift_lock_1.png", 40, 30, partial(screens.day_cell, colour=P.SKY), BACKGROUND),
        Picture("gift_today_lock.png", 40, 30, screens.today_cell, BACKGROUND),
        Picture("game_bg_logo.png", 200, 60, screens.logo, BACKGROUND),
        Picture("tool_title_mal.png", 76, 20, partial(ui.ribbon_title, text="維修道具", colour=P.SKY_DEEP),
                BACKGROUND),
        Picture("tool_title_power.png", 76, 20, partial(ui.ribbon_title, text="分享能量", colour=P.LAVENDER_DEEP),
                BACKGROUND),
        Picture("tool_title_mini.png", 76, 20, partial(ui.ribbon_title, text="強化道具", colour=P.PINK_DEEP),
                BACKGROUND),
        Picture("info_title_info.png", 100, 26, partial(ui.ribbon_title, text="統計資訊", colour=P.SKY_DEEP),
                BACKGROUND),
        Picture("dialog_hr_line_ball.png", 160, 14, screens.separator, BACKGROUND),
    ]
    for kind, content in screens.GIFT_CONTENTS.items():
        pics.append(Picture("gift_icon_%s.png" % kind, 40, 30, partial(screens.opened_cell, content=content),
                            BACKGROUND))
    return pics


def foreground_sheet():
    pics = []
    for frame in range(4):
        pics.append(Picture("anim_mach_%02d.png" % (frame + 1), 139, 67, partial(factory.machine, frame=frame),
                            FOREGROUND))
        pics.append(Picture("anim_chimney_%02d.png" % (frame + 1), 93, 118, partial(factory.chimney, frame=frame),
                            FOREGROUND))
    pics.append(Picture("game_water_nor.png", 83, 86, factory.water_tank, FOREGROUND))
    for frame in range(3):
        pics.append(Picture("anim_water_%02d.png" % (frame + 1), 83, 86, partial(factory.water_tank, frame=frame),
                            FOREGROUND))
    for frame in range(5):
        pics.append(Picture("icon_fixing_%d.png" % (frame + 1), 36, 36, partial(factory.fixing_icon, frame=frame),
                            FOREGROUND))
    for index in range(7):
        pics.append(Picture("img_ball_%d.png" % index, 18, 18, partial(factory.ball, index=index), FOREGROUND))
    pics.append(Picture("ic_tab_icon.png", 18, 18, factory.alert_badge, FOREGROUND))
    pics.append(Picture("tut_hand.png", 30, 38, partial(motifs.pointing_hand, cx=15, top=1, size=37), FOREGROUND))
    for index, key in enumerate(("home", "tool", "info", "gift")):
        pics += _button_states("btn_%s_nor.png" % key, "btn_%s_pre.png" % key, (64, 56),
                               partial(screens.tab, index=index), FOREGROUND,
                               None if key == "home" else "btn_%s_dis.png" % key)
    for tool, (key, colour, badge) in enumerate(items.REPAIR_TOOLS):
        draw = partial(ui.round_button, colour=colour, draw_icon=badge)
        pics += _button_states("btn_tool_%s.png" % key, "btn_tool_%s_pre.png" % key, (36, 36), draw, FOREGROUND)
    pics += _button_states("btn_tool_magic.png", "btn_tool_magic_pre.png", (84, 32), screens.magic_button,
                           FOREGROUND)
    pics += _button_states("btn_drawer_nor.png", "btn_drawer_pre.png", (28, 96), screens.drawer_handle, FOREGROUND,
                           "btn_drawer_dis.png")
    pics += _button_states("btn_tut_confirm.png", "btn_tut_confirm_pre.png", (140, 50),
                           screens.confirm_check_button, FOREGROUND)
    pics += _button_states("btn_close_nor.png", "btn_close_pre.png", (26, 26), screens.close_button, FOREGROUND)
    pics += _button_states("btn_level_up_confirm_nor.png", "btn_level_up_confirm_pre.png", (100, 34),
                           partial(ui.label_button, text="購買", colour=P.PINK_DEEP), FOREGROUND)
    for network in ("fb", "line"):
        # Greyed while a boost or its cool-down keeps sharing shut.
        pics += _button_states("btn_share_%s.png" % network, "btn_share_%s_pre.png" % network, (70, 34),
                               partial(screens.share_button, network=network), FOREGROUND,
                               "btn_share_%s_dis.png" % network)
    for side, direction in (("left", 1), ("right", -1)):
        pics += _button_states("gift_top_%s_nor.png" % side, "gift_top_%s_pre.png" % side, (40, 40),
                               partial(screens.arrow_button, direction=direction), FOREGROUND)
    return pics


def sprites_sheet():
    unit = items.UNITS
    pics = []
    for index in range(14):
        pics.append(Picture("level_closet_%d.png" % (index + 1), 40, 40,
                            partial(items.flavour_picture, index=index), SPRITES, unit))
    for cell in range(48):
        draw = partial(items.tool_item, cell=cell)
        # The dialogs show the item of shop cell i as closet picture 101 + i.
        pics.append(Picture("level_closet_%d.png" % (101 + cell), 40, 40, draw, SPRITES, unit))
        pics.append(Picture("tool_item_%02d.png" % (cell + 1), 45, 45, draw, SPRITES, unit))
    for tool in range(3):
        pics.append(Picture("level_closet_%d.png" % (152 + tool), 40, 40, partial(items.repair_picture, tool=tool),
                            SPRITES, unit))
    pics += [
        Picture("tool_item_bg.png", 45, 45, items.item_cell, SPRITES, unit),
        Picture("tool_item_closed.png", 45, 45, items.closed_item, SPRITES, unit),
        Picture("tool_item_done.png", 45, 45, items.done_mark, SPRITES, unit),
        Picture("level_lock.png", 36, 36, items.lock, SPRITES, unit),
        Picture("btn_level_row_nor.png", 40, 40, items.row_button, SPRITES, unit),
        Picture("dialog_ball_enough.png", 20, 20, partial(screens.ball_icon, enough=True), SPRITES),
        Picture("dialog_ball_insufficent.png", 20, 20, partial(screens.ball_icon, enough=False), SPRITES),
    ]
    return pics


def image_files():
    pics = [
        Picture("splash.png", 320, 480, screens.splash),
        Picture("main_background.png", 320, 480, screens.main_background),
        Picture("bg_game_ball_pool.png", 220, 260, factory.pool),
        Picture("gift_month_bg.png", 230, 200, screens.month_background),
        Picture("dialog_coupon_bg.png", 240, 340, screens.coupon_frame),
        Picture("dialog_no_gift.png", 240, 180, screens.dialog_no_gift),
        Picture("dialog_gift_ball_bg.png", 240, 180, screens.dialog_gift_ball),
        Picture("info_link_img.png", 160, 32, screens.info_link),
    ]
    for name, (colour, accent, seed) in screens.containers().items():
        pics.append(Picture(name, 250, 360, partial(factory.container, colour=colour, accent=accent, seed=seed)))
    for number in range(1, 9):
        # The drawer's page shows inside the open drawer, which leaves it less room.
        width = 210 if number == 3 else 260
        pics.append(Picture("tut_page_%d.png" % number, width, 200, partial(screens.tutorial_page, number=number)))
    return pics


def all_pictures():
    return background_sheet() + foreground_sheet() + sprites_sheet() + image_files()
