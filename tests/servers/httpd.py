#!/usr/bin/python3
"""A loopback HTTP server for the tests: http.server on 127.0.0.1, port chosen by the system.

Prints the port on the first line of stdout, then serves until killed.

  httpd.py [--user NAME] [--log FILE]

The password of --user comes from the environment variable HTTPD_PASSWORD (never from the command
line). Routes:
  /ok              a small page with a Content-Length
  /big             BIG_SIZE bytes (the byte i is i % 251) with a Content-Length
  /chunked         chunked transfer encoding, no length
  /slow            a long body dripped slowly with a Content-Length, for cancelling
  /404             not found, with a body of its own
  /auth            401 with a Basic challenge; the /ok page once the credentials match
  /redirect        302 to /ok
  /truncated       announces 1000 bytes, sends 500 and closes the connection
  /nothing         closes the connection without an answer
  /get.php?id=N    a page that names the query it was given
A request in proxy form ("GET http://host/route") is answered as a proxy that wants a login: 407 with
a Basic challenge until Proxy-Authorization carries the user and password, then the route above.
Every request line, the User-Agent and whether an Authorization header came are written to the log.
"""
import argparse
import base64
import os
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

OK_BODY = b"<html><body>ok</body></html>\n"
BIG_SIZE = 300000
SLOW_SIZE = 2000000


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    user = None
    password = None
    log_file = None

    def log_message(self, fmt, *args):
        pass

    def record(self):
        if Handler.log_file:
            with open(Handler.log_file, "a", encoding="utf-8") as log:
                log.write("%s %s agent=%s auth=%s\n" % (
                    self.command, self.path, self.headers.get("User-Agent", ""),
                    "yes" if self.headers.get("Authorization") else "no"))

    def send_body(self, status, body, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def authorised(self, header="Authorization"):
        given = self.headers.get(header, "")
        if not given.startswith("Basic ") or Handler.user is None:
            return False
        try:
            user, _, password = base64.b64decode(given[6:]).decode("utf-8").partition(":")
        except Exception:
            return False
        return user == Handler.user and password == Handler.password

    def do_GET(self):
        self.record()
        target = self.path
        if target.startswith("http://"):
            if not self.authorised("Proxy-Authorization"):
                self.send_body(407, b"proxy login needed\n", [("Proxy-Authenticate", 'Basic realm="proxy"')])
                return
            target = "/" + target[len("http://"):].partition("/")[2]
        path, _, query = target.partition("?")
        if path == "/ok":
            self.send_body(200, OK_BODY)
        elif path == "/big":
            self.send_body(200, bytes(i % 251 for i in range(BIG_SIZE)))
        elif path == "/chunked":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for part in (b"first ", b"second ", b"third\n"):
                self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
                self.wfile.flush()
            self.wfile.write(b"0\r\n\r\n")
        elif path == "/slow":
            self.send_response(200)
            self.send_header("Content-Length", str(SLOW_SIZE))
            self.end_headers()
            try:
                for _ in range(SLOW_SIZE // 1000):
                    self.wfile.write(b"s" * 1000)
                    self.wfile.flush()
                    time.sleep(0.02)
            except OSError:
                pass
        elif path == "/404":
            self.send_body(404, b"<html><body>not here</body></html>\n")
        elif path == "/auth":
            if self.authorised():
                self.send_body(200, OK_BODY)
            else:
                self.send_body(401, b"<html><body>who are you?</body></html>\n",
                               [("WWW-Authenticate", 'Basic realm="tests"')])
        elif path == "/redirect":
            self.send_body(302, b"moved\n", [("Location", "/ok")])
        elif path == "/truncated":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"t" * 500)
            self.wfile.flush()
            self.close_connection = True
        elif path == "/nothing":
            self.close_connection = True
        elif path == "/get.php":
            self.send_body(200, ("query " + query + "\n").encode("utf-8"))
        else:
            self.send_body(404, b"unknown route\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--user")
    parser.add_argument("--log")
    args = parser.parse_args()
    Handler.user = args.user
    Handler.password = os.environ.get("HTTPD_PASSWORD", "")
    Handler.log_file = args.log
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    sys.stdout.write("%d\n" % server.server_address[1])
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
