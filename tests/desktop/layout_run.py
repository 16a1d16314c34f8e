#!/usr/bin/env python3
"""Runs the game headless on screens of many shapes, with a screenshot and a
scene dump of each, and checks that the production screen, the tutorial pages,
the drawer, the level-up dialog, the shop, statistics and gift screens, the tab
bar and the shop's dialogs lie inside what the screen shows and inside their
own panels."""

import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngcheck import png_size  # noqa: E402
from savefiles import write_save  # noqa: E402

GAME = sys.argv[1]
FRAMES = [(480, 800), (540, 960), (720, 1280), (1080, 2400), (1440, 3040), (1536, 2048), (2048, 1536)]
# Rounding of pictures to whole pixels moves edges by a fraction of a point.
SLACK = 0.5
failures = []

PLAYING = {"tutorial_step": 15, "total_ball": "500000", "total_birth": "50", "row_level_0": 5, "water_error": 1}
STATES = {
    "first page": {"tutorial_step": 0},
    "playing during a fault": PLAYING,
    "a balance of 10^19 balls": dict(PLAYING, total_ball="1" + "0" * 21, water_error=0),
    "drawer page": {"tutorial_step": 3},
}


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def nodes_by_name(tree):
    found = {}

    def walk(node, shown):
        shown = shown and node["visible"]
        # Two screens may use one name (their logos); the one shown is the one checked.
        if node["name"] and (node["name"] not in found or (shown and not found[node["name"]]["shown"])):
            found[node["name"]] = dict(node, shown=shown)
        for child in node["children"]:
            walk(child, shown)

    walk(tree, True)
    return found


def edges(box):
    return box["x"], box["y"], box["x"] + box["width"], box["y"] + box["height"]


def inside(inner, outer):
    left, bottom, right, top = edges(inner)
    outer_left, outer_bottom, outer_right, outer_top = edges(outer)
    return (left >= outer_left - SLACK and bottom >= outer_bottom - SLACK and right <= outer_right + SLACK
            and top <= outer_top + SLACK)


def overlap(first, second):
    left, bottom, right, top = edges(first)
    other_left, other_bottom, other_right, other_top = edges(second)
    return left < other_right and other_left < right and bottom < other_top and other_bottom < top


def centre(box):
    return box["x"] + box["width"] / 2, box["y"] + box["height"] / 2


class Run:
    """One run of the game on one frame from one saved state, and what it left."""

    def __init__(self, folder, frame, state, script=None, seconds=2, wheel=None):
        self.frame = frame
        self.label = "%dx%d" % frame
        name = "%s-%d" % (self.label, len(os.listdir(folder)))
        data = os.path.join(folder, name)
        write_save(data, state)
        self.shot = os.path.join(data, "shot.png")
        dump = os.path.join(data, "scene.json")
        arguments = [GAME, "--headless", "--seconds", str(seconds), "--frame", self.label, "--data-dir", data,
                     "--screenshot", self.shot, "--dump-scene", dump, "--seed", "3"]
        if script or wheel:
            script_file = os.path.join(data, "touches.txt")
            with open(script_file, "w") as f:
                f.write("".join("%s tap %.1f %.1f\n" % touch for touch in script or []))
                if wheel:
                    f.write("%s wheel %.1f %.1f %s\n" % wheel)
            arguments += ["--script", script_file]
        result = subprocess.run(arguments, capture_output=True, text=True, timeout=60)
        check(result.returncode == 0, "%s exits with 0: %s" % (self.label, result.stderr[-1500:]))
        with open(dump) as f:
            tree = json.load(f)
        self.visible = tree["visibleArea"]
        self.nodes = nodes_by_name(tree)

    def box(self, name):
        node = self.nodes.get(name)
        check(node is not None, "%s: the scene has %s" % (self.label, name))
        return node["box"] if node else {"x": 0, "y": 0, "width": 0, "height": 0}

    def shown(self, name):
        return self.nodes.get(name, {}).get("shown", False)

    def on_screen(self, names):
        for name in names:
            check(self.shown(name), "%s: %s is shown" % (self.label, name))
            check(inside(self.box(name), self.visible), "%s: %s %s lies inside the visible area %s" % (
                self.label, name, self.box(name), self.visible))

    def within(self, names, container):
        for name in names:
            check(inside(self.box(name), self.box(container)), "%s: %s %s lies inside %s %s" % (
                self.label, name, self.box(name), container, self.box(container)))


