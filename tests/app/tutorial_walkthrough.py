#!/usr/bin/env python3
"""Plays the tutorial from a fresh save to its end with the game's own
headless mode and a script of touches, through the tab bar, then reads the
save: the tutorial is over, both flavours were bought, and the balance is
exactly what the taps, the reward, the purchases and the production add up
to. The scene at the end shows the statistics screen with its figures."""

import json
import os
import sqlite3
import subprocess
import sys
import tempfile

GAME = sys.argv[1]
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tutorial_walkthrough.txt")

with tempfile.TemporaryDirectory() as folder:
    data = os.path.join(folder, "save")
    dump = os.path.join(folder, "scene.json")
    result = subprocess.run([GAME, "--headless", "--seconds", "12.5", "--frame", "720x1280", "--data-dir", data,
                             "--script", SCRIPT, "--seed", "1", "--dump-scene", dump],
                            capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        print("the game exited with %d:\n%s" % (result.returncode, result.stderr[-3000:]))
        sys.exit(1)
    with sqlite3.connect(os.path.join(data, "store.db")) as save:
        stored = dict(save.execute("SELECT key, value FROM kv"))
    with open(dump) as f:
        scene = json.load(f)


def nodes(node):
    yield node
    for child in node.get("children", []):
        yield from nodes(child)


named = {node["name"]: node for node in nodes(scene) if node["name"]}

failures = []
CHECKS = 16


def expect(key, wanted):
    if str(stored.get(key)) != str(wanted):
        failures.append("%s is %r, expected %r" % (key, stored.get(key), wanted))


expect("tutorial_step", 15)
expect("row_level_0", 1)
expect("row_level_1", 1)
expect("fix_count", 1)
expect("ch_error", 0)
expect("click_ball", 1600)  # the tap under the statistics screen made nothing
# 16 taps, less the first flavour (15 balls), plus the 200-ball reward, less
# the second flavour (100 balls), plus what the factory made meanwhile.
expect("total_ball", 1600 - 1500 + 20000 - 10000 + int(stored.get("auto_ball", 0)))



def expect_node(name, field, wanted):
    got = named.get(name, {}).get(field)
    if got != wanted:
        failures.append("%s's %s is %r, expected %r" % (name, field, got, wanted))


expect_node("infoLayer", "visible", True)
expect_node("gameLayer", "visible", False)
expect_node("infoRow4Value", "text", "16")
expect_node("infoRow7Value", "text", "1")
expect_node("btn_info_nor.png", "enabled", True)
expect_node("btn_tool_nor.png", "enabled", True)
expect_node("btn_gift_nor.png", "enabled", True)
expect_node("shopLayer", "visible", False)
expect_node("giftLayer", "visible", False)

for failure in failures:
    print("FAIL: " + failure)
print("%d passed, %d failed" % (CHECKS - len(failures), len(failures)))
sys.exit(1 if failures else 0)
