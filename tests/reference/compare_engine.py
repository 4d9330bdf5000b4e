#!/usr/bin/env python3
"""Differential test of digitrove-cli against the Python reference engine.

Usage: compare_engine.py CLI_PATH [--histories N] [--seed S] [--only K] [--keep DIR]
                          [--wild] [--jobs J]

For each of N random histories it writes a data folder (Tyusen.Dat,
Tousen.Dat, Tousen4.Dat), runs the headless tool's `predict`, `stats` and
`backtest` commands on it and compares every answer with the reference
engine.  The first difference of each case is printed with the history's
seed and the command; the exit status is 1 when anything differed.

--only K reruns history K of the same --seed/--histories plan; --keep DIR
copies the data folder of every history with a difference into DIR; --wild
also stores winning numbers outside the game's range.
"""

from __future__ import annotations

import argparse
import datetime
import json
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import reference_engine as ref  # noqa: E402

SHORT_LENGTHS = [0, 1, 5, 30, 60, 2, 51]
BACKTEST_LIMIT = 700
CALENDAR_START = datetime.date(1994, 10, 7)


# ---------------------------------------------------------------------------
# Histories
# ---------------------------------------------------------------------------

class History:
    def __init__(self, seed: int, index: int):
        self.seed = seed
        self.rng = random.Random(seed)
        self.index = index
        self.notes = []
        self.calendar = []         # OLE dates
        self.records = {3: [], 4: []}
        self.tails = {3: b"", 4: b""}

    def describe(self) -> str:
        lengths = ", ".join(f"N{g}: {len(self.records[g])} records" for g in (3, 4))
        notes = "; ".join(self.notes)
        return (f"history #{self.index} (seed {self.seed}): {lengths}, "
                f"calendar {len(self.calendar)} draws" + (f"; {notes}" if notes else ""))

    def file_bytes(self, game: int) -> bytes:
        return b"".join(ref.pack_record(r) for r in self.records[game]) + self.tails[game]

    def calendar_bytes(self) -> bytes:
        return b"".join(struct.pack("<d", d) for d in self.calendar)

    def loaded_records(self, game: int):
        """The records as a reader of the file sees them."""
        return ref.parse_tousen(self.file_bytes(game))

    def write(self, folder: Path) -> None:
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "Tyusen.Dat").write_bytes(self.calendar_bytes())
        (folder / "Tousen.Dat").write_bytes(self.file_bytes(3))
        (folder / "Tousen4.Dat").write_bytes(self.file_bytes(4))


def weekday_dates(count: int, start: datetime.date):
    dates = []
    day = start
    while len(dates) < count:
        if day.weekday() < 5:
            dates.append(day)
        day += datetime.timedelta(days=1)
    return dates


def draw_number(rng: random.Random, game: int, style: str, previous) -> int:
    width = 3 if game == 3 else 4
    if style == "narrow":
        alphabet = previous["alphabet"]
        digits = [rng.choice(alphabet) for _ in range(width)]
    elif style == "sticky" and previous["digits"] is not None and rng.random() < 0.6:
        digits = list(previous["digits"])
        for _ in range(rng.randint(1, 2)):
            digits[rng.randrange(width)] = rng.randrange(10)
    elif style == "repeats" and rng.random() < 0.5:
        d = rng.randrange(10)
        digits = [d] * width
        for _ in range(rng.randint(0, width - 1)):
            digits[rng.randrange(width)] = rng.randrange(10)
    elif style == "distinct":
        digits = rng.sample(range(10), width)
        if 0 not in digits and rng.random() < 0.5:
            digits[rng.randrange(width)] = 0
    else:
        digits = [rng.randrange(10) for _ in range(width)]
    previous["digits"] = digits
    return int("".join(map(str, digits)))


def wild_number(rng: random.Random, game: int) -> int:
    """A winning number outside the game's range: too many digits, or negative but not -1."""
    if rng.random() < 0.5:
        return rng.randint(1000 if game == 3 else 10000, 32767)
    return rng.choice([-2, -10, -300, -999, rng.randint(-32768, -2)])


