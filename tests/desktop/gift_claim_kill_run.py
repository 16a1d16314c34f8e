#!/usr/bin/env python3
"""Kills the real game between remembering today's gift claim and crediting
it, against the real glacimo-server behind a relay that holds the claim's
reply: once after the server recorded the claim, once before it reached the
server. Then starts the game again and again, killing it at random moments,
and checks after every kill that the 50 balls of the day are credited at most
once, and at the end exactly once."""

import http.client
import json
import http.server
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gamerun import check, failures, finish  # noqa: E402
from savefiles import copied_save, write_save  # noqa: E402

GAME, SERVER = sys.argv[1], sys.argv[2]
START_BALANCE = 100000  # hundredths: 1000 balls, no flavour bought, so nothing else changes it
GIFT = 5000  # the schedule's 50 balls a day, in hundredths
KILL_ROUNDS = 12
TIME_BUDGET = 60  # seconds of real time for the random kills of each case
# Three time zones for the server's calendar and the game's clock alike: the
# calendar has no cell for the 31st, so the test takes one whose day is another.
ZONES = [("UTC", 0), ("Etc/GMT+12", -12 * 3600), ("Etc/GMT-14", 14 * 3600)]


def zone_without_the_31st():
    for name, offset in ZONES:
        local = time.gmtime(time.time() + offset)
        seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec
        # Well clear of midnight, so the day does not change while the test runs.
        if local.tm_mday != 31 and 300 < seconds < 86400 - 600:
            return name, local
    return None, None


class Relay(http.server.ThreadingHTTPServer):
    """Passes the game's requests on to the gift server. While holding, a
    claim's reply never reaches the game: the claim is passed on (or not,
    with forward_claims False), claim_seen is set, and the game is left waiting."""

    daemon_threads = True

    def __init__(self, server_address):
        super().__init__(("127.0.0.1", 0), RelayHandler)
        self.target = server_address
        self.holding = False
        self.forward_claims = True
        self.claim_seen = threading.Event()
        self.release = threading.Event()
        self.claims_passed = 0


class RelayHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        relay = self.server
        is_claim = self.path.startswith("/api/v1/today_gift.json")
        if is_claim and relay.holding and not relay.forward_claims:
            relay.claim_seen.set()
            relay.release.wait()
            return
        host, port = relay.target
        upstream = http.client.HTTPConnection(host, port, timeout=10)
        upstream.request("GET", self.path)
        answer = upstream.getresponse()
        body = answer.read()
        upstream.close()
        if is_claim:
            relay.claims_passed += 1
            if relay.holding:
                relay.claim_seen.set()
                relay.release.wait()
                return
        self.send_response(answer.status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def start_server(folder, zone):
    with open(os.path.join(folder, "schedule.json"), "w") as f:
        f.write('{"default": {"kind": "icecream", "amount": 50}}')
    os.makedirs(os.path.join(folder, "pictures"), exist_ok=True)
    ready = os.path.join(folder, "ready")
    log = open(os.path.join(folder, "server.log"), "w")
    server = subprocess.Popen([SERVER, "--listen", "127.0.0.1:0", "--database", "gifts.db", "--ready-file", ready,
                               "--time-zone", zone, "--schedule", "schedule.json", "--pictures", "pictures"],
                              cwd=folder, stdout=log, stderr=log)
    deadline = time.time() + 20
    while time.time() < deadline and server.poll() is None:
        if os.path.exists(ready):
            with open(ready) as f:
                address = f.read().strip()
            if address:
                host, port = address.rsplit(":", 1)
                return server, (host, int(port))
        time.sleep(0.02)
    server.kill()
    sys.exit("glacimo-server did not get ready")


def cell_and_tab(folder, day):
    """Where the gift tab and today's cell are, in design points, read off the game's own scene."""
    data = os.path.join(folder, "probe")
    write_save(data, {"tutorial_step": 15})
    scene = os.path.join(folder, "probe.json")
    subprocess.run([GAME, "--headless", "--seconds", "1", "--data-dir", data, "--dump-scene", scene],
                   capture_output=True, timeout=60, env=environment(None))
    boxes = {}

    def walk(node):
        if node.get("name") in ("btn_gift_nor.png", "day_%d" % day):
            boxes[node["name"]] = node["box"]
        for child in node.get("children", []):
            walk(child)
    with open(scene) as f:
        walk(json.load(f))
    centre = lambda box: (box["x"] + box["width"] / 2, box["y"] + box["height"] / 2)
    return centre(boxes["btn_gift_nor.png"]), centre(boxes["day_%d" % day])


def environment(zone):
    variables = dict(os.environ)
    variables.pop("GLACIMO_SERVER", None)
    if zone:
        variables["TZ"] = zone
    return variables


def stored(data):
    with copied_save(data) as save:
        verdict = save.execute("PRAGMA integrity_check").fetchone()[0]
        return verdict, dict(save.execute("SELECT key, value FROM kv"))


def game_command(data, relay, script, seconds=100000):
    return [GAME, "--headless", "--seconds", str(seconds), "--data-dir", data, "--script", script,
            "--server", "http://127.0.0.1:%d" % relay.server_address[1]]


def start_game(data, relay, script, zone, log):
    return subprocess.Popen(game_command(data, relay, script), stdout=log, stderr=log, env=environment(zone))


def kill(game):
    game.send_signal(signal.SIGKILL)
    game.wait()


def run_case(name, folder, relay, script, zone, today, forward_claim):
    """One player: the claim is held and the game killed, then started and killed again and again."""
    data = os.path.join(folder, name)
    write_save(data, {"tutorial_step": 15, "total_ball": str(START_BALANCE)})
    log = open(os.path.join(folder, name + ".log"), "w")
    claims_before = relay.claims_passed
    relay.holding, relay.forward_claims = True, forward_claim
    relay.claim_seen.clear()
    relay.release.clear()
    game = start_game(data, relay, script, zone, log)
    seen = relay.claim_seen.wait(60)
    kill(game)
    relay.holding = False
    relay.release.set()
    check(seen, "%s: the game sent today's claim" % name)
    if not seen:
        return
    check(relay.claims_passed - claims_before == (1 if forward_claim else 0),
          "%s: the server got %d claims" % (name, relay.claims_passed - claims_before))
    verdict, entries = stored(data)
    check(verdict == "ok", "%s: integrity check after the kill says %s" % (name, verdict))
    check(today + "=sent" in entries.get("gift_claims", ""),
          "%s: the claim is remembered before its reply: %r" % (name, entries.get("gift_claims")))
    check(int(entries.get("total_ball", 0)) == START_BALANCE,
          "%s: nothing is credited before the reply: %s" % (name, entries.get("total_ball")))

    credited = False
    started = time.time()
    rounds = 0
    while rounds < KILL_ROUNDS and time.time() - started < TIME_BUDGET:
        rounds += 1
        game = start_game(data, relay, script, zone, log)
        time.sleep(random.uniform(0.02, 1.2))
        kill(game)
        verdict, entries = stored(data)
        balance = int(entries.get("total_ball", 0))
        check(verdict == "ok", "%s round %d: integrity check says %s" % (name, rounds, verdict))
        check(balance in (START_BALANCE, START_BALANCE + GIFT) and not (credited and balance == START_BALANCE),
              "%s round %d: balance %d (credited before: %s)" % (name, rounds, balance, credited))
        credited = credited or balance == START_BALANCE + GIFT

    # A last start that runs to its end: the day is credited, once.
    result = subprocess.run(game_command(data, relay, script, seconds=6), stdout=log, stderr=log,
                            env=environment(zone), timeout=120)
    log.close()
    verdict, entries = stored(data)
    check(result.returncode == 0, "%s: the last run ended with %d" % (name, result.returncode))
    check(int(entries.get("total_ball", 0)) == START_BALANCE + GIFT,
          "%s: after %d kills the balance is %s, not the start plus one gift" % (name, rounds, entries.get("total_ball")))
    check(today + "=done" in entries.get("gift_claims", ""),
          "%s: the day is done: %r" % (name, entries.get("gift_claims")))
    print("%s: %d kills, balance %s, claims %r" % (name, rounds, entries.get("total_ball"), entries.get("gift_claims")))


zone, local = zone_without_the_31st()
if zone is None:
    print("no time zone has a day other than the 31st clear of midnight now")
    sys.exit(77)
today = "%04d-%02d-%02d" % (local.tm_year, local.tm_mon, local.tm_mday)
random.seed(31)
with tempfile.TemporaryDirectory() as folder:
    server, address = start_server(folder, zone)
    relay = Relay(address)
    threading.Thread(target=relay.serve_forever, daemon=True).start()
    try:
        tab, cell = cell_and_tab(folder, local.tm_mday)
        script = os.path.join(folder, "claim.txt")
        with open(script, "w") as f:
            # After the splash the gift tab, then today's cell now and then: it only shows the gift once claimed.
            f.write("2.5 tap %.1f %.1f\n" % tab)
            f.writelines("%.1f tap %.1f %.1f\n" % (3.0 + 2.0 * i, *cell) for i in range(100))
        run_case("recorded", folder, relay, script, zone, today, forward_claim=True)
        run_case("never_sent", folder, relay, script, zone, today, forward_claim=False)
    finally:
        relay.release.set()
        relay.shutdown()
        server.terminate()
        server.wait(10)
    if failures:
        with open(os.path.join(folder, "server.log")) as f:
            print(f.read()[-2000:])
        for name in ("recorded", "never_sent"):
            path = os.path.join(folder, name + ".log")
            if os.path.exists(path):
                with open(path) as f:
                    print("--- %s\n%s" % (name, f.read()[-2000:]))
finish()
