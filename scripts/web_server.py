#!/usr/bin/env python3
"""Serves a folder of static files on localhost with the headers that make a
page cross-origin isolated (SharedArrayBuffer, and so WebAssembly threads):
    web_server.py FOLDER PORT [--not-isolated]
--not-isolated leaves the two headers out, as plain static hosting does.
Prints "serving on PORT" once it listens (PORT 0: a free port)."""
import functools
import http.server
import sys


class StaticHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".pgn": "application/x-chess-pgn"}

    isolated = True

    def end_headers(self):
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[3:] not in ([], ["--not-isolated"]):
        sys.exit(__doc__)
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(StaticHandler, directory=folder)
    StaticHandler.isolated = sys.argv[3:] != ["--not-isolated"]
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"serving on {server.server_address[1]}", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
