#!/usr/bin/env python3
"""A headless run saves its production ticks a stretch at a time: the save
ends the same as when each tick is saved at once, its write-ahead log stays
short while the game runs thousands of times faster than real time (also
when each tick is saved at once), and a kill in the middle leaves a whole save."""

import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bigfactory import FACTORY, LEVELS, buying_script  # noqa: E402
from gamerun import check, finish  # noqa: E402
from gamerun import run as run_game  # noqa: E402
from savefiles import copied_save, stored_entries, write_save  # noqa: E402

GAME = sys.argv[1]
# A frame of the log: a page of the save's 1 024 bytes and its header.
FRAME_BYTES = 1024 + 24
# Where the log asks for a copy, and where a set waits for one.
COPY_FRAMES = 1000
LONGEST_FRAMES = 4 * COPY_FRAMES


def longest_log_while_playing(folder, name, extra, wall_seconds):
    """Plays the factory headless for wall_seconds of real time, then kills
    the game; the longest the log grew meanwhile, and the killed save."""
    data = os.path.join(folder, name)
    write_save(data, FACTORY)
    log_file = os.path.join(data, "store.db-wal")
    with open(os.path.join(folder, name + ".log"), "w") as log:
        game = subprocess.Popen([GAME, "--headless", "--seconds", "100000000", "--data-dir", data, "--seed", "5"]
                                + extra, stdout=log, stderr=log)
        longest = 0
        deadline = time.time() + wall_seconds
        while time.time() < deadline and game.poll() is None:
            try:
                longest = max(longest, os.path.getsize(log_file))
            except FileNotFoundError:
                pass
            time.sleep(0.01)
        still_running = game.poll() is None
        game.send_signal(signal.SIGKILL)
        game.wait()
    return longest, still_running, data


with tempfile.TemporaryDirectory() as folder:
    script = os.path.join(folder, "buying.txt")
    with open(script, "w") as f:
        f.write(buying_script(40))
    ends = {}
    for name, extra in [("grouped", []), ("each", ["--save-each-tick"])]:
        data = os.path.join(folder, "same-" + name)
        write_save(data, FACTORY)
        result = run_game(GAME, ["--headless", "--seconds", "120", "--data-dir", data, "--script", script,
                                 "--seed", "11"] + extra, timeout=120)
        check(result.returncode == 0, "%s run exits with 0: %s" % (name, result.stderr[-1500:]))
        ends[name] = stored_entries(data)
    check(ends["grouped"] == ends["each"], "grouped ticks and ticks saved one by one end in the same save: %s" % (
        {key: (ends["grouped"].get(key), ends["each"].get(key))
         for key in set(ends["grouped"]) | set(ends["each"]) if ends["grouped"].get(key) != ends["each"].get(key)}))
    check(int(ends["each"].get("row_level_0", 0)) > LEVELS[0] and int(ends["each"].get("click_ball", 0)) > 0,
          "the script bought levels and tapped, so the comparison covers them: %s" % ends["each"])

    for name, extra, bound_frames in [("grouped", [], COPY_FRAMES + 200), ("each", ["--save-each-tick"],
                                                                           LONGEST_FRAMES + 400)]:
        longest, ran_on, data = longest_log_while_playing(folder, "log-" + name, extra, 4)
        check(ran_on, "the %s run was still playing when it was killed" % name)
        check(longest <= bound_frames * FRAME_BYTES, "the log of the %s run stays short: at most %d bytes, got %d" % (
            name, bound_frames * FRAME_BYTES, longest))
        with copied_save(data) as save:
            verdict = save.execute("PRAGMA integrity_check").fetchone()[0]
            produced = int(dict(save.execute("SELECT key, value FROM kv"))["auto_ball"])
        check(verdict == "ok", "the %s run's save is whole after the kill: %s" % (name, verdict))
        check(produced > 0, "the %s run's save holds its production up to the kill" % name)

finish()
