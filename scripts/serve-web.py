#!/usr/bin/env python3
"""Serves a built site (build-web/site/) with the MIME types a browser wants
for WebAssembly, gzip-compressed when the browser accepts it, and never from a
stale cache. Only regular files inside the folder are served: a name that
leads outside it (through .. or a link) answers 404 like a missing one.

Usage: serve-web.py [--listen ADDRESS] DIRECTORY PORT
  ADDRESS defaults to 127.0.0.1 (this machine only); 0.0.0.0 or :: lets
  another device on the network open the page. PORT 0 picks a free port.
Prints the address to open once it listens."""

import argparse
import gzip
import http.server
import io
import ipaddress
import os
import socket
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def site_file(self):
        """The real path of the file asked for, or None when it is not a
        regular file inside the served folder."""
        root = os.path.realpath(self.directory)
        path = os.path.realpath(self.translate_path(self.path))
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if os.path.commonpath([root, path]) != root or not os.path.isfile(path):
            return None
        return path

    def send_head(self):
        path = self.site_file()
        if path is None:
            self.send_error(404)
            return None
        if "gzip" not in self.headers.get("Accept-Encoding", ""):
            return super().send_head()
        try:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), 9)
        except OSError:
            self.send_error(404)
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, format, *args):
        if os.environ.get("PALOMINKA_SERVE_LOG"):
            super().log_message(format, *args)


def url(host, port):
    return f"http://[{host}]:{port}/" if ":" in host else f"http://{host}:{port}/"


def addresses_to_open(listen, port):
    """The addresses a browser can open: the one listened on, or for a
    wildcard this machine's own names and addresses (found without sending
    anything)."""
    if not ipaddress.ip_address(listen).is_unspecified:
        return [url(listen, port)]
    found = []
    family = socket.AF_INET6 if ":" in listen else socket.AF_INET
    try:
        infos = socket.getaddrinfo(socket.gethostname(), None, family)
    except OSError:
        infos = []
    for info in infos:
        host = info[4][0]
        if not ipaddress.ip_address(host.split("%")[0]).is_loopback and url(host, port) not in found:
            found.append(url(host, port))
    return found + [url("127.0.0.1" if family == socket.AF_INET else "::1", port)]


class Server(http.server.ThreadingHTTPServer):
    def server_bind(self):
        if self.address_family == socket.AF_INET6:
            self.socket.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
        super().server_bind()


def main():
    parser = argparse.ArgumentParser(description="Serves the built page.")
    parser.add_argument("--listen", default="127.0.0.1", help="the address to listen on")
    parser.add_argument("directory")
    parser.add_argument("port", type=int)
    args = parser.parse_args()
    try:
        listen = str(ipaddress.ip_address(args.listen))
    except ValueError:
        sys.exit(f"serve-web.py: not an IP address: {args.listen!r}")
    if not os.path.isfile(os.path.join(args.directory, "index.html")):
        sys.exit(f"serve-web.py: no index.html in {args.directory!r} (build it with scripts/web --build)")
    Server.address_family = socket.AF_INET6 if ":" in listen else socket.AF_INET
    handler = lambda *a, **k: PageHandler(*a, directory=args.directory, **k)
    with Server((listen, args.port), handler) as server:
        port = server.server_address[1]
        print(f"Serving {args.directory} on {url(listen, port)}", flush=True)
        for address in addresses_to_open(listen, port):
            print(f"Open {address}", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