def make_history(seed: int, index: int, length: int, wild: bool = False) -> History:
    h = History(seed, index)
    rng = h.rng
    lengths = {3: length, 4: length}
    if length > 0 and rng.random() < 0.3:
        lengths[4] = max(0, length + rng.randint(-20, 20))
        h.notes.append("games of different lengths")
    extra = rng.choice([0, 1, 3, 8, 20, 40])
    total = max(lengths.values()) + extra
    if rng.random() < 0.1 and total > 3:
        total -= rng.randint(1, 3)
        h.notes.append("calendar shorter than the results")
    start = CALENDAR_START + datetime.timedelta(days=rng.randint(0, 3000))
    days = weekday_dates(total, start)
    with_time = rng.random() < 0.15
    if with_time:
        h.notes.append("calendar dates carry a time of day")
    h.calendar = [ref.ole_date(d) + (rng.choice([0.0, 0.25, 0.75]) if with_time else 0.0)
                  for d in days]
    all_days = weekday_dates(max(lengths.values()) + 1, start)

    for game in (3, 4):
        style = rng.choice(["uniform", "uniform", "narrow", "sticky", "repeats", "distinct"])
        alphabet = rng.sample(range(10), rng.randint(2, 4))
        if rng.random() < 0.5:
            alphabet = sorted(set(alphabet[:2]) | {0, 1})
        previous = {"digits": None, "alphabet": alphabet}
        missing_rate = rng.choice([0.0, 0.01, 0.03, 0.1])
        trailing = rng.choice([0, 0, 0, 1, 3]) if lengths[game] > 0 else 0
        odd_kaisu = rng.random() < 0.3
        notes = [style]
        if missing_rate:
            notes.append(f"{missing_rate:.0%} unregistered")
        if trailing:
            notes.append(f"{trailing} trailing unregistered")
        if odd_kaisu:
            notes.append("some Kaisu fields differ from the slot")
        records = []
        n = lengths[game]
        for i in range(n):
            unregistered = rng.random() < missing_rate or i >= n - trailing
            kaisu = i + 1
            if odd_kaisu and rng.random() < 0.3:
                kaisu = rng.choice([kaisu + 1000, rng.randint(-5, 32000)])
            if unregistered:
                rec = ref.TousenRecord(Kaisu=kaisu, TDate=ref.ole_date(all_days[i]), Number=-1)
            else:
                number = draw_number(rng, game, style, previous)
                if wild and rng.random() < 0.05:
                    number = wild_number(rng, game)
                rec = ref.TousenRecord(
                    Kaisu=kaisu, TDate=ref.ole_date(all_days[i]), Number=number,
                    Straight=rng.randint(50000, 900000), Box=rng.randint(5000, 90000),
                    SetStraight=rng.randint(20000, 400000), SetBox=rng.randint(2000, 40000),
                    Mini=rng.randint(1000, 20000) if game == 3 else 0)
            records.append(rec)
        h.records[game] = records
        if n > 0 and rng.random() < 0.2:
            h.tails[game] = rng.randbytes(rng.choice([8, 15, 16, 17, 24]))
            notes.append(f"{len(h.tails[game])} stray bytes at the end")
        h.notes.append(f"N{game}: " + ", ".join(notes))
    return h


# ---------------------------------------------------------------------------
# Cases
# ---------------------------------------------------------------------------

class Case:
    def __init__(self, category: str, args, expected, out_file: Path | None = None):
        self.category = category
        self.args = args
        self.expected = expected
        self.out_file = out_file


def predict_targets(rng: random.Random, count: int):
    targets = {1, 2, 3, count, count + 1, count + 5, rng.randint(4, 60)}
    # Windows that reach past the loaded results by various amounts.
    targets.update(count + d for d in rng.sample([2, 3, 4, 10, 29, 30, 31, 49, 50, 51, 52], 4))
    if count > 1:
        for _ in range(4):
            targets.add(rng.randint(1, count))
    if count > 60:
        targets.add(rng.randint(51, 60))
        targets.add(rng.randint(61, min(count, 130)))
        targets.add(rng.randint(61, min(count, 130)))
        targets.add(51)
    return sorted(t for t in targets if t >= 1)


def stats_ranges(rng: random.Random, count: int):
    ranges = {(-5, 20), (1, count), (-5, count + 10), (10, 5), (1, 1)}
    if count > 0:
        k = rng.randint(1, count)
        ranges.add((k, k))
        ranges.add((count, count))
        ranges.add((count + 1, count + 10))
        ranges.add((max(1, count - 3), count + 3))
        a = rng.randint(-3, count)
        ranges.add((a, rng.randint(a, count + 5)))
        a = rng.randint(1, count)
        ranges.add((a, min(count, a + rng.randint(0, 60))))
    return sorted(ranges)


