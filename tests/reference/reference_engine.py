#!/usr/bin/env python3
"""Reference model of the Digitrove statistics and prediction engine.

A slow, plain-Python model of the engine, kept deliberately close to the
step-by-step rules of each operation so that the C++ engine can be checked
against it draw for draw.  Standard library only.

Conventions kept by the model:

* Tables are plain lists.  ``DigitCountTable`` and ``YosoScoreTable`` are
  5 x 11 lists addressed ``[place][digit]`` (place 0 = all places,
  1 = thousands, 2 = hundreds, 3 = tens, 4 = ones; digit 10 = no digit).
* Counts and scores are Python ints, so they never wrap.
* The results table is held at file size: ``TousenCount`` records followed by
  one all-zero slot, so draw ``TousenCount + 1`` reads as the registered
  number 0.
* Draws below 1 are skipped in every window, like draws beyond
  ``TousenCount``.  An analysis whose base draw is below 1 adds nothing.
* Conversions to the nearest integer round halves to even (Python's
  ``round`` on floats does exactly that).
"""

from __future__ import annotations

import datetime
import math
import struct
from itertools import permutations
from typing import List, Optional, Sequence, Tuple

RECORD_SIZE = 32
CALENDAR_ENTRY_SIZE = 8
OLE_EPOCH = datetime.date(1899, 12, 30)

NO_DIGIT = 10
STRAIGHT_SET = 1
BOX_SET = 0

# Weights of frequency scoring: phase -> (W1, W2, W3) per weight set.
FREQUENCY_WEIGHTS = {
    STRAIGHT_SET: [(10, 10, 0), (3, 2, 0), (0, 0, 0), (-20, 0, 0), (2, 1, 1)],
    BOX_SET: [(7, 5, 0), (4, 3, 0), (4, 3, 0), (-10, 0, 0), (3, 2, 2)],
}

STEP_WEIGHT = 8
GAP_WEIGHT = 4
GAP_PENALTY = -10

# Digit rings by place value: position p -> digit.
DIGIT_RINGS = {
    1: [(9 * p) % 10 for p in range(10)],
    10: [(7 * p) % 10 for p in range(10)],
    100: list(range(10)),
    1000: [(3 * p) % 10 for p in range(10)],
}
PLACE_VALUE = {1: 1000, 2: 100, 3: 10, 4: 1}

BOX_COMBO3 = [
    (0, 1, 2), (0, 1, 3), (0, 1, 4), (0, 2, 3), (0, 2, 4),
    (0, 3, 4), (1, 2, 3), (1, 2, 4), (1, 3, 4), (2, 3, 4),
]
BOX_COMBO2 = [
    (0, 1), (0, 2), (0, 3), (1, 2), (1, 3),
    (2, 3), (0, 4), (1, 4), (2, 4), (3, 4),
]

MARK_STRAIGHT = "ｽﾄﾚｰﾄ  "
MARK_BOX = "ﾎﾞｯｸｽ  "
MARK_MINI = "ﾐﾆ  "
DRAW_SUFFIX = "回  "


def round_half_even(value: float) -> int:
    return int(round(value))


def new_table() -> List[List[int]]:
    return [[0] * 11 for _ in range(5)]


# ---------------------------------------------------------------------------
# Data files
# ---------------------------------------------------------------------------

class TousenRecord:
    __slots__ = ("Kaisu", "TDate", "Number", "Straight", "Box", "SetStraight", "SetBox", "Mini")

    def __init__(self, Kaisu=0, TDate=0.0, Number=0, Straight=0, Box=0, SetStraight=0,
                 SetBox=0, Mini=0):
        self.Kaisu = Kaisu
        self.TDate = TDate
        self.Number = Number
        self.Straight = Straight
        self.Box = Box
        self.SetStraight = SetStraight
        self.SetBox = SetBox
        self.Mini = Mini

    def __repr__(self):
        return f"TousenRecord(Kaisu={self.Kaisu}, Number={self.Number})"


_RECORD_STRUCT = struct.Struct("<hdhiiiii")
assert _RECORD_STRUCT.size == RECORD_SIZE


def pack_record(rec: TousenRecord) -> bytes:
    return _RECORD_STRUCT.pack(rec.Kaisu, rec.TDate, rec.Number, rec.Straight, rec.Box,
                               rec.SetStraight, rec.SetBox, rec.Mini)


