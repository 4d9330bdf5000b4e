#!/usr/bin/env python3
"""A served folder downloaded with `digitrove-cli download`, byte for byte.

    download_roundtrip.py DIGITROVE_CLI

Makes a data folder with `sample-data`, turns it into the folder a download
server serves, serves that with Python's http.server on 127.0.0.1, and
downloads it into empty folders (the address from TROVEDOWN_URL, then from the
settings file); then a file the server lacks and a server that is gone: exit
1 and the data folder as it was.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

CLI = sys.argv[1]
SERVED = {"Tousen.Dat": "tousen.dat", "Tousen4.Dat": "tousen4.dat", "Tyusen.Dat": "tyusen.dat"}


def publish(data_dir, served_dir):
    """Writes what a download server serves from the data folder."""
    os.makedirs(served_dir, exist_ok=True)
    for name, served in SERVED.items():
        shutil.copyfile(os.path.join(data_dir, name), os.path.join(served_dir, served))
    with open(os.path.join(served_dir, "news.txt"), "wb") as f:
        f.write(b"7\r\nresults of the test club\r\n")


def folder_bytes(folder):
    """The data files of a folder by lower-case name (names match ignoring case)."""
    files = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and not name.startswith("."):
            with open(path, "rb") as f:
                files[name.lower()] = f.read()
    return files


def snapshot(folder):
    """Every name and its bytes, as they are, for a folder that must not change."""
    files = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and name != ".digitrove.lock":
            with open(path, "rb") as f:
                files[name] = f.read()
    return files


def run(env, *args):
    done = subprocess.run([CLI, *args], env=env, capture_output=True, text=True, timeout=120)
    print("$ digitrove-cli %s -> %d\n%s%s" % (" ".join(args), done.returncode, done.stdout, done.stderr))
    return done


def start_server(folder):
    server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                               "--directory", folder],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = server.stdout.readline()
    match = re.search(r"port (\d+)", line)
    if not match:
        server.kill()
        sys.exit("the server did not start: %r" % line)
    return server, "http://127.0.0.1:%s/" % match.group(1)


def check(condition, what):
    if not condition:
        sys.exit("FAILED: " + what)
    print("ok: " + what)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(tmp, "config"),
                   XDG_DATA_HOME=os.path.join(tmp, "data-home"), no_proxy="127.0.0.1")
        for name in ("TROVEDOWN_URL", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"):
            env.pop(name, None)

        source = os.path.join(tmp, "source")
        check(run(env, "sample-data", source).returncode == 0, "sample data made")
        served = os.path.join(tmp, "served")
        publish(source, served)
        expected = folder_bytes(served)

        server, url = start_server(served)
        try:
            first = os.path.join(tmp, "first")
            os.makedirs(first)
            done = run(dict(env, TROVEDOWN_URL=url), "--data-dir", first, "download")
            check(done.returncode == 0, "download with TROVEDOWN_URL succeeds")
            got = folder_bytes(first)
            check({k: got.get(k) for k in expected} == expected, "downloaded files equal the served ones")
            published = {k: v for k, v in folder_bytes(source).items() if k != "sample-data.txt"}
            check(published == {k: v for k, v in got.items() if k != "news.txt"},
                  "downloaded history equals the published one")

            check(run(env, "config", "set", "server", url).returncode == 0, "server configured")
            second = os.path.join(tmp, "second")
            os.makedirs(second)
            done = run(env, "--data-dir", second, "download")
            check(done.returncode == 0 and folder_bytes(second) == got,
                  "download from the configured server gives the same files")

            # Newer results served, but a file the server does not have: the
            # files fetched before it are put back, so nothing changes.
            before = snapshot(first)
            newer = os.path.join(tmp, "newer")
            check(run(env, "sample-data", newer, "--seed", "2").returncode == 0, "other sample data made")
            publish(newer, served)
            check(folder_bytes(served)["tousen.dat"] != got["tousen.dat"], "the served results changed")
            os.remove(os.path.join(served, "tyusen.dat"))
            done = run(dict(env, TROVEDOWN_URL=url), "--data-dir", first, "download")
            check(done.returncode == 1 and "failed at tyusen.dat" in done.stderr, "a missing file fails")
            check(snapshot(first) == before, "the folder is as it was after the failed download")
        finally:
            server.terminate()
            server.wait()

        # The server is gone: nothing changes either.
        done = run(dict(env, TROVEDOWN_URL=url), "--data-dir", first, "download")
        check(done.returncode == 1 and "failed at tousen.dat" in done.stderr, "a stopped server fails")
        check(snapshot(first) == before, "the folder is as it was after the server stopped")


if __name__ == "__main__":
    main()
