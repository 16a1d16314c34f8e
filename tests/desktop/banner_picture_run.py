#!/usr/bin/env python3
"""A banner picture served by a local gift server whose one 0xFF fill byte
hides its real frame (16000 x 16000) behind a 1 x 1 one: the game refuses it
and stays within the memory of a run that shows a small banner, where decoding
it would take gigabytes."""

import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gamerun import check, finish  # noqa: E402

GAME = sys.argv[1]
# Far below the 1.8 GB the hidden frame unpacks to, far above what a banner of a few pixels adds.
ALLOWED_GROWTH_KB = 200 * 1024


def marker(code, body):
    return bytes([0xFF, code]) + (len(body) + 2).to_bytes(2, "big") + bytes(body)


def frame(width, height):
    return marker(0xC0, [8, height >> 8, height & 0xFF, width >> 8, width & 0xFF, 1, 1, 0x11, 0])


def grey_jpeg(width, height, whole_scan=True):
    """A grey baseline JPEG with a fill byte before its frame; every block flat, two bits each."""
    out = b"\xFF\xD8\xFF" + frame(width, height) + marker(0xDB, [0] + [1] * 64)
    for table in (0x00, 0x10):
        out += marker(0xC4, [table, 1] + [0] * 16)
    out += marker(0xDA, [1, 1, 0, 0, 63, 0])
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    out += bytes(blocks // 4 + 1 if whole_scan else 16)
    return out + b"\xFF\xD9"


def disguised_jpeg(width, height):
    """A reader that takes the fill byte for a marker reads a segment length of 0xC000 and lands on a 1 x 1 frame."""
    out = grey_jpeg(width, height, whole_scan=False)
    out += bytes(2 + 2 + 0xC000 - len(out))
    return out + frame(1, 1) + b"\xFF\xD9"


class GiftServer(http.server.BaseHTTPRequestHandler):
    banner = b""

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/api/v1/ads.json":
            site = "http://127.0.0.1:%d" % self.server.server_address[1]
            body = json.dumps({"data": [{"image_url": site + "/pictures/banner.jpg",
                                         "reflink": "https://shop.example/"}]}).encode()
        elif path == "/pictures/banner.jpg":
            body = GiftServer.banner
        else:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *arguments):
        pass


def peak_kb(folder, banner, site):
    script = ("import resource, subprocess, sys\n"
              "result = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)\n"
              "sys.stderr.write(result.stderr)\n"
              "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
              "sys.exit(result.returncode)\n")
    GiftServer.banner = banner
    variables = dict(os.environ)
    variables.pop("GLACIMO_SERVER", None)
    result = subprocess.run([sys.executable, "-c", script, GAME, "--headless", "--seconds", "2", "--data-dir", folder,
                             "--server", site], capture_output=True, text=True, timeout=120, env=variables)
    return result.returncode, result.stderr, int(result.stdout.strip() or 0)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), GiftServer)
threading.Thread(target=server.serve_forever, daemon=True).start()
site = "http://127.0.0.1:%d" % server.server_address[1]
try:
    with tempfile.TemporaryDirectory() as folder:
        small = grey_jpeg(230, 111)
        status, log, small_peak = peak_kb(os.path.join(folder, "small"), small, site)
        check(status == 0, "a run with a small banner ends normally, got %d: %s" % (status, log[-2000:]))
        check("banner.jpg" not in log, "the small banner is shown: " + log[-2000:])

        hidden = disguised_jpeg(16000, 16000)
        check(len(hidden) < 64 * 1024, "the crafted banner is a small file (%d bytes)" % len(hidden))
        status, log, hidden_peak = peak_kb(os.path.join(folder, "hidden"), hidden, site)
        check(status == 0, "a run with the crafted banner ends normally, got %d: %s" % (status, log[-2000:]))
        check("banner.jpg is not a picture the game can show" in log, "the crafted banner is refused: " + log[-2000:])
        check(hidden_peak - small_peak < ALLOWED_GROWTH_KB,
              "the crafted banner takes no more memory than a small one (%d KB against %d KB)"
              % (hidden_peak, small_peak))
finally:
    server.shutdown()

finish()
