#!/usr/bin/env python3
"""Lists the cases of every test program given and fails when a parameterised
case would print its value as raw bytes ("16-byte object <32-18 ...>") in a
failure: a case's value needs a PrintTo that names it."""

import subprocess
import sys

unreadable = []
for program in sys.argv[1:]:
    listing = subprocess.run([program, "--gtest_list_tests"], capture_output=True, text=True, timeout=120)
    if listing.returncode != 0:
        unreadable.append("%s: listing its tests failed: %s" % (program, listing.stderr[-500:]))
        continue
    suite = ""
    for line in listing.stdout.splitlines():
        if not line.startswith(" "):
            suite = line.split("#")[0].strip()
        elif "-byte object <" in line:
            unreadable.append("%s %s%s" % (program.rsplit("/", 1)[-1], suite, line.split("#")[0].strip()))

for case in unreadable:
    print("unreadable: " + case)
print("%d programs listed, %d cases print their value as bytes" % (len(sys.argv) - 1, len(unreadable)))
sys.exit(1 if unreadable else 0)