def check_visible_area(run):
    width, height = run.frame
    visible = run.visible
    check(visible["width"] >= 270 - SLACK and visible["height"] >= 480 - SLACK,
          "%s: at least 270 x 480 points are visible, got %s" % (run.label, visible))
    check(abs(visible["width"] / visible["height"] - width / height) < 1e-3,
          "%s: the visible area has the frame's shape" % run.label)
    check(abs(centre(visible)[0] - 160) < 1e-3 and abs(centre(visible)[1] - 240) < 1e-3,
          "%s: the visible area is centred on the design" % run.label)
    check(png_size(run.shot) == run.frame, "%s: the screenshot has the frame's size" % run.label)


def check_factory(run):
    run.on_screen(["container", "pool", "scoreBar", "balanceLabel", "rateLabel", "logo", "machinePicture",
                   "chimneyPicture", "waterAnimation", "machineRepairButton", "chimneyRepairButton",
                   "waterRepairButton", "drawerHandle"])
    run.within(["pool", "scoreBar", "machinePicture", "chimneyPicture", "waterAnimation", "machineRepairButton",
                "chimneyRepairButton", "waterRepairButton"], "container")
    run.within(["balanceLabel", "rateLabel"], "scoreBar")
    check(not overlap(run.box("logo"), run.box("pool")), "%s: the logo stays clear of the pool" % run.label)


TABS = ["btn_home_nor.png", "btn_tool_nor.png", "btn_info_nor.png", "btn_gift_nor.png"]
# What each tab's screen shows: its panel, the parts that lie in it, and the parts that lie elsewhere on screen.
SCREENS = {
    "btn_tool_nor.png": ("toolContainer", ["shopScroll", "magicButton"], ["shopLogo"]),
    "btn_info_nor.png": ("infoPanel", ["infoRowPanel", "infoTitle", "infoLink", "infoRow7Value"], ["infoLogo"]),
    "btn_gift_nor.png": ("giftContainer", ["monthBackground", "dateBar", "day_1", "day_30", "previousMonth", "nextMonth"],
                         ["logo"]),
}


def check_tab_bar(run):
    run.on_screen(TABS)
    for tab in TABS:
        check(not overlap(run.box(tab), run.box("container")), "%s: %s stays clear of the container" % (run.label, tab))
    widths = [run.box(tab)["width"] for tab in TABS]
    check(max(widths) <= 68, "%s: the tabs keep their size, %s points wide" % (run.label, widths))


def check_tab_screen(run, tab):
    panel, inner, outer = SCREENS[tab]
    run.on_screen([panel] + inner + outer)
    # On screens taller than 9:16 the panel reaches down to the tab bar, leaving no bare band above it.
    tabs_top = max(run.box(name)["y"] + run.box(name)["height"] for name in TABS)
    gap = run.box(panel)["y"] - tabs_top
    check(0 <= gap <= 3, "%s: %s stands just above the tab bar, %.1f points above it" % (run.label, panel, gap))
    run.within(inner, panel)
    for name in outer:
        check(not overlap(run.box(name), run.box(panel)), "%s: %s stays clear of %s" % (run.label, name, panel))


def check_centred_dialog(run, background, parts):
    run.on_screen([background] + parts)
    run.within(parts, background)
    dialog_x, dialog_y = centre(run.box(background))
    screen_x, screen_y = centre(run.visible)
    check(abs(dialog_x - screen_x) <= SLACK and abs(dialog_y - screen_y) <= SLACK,
          "%s: %s is centred on the screen, at %.1f, %.1f" % (run.label, background, dialog_x, dialog_y))


def check_big_balance(run):
    run.within(["balanceLabel", "rateLabel"], "scoreBar")
    # Clear of the bar's rim, not on it.
    for name in ["balanceLabel", "rateLabel"]:
        check(inside(run.box(name), shrunk(run.box("scoreBar"), 2)), "%s: %s %s stays off the score bar's rim %s" % (
            run.label, name, run.box(name), run.box("scoreBar")))


def check_first_page(run):
    run.on_screen(["tut_page_1.png", "tutConfirmButton"])
    run.within(["tutConfirmButton"], "tut_page_1.png")


def check_drawer_page(run):
    run.on_screen(["tut_page_3.png", "drawerTutConfirmButton", "drawerBackground"])
    run.within(["tut_page_3.png"], "drawerBackground")
    run.within(["drawerTutConfirmButton"], "tut_page_3.png")


