#!/usr/bin/env python3
"""Checks of the built download library from outside.

    trove_boundary.py exports LIBRARY
        The library's dynamic symbol table defines the two exports and nothing else.

    trove_boundary.py run SERVER_SCRIPT PROGRAM
        Starts the loopback test server, runs the boundary program (which binds
        the library by file name) in a fresh folder against it, and checks what
        it printed and the files it left.
"""

import os
import shutil
import subprocess
import sys
import tempfile

EXPORTS = {"RegistCallbackFunc", "DownloadTroveInetFile"}
FILES = ["tousen.dat", "tousen4.dat", "tyusen.dat", "news.txt"]


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def check_exports(library):
    out = subprocess.run(["nm", "-D", "--defined-only", library], check=True,
                         capture_output=True, text=True).stdout
    defined = {line.split()[-1].split("@")[0] for line in out.splitlines() if line.strip()}
    if defined != EXPORTS:
        fail("defined dynamic symbols %s, expected %s" % (sorted(defined), sorted(EXPORTS)))
    print("exports: " + ", ".join(sorted(defined)))


def pattern(size, seed):
    return bytes((i * 31 + seed) % 251 for i in range(size))


def reports(name, size, stop_after=None):
    lines, received = [], 0
    while received < size:
        received = min(received + 500, size)
        lines.append("report %s %d %d" % (name, received, size))
        if stop_after is not None and len(lines) == stop_after:
            break
    return lines


def run(server_script, program):
    served = {"tousen.dat": pattern(1200, 1), "tousen4.dat": pattern(1200, 2),
              "tyusen.dat": pattern(730, 3), "news.txt": b"20240101\nNew results are in.\n"}
    root = tempfile.mkdtemp(prefix="trovedown-boundary-")
    server = None
    try:
        os.makedirs(os.path.join(root, "files"))
        for name, body in served.items():
            with open(os.path.join(root, "files", name), "wb") as f:
                f.write(body)
        server = subprocess.Popen([sys.executable, server_script, root], stdout=subprocess.PIPE,
                                  text=True)
        first = server.stdout.readline()
        if not first.startswith("PORT "):
            fail("the test server did not start")
        port = int(first.split()[1])

        work = os.path.join(root, "work")
        os.makedirs(work)
        for name in FILES:
            with open(os.path.join(work, name), "wb") as f:
                f.write(b"old " + name.encode())

        env = dict(os.environ)
        for name in ("http_proxy", "all_proxy", "ALL_PROXY"):
            env.pop(name, None)
        env.update({"TROVEDOWN_URL": "http://127.0.0.1:%d/trovedata/" % port,
                    "TROVEDOWN_STALL_MS": "2000", "no_proxy": "127.0.0.1"})
        result = subprocess.run([program], cwd=work, env=env, capture_output=True, text=True,
                                timeout=60)
        if result.returncode != 0:
            fail("the boundary program ended with %d: %s" % (result.returncode, result.stderr))

        everything = []
        for name in FILES:
            everything += reports(name, len(served[name]))
        expected = (["download-without-callback 1", "regist-null 0", "regist 1", "regist-null 0"]
                    + everything + ["download 1"]
                    + reports("tousen.dat", 1200) + reports("tousen4.dat", 1200, stop_after=1)
                    + ["download-aborted 0", "bad-names 0"])
        printed = result.stdout.splitlines()
        if printed != expected:
            fail("the program printed:\n%s\nexpected:\n%s" % ("\n".join(printed),
                                                              "\n".join(expected)))

        left = {}
        for name in FILES:
            with open(os.path.join(work, name), "rb") as f:
                left[name] = f.read()
        wanted = {"tousen.dat": served["tousen.dat"], "tousen4.dat": served["tousen4.dat"][:500],
                  "tyusen.dat": b"kept\n", "news.txt": b"kept\n"}
        for name in FILES:
            if left[name] != wanted[name]:
                fail("%s holds %d bytes, not the %d expected" % (name, len(left[name]),
                                                                 len(wanted[name])))
        if sorted(os.listdir(work)) != sorted(FILES):
            fail("the folder holds %s" % sorted(os.listdir(work)))
        print("boundary: %d lines as expected, files as expected" % len(printed))
    finally:
        if server is not None:
            server.terminate()
            server.wait()
        shutil.rmtree(root, ignore_errors=True)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "exports":
        check_exports(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "run":
        run(sys.argv[2], sys.argv[3])
    else:
        print(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