def unpack_record(raw: bytes) -> TousenRecord:
    raw = raw[:RECORD_SIZE].ljust(RECORD_SIZE, b"\0")
    return TousenRecord(*_RECORD_STRUCT.unpack(raw))


def entry_count(byte_length: int, entry_size: int) -> int:
    """Entries in a file: its length over the entry size, rounded half to even."""
    return round_half_even(byte_length / entry_size)


def parse_tousen(data: bytes) -> List[TousenRecord]:
    count = entry_count(len(data), RECORD_SIZE)
    return [unpack_record(data[RECORD_SIZE * i:RECORD_SIZE * (i + 1)]) for i in range(count)]


def parse_tyusen(data: bytes) -> List[float]:
    count = entry_count(len(data), CALENDAR_ENTRY_SIZE)
    dates = []
    for i in range(count):
        raw = data[8 * i:8 * (i + 1)].ljust(8, b"\0")
        dates.append(struct.unpack("<d", raw)[0])
    return dates


def read_file(path) -> bytes:
    try:
        with open(path, "rb") as handle:
            return handle.read()
    except OSError:
        return b""


def ole_date(day: datetime.date) -> float:
    return float((day - OLE_EPOCH).days)


def find_next_draw(dates: Sequence[float], today: datetime.date) -> int:
    """FindNextDraw: the first draw whose calendar day is today or later, else 0."""
    today_day = (today - OLE_EPOCH).days
    for i, value in enumerate(dates, start=1):
        if math.isfinite(value) and math.floor(value) >= today_day:
            return i
    return 0


# ---------------------------------------------------------------------------
# Digit helpers
# ---------------------------------------------------------------------------

def SplitDigits3(number: int) -> Tuple[int, int, int]:
    if number >= 0:
        text = format(number, "03d")
        return int(text[0]), int(text[1]), int(text[2])
    return NO_DIGIT, NO_DIGIT, NO_DIGIT


def SplitDigits4(number: int) -> Tuple[int, int, int, int]:
    if number >= 0:
        text = format(number, "04d")
        return int(text[0]), int(text[1]), int(text[2]), int(text[3])
    return NO_DIGIT, NO_DIGIT, NO_DIGIT, NO_DIGIT


def SortDigitsByCount(counts: List[int]) -> List[int]:
    """Exchange sort, descending; sorts `counts` in place and returns the digit order."""
    order = list(range(10))
    for j in range(9):
        for i in range(j + 1, 10):
            if counts[j] < counts[i]:
                counts[j], counts[i] = counts[i], counts[j]
                order[j], order[i] = order[i], order[j]
    return order


def FindMaxMinDigits(counts: Sequence[int]) -> Tuple[List[int], List[int]]:
    """Hot and cold digit lists (without the closing -1)."""
    max_count = -1
    min_count = 10
    for i in range(10):
        if counts[i] > max_count:
            max_count = counts[i]
        if 0 <= counts[i] < min_count:
            min_count = counts[i]
    hot = [k for k in range(10) if counts[k] == max_count]
    cold = [k for k in range(10) if counts[k] == min_count]
    return hot, cold


def RingStep(place_value: int, digit: int, distance: int) -> int:
    ring = DIGIT_RINGS[place_value]
    p = ring.index(digit) if digit in ring else 0
    p += distance
    if p >= 10:
        p -= 10
    return ring[p]


def RingDistance(place_value: int, a: int, b: int) -> int:
    ring = DIGIT_RINGS[place_value]
    pa = ring.index(a) if a in ring else 0
    pb = ring.index(b) if b in ring else 0
    r = pb - pa
    if r < 0:
        r += 10
    return r


def CheckHit(kind: int, winning: int, proposal: int) -> Tuple[bool, bool, bool]:
    """Straight, box and mini hit flags."""
    if kind == 3:
        width = 3
    elif kind == 4:
        width = 4
    else:
        return False, False, False
    w_text = ("0000" + str(winning))[-width:]
    p_text = ("0000" + str(proposal))[-width:]
    straight = winning == proposal
    box = any("".join(order) == w_text for order in permutations(p_text))
    mini = kind == 3 and w_text[-2:] == p_text[-2:]
    return straight, box, mini


# ---------------------------------------------------------------------------
# Engine
# ---------------------------------------------------------------------------