def check_dialog(run):
    run.on_screen(["dialogBackground", "closeButton", "confirmButton", "pictureSprite"])
    run.within(["closeButton", "confirmButton", "pictureSprite", "descriptionLabel", "costLabel"], "dialogBackground")
    dialog_x, dialog_y = centre(run.box("dialogBackground"))
    screen_x, screen_y = centre(run.visible)
    check(abs(dialog_x - screen_x) <= 5 + SLACK and abs(dialog_y - screen_y) <= SLACK,
          "%s: the dialog is centred on the screen, at %.1f, %.1f" % (run.label, dialog_x, dialog_y))
    # The text's line box has leading above its letters; the picture must stay clear of the letters.
    check(run.box("pictureSprite")["y"] >= centre(run.box("descriptionLabel"))[1],
          "%s: the dialog's picture leaves its text clear" % run.label)


def check_dialogs_behind_tabs(folder, frame, playing, shop):
    """While a dialog is open a tap on a tab does not switch screens; it closes the dialog, as a tap outside does."""
    shop_tab, home_tab, info_tab = (tap_at(playing, tab) for tab in ["btn_tool_nor.png", "btn_home_nor.png",
                                                                      "btn_info_nor.png"])
    left = Run(folder, frame, PLAYING, [(1.0,) + shop_tab, (1.5,) + tap_at(shop, "repairButton_0"),
                                        (1.9,) + home_tab], seconds=2.1)
    check(left.shown("toolContainer") and not left.shown("dialogBackground"),
          "%s: a tap on a tab while a shop dialog is open closes the dialog and stays in the shop" % left.label)
    shared = Run(folder, frame, PLAYING, [(1.0,) + shop_tab, (1.5,) + tap_at(shop, "magicButton"),
                                          (1.9,) + info_tab], seconds=2.1)
    check(shared.shown("toolContainer") and not shared.shown("shareBackground") and not shared.shown("infoPanel"),
          "%s: the share dialog is modal: the statistics tab under it does not switch screens" % shared.label)


def shrunk(box, by):
    return {"x": box["x"] + by, "y": box["y"] + by, "width": box["width"] - 2 * by, "height": box["height"] - 2 * by}


def check_dialog_texts(run, what):
    """The price, the description and the picture of a shop or drawer dialog lie inside its box, the picture
    clear above the text, and a refusal's reason on one line inside it too."""
    box = shrunk(run.box("dialogBackground"), 8)
    for name in ["costLabel", "descriptionLabel", "pictureSprite"] + (["messageLabel"] if run.shown("messageLabel") else []):
        check(inside(run.box(name), box), "%s, %s: %s %s lies inside the dialog's border %s" % (
            run.label, what, name, run.box(name), box))
    description = run.box("descriptionLabel")
    check(run.box("pictureSprite")["y"] >= description["y"] + description["height"] - SLACK,
          "%s, %s: the picture %s stands clear above the description %s" % (
              run.label, what, run.box("pictureSprite"), description))
    if run.shown("messageLabel"):
        check(run.box("messageLabel")["height"] < 25, "%s, %s: the reason stays on one line" % (run.label, what))


# The shop's longest texts: cells 41 and 42 (the last flavour's dearest item, the first tap tool with its
# two-line description) at the list's bottom, and cell 23's refusal with the longest flavour name.
DEAR_SHOP = dict(PLAYING, row_level_13=150, tool_level_13=2, water_error=0)
# A century of play stops short of level 343: the dearest price the drawer shows in play.
DEAR_DRAWER = dict(PLAYING, water_error=0, **{"row_level_%d" % flavour: 10 for flavour in range(13)}, row_level_13=343)


