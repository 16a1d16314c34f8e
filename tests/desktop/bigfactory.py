"""The big factory the run tests play: every flavour but the first at level
2000, and a script that taps the pool and buys levels through the drawer;
with the flavours' base rates and the factory's points that other run tests
use too."""

BASE_RATE = [1, 5, 20, 100, 800, 2000, 8000, 133320, 1975300, 19999980, 200000000, 80000000, 150000000, 500000000]
# A big factory: every flavour but the first at level 2000, the first at 10
# so the balance buys its levels for a long while, and the first record
# already made (it holds the clock's time).
LEVELS = [10] + [2000] * 13
FACTORY = {"tutorial_step": 15, "total_ball": "1" + "0" * 30,
           "total_birth": str(sum(rate * level for rate, level in zip(BASE_RATE, LEVELS))),
           "auto_ball": "0", "click_ball": "0", "dismiss_ball": "0", "fix_mach": 1000000,
           "first_record": "2026-12-01 10:00", **{"row_level_%d" % row: LEVELS[row] for row in range(14)}}
# Points in design coordinates on a 720 x 1280 frame.
POOL = (160, 193)
CLOSED_HANDLE = (281, 240)
OPEN_HANDLE = (39, 240)
CONFIRM = (165, 190)
CLOSE = (252, 307)


def buying_script(cycles):
    """Every 3 s: taps on the pool, then a level of the first flavour through the drawer's dialog."""
    lines = []
    for cycle in range(cycles):
        t = 1.0 + 3.0 * cycle
        lines += ["%.2f tap %d %d" % (t + 0.1 * i, *POOL) for i in range(3)]
        lines += ["%.2f tap %d %d" % (t + 0.6, *CLOSED_HANDLE), "%.2f tap %d %d" % (t + 1.2, 257, 398),
                  "%.2f tap %d %d" % (t + 1.4, *CONFIRM), "%.2f tap %d %d" % (t + 1.6, *CLOSE),
                  "%.2f tap %d %d" % (t + 2.5, *OPEN_HANDLE)]
    return "\n".join(lines) + "\n"