class Engine:
    """The shared tables of the engine and the operations on them."""

    def __init__(self, records: Sequence[TousenRecord]):
        self.TousenCount = len(records)
        # File size: the loaded records plus one all-zero slot.
        self.TousenTable = list(records) + [TousenRecord()]
        self.DigitCountTable = new_table()
        self.YosoScoreTable = new_table()
        self.KumiCountTable = [0] * 101
        self.KumiCodeTable = [0] * 100
        self.GameKind = 3
        self.GapTable = None
        self._digits_cache = {}

    @classmethod
    def from_file(cls, path) -> "Engine":
        return cls(parse_tousen(read_file(path)))

    # -- record access -----------------------------------------------------

    def record(self, draw: int) -> TousenRecord:
        return self.TousenTable[draw - 1]

    def number(self, draw: int) -> int:
        return self.TousenTable[draw - 1].Number

    def split(self, draw: int, kind: int) -> Tuple[int, ...]:
        """Digits of a draw's number by the splitter of `kind`, most significant first."""
        key = (draw, kind == 3)
        cached = self._digits_cache.get(key)
        if cached is None:
            number = self.number(draw)
            cached = SplitDigits3(number) if kind == 3 else SplitDigits4(number)
            self._digits_cache[key] = cached
        return cached

    def in_results(self, draw: int) -> bool:
        return 1 <= draw <= self.TousenCount

    def first_place(self) -> int:
        return 2 if self.GameKind == 3 else 1

    def places_of(self, kind: int) -> Tuple[int, ...]:
        return (2, 3, 4) if kind == 3 else (1, 2, 3, 4)

    def counted_digits(self, draw: int, kind: int) -> Optional[Tuple[int, ...]]:
        """The digits of a draw that the statistics count, or None when it is skipped."""
        if not self.in_results(draw):
            return None
        if self.number(draw) < 0:
            return None
        digits = self.split(draw, kind)
        if not 0 <= digits[0] <= 9:
            return None
        return digits

    # -- digit counts ------------------------------------------------------

    def ClearDigitCounts(self) -> None:
        for place in range(5):
            row = self.DigitCountTable[place]
            for digit in range(10):
                row[digit] = 0

    def CountDigitsByPosition(self, first: int, last: int, kind: int) -> None:
        table = self.DigitCountTable
        places = self.places_of(kind)
        for n in range(first, last + 1):
            digits = self.counted_digits(n, kind)
            if digits is None:
                continue
            for d in digits:
                table[0][d] += 1
            for place, d in zip(places, digits):
                table[place][d] += 1

    # -- pattern statistics ------------------------------------------------

    def CountZorome(self, first: int, last: int, kind: int) -> None:
        table = self.DigitCountTable
        for n in range(first, last + 1):
            digits = self.counted_digits(n, kind)
            if digits is None:
                continue
            most = max(digits.count(d) for d in digits)
            table[0][most - 1] += 1
            for d in sorted(set(digits)):
                if digits.count(d) >= 2:
                    table[4][d] += 1

    def CountTateRendo(self, first: int, last: int, kind: int) -> None:
        table = self.DigitCountTable
        for n in range(first, last):
            earlier = self.counted_digits(n, kind)
            if earlier is None:
                continue
            later = self.counted_digits(n + 1, kind)
            if later is None:
                continue
            linked = any(a == b for a in earlier for b in later)
            table[0][1 if linked else 0] += 1
            for d in range(10):
                if d in earlier and d in later:
                    table[4][d] += 1

    @staticmethod
    def MarkKumiPair(a: int, b: int, matrix: List[List[int]]) -> None:
        matrix[min(a, b)][max(a, b)] += 1

    def CountKumi(self, first: int, last: int, kind: int) -> None:
        for c in range(101):
            self.KumiCountTable[c] = 0
        for n in range(first, last + 1):
            digits = self.counted_digits(n, kind)
            if digits is None:
                continue
            matrix = [[0] * 10 for _ in range(10)]
            for i in range(len(digits)):
                for j in range(i + 1, len(digits)):
                    self.MarkKumiPair(digits[i], digits[j], matrix)
            for i in range(10):
                for j in range(10):
                    if matrix[i][j] > 0:
                        self.KumiCountTable[10 * i + j] += 1
        self.SortKumiTable()

    def SortKumiTable(self) -> None:
        counts = self.KumiCountTable
        codes = self.KumiCodeTable
        for r in range(100):
            codes[r] = r
        for j in range(99):
            for i in range(j + 1, 100):
                if counts[j] < counts[i]:
                    counts[j], counts[i] = counts[i], counts[j]
                    codes[j], codes[i] = codes[i], codes[j]

    # -- prediction scoring ------------------------------------------------

    def clear_scores(self) -> None:
        for place in range(5):
            row = self.YosoScoreTable[place]
            for digit in range(10):
                row[digit] = 0

    def rank(self, place: int) -> List[int]:
        return SortDigitsByCount(list(self.YosoScoreTable[place][:10]))

    @staticmethod
    def frequency_window(t: int, phase: int) -> List[int]:
        if phase == 0:
            return list(range(t - 10, t - 1, 2))
        if phase == 1:
            return list(range(t - 20, t - 11, 2))
        if phase == 2:
            return list(range(t - 30, t - 21, 2))
        if phase == 3:
            return list(range(t - 50, t - 1, 2))
        start = 2 if t % 2 == 0 else 1
        return list(range(start, t - 1, 2))

    def ScoreByFrequency(self, t: int, per_place: int, weight_set: int) -> None:
        counts = self.DigitCountTable
        scores = self.YosoScoreTable
        per_place = per_place == 1
        weights = FREQUENCY_WEIGHTS[STRAIGHT_SET if weight_set == 1 else BOX_SET]
        places = list(range(self.first_place(), 5)) if per_place else [0]
        for phase in range(5):
            w1, w2, w3 = weights[phase]
            self.ClearDigitCounts()
            for k in self.frequency_window(t, phase):
                self.CountDigitsByPosition(k, k, self.GameKind)

            if phase == 3:
                for s in places:
                    ranked = list(counts[s][:10])
                    order = SortDigitsByCount(ranked)
                    for r in range(9, -1, -1):
                        if ranked[r] == ranked[9]:
                            scores[s][order[r]] += w1
                continue

            if phase == 4 and per_place:
                _, cold = FindMaxMinDigits(list(counts[0][:10]))
                for d in cold:
                    for s in places:
                        scores[s][d] = round_half_even(scores[s][d] + 0.6 * w1)
                    counts[0][d] = 100
                _, cold = FindMaxMinDigits(list(counts[0][:10]))
                for d in cold:
                    for s in places:
                        scores[s][d] = round_half_even(scores[s][d] + 0.6 * w2)

            group_weights = (w1, w2, w3) if phase == 4 else (w1, w2)
            for s in places:
                for weight in group_weights:
                    hot, _ = FindMaxMinDigits(list(counts[s][:10]))
                    for d in hot:
                        scores[s][d] += weight
                        counts[s][d] = 0

    def base_draw(self, t: int) -> int:
        return self.TousenCount if t - 1 > self.TousenCount else t - 1

    def pair_window(self, t: int) -> List[int]:
        """Draws k of t-30..t-2 whose record lies among the loaded results."""
        return [k for k in range(t - 30, t - 1) if self.in_results(k)]

    def ScoreByRepeat(self, t: int) -> None:
        self.ClearDigitCounts()
        counts = self.DigitCountTable
        counts[0][0] = 0
        for k in self.pair_window(t):
            digits = SplitDigits3(self.number(k))
            text = str(self.number(k + 1))
            if any(str(d) in text for d in digits):
                counts[0][0] += 1
        c = counts[0][0]
        base = self.base_draw(t)
        if base < 1:
            return
        if c >= 9:
            points = 10
        elif c >= 5:
            points = 2
        else:
            points = -10
        for d in SplitDigits3(self.number(base)):
            self.YosoScoreTable[0][d] += points

    def ScoreByStep(self, t: int) -> None:
        self.ClearDigitCounts()
        counts = self.DigitCountTable
        kind = self.GameKind
        places = list(range(self.first_place(), 5))
        pairs = 0
        for k in self.pair_window(t):
            before = self.split(k, kind)
            after = self.split(k + 1, kind)
            offset = 4 - len(before)
            for s in places:
                ring = PLACE_VALUE[s]
                counts[s][RingDistance(ring, before[s - 1 - offset], after[s - 1 - offset])] += 1
            pairs += 1

        top = {}
        for s in places:
            if pairs == 0:
                top[s] = [0, 0, 0, 0]
            else:
                top[s] = SortDigitsByCount(list(counts[s][:10]))[:4]

        base = self.base_draw(t)
        if base < 1:
            return
        digits = self.split(base, kind)
        if digits[-1] == NO_DIGIT:
            return
        offset = 4 - len(digits)
        for s in places:
            ring = PLACE_VALUE[s]
            for n in top[s]:
                self.YosoScoreTable[s][RingStep(ring, digits[s - 1 - offset], n)] += STEP_WEIGHT

    def ScoreByGap(self, t: int, per_place: int) -> None:
        per_place = per_place == 1
        kind = self.GameKind
        gaps = [[{"Gaps": [], "GapAverage": 0, "GapMin": 1000, "GapMax": 0, "LastSeen": 0}
                 for _ in range(10)] for _ in range(5)]
        self.GapTable = gaps

        def update(record, k):
            if record["LastSeen"] == 0:
                record["LastSeen"] = k
                return
            g = k - record["LastSeen"]
            record["Gaps"].append(g)
            if g > record["GapMax"]:
                record["GapMax"] = g
            if g < record["GapMin"]:
                record["GapMin"] = g
            record["LastSeen"] = k

        places = list(range(self.first_place(), 5))
        for k in range(t - 50, t):
            if not self.in_results(k) or self.number(k) < 0:
                continue
            digits = self.split(k, kind)
            offset = 4 - len(digits)
            if per_place:
                for s in places:
                    update(gaps[s][digits[s - 1 - offset]], k)
            else:
                for d in digits:
                    if gaps[0][d]["LastSeen"] != k:
                        update(gaps[0][d], k)

        for s in range(5):
            for d in range(10):
                record = gaps[s][d]
                if record["Gaps"]:
                    record["GapAverage"] = round_half_even(sum(record["Gaps"]) / len(record["Gaps"]))

        scored = places if per_place else [0]
        numbers3 = kind == 3
        w = GAP_WEIGHT
        for d in range(10):
            for s in scored:
                record = gaps[s][d]
                c = t - record["LastSeen"]
                lo = record["GapMin"]
                avg = record["GapAverage"]
                hi = record["GapMax"]
                score = self.YosoScoreTable[s][d]
                if c >= hi:
                    score = score + GAP_PENALTY
                elif avg <= c < hi:
                    span = hi - c + 1 if (s != 0 or not numbers3) else hi - c
                    score = round_half_even(score + (w / (hi - avg + 1)) * span)
                elif lo <= c < avg and numbers3:
                    span = c - lo + 1 if s != 0 else c - lo
                    score = round_half_even(score + (w / (avg - lo + 1)) * span)
                self.YosoScoreTable[s][d] = score

    # -- NUMBERS3 methods --------------------------------------------------

    def PredictStraightMini(self, t: int) -> List[int]:
        self.GameKind = 3
        self.clear_scores()
        self.ScoreByFrequency(t, 1, STRAIGHT_SET)
        self.ScoreByStep(t)
        self.ScoreByGap(t, 1)
        h, tens, ones = self.rank(2), self.rank(3), self.rank(4)
        numbers = [0] * 10
        for a in range(3):
            for b in range(3):
                numbers[3 * a + b] = 100 * h[0] + 10 * tens[a] + ones[b]
        numbers[9] = 100 * h[3] + 10 * ones[0] + tens[0]
        return numbers

    def RankBoxDigits(self, t: int) -> List[int]:
        self.GameKind = 3
        self.clear_scores()
        self.ScoreByFrequency(t, 0, BOX_SET)
        self.ScoreByRepeat(t)
        self.ScoreByGap(t, 0)
        return self.rank(0)

    def CountArrangements(self, t: int) -> Tuple[int, int]:
        self.ClearDigitCounts()
        counts = self.DigitCountTable
        windows = [
            (range(t - 10, t), 2, 0),
            (range(t - 30, t - 10), 1, 1),
            (range(t - 50, t - 30), 0, 1),
        ]
        for draws, weight_distinct, weight_repeated in windows:
            for k in draws:
                if not self.in_results(k):
                    continue
                a, b, c = SplitDigits3(self.number(k))
                if a == b or a == c or b == c:
                    if a == b:
                        z = 0 if b > c else 3
                    elif a == c:
                        z = 1 if a > b else 4
                    else:
                        z = 2 if a < b else 5
                    counts[1][z] += weight_repeated
                else:
                    counts[0][arrangement_of((a, b, c))] += weight_distinct
        p = SortDigitsByCount(list(counts[0][:10]))[0]
        z = SortDigitsByCount(list(counts[1][:10]))[5]
        return p, z

    def PredictBox(self, t: int, zorome: int) -> List[int]:
        ranks = self.RankBoxDigits(t)
        p, z = self.CountArrangements(t)
        numbers = []
        if zorome == 0:
            for combo in BOX_COMBO3:
                large, middle, small = sorted((ranks[i] for i in combo), reverse=True)
                numbers.append(place_distinct(p, large, middle, small))
        else:
            for combo in BOX_COMBO2:
                large, small = sorted((ranks[i] for i in combo), reverse=True)
                numbers.append(place_repeated(z, large, small))
        return numbers

    # -- NUMBERS4 method ---------------------------------------------------

    def RankThousandsByPair(self, t: int, x: int, y: int) -> List[int]:
        self.ClearDigitCounts()
        counts = self.DigitCountTable
        for k in range(t - 50, t):
            if not self.in_results(k):
                continue
            d1, _, d3, d4 = SplitDigits4(self.number(k))
            if d3 == x:
                counts[1][d1] += 2
            if d4 == y:
                counts[1][d1] += 2
        return SortDigitsByCount(list(counts[1][:10]))

    def PredictNumbers4(self, t: int) -> List[int]:
        self.GameKind = 4
        self.clear_scores()
        self.ScoreByFrequency(t, 1, STRAIGHT_SET)
        self.ScoreByStep(t)
        self.ScoreByGap(t, 1)
        k_rank, h_rank, t_rank, o_rank = self.rank(1), self.rank(2), self.rank(3), self.rank(4)
        numbers = [0] * 10
        r = 0
        n = 0
        for a in range(2):
            for b in range(2):
                for c in range(2):
                    pair_list = self.RankThousandsByPair(t, t_rank[a], o_rank[b])[:4]
                    k = k_rank[0]
                    for m in range(r, r + 5):
                        if k_rank[m % 4] in pair_list:
                            k = k_rank[m % 4]
                    r = ((r + 5) % 4) + 1
                    if r >= 4:
                        r = 0
                    numbers[n] = 1000 * k + 100 * h_rank[c] + 10 * t_rank[a] + o_rank[b]
                    n += 1
        numbers[8] = 1000 * k_rank[3] + 100 * h_rank[2] + 10 * t_rank[2] + o_rank[2]
        numbers[9] = 1000 * t_rank[0] + 100 * k_rank[0] + 10 * o_rank[0] + h_rank[0]
        return numbers

    # -- back-test ---------------------------------------------------------

    def winning_number(self, draw: int) -> int:
        """The winning number a back-test compares with; -1 past the loaded results."""
        if not self.in_results(draw):
            return -1
        return self.number(draw)

    def back_test_lines(self, kind: int, next_draw: int) -> List[str]:
        start = 200 if kind == 3 else 100
        lines = []
        for c in range(start, next_draw):
            winning = self.winning_number(c)
            if winning == -1:
                # The text of -1 matches no proposal, so the prediction is not needed.
                continue
            if kind == 3:
                numbers = self.PredictBox(c, 1)
            else:
                numbers = self.PredictNumbers4(c)
            kaisu = self.record(c).Kaisu
            for proposal in numbers:
                straight, box, mini = CheckHit(kind, winning, proposal)
                if not (straight or box or mini):
                    continue
                shown = proposal if kind == 3 else winning
                line = str(kaisu) + DRAW_SUFFIX + str(shown)
                if straight:
                    line += MARK_STRAIGHT
                if box:
                    line += MARK_BOX
                if mini:
                    line += MARK_MINI
                lines.append(line + " ")
        return lines

    def BackTest3(self, next_draw: int) -> bytes:
        return encode_report(self.back_test_lines(3, next_draw))

    def BackTest4(self, next_draw: int) -> bytes:
        return encode_report(self.back_test_lines(4, next_draw))