def backtest_today(h: History, rng: random.Random, loaded_count: int, beyond: bool = False):
    """A day whose next draw lies inside or beyond the results, at most ~700."""
    cal = h.calendar
    if not cal:
        return datetime.date(2000, 1, 1)
    choice = rng.random()
    limit = min(len(cal), BACKTEST_LIMIT + 1)
    if choice < 0.08:
        # After the whole calendar: no next draw.
        return ref.OLE_EPOCH + datetime.timedelta(days=int(cal[-1]) + 1)
    if (beyond or choice < 0.5) and len(cal) > loaded_count and loaded_count + 1 <= limit:
        j = rng.randint(min(loaded_count + 2, limit), limit)
    else:
        j = rng.randint(max(1, min(limit, 150)), limit)
    day = ref.OLE_EPOCH + datetime.timedelta(days=int(cal[j - 1]))
    return day - datetime.timedelta(days=rng.choice([0, 0, 1]))


def build_cases(h: History, folder: Path, rng: random.Random):
    cases = []
    loaded = {g: h.loaded_records(g) for g in (3, 4)}
    for game in (3, 4):
        records = loaded[game]
        methods = ["straight", "box", "zorome"] if game == 3 else ["straight"]
        for target in predict_targets(rng, len(records)):
            for method in methods:
                args = ["--data-dir", str(folder), "predict", "--game", str(game)]
                if game == 3:
                    args += ["--method", method]
                args += ["--target", str(target), "--json"]
                expected = ref.predict(records, game, method, target)
                expected.update({"game": game, "method": method, "target": target})
                cases.append(Case("predict", args, expected))
        for first, last in stats_ranges(rng, len(records)):
            for kind in ("digits", "zorome", "linkage", "pairs"):
                args = ["--data-dir", str(folder), "stats", "--game", str(game), "--kind", kind,
                        "--first", str(first), "--last", str(last), "--json"]
                cases.append(Case("stats", args, ref.stats(records, game, kind, first, last)))
        # Short histories are cheap to back-test, so they get a second run.
        runs = 2 if len(records) <= 320 else 1
        for run in range(runs):
            today = backtest_today(h, rng, len(records), beyond=run == 1)
            next_draw = ref.find_next_draw(h.calendar, today)
            if next_draw > BACKTEST_LIMIT + 1:
                continue
            out = folder / f"report{game}-{run}.txt"
            args = ["--data-dir", str(folder), "--today", today.isoformat(), "backtest",
                    "--game", str(game), "--out", str(out)]
            expected = ref.back_test(records, h.calendar, game, today)
            cases.append(Case("backtest", args, expected, out))
    return cases


# ---------------------------------------------------------------------------
# Running and comparing
# ---------------------------------------------------------------------------

def first_difference(expected, actual, path="") -> str | None:
    if isinstance(expected, dict):
        if not isinstance(actual, dict):
            return f"{path or 'answer'}: expected an object, got {actual!r}"
        for key in expected:
            if key not in actual:
                return f"{path}.{key}: missing from the answer"
            diff = first_difference(expected[key], actual[key], f"{path}.{key}")
            if diff:
                return diff
        return None
    if isinstance(expected, list):
        if not isinstance(actual, list) or len(actual) != len(expected):
            return f"{path}: expected {expected}, got {actual}"
        for i, (e, a) in enumerate(zip(expected, actual)):
            diff = first_difference(e, a, f"{path}[{i}]")
            if diff:
                # Show the whole innermost list around the difference.
                if not isinstance(e, list) and not isinstance(e, dict):
                    return f"{path}[{i}]: expected {e}, got {a}\n    expected {path}: {expected}\n" \
                           f"    actual   {path}: {actual}"
                return diff
        return None
    if expected != actual:
        return f"{path}: expected {expected!r}, got {actual!r}"
    return None


