#!/usr/bin/env python3
"""The development server serves its folder's regular files and nothing else:
not a name that climbs out with .., not a link that leads out, not a folder
listing; it listens where it is asked and prints the address to open."""

import gzip
import http.client
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

SERVER = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "serve-web.py"


def start(site, listen):
    """Starts the server and waits for the address it prints."""
    server = subprocess.Popen(
        [sys.executable, str(SERVER), "--listen", listen, str(site), "0"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    for line in server.stdout:
        if line.startswith("Open "):
            return server, line.split()[1]
    server.wait()
    raise AssertionError("the server printed no address: " + server.stderr.read())


class ServeWebTest(unittest.TestCase):
    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="palominka-serve-"))
        self.site = self.root / "site"
        (self.site / "sub").mkdir(parents=True)
        (self.site / "index.html").write_text("<!doctype html><title>t</title>")
        (self.site / "palominka.wasm").write_bytes(b"\0asm\1\0\0\0" + bytes(4000))
        (self.site / "sub" / "a.js").write_text("export {};")
        (self.root / "CMakeCache.txt").write_text("SECRET=/home/someone")
        os.symlink(self.root / "CMakeCache.txt", self.site / "leak.txt")
        os.symlink(self.root, self.site / "tree")
        self.server, self.address = start(self.site, "127.0.0.2")
        host_port = self.address.removeprefix("http://").rstrip("/")
        self.host, port = host_port.rsplit(":", 1)
        self.port = int(port)

    def tearDown(self):
        self.server.terminate()
        self.server.wait()
        self.server.stdout.close()
        self.server.stderr.close()
        subprocess.run(["rm", "-rf", str(self.root)], check=True)

    def get(self, path, headers=None):
        # http.client sends the path as written, .. included.
        connection = http.client.HTTPConnection(self.host, self.port, timeout=30)
        connection.request("GET", path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_listens_where_asked_and_prints_it(self):
        self.assertEqual(self.host, "127.0.0.2")
        response, body = self.get("/")
        self.assertEqual(response.status, 200)
        self.assertIn(b"<title>t</title>", body)

    def test_serves_the_site_with_its_types(self):
        cases = [("/palominka.wasm", "application/wasm"),
                 ("/sub/a.js", "text/javascript; charset=utf-8"),
                 ("/index.html", "text/html; charset=utf-8")]
        for path, content_type in cases:
            with self.subTest(path=path):
                response, _ = self.get(path)
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Type"), content_type)
        response, body = self.get("/palominka.wasm", {"Accept-Encoding": "gzip"})
        self.assertEqual(response.getheader("Content-Encoding"), "gzip")
        self.assertEqual(gzip.decompress(body), (self.site / "palominka.wasm").read_bytes())

    def test_nothing_outside_the_site(self):
        for path in ["/CMakeCache.txt", "/../CMakeCache.txt", "/%2e%2e/CMakeCache.txt",
                     "/sub/../../CMakeCache.txt", "/leak.txt", "/tree/CMakeCache.txt",
                     "/tree/", "/sub/", "/missing.js"]:
            with self.subTest(path=path):
                response, body = self.get(path)
                self.assertEqual(response.status, 404)
                self.assertNotIn(b"SECRET", body)
                self.assertNotIn(b"a.js", body)


class ListenTest(unittest.TestCase):
    def test_refuses_what_is_not_an_address(self):
        with tempfile.TemporaryDirectory(prefix="palominka-serve-") as site:
            pathlib.Path(site, "index.html").write_text("x")
            for listen in ["example.org", "127.0.0.1; rm -rf /", ""]:
                with self.subTest(listen=listen):
                    result = subprocess.run(
                        [sys.executable, str(SERVER), "--listen", listen, site, "0"],
                        capture_output=True, text=True, timeout=60)
                    self.assertNotEqual(result.returncode, 0)
                    self.assertIn("not an IP address", result.stderr)


if __name__ == "__main__":
    unittest.main()