def encode_report(lines: Sequence[str]) -> bytes:
    return "".join(line + "\r\n" for line in lines).encode("cp932")


# Arrangements of three different digits: index -> which of (L, M, S) stands at
# hundreds, tens and ones.
DISTINCT_ARRANGEMENTS = ["SML", "SLM", "MSL", "MLS", "LSM", "LMS"]
# Arrangements of a number with one digit twice.
REPEATED_ARRANGEMENTS = ["LLS", "LSL", "SLL", "SSL", "SLS", "LSS"]


def arrangement_of(digits: Tuple[int, int, int]) -> int:
    ordered = sorted(digits)
    names = {ordered[0]: "S", ordered[1]: "M", ordered[2]: "L"}
    return DISTINCT_ARRANGEMENTS.index("".join(names[d] for d in digits))


def place_distinct(p: int, large: int, middle: int, small: int) -> int:
    value = {"L": large, "M": middle, "S": small}
    h, t, o = (value[c] for c in DISTINCT_ARRANGEMENTS[p])
    return 100 * h + 10 * t + o


def place_repeated(z: int, large: int, small: int) -> int:
    value = {"L": large, "S": small}
    h, t, o = (value[c] for c in REPEATED_ARRANGEMENTS[z])
    return 100 * h + 10 * t + o


