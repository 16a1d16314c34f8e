#!/usr/bin/env python3
"""Runs glacimo-pace as a designer does: two strategies write their tables
and three plots that each show both strategies' lines; a run goes on from a
saved game without writing it; --help names every flag; bad flags and a
damaged save stop it with status 2."""

import hashlib
import os
import sqlite3
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
from pngcheck import read_png  # noqa: E402

PACE = sys.argv[1]
# gnuplot's first two line colours, which the first two strategies get.
COLOURS = {"first strategy": (0x94, 0x00, 0xD3), "second strategy": (0x00, 0x9E, 0x73)}
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def pixels_of(path, colour, step=2):
    """How many pixels of a grid of every step-th pixel are close to colour."""
    width, height, rows, channels = read_png(path)
    count = 0
    for y in range(0, height, step):
        row = rows[y]
        for x in range(0, width * channels, channels * step):
            if all(abs(row[x + i] - colour[i]) < 24 for i in range(3)):
                count += 1
    return count, width, height


def run(arguments):
    return subprocess.run([PACE] + arguments, capture_output=True, text=True, timeout=300)


with tempfile.TemporaryDirectory() as folder:
    out = os.path.join(folder, "results")
    done = run(["--hours", "2", "--strategy", "greedy", "--strategy", "tapper:taps=4", "--out", out])
    check(done.returncode == 0, "a run of two strategies ends with 0: " + done.stderr)
    for name in ["greedy.csv", "tapper-taps4.csv", "greedy-purchases.csv", "summary.md", "summary.csv", "plots.gp"]:
        check(os.path.getsize(os.path.join(out, name)) > 0, name + " is written")
    # Lines and marks take many pixels; a plot of no data has only the key's short samples.
    for plot, least in [("balance.png", 400), ("rate.png", 300), ("unlock.png", 100)]:
        path = os.path.join(out, plot)
        if not os.path.exists(path):
            check(False, plot + " is drawn")
            continue
        for strategy, colour in COLOURS.items():
            count, width, height = pixels_of(path, colour)
            check((width, height) == (1400, 800), plot + " is 1400 x 800")
            check(count > least, "%s shows the %s: %d pixels of its colour" % (plot, strategy, count))

    usage = run(["--help"])
    check(usage.returncode == 0, "--help ends with 0")
    for flag in ["--out", "--days", "--hours", "--strategy", "--seed", "--start", "--save", "--gift-schedule", "--gift-pictures",
                 "--no-plots", "greedy", "saver", "tapper", "session", "repair=", "tools=", "share=", "power=", "gifts="]:
        check(flag in usage.stdout, "--help tells of " + flag)

    # A saved game is played on from, and left as it was.
    save = os.path.join(folder, "store.db")
    with sqlite3.connect(save) as db:
        db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY, value)")
        db.executemany("INSERT INTO kv VALUES (?, ?)", [("tutorial_step", 15), ("row_level_0", 25), ("row_level_1", 3),
                                                       ("total_birth", "40"), ("total_ball", "500000")])
    before = hashlib.sha256(open(save, "rb").read()).hexdigest()
    played = os.path.join(folder, "played")
    done = run(["--hours", "0.1", "--save", save, "--no-plots", "--out", played])
    check(done.returncode == 0, "a run from a save ends with 0: " + done.stderr)
    with open(os.path.join(played, "greedy.csv")) as rows:
        first = rows.read().splitlines()[1].split(",")
    levels = [int(level) for level in first[6].split("/")]
    check(levels[0] >= 25 and levels[1] >= 3, "the run goes on from the save's levels: " + first[6])
    check(hashlib.sha256(open(save, "rb").read()).hexdigest() == before, "the save is not written")

    damaged = os.path.join(folder, "damaged.db")
    with open(damaged, "wb") as f:
        f.write(b"not a database at all")
    for arguments, said in [
        (["--days", "7"], "--out"),
        (["--out", out, "--days", "0"], "--days"),
        (["--out", out, "--days", "400"], "--days"),
        (["--out", out, "--strategy", "lazy"], "no strategy"),
        (["--out", out, "--strategy", "tapper:taps=100"], "taps"),
        (["--out", out, "--strategy", "greedy", "--strategy", "greedy"], "twice"),
        (["--out", out, "--start", "2026-02-30"], "--start"),
        (["--out", out, "--frobnicate", "1"], "--frobnicate"),
        (["--out", out, "--save", "--gift-schedule", "--gift-pictures", damaged], "--save"),
    ]:
        refused = run(arguments)
        check(refused.returncode == 2, " ".join(arguments) + " ends with 2, not %d" % refused.returncode)
        check(said in refused.stderr, " ".join(arguments) + " says why: " + refused.stderr.strip())

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("glacimo-pace: tables, plots, help and refusals as expected")
