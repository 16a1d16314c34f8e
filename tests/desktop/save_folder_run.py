#!/usr/bin/env python3
"""The game and its save folder: a second game on a folder that a running
game holds exits with status 3 before it touches the save, and a save that
can be read but not written (a write lock held by another program, a
read-only file, a read-only folder) is played from memory with its balance
on screen while nothing is written over it."""

import os
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from savefiles import shown_text, stored_entries, write_save  # noqa: E402

GAME = sys.argv[1]
BALANCE = "12345600"  # 123,456 balls
NOBODY = 65534
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def make_save(folder):
    write_save(folder, {"total_ball": BALANCE, "tutorial_step": 15, "total_birth": "0"})


def stored_balance(folder):
    return stored_entries(folder)["total_ball"]


def shown_balance(scene_file):
    return shown_text(scene_file, "balanceLabel")


def play(data, scene, as_nobody=False):
    demote = (lambda: os.setuid(NOBODY)) if as_nobody else None
    return subprocess.run([GAME, "--headless", "--seconds", "2", "--data-dir", data, "--dump-scene", scene,
                           "--seed", "3"], capture_output=True, text=True, timeout=60, preexec_fn=demote)


def expect_read_only_play(name, data, scene, as_nobody=False):
    before = stored_balance(data)
    result = play(data, scene, as_nobody)
    check(result.returncode == 0, "%s: the game runs, got %d: %s" % (name, result.returncode, result.stderr[-1500:]))
    check("can be read but not written" in result.stderr, "%s: the log says the save is only read" % name)
    check(os.path.exists(scene) and shown_balance(scene) == "123,456粒",
          "%s: the balance is on screen, got %r" % (name, os.path.exists(scene) and shown_balance(scene)))
    check(stored_balance(data) == before, "%s: nothing was written over the save" % name)


with tempfile.TemporaryDirectory() as root:
    os.chmod(root, 0o777)

    # Two games on one folder.
    data = os.path.join(root, "shared")
    make_save(data)
    first = subprocess.Popen([GAME, "--headless", "--seconds", "100000", "--data-dir", data],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 20
    while not os.path.exists(os.path.join(data, "store.db-shm")) and time.time() < deadline:
        time.sleep(0.05)
    second = subprocess.run([GAME, "--headless", "--seconds", "2", "--data-dir", data],
                            capture_output=True, text=True, timeout=60)
    check(second.returncode == 3, "a second game on the folder exits with 3, got %d" % second.returncode)
    check("in use by another running game" in second.stderr, "it says why: %s" % second.stderr.strip()[-500:])
    check("store:" not in second.stderr and "screen width" not in second.stderr,
          "it stops before it opens the save or the game")
    first.kill()
    first.wait()
    again = subprocess.run([GAME, "--headless", "--seconds", "1", "--data-dir", data],
                           capture_output=True, text=True, timeout=60)
    check(again.returncode == 0, "once the first game is gone (even killed) the folder is free, got %d: %s"
          % (again.returncode, again.stderr[-1000:]))

    # A write lock another program holds when the game starts.
    data = os.path.join(root, "locked")
    make_save(data)
    holder = sqlite3.connect(os.path.join(data, "store.db"), isolation_level=None)
    holder.execute("BEGIN EXCLUSIVE")
    expect_read_only_play("locked by another program", data, os.path.join(root, "locked.json"))
    holder.execute("ROLLBACK")
    holder.close()

    # Read-only file and read-only folder; root writes them anyway, so the game runs as nobody then.
    as_nobody = os.geteuid() == 0
    data = os.path.join(root, "read-only-file")
    make_save(data)
    os.chmod(data, 0o777)
    os.chmod(os.path.join(data, "store.db"), 0o444)
    expect_read_only_play("read-only file", data, os.path.join(root, "file.json"), as_nobody)

    data = os.path.join(root, "read-only-folder")
    make_save(data)
    os.chmod(os.path.join(data, "store.db"), 0o444)
    os.chmod(data, 0o555)
    expect_read_only_play("read-only folder", data, os.path.join(root, "folder.json"), as_nobody)
    check(sorted(os.listdir(data)) == ["store.db"], "the read-only folder holds only the save: %s" % os.listdir(data))
    os.chmod(data, 0o755)

sys.exit(1 if failures else 0)