# ---------------------------------------------------------------------------
# Entry points shaped like the headless tool's JSON answers
# ---------------------------------------------------------------------------

def score_rows(engine: Engine) -> List[List[int]]:
    return [list(engine.YosoScoreTable[p][:10]) for p in range(5)]


def predict(records: Sequence[TousenRecord], game: int, method: str, target: int) -> dict:
    engine = Engine(records)
    if game == 3:
        if method == "straight":
            numbers = engine.PredictStraightMini(target)
        elif method == "box":
            numbers = engine.PredictBox(target, 0)
        elif method == "zorome":
            numbers = engine.PredictBox(target, 1)
        else:
            raise ValueError(method)
    else:
        numbers = engine.PredictNumbers4(target)
    return {"numbers": numbers, "scores": score_rows(engine)}


def stats(records: Sequence[TousenRecord], game: int, kind: str, first: int, last: int) -> dict:
    engine = Engine(records)
    if kind == "pairs":
        engine.CountKumi(first, last, game)
        return {"counts": list(engine.KumiCountTable[:100]), "codes": list(engine.KumiCodeTable)}
    engine.ClearDigitCounts()
    if kind == "digits":
        engine.CountDigitsByPosition(first, last, game)
    elif kind == "zorome":
        engine.CountZorome(first, last, game)
    elif kind == "linkage":
        engine.CountTateRendo(first, last, game)
    else:
        raise ValueError(kind)
    return {"table": [list(engine.DigitCountTable[p][:10]) for p in range(5)]}


