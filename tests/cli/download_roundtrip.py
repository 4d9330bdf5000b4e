#!/usr/bin/env python3
"""Results text imported, published, served and downloaded, byte for byte.

    download_roundtrip.py DIGITROVE_CLI

Imports results text of both games (a history that begins at draw 6401, as
copied from a results page) into an empty folder, publishes it with
`digitrove-cli publish`, serves the published folder with Python's
http.server on 127.0.0.1, and downloads it with `digitrove-cli download` into
empty folders (the address from TROVEDOWN_URL, then from the settings file):
the downloaded history is the published one. Then a file the server lacks and
a server that is gone: exit 1 and the data folder as it was.
"""

import datetime
import os
import random
import re
import subprocess
import sys
import tempfile

CLI = sys.argv[1]
TODAY = "2026-12-11"
DATA_FILES = ("tousen.dat", "tousen4.dat", "tyusen.dat")


def draw_days(first, count):
    """`count` weekdays from `first` on, outside December 31 to January 3."""
    days, day = [], first
    while len(days) < count:
        if day.weekday() < 5 and not ((day.month, day.day) >= (12, 31) or (day.month == 1 and day.day <= 3)):
            days.append(day)
        day += datetime.timedelta(days=1)
    return days


def results_text(digits, first_draw, days, seed):
    """Invented results as a copied results page has them: tabs, a Japanese
    header with a weekday and winner counts, 第N回, 年月日 dates, 円 amounts."""
    rng = random.Random(seed)
    lines = ["回別\t抽せん日\t曜日\t当せん番号\tストレート 口数\tストレート 当せん金額\t"
             "ボックス 当せん金額\tセット（ストレート） 当せん金額\tセット（ボックス） 当せん金額"
             + ("\tミニ 当せん金額" if digits == 3 else "")]
    for i, day in enumerate(days):
        prizes = ["%s円" % format(rng.randrange(10, 100) * 1000 * (10 if digits == 4 else 1), ",")
                  for _ in range(5 if digits == 3 else 4)]
        lines.append("\t".join(["第%d回" % (first_draw + i), "%d年%d月%d日" % (day.year, day.month, day.day),
                                "月火水木金"[day.weekday()], "%0*d" % (digits, rng.randrange(10 ** digits)),
                                "%d口" % rng.randrange(1, 200)] + prizes))
    return "\n".join(lines) + "\n"


def import_results(env, folder, tmp, days, seed):
    """Imports both games' results for `days` (draws from 6401 on) into the folder."""
    for digits in (3, 4):
        path = os.path.join(tmp, "results%d-%d.txt" % (digits, seed))
        with open(path, "w", encoding="utf-8") as f:
            f.write(results_text(digits, 6401, days, seed + digits))
        check(run(env, "--today", TODAY, "--data-dir", folder, "import", path).returncode == 0,
              "NUMBERS%d results text imported" % digits)


def publish(env, data_dir, served_dir):
    """Writes what a download server serves from the data folder."""
    check(run(env, "--data-dir", data_dir, "publish", served_dir, "--news", "results of the test club")
          .returncode == 0, "published")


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

        days = draw_days(datetime.date(2026, 10, 1), 40)
        source = os.path.join(tmp, "source")
        import_results(env, source, tmp, days, 1)
        history = folder_bytes(source)
        check(sorted(history) == sorted(DATA_FILES), "the imported history is the three data files")
        served = os.path.join(tmp, "served")
        publish(env, source, served)
        expected = folder_bytes(served)
        check({k: expected[k] for k in DATA_FILES} == history, "the published files are the history")
        check(expected["news.txt"].startswith(b"1\r\n"), "the first notice has serial 1")

        server, url = start_server(served)
        try:
            first = os.path.join(tmp, "first")
            os.makedirs(first)
            done = run(dict(env, TROVEDOWN_URL=url), "--data-dir", first, "download")
            check(done.returncode == 0, "download with TROVEDOWN_URL succeeds")
            got = folder_bytes(first)
            check(got == expected, "downloaded files equal the published ones")
            check(run(env, "--data-dir", first, "export", "--game", "4").stdout ==
                  run(env, "--data-dir", source, "export", "--game", "4").stdout,
                  "the downloaded history exports as the imported one")

            check(run(env, "config", "set", "server", url).returncode == 0, "server configured")
            second = os.path.join(tmp, "second")
            os.makedirs(second)
            done = run(env, "--data-dir", second, "download")
            check(done.returncode == 0 and folder_bytes(second) == got,
                  "download from the configured server gives the same files")

            # Newer results published, but a file the server does not have: the
            # files fetched before it are put back, so nothing changes.
            before = snapshot(first)
            import_results(env, source, tmp, draw_days(datetime.date(2026, 10, 1), 45), 2)
            publish(env, source, served)
            check(folder_bytes(served)["tousen.dat"] != got["tousen.dat"], "the served results changed")
            check(folder_bytes(served)["news.txt"].startswith(b"2\r\n"), "the next notice has serial 2")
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
