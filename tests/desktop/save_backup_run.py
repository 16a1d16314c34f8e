#!/usr/bin/env python3
"""The saved game's safety nets in the real program: backups every ten
minutes of play and at exit, a damaged save replaced by its newest good
backup with the balance back on screen, and --export-save / --import-save
round trips, refusals that leave the save as it was, an import into a
folder a running game holds, and backups named for a later year that neither
push out nor outrank the one made at exit."""

import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from savefiles import shown_text  # noqa: E402

GAME = sys.argv[1]
BALANCE = "12345600"  # 123,456 balls
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def set_balance(folder, balance):
    with sqlite3.connect(os.path.join(folder, "store.db")) as save:
        save.executemany("INSERT OR REPLACE INTO kv VALUES(?, ?)",
                         [("total_ball", balance), ("tutorial_step", 15), ("row_level_0", 3), ("total_birth", "0")])
    save.close()


def shown_balance(scene_file):
    return shown_text(scene_file, "balanceLabel")


def play(data, seconds, *extra):
    return subprocess.run([GAME, "--headless", "--seconds", str(seconds), "--data-dir", data, "--seed", "3", "--verbose"] +
                          list(extra), capture_output=True, text=True, timeout=120)


def transfer(flag, file, data):
    return subprocess.run([GAME, flag, file, "--data-dir", data], capture_output=True, text=True, timeout=60)


def backups(data):
    folder = os.path.join(data, "backups")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


with tempfile.TemporaryDirectory() as root:
    data = os.path.join(root, "game")
    first = play(data, 1)
    check(first.returncode == 0, "a first run: %s" % first.stderr[-1000:])
    set_balance(data, BALANCE)

    # Ten minutes of play: one backup on the way and one at the end.
    run = play(data, 601)
    made = run.stderr.count("store: backed the save up to " + os.path.join(data, "backups", "store-"))
    check(run.returncode == 0 and made == 2, "two backups in 601 s of play, got %d: %s" % (made, run.stderr[-1500:]))
    check(len(backups(data)) >= 1, "the backups folder holds them: %s" % backups(data))

    # The save is damaged: the newest backup comes back, the damaged file is kept.
    for name in ["store.db-wal", "store.db-shm"]:
        if os.path.exists(os.path.join(data, name)):
            os.remove(os.path.join(data, name))
    with open(os.path.join(data, "store.db"), "wb") as save:
        save.write(b"\x5a" * 8192)
    scene = os.path.join(root, "restored.json")
    run = play(data, 2, "--dump-scene", scene)
    check(run.returncode == 0, "the game runs on a damaged save: %s" % run.stderr[-1500:])
    check("restored the backup" in run.stderr, "the log says a backup was restored: %s" % run.stderr[-1500:])
    check(shown_balance(scene) == "123,456粒", "the balance is back on screen, got %r" % shown_balance(scene))
    check(any(name.startswith("store.db.damaged-") for name in os.listdir(data)), "the damaged save is kept aside")

    # Export and import into another folder.
    exported = os.path.join(root, "exported.db")
    result = transfer("--export-save", exported, data)
    check(result.returncode == 0 and os.path.exists(exported), "export: %d %s" % (result.returncode, result.stderr))
    other = os.path.join(root, "other")
    play(other, 1)
    result = transfer("--import-save", exported, other)
    check(result.returncode == 0, "import: %d %s" % (result.returncode, result.stderr))
    for words in ["balance: 123,456粒", "production rate: 0.0/秒", "黑白巧克力 3", "tutorial step: 15",
                  "kept the old save as " + os.path.join(other, "backups", "before-import-")]:
        check(words in result.stdout, "the import says %r: %s" % (words, result.stdout))
    scene = os.path.join(root, "imported.json")
    play(other, 2, "--dump-scene", scene)
    check(shown_balance(scene) == "123,456粒", "the imported balance is played, got %r" % shown_balance(scene))

    # Bad files are refused and the save stays as it was.
    junk = os.path.join(root, "junk.db")
    with open(junk, "w") as f:
        f.write("total_ball=999999999\n")
    foreign = os.path.join(root, "foreign.db")
    with sqlite3.connect(foreign) as db:
        db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY, value)")
        db.execute("INSERT INTO kv VALUES('total_ball', 'lots')")
    db.close()
    with open(os.path.join(other, "store.db"), "rb") as f:
        before = f.read()
    for name, file in [("not a database", junk), ("a balance that is no number", foreign),
                       ("a missing file", os.path.join(root, "missing.db"))]:
        result = transfer("--import-save", file, other)
        check(result.returncode == 2, "%s: status 2, got %d" % (name, result.returncode))
        check("refused to import" in result.stderr, "%s: says why: %s" % (name, result.stderr))
    with open(os.path.join(other, "store.db"), "rb") as f:
        check(f.read() == before, "the refused imports left the save as it was")

    # Not into a folder a running game holds.
    running = subprocess.Popen([GAME, "--headless", "--seconds", "100000", "--data-dir", other],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 20
    while not os.path.exists(os.path.join(other, "store.db-shm")) and time.time() < deadline:
        time.sleep(0.05)
    result = transfer("--import-save", exported, other)
    check(result.returncode == 3 and "in use by another running game" in result.stderr,
          "import while a game plays: %d %s" % (result.returncode, result.stderr))
    result = transfer("--export-save", os.path.join(root, "while-playing.db"), other)
    check(result.returncode == 0, "export while a game plays: %d %s" % (result.returncode, result.stderr))
    running.kill()
    running.wait()

    # Six sound backups named for a later year, put in by hand an hour ago: the backup made at exit stays
    # beside them, and a damaged save comes back from it, not from one of them.
    named = os.path.join(root, "named")
    play(named, 1)
    set_balance(named, "100")  # 1 ball
    play(named, 1)
    folder = os.path.join(named, "backups")
    stale = os.path.join(folder, backups(named)[-1])
    an_hour_ago = time.time() - 3600
    for day in range(1, 7):
        planted = os.path.join(folder, "store-2099010%d-000000.db" % day)
        shutil.copyfile(stale, planted)
        os.utime(planted, (an_hour_ago, an_hour_ago))
    for name in backups(named):
        if not name.startswith("store-2099"):
            os.remove(os.path.join(folder, name))
    set_balance(named, "999900")  # 9,999 balls
    play(named, 1)
    made = [name for name in backups(named) if not name.startswith("store-2099")]
    check(len(made) == 1, "the backup made at exit stays beside those named for 2099: %s" % backups(named))
    for name in ["store.db-wal", "store.db-shm"]:
        if os.path.exists(os.path.join(named, name)):
            os.remove(os.path.join(named, name))
    with open(os.path.join(named, "store.db"), "wb") as save:
        save.write(b"\x5a" * 8192)
    scene = os.path.join(root, "named.json")
    run = play(named, 2, "--dump-scene", scene)
    check(shown_balance(scene) == "9,999粒", "the backup made at exit is restored, got %r: %s"
          % (shown_balance(scene), run.stderr[-1500:]))

sys.exit(1 if failures else 0)
