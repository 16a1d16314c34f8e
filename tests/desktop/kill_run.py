#!/usr/bin/env python3
"""Kills the real game at random moments while it taps and keeps buying
flavour levels, over many rounds, and checks the save after each kill: it
passes SQLite's integrity check, the balance is exactly the start plus what
was produced and tapped, less what faults melted and the prices of the
levels bought, the rate is the sum of base x level x multiplier, and every
fault a repair tool prevented used up exactly one tool."""

import os
import random
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bigfactory import BASE_RATE, CLOSE, CLOSED_HANDLE, CONFIRM, OPEN_HANDLE, POOL  # noqa: E402
from savefiles import copied_save, write_save  # noqa: E402

GAME = sys.argv[1]
ROUNDS = 40
TIME_BUDGET = 90  # seconds of real time for all rounds

FIRST_PRICE = [15, 100, 400, 2500, 12000, 55000, 250000, 1777777, 133333333, 4400000000, 78000000000,
               1000000000000, 10000000000000, 900000000000000]
MULTIPLIER = {0: 1, 1: 2, 2: 20, 3: 200}
ROWS = 4  # the flavours the script buys, all open from the start

# A finished tutorial, three flavours bought, the first with a power item
# (x2), a balance no fault can melt away, and machine repair tools, so every
# machine fault is prevented by a tool (chimney and water faults still melt).
START = {
    "tutorial_step": 15, "total_ball": "1" + "0" * 30, "row_level_0": 1, "row_level_1": 1, "row_level_2": 1,
    "tool_level_0": 1, "total_birth": "27", "fix_mach": 1000000, "auto_ball": "0", "click_ball": "0",
    "dismiss_ball": "0", "error_count": 0, "fix_count": 0,
}

def row_button(row):
    return (257, 398 - 61 * row)


def script_text(cycles):
    """Every 3 s: five taps on the pool, then the drawer opens, two flavours
    are bought one level each through the dialog, and the drawer closes."""
    lines = []
    for cycle in range(cycles):
        t = 1.0 + 3.0 * cycle
        lines += ["%.2f tap %d %d" % (t + 0.1 * i, *POOL) for i in range(5)]
        lines.append("%.2f tap %d %d" % (t + 0.6, *CLOSED_HANDLE))
        for n, row in enumerate([cycle % ROWS, (cycle + 1) % ROWS]):
            at = t + 1.2 + 0.6 * n
            lines += ["%.2f tap %d %d" % (at, *row_button(row)), "%.2f tap %d %d" % (at + 0.2, *CONFIRM),
                      "%.2f tap %d %d" % (at + 0.4, *CLOSE)]
        lines.append("%.2f tap %d %d" % (t + 2.5, *OPEN_HANDLE))
    return "\n".join(lines) + "\n"


def read_killed_save(folder):
    """The integrity verdict and the entries, read from a copy of the files
    as the kill left them, so the next round starts from the same state."""
    with copied_save(folder) as save:
        return save.execute("PRAGMA integrity_check").fetchone()[0], dict(save.execute("SELECT key, value FROM kv"))


def level_prices(first, start_level, end_level):
    """What levels start_level .. end_level - 1 cost, in hundredths: each
    level costs 15/13 of the one before, rounded to the nearest ball."""
    price, total = first, 0
    for level in range(end_level):
        if level >= start_level:
            total += price * 100
        price = (price * 15 + 6) // 13
    return total


def problems(stored):
    number = lambda key: int(stored.get(key, 0))
    found = []
    levels = [number("row_level_%d" % i) for i in range(14)]
    prices = sum(level_prices(FIRST_PRICE[i], START.get("row_level_%d" % i, 0), levels[i]) for i in range(14))
    expected = (int(START["total_ball"]) + number("auto_ball") + number("click_ball") - number("dismiss_ball")
                - prices)
    if number("total_ball") != expected:
        found.append("balance %d, expected %d (off by %d)" % (number("total_ball"), expected,
                                                            number("total_ball") - expected))
    rate = sum(BASE_RATE[i] * levels[i] * MULTIPLIER.get(number("tool_level_%d" % i), 1) for i in range(14))
    if number("total_birth") != rate:
        found.append("rate %d, expected %d" % (number("total_birth"), rate))
    tools_used = START["fix_mach"] - number("fix_mach")
    if number("fix_count") != tools_used or number("error_count") < tools_used:
        found.append("%d tools used, %d repairs and %d faults counted"
                     % (tools_used, number("fix_count"), number("error_count")))
    return found


def save_files_state(folder):
    state = []
    for suffix in ["", "-wal"]:
        try:
            info = os.stat(os.path.join(folder, "store.db" + suffix))
            state.append((info.st_size, info.st_mtime_ns))
        except FileNotFoundError:
            state.append(None)
    return state


def wait_until_it_saves(folder, game, limit=30):
    """Returns once the game has written its save since it was started."""
    before = save_files_state(folder)
    deadline = time.time() + limit
    while time.time() < deadline and game.poll() is None:
        if save_files_state(folder) != before:
            return
        time.sleep(0.01)


random.seed(14)
failures = []
with tempfile.TemporaryDirectory() as folder:
    data = os.path.join(folder, "save")
    write_save(data, START)
    script = os.path.join(folder, "buying.txt")
    with open(script, "w") as f:
        f.write(script_text(1200))
    log = open(os.path.join(folder, "game.log"), "w")
    started = time.time()
    rounds = 0
    stored = dict(START)
    while rounds < ROUNDS and time.time() - started < TIME_BUDGET:
        rounds += 1
        game = subprocess.Popen([GAME, "--headless", "--seconds", "100000", "--data-dir", data, "--script", script,
                                 "--seed", str(rounds)], stdout=log, stderr=log)
        # Start-up takes from a tenth of a second to several on a loaded
        # machine or under the sanitizers: kill only once the game has saved.
        wait_until_it_saves(data, game)
        time.sleep(random.uniform(0.05, 0.8))
        game.send_signal(signal.SIGKILL)
        game.wait()
        verdict, stored = read_killed_save(data)
        if verdict != "ok":
            failures.append("round %d: integrity check says %s" % (rounds, verdict))
        failures += ["round %d: %s" % (rounds, problem) for problem in problems(stored)]
        if failures:
            break
    log.close()
    if failures:
        with open(os.path.join(folder, "game.log")) as f:
            print(f.read()[-3000:])

bought = sum(int(stored.get("row_level_%d" % i, 0)) - START.get("row_level_%d" % i, 0) for i in range(14))
print("%d rounds: %d levels bought, %s tapped, %s produced, %s melted, %d faults" % (
    rounds, bought, stored.get("click_ball"), stored.get("auto_ball"), stored.get("dismiss_ball"),
    int(stored.get("error_count", 0))))
if not failures and (bought == 0 or int(stored.get("click_ball", 0)) == 0):
    failures.append("the game neither bought nor tapped, so the kills proved nothing")
for failure in failures:
    print("FAIL: " + failure)
sys.exit(1 if failures else 0)
