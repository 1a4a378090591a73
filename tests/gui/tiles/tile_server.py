#!/usr/bin/env python3
"""A tile server on 127.0.0.1 for the tests of the tile server source.

    tile_server.py FOLDER [SECONDS]

Serves FOLDER/Z/X/Y.png under /tiles/ (with an hour of HTTP expiry), and
answers /404/..., /500/..., /slow/... (the tile after 1.5 s), /never/...
(nothing for 60 s) and /huge/... (a body that claims a gigabyte and keeps
coming). Prints its port on the first line, then writes FOLDER/stats.json
after each request: the User-Agents seen, the paths asked for and the most
connections open at once. Ends itself after SECONDS (default 60).
"""

import http.server
import json
import os
import sys
import threading
import time

FOLDER = sys.argv[1]
LIFETIME = float(sys.argv[2]) if len(sys.argv) > 2 else 60.0
lock = threading.Lock()
stats = {"agents": [], "paths": [], "open": 0, "most_open": 0, "connections": 0}


def save():
    with open(os.path.join(FOLDER, "stats.json.new"), "w") as out:
        json.dump(stats, out)
    os.replace(os.path.join(FOLDER, "stats.json.new"), os.path.join(FOLDER, "stats.json"))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def setup(self):
        super().setup()
        with lock:
            stats["open"] += 1
            stats["connections"] += 1
            stats["most_open"] = max(stats["most_open"], stats["open"])

    def finish(self):
        try:
            super().finish()
        finally:
            with lock:
                stats["open"] -= 1

    def log_message(self, *args):
        pass

    def tile(self, path):
        name = os.path.join(FOLDER, *path.split("/")[2:])
        if not os.path.isfile(name):
            self.send_error(404)
            return
        with open(name, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "image/png")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "max-age=3600")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with lock:
            stats["agents"].append(self.headers.get("User-Agent", ""))
            stats["paths"].append(self.path)
            save()
        kind = self.path.split("/")[1]
        try:
            if kind == "tiles":
                self.tile(self.path)
            elif kind == "404":
                self.send_error(404)
            elif kind == "500":
                self.send_error(500)
            elif kind == "slow":
                time.sleep(1.5)
                self.tile(self.path)
            elif kind == "never":
                time.sleep(60)
            elif kind == "huge":
                self.send_response(200)
                self.send_header("Content-Type", "image/png")
                self.send_header("Content-Length", str(1 << 30))
                self.end_headers()
                block = b"\0" * 65536
                for _ in range((1 << 30) // len(block)):
                    self.wfile.write(block)
            else:
                self.send_error(400)
        except (BrokenPipeError, ConnectionResetError):
            pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
threading.Timer(LIFETIME, server.shutdown).start()
server.serve_forever()