def back_test(records: Sequence[TousenRecord], calendar: Sequence[float], game: int,
              today: datetime.date) -> bytes:
    engine = Engine(records)
    next_draw = find_next_draw(calendar, today)
    return engine.BackTest3(next_draw) if game == 3 else engine.BackTest4(next_draw)


def _self_check() -> None:
    """The worked examples of the engine's rules."""
    counts = [1, 2, 2, 3, 0, 0, 0, 0, 0, 0]
    assert SortDigitsByCount(counts) == [3, 2, 1, 0, 4, 5, 6, 7, 8, 9]
    assert counts[:4] == [3, 2, 2, 1]
    assert SortDigitsByCount([5] * 9 + [6]) == [9, 1, 2, 3, 4, 5, 6, 7, 8, 0]
    assert FindMaxMinDigits([4] * 10) == (list(range(10)), list(range(10)))
    assert FindMaxMinDigits([11] * 10)[1] == []
    assert RingStep(10, 4, 3) == 5 and RingStep(1, 2, 5) == 7 and RingStep(1000, 7, 3) == 6
    assert RingDistance(1000, 9, 3) == 8 and RingDistance(10, 1, 8) == 1
    assert RingDistance(1, 10, 9) == 1
    assert SplitDigits3(7) == (0, 0, 7) and SplitDigits3(-1) == (10, 10, 10)
    assert SplitDigits4(1234) == (1, 2, 3, 4) and SplitDigits4(-1) == (10,) * 4
    assert CheckHit(3, 47, 47) == (True, True, True)
    assert CheckHit(3, 47, 740) == (False, True, False)
    assert CheckHit(3, 47, 947) == (False, False, True)
    assert CheckHit(3, 112, 121) == (False, True, False)
    assert CheckHit(3, 112, 122) == (False, False, False)
    assert CheckHit(4, 1234, 4321) == (False, True, False)
    assert CheckHit(4, 1234, 1234) == (True, True, False)
    assert CheckHit(3, -1, 1) == (False, False, False)
    assert place_distinct(0, 9, 4, 0) == 49 and place_distinct(5, 9, 4, 0) == 940
    assert place_repeated(2, 9, 4) == 499 and place_repeated(2, 4, 2) == 244
    assert arrangement_of((8, 1, 3)) == 4 and arrangement_of((8, 3, 1)) == 5
    assert entry_count(48, 32) == 2 and entry_count(80, 32) == 2
    assert entry_count(20, 8) == 2 and entry_count(28, 8) == 4

    def engine_of(numbers):
        return Engine([TousenRecord(Kaisu=i + 1, Number=n) for i, n in enumerate(numbers)])

    e = engine_of([337])
    e.CountKumi(1, 1, 3)
    assert e.KumiCountTable[:3] == [1, 1, 0] and e.KumiCodeTable[:2] == [33, 37]
    e = engine_of([1122, 1212, 1221, 1111])
    e.ClearDigitCounts()
    e.CountZorome(1, 4, 4)
    assert e.DigitCountTable[0][:4] == [0, 3, 0, 1]
    assert e.DigitCountTable[4][1] == 4 and e.DigitCountTable[4][2] == 3
    e = engine_of([112, 211])
    e.ClearDigitCounts()
    e.CountTateRendo(1, 2, 3)
    assert e.DigitCountTable[0][1] == 1 and e.DigitCountTable[4][1] == 1
    assert e.DigitCountTable[4][2] == 1
    e = engine_of([1234, 5634])
    assert e.RankThousandsByPair(3, 3, 4)[:2] == [1, 5]
    e = engine_of([-1] * 60)
    e.TousenTable[45].Number = 831   # draw 46: window A of target 51
    e.TousenTable[30].Number = 138   # draw 31: window B of target 51
    assert e.CountArrangements(51)[0] == 5

    # Gap scoring of a digit whose gaps are 10, 15 and 3 (min 3, average 9, max 15).
    numbers = [123] * 60
    for draw in (10, 20, 35, 38):
        numbers[draw - 1] = 745
    for c, per_place3, place0_3, per_place4 in ((12, 2, 2, 2), (9, 4, 3, 4), (5, 2, 1, 0),
                                                (2, 0, 0, 0)):
        t = 38 + c
        e = engine_of(numbers)
        e.GameKind = 3
        e.ScoreByGap(t, 1)
        assert e.YosoScoreTable[2][7] == per_place3, (c, e.YosoScoreTable[2][7])
        e = engine_of(numbers)
        e.GameKind = 3
        e.ScoreByGap(t, 0)
        assert e.YosoScoreTable[0][7] == place0_3, (c, e.YosoScoreTable[0][7])
        e = engine_of([n + 1000 for n in numbers])
        e.GameKind = 4
        e.ScoreByGap(t, 1)
        assert e.YosoScoreTable[2][7] == per_place4, (c, e.YosoScoreTable[2][7])

    # Step scoring with the whole window beyond the results: 4 x 8 at each base digit.
    e = engine_of([111, 222, 333, 444, 583])
    e.GameKind = 3
    e.ScoreByStep(100)
    assert [e.YosoScoreTable[s][d] for s, d in ((2, 5), (3, 8), (4, 3))] == [32, 32, 32]
    assert sum(map(sum, e.YosoScoreTable)) == 96

    # Repeat scoring: base draw 112 with c = 12.
    e = engine_of([123] * 40 + [112])
    e.ScoreByRepeat(42)
    assert e.YosoScoreTable[0][1] == 20 and e.YosoScoreTable[0][2] == 10
    # 305 then 071 (text 71): no shared digit as far as the count goes.
    e = engine_of([305, 71])
    e.ScoreByRepeat(3)
    assert e.DigitCountTable[0][0] == 0


if __name__ == "__main__":
    _self_check()
    print("reference engine self-check passed")