def check_longest_texts(folder, frame, playing, shop):
    shop_tab = tap_at(playing, "btn_tool_nor.png")
    x, y = centre(shop.box("shopScroll"))
    for cell, notches, what in [(41, -25, "the dearest flavour item"), (42, -25, "a tap tool"),
                                (23, -15, "the longest unlock reason")]:
        at = tap_at(shop, "cell_%d_button" % cell)
        state = DEAR_SHOP if cell != 23 else dict(DEAR_SHOP, row_level_7=1)
        run = Run(folder, frame, state, [(1.0,) + shop_tab, (1.9, at[0], at[1] - 20 * notches)], seconds=2.2,
                  wheel=(1.5, x, y, notches))
        check_dialog_texts(run, what)
    check_dialog_texts(Run(folder, frame, PLAYING, [(1.0,) + shop_tab, (1.5,) + tap_at(shop, "repairButton_0")],
                           seconds=2.2), "the machine repair")
    check(not overlap(shop.box("magicButton"), shop.box("tool_title_power.png")),
          "%s: the magic button leaves the share section's title clear" % shop.label)

    # The drawer's last row, its list wheeled to the bottom, at the dearest level of a century of play.
    handle = tap_at(playing, "drawerHandle")
    opened_by = -(playing.box("levelList")["width"] + 20)
    list_x, list_y = tap_at(playing, "levelList", opened_by)
    wheeled = Run(folder, frame, DEAR_DRAWER, [(1.0,) + handle], seconds=2.0, wheel=(1.6, list_x, list_y, -100))
    dialog = Run(folder, frame, DEAR_DRAWER, [(1.0,) + handle, (2.0,) + tap_at(wheeled, "row_13_button")], seconds=2.4,
                 wheel=(1.6, list_x, list_y, -100))
    check_dialog_texts(dialog, "the drawer's dearest row")


def check_wheel(folder, frame, playing, shop):
    """A turn of the wheel over the shop's list scrolls it, as a drag would."""
    shop_tab = tap_at(playing, "btn_tool_nor.png")
    x, y = centre(shop.box("shopScroll"))
    wheeled = Run(folder, frame, PLAYING, [(1.0,) + shop_tab], seconds=2, wheel=(1.5, x, y, -2))
    moved = wheeled.box("shopContent")["y"] - shop.box("shopContent")["y"]
    check(abs(moved - 40) < 0.5, "%s: two notches of the wheel scroll the shop 40 points, got %.1f" % (wheeled.label, moved))


def tap_at(run, name, moved_by=0.0):
    x, y = centre(run.box(name))
    return x + moved_by, y


def check_frame(folder, frame):
    folder = os.path.join(folder, "%dx%d" % frame)
    os.makedirs(folder)
    playing = Run(folder, frame, STATES["playing during a fault"])
    check_visible_area(playing)
    check_factory(playing)
    check_tab_bar(playing)
    screens = {tab: Run(folder, frame, PLAYING, [(1.0,) + tap_at(playing, tab)]) for tab in SCREENS}
    for tab, run in screens.items():
        check_tab_screen(run, tab)
    shop, shop_tab = screens["btn_tool_nor.png"], [(1.0,) + tap_at(playing, "btn_tool_nor.png")]
    check_centred_dialog(Run(folder, frame, PLAYING, shop_tab + [(1.5,) + tap_at(shop, "magicButton")], seconds=2.2),
                         "shareBackground", ["shareCloseButton", "shareFacebookButton", "shareLineButton"])
    check_centred_dialog(Run(folder, frame, PLAYING, shop_tab + [(1.5,) + tap_at(shop, "repairButton_0")], seconds=2.2),
                         "dialogBackground", ["closeButton", "confirmButton", "pictureSprite"])
    check_dialogs_behind_tabs(folder, frame, playing, shop)
    check_longest_texts(folder, frame, playing, shop)
    check_wheel(folder, frame, playing, shop)
    check_big_balance(Run(folder, frame, STATES["a balance of 10^19 balls"]))
    check_first_page(Run(folder, frame, STATES["first page"]))

    # A tap on the handle opens the drawer; then the top row's button opens the dialog.
    opened_by = -(playing.box("levelList")["width"] + 20)
    handle = tap_at(playing, "drawerHandle")
    row_button = tap_at(playing, "row_0_button", opened_by)
    check_drawer_page(Run(folder, frame, STATES["drawer page"], [(1.0,) + handle], seconds=1.6))
    water_fixed = dict(PLAYING, water_error=0)
    check_dialog(Run(folder, frame, water_fixed, [(1.0,) + handle, (1.6,) + row_button], seconds=2.2))


# The frames are independent runs of the game, so they are checked side by side.
with tempfile.TemporaryDirectory() as folder, concurrent.futures.ThreadPoolExecutor(max_workers=4) as workers:
    for finished in [workers.submit(check_frame, folder, frame) for frame in FRAMES]:
        finished.result()

print("layout checked on %d frames: %d failures" % (len(FRAMES), len(failures)))
sys.exit(1 if failures else 0)
