"""What the run tests of the glacimo program share: starting it and keeping
the list of failed checks."""

import os
import subprocess
import sys

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def run(game, arguments, timeout=60, environment=None):
    """Runs the game to its end; environment adds variables (None removes one). No gift server unless given."""
    variables = dict(os.environ)
    variables.pop("GLACIMO_SERVER", None)
    for name, value in (environment or {}).items():
        if value is None:
            variables.pop(name, None)
        else:
            variables[name] = value
    return subprocess.run([game] + arguments, capture_output=True, text=True, timeout=timeout, env=variables)


def finish():
    sys.exit(1 if failures else 0)
