#!/usr/bin/env python3
"""A loopback HTTP server for the download library's tests.

    trove_server.py ROOT [--tls CERT KEY]

Listens on 127.0.0.1 on a free port (speaking TLS with the given certificate
and key when --tls is given) and prints "PORT <n>" on its first line of
output. Serves ROOT/files/<name> for any path (or absolute URI, as a proxy sees
it) whose last component is <name>, answering with HTTP/1.0 and closing the
connection after each answer. The head of every request is appended to
ROOT/requests.log, one line per request line and header, a blank line after
each request.

ROOT/rules.json, read at each request, may change how a file is answered:
    {"<name>": {"status": 404,        answer with this status and a short body
                "no_length": true,    send no Content-Length, end by closing
                "short": 500,         announce the full length, send this many bytes less
                "length": "abc",      announce this as Content-Length instead
                "stall_before": true, accept the request and say nothing
                "stall_after": 300,   send the head and this many bytes, then say nothing
                "piece": 7,           send the body in pieces of this many bytes...
                "pause_ms": 2,        ...with this pause between them
                "redirects": 5,       answer a path with fewer than this many leading
                                      "/hop" parts with 302 to "/hop" + the path
                "location": "URL"}}   answer with 302 to URL + <name>
A file that does not exist under ROOT/files is answered with 404.
"""

import json
import os
import socket
import socketserver
import ssl
import sys
import threading
import time
from urllib.parse import urlsplit

ROOT = sys.argv[1]
LOG_LOCK = threading.Lock()
SILENCE = 120  # seconds a stalling answer stays silent (the client gives up first)

REASONS = {200: "OK", 204: "No Content", 301: "Moved Permanently", 302: "Found", 404: "Not Found",
           500: "Internal Server Error"}


def load_rules():
    try:
        with open(os.path.join(ROOT, "rules.json"), encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


class Handler(socketserver.BaseRequestHandler):
    def read_head(self):
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = self.request.recv(4096)
            if not chunk:
                return None
            data += chunk
            if len(data) > 65536:
                return None
        return data.split(b"\r\n\r\n", 1)[0].decode("latin-1")

    def handle(self):
        self.request.settimeout(30)
        head = self.read_head()
        if head is None:
            return
        with LOG_LOCK, open(os.path.join(ROOT, "requests.log"), "a", encoding="latin-1") as log:
            log.write(head.replace("\r\n", "\n") + "\n\n")

        parts = head.split("\r\n", 1)[0].split(" ")
        target = parts[1] if len(parts) > 1 else "/"
        path = urlsplit(target).path if "://" in target else target.split("?", 1)[0]
        name = path.rsplit("/", 1)[-1]
        rule = load_rules().get(name, {})

        hops = 0
        while path[hops * 4:].startswith("/hop/"):
            hops += 1
        location = None
        if hops < rule.get("redirects", 0):
            location = "/hop" + path
        elif "location" in rule:
            location = rule["location"] + name
        if location is not None:
            self.request.sendall(("HTTP/1.0 302 Found\r\nLocation: %s\r\n"
                                  "Content-Length: 0\r\n\r\n" % location).encode("ascii"))
            return

        if rule.get("stall_before"):
            time.sleep(SILENCE)
            return

        body_path = os.path.join(ROOT, "files", name)
        status = rule.get("status", 200)
        if status == 200 and (not name or not os.path.isfile(body_path)):
            status = 404
        if status == 200:
            with open(body_path, "rb") as f:
                body = f.read()
        else:
            body = ("status %d for %s\n" % (status, name)).encode("ascii")

        lines = ["HTTP/1.0 %d %s" % (status, REASONS.get(status, "Status")),
                 "Content-Type: application/octet-stream"]
        if status in (301, 302):
            lines.append("Location: http://127.0.0.1:1/elsewhere/" + name)
        if "length" in rule:
            lines.append("Content-Length: %s" % rule["length"])
        elif not rule.get("no_length"):
            lines.append("Content-Length: %d" % len(body))
        send = body[:max(0, len(body) - rule.get("short", 0))]
        stall_after = rule.get("stall_after")
        if stall_after is not None:
            send = body[:stall_after]

        self.request.sendall(("\r\n".join(lines) + "\r\n\r\n").encode("ascii"))
        piece = rule.get("piece", 0) or len(send) or 1
        for start in range(0, len(send), piece):
            self.request.sendall(send[start:start + piece])
            if rule.get("pause_ms"):
                time.sleep(rule["pause_ms"] / 1000.0)
        if stall_after is not None:
            time.sleep(SILENCE)
            return
        try:
            self.request.shutdown(socket.SHUT_WR)
        except OSError:
            pass


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    with Server(("127.0.0.1", 0), Handler) as server:
        if len(sys.argv) >= 5 and sys.argv[2] == "--tls":
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(sys.argv[3], sys.argv[4])
            server.socket = context.wrap_socket(server.socket, server_side=True)
        print("PORT %d" % server.server_address[1], flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