def report_difference(expected: bytes, actual: bytes) -> str | None:
    if expected == actual:
        return None
    exp_lines = expected.split(b"\r\n")
    act_lines = actual.split(b"\r\n")
    for i in range(max(len(exp_lines), len(act_lines))):
        e = exp_lines[i] if i < len(exp_lines) else None
        a = act_lines[i] if i < len(act_lines) else None
        if e != a:
            def show(line):
                if line is None:
                    return "(no line)"
                return repr(line.decode("cp932", errors="replace"))
            return (f"report line {i + 1} differs ({len(expected)} bytes expected, "
                    f"{len(actual)} got):\n    expected {show(e)}\n    actual   {show(a)}")
    return f"reports differ in bytes ({len(expected)} expected, {len(actual)} got)"


def run_case(cli: str, case: Case):
    try:
        proc = subprocess.run([cli] + case.args, capture_output=True, timeout=300)
    except subprocess.TimeoutExpired:
        return "the tool did not finish within 300 s"
    if proc.returncode != 0:
        return (f"exit status {proc.returncode}; stderr: "
                f"{proc.stderr.decode(errors='replace').strip()[:500]}")
    if case.category == "backtest":
        try:
            actual = case.out_file.read_bytes()
        except OSError as exc:
            return f"no report written: {exc}"
        return report_difference(case.expected, actual)
    try:
        actual = json.loads(proc.stdout)
    except ValueError:
        return f"answer is not JSON: {proc.stdout[:300]!r}"
    return first_difference(case.expected, actual)


def quote(args):
    return " ".join(a if a and all(c.isalnum() or c in "-_./=:" for c in a) else repr(a)
                    for a in args)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cli", help="path of digitrove-cli")
    parser.add_argument("--histories", type=int, default=24)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--only", type=int, default=None, help="run only history number K")
    parser.add_argument("--keep", type=Path, default=None,
                        help="copy the data folder of every history with a difference here")
    parser.add_argument("--wild", action="store_true",
                        help="also store winning numbers outside the game's range "
                             "(too many digits, negative values other than -1)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    opts = parser.parse_args()

    cli = os.path.abspath(opts.cli)
    master = random.Random(opts.seed)
    plan = []
    for i in range(opts.histories):
        length = SHORT_LENGTHS[i] if i < min(len(SHORT_LENGTHS), opts.histories // 2) else None
        if length is None:
            length = master.choice([master.randint(100, 700), master.randint(100, 700),
                                    master.randint(700, 1500), master.randint(200, 260)])
        plan.append((i, master.randrange(1 << 31), length))

    started = time.time()
    totals = {}
    failures = {}
    failed_histories = 0
    with tempfile.TemporaryDirectory(prefix="digitrove-ref-") as tmp, \
            ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        for index, seed, length in plan:
            if opts.only is not None and index != opts.only:
                continue
            history = make_history(seed, index, length, opts.wild)
            if opts.wild:
                history.notes.append("wild numbers")
            folder = Path(tmp) / f"h{index}"
            history.write(folder)
            cases = build_cases(history, folder, random.Random(seed ^ 0x5A5A))
            results = list(pool.map(lambda c: run_case(cli, c), cases))
            bad = 0
            for case, diff in zip(cases, results):
                totals[case.category] = totals.get(case.category, 0) + 1
                if diff is None:
                    continue
                bad += 1
                failures[case.category] = failures.get(case.category, 0) + 1
                print(f"MISMATCH in {history.describe()}")
                print(f"  command: {quote([opts.cli] + case.args)}")
                print(f"  {diff}")
            if bad:
                failed_histories += 1
                if opts.keep:
                    target = opts.keep / f"history{index}-seed{seed}"
                    shutil.rmtree(target, ignore_errors=True)
                    shutil.copytree(folder, target)
                    print(f"  data folder kept in {target}")
                else:
                    print(f"  to keep its data: {quote([sys.argv[0], opts.cli])} --histories "
                          f"{opts.histories} --seed {opts.seed} --only {index} --keep DIR")
            shutil.rmtree(folder, ignore_errors=True)

    compared = sum(totals.values())
    mismatched = sum(failures.values())
    detail = ", ".join(f"{k} {totals[k]} ({failures.get(k, 0)} differing)" for k in sorted(totals))
    print(f"compared {compared} cases in {time.time() - started:.1f} s: {detail}")
    if mismatched:
        print(f"{mismatched} cases differ, in {failed_histories} histories")
        return 1
    print("no differences")
    return 0


if __name__ == "__main__":
    sys.exit(main())
