"""The game's save as the run tests make and read it: a store.db of key-value
entries in a data folder, and the texts the game showed in a scene dump."""

import contextlib
import json
import os
import shutil
import sqlite3
import tempfile


def write_save(folder, entries):
    """Makes folder (if need be) and a save in it holding entries, a dict of keys to values."""
    os.makedirs(folder, exist_ok=True)
    with contextlib.closing(sqlite3.connect(os.path.join(folder, "store.db"))) as save, save:
        save.execute("PRAGMA journal_mode=WAL")
        save.execute("CREATE TABLE kv(key TEXT PRIMARY KEY, value)")
        save.executemany("INSERT INTO kv VALUES(?, ?)", entries.items())


@contextlib.contextmanager
def copied_save(folder):
    """A connection to a copy of the save's files as they are now. Even a
    read-only connection leaves -wal and -shm files beside a save, and a
    killed game's files must stay as the kill left them."""
    with tempfile.TemporaryDirectory() as copy:
        for suffix in ["", "-wal"]:
            if os.path.exists(os.path.join(folder, "store.db" + suffix)):
                shutil.copy(os.path.join(folder, "store.db" + suffix), os.path.join(copy, "store.db" + suffix))
        with contextlib.closing(sqlite3.connect(os.path.join(copy, "store.db"))) as save:
            yield save


def stored_entries(folder):
    """Every entry of the save, read from a copy."""
    with copied_save(folder) as save:
        return dict(save.execute("SELECT key, value FROM kv"))


def shown_text(scene_file, name):
    """The text of the first node called name in a scene dump, or None."""
    def texts(node):
        if node.get("name") == name:
            yield node.get("text")
        for child in node.get("children", []):
            yield from texts(child)
    with open(scene_file) as f:
        return next(texts(json.load(f)), None)
