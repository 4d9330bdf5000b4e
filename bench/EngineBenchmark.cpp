// Whole back-tests and single predictions over a generated 10,000-draw history.
// Each back-test also reports a hash of its report, so that a faster engine
// can be checked to write the same report.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "BackTest.h"
#include "DrawCalendar.h"
#include "CsvHistory.h"
#include "LotteryFiles.h"
#include "NumberFinder.h"
#include "NumberGenerator.h"
#include "TicketCheck.h"
#include "RangeStats.h"
#include "OleDate.h"
#include "SampleHistory.h"
#include "ServerFiles.h"

using namespace digitrove;

namespace {

// The size of the generated history. Predictions target draw kDraws + 1, and BackTestRange starts
// at kDraws - 999.
constexpr int kDraws = 10'000;

// A data folder holding 10,000 drawn results and a calendar that runs on, and
// the day of draw 10,001 (so the back-tests run up to draw 10,000).
struct Fixture {
    Fixture() {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
        char pattern[] = "/tmp/digitrove-bench-XXXXXX";
        folder = DataFolder(::mkdtemp(pattern));
        const SampleHistoryOptions options = SampleOptionsForDraws(kDraws, 1);
        today = options.resultsBefore;
        history = MakeSampleHistory(options);
        // A history of the wrong size, or a write reporting failure, ends the run before any
        // timing.
        if (history.numbers3.size() != kDraws || WriteSampleHistory(folder, history)) std::abort();
    }
    // Removes the whole temporary folder along with every file written into it.
    ~Fixture() { std::filesystem::remove_all(folder.Root()); }

    DataFolder folder;
    SampleHistory history;
    double today = 0;
};

Fixture& Data() {
    // Built on the first call, shared by every benchmark in the process and destroyed at exit.
    static Fixture fixture;
    return fixture;
}

std::uint64_t Fnv1a(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Each byte is xored in and then multiplied, in wrapping 64-bit arithmetic; an unreadable file
    // gives the starting value.
    std::uint64_t hash = 1469598103934665603ull;
    // Going through unsigned char keeps bytes above 127 from sign-extending into the xor.
    for (char c; in.get(c);) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

void ReportMemory(benchmark::State& state) {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Dividing by 1024 takes ru_maxrss as kilobytes. It is the peak of the whole process, so
    // earlier benchmarks and the fixture count too.
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BackTest(benchmark::State& state, GameKind kind) {
    Fixture& data = Data();
    LotteryTables tables;
    // Only the calendar is loaded up front.
    tables.LoadCalendar(data.folder);
    StatsEngine stats(tables);
    PredictionEngine engine(tables, stats);
    BackTestResult result;
    // result keeps the last iteration's outcome for the counters below.
    for (auto _ : state) {
        result = IsNumbers3(kind) ? BackTest3(engine, tables, data.folder, data.today)
                                  : BackTest4(engine, tables, data.folder, data.today);
        if (result.error) state.SkipWithError("report not written");
    }
    state.counters["draws_tested"] = result.summary.tested;
    state.counters["report_lines"] = result.summary.reportLines;
    // The hash in the label lets two builds compare their reports.
    state.SetLabel("report fnv1a " + std::to_string(Fnv1a(result.summary.report)));
    ReportMemory(state);
}

void Predict(benchmark::State& state, GameKind kind, const char* method) {
    Fixture& data = Data();
    LotteryTables tables;
    tables.LoadResults(data.folder, kind, TableSizing::FileSize);
    StatsEngine stats(tables);
    PredictionEngine engine(tables, stats);
    YosoNumbers numbers{};
    const std::string m = method;
    // NUMBERS4 ignores the method. For NUMBERS3, "straight" runs the mini prediction and anything
    // else runs a box prediction, with the zorome flag set only for "zorome".
    for (auto _ : state) {
        if (!IsNumbers3(kind)) {
            // Predicts the draw just past the 10,000 loaded draws.
            engine.PredictNumbers4(kDraws + 1, numbers);
        } else if (m == "straight") {
            engine.PredictStraightMini(kDraws + 1, numbers);
        } else {
            engine.PredictBox(kDraws + 1, m == "zorome", numbers);
        }
        // Keeps the filled numbers from being optimized away.
        benchmark::DoNotOptimize(numbers);
    }
    ReportMemory(state);
}

// A temporary folder of its own, removed with what it holds.
struct ScratchFolder {
    ScratchFolder() {
        char pattern[] = "/tmp/digitrove-bench-XXXXXX";
        root = ::mkdtemp(pattern);
    }
    ~ScratchFolder() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

// Extending the calendar file of the 10,000-draw history by a year, as start-up
// or `calendar --until` does (read, compute, replace the file whole).
void ExtendCalendarByAYear(benchmark::State& state) {
    const Fixture& data = Data();
    ScratchFolder scratch;
    const DataFolder folder(scratch.root);
    // Packed once, so each iteration writes the same original calendar back.
    const auto calendar = PackTyusenFile(data.history.calendar);
    const double until = data.history.calendar.back() + 365;
    CalendarExtension e;
    for (auto _ : state) {
        // Restoring the file is left out of the timing, so each timed call extends the same
        // calendar by the same year.
        state.PauseTiming();
        if (ReplaceDataFile(folder, kTyusenFileName, calendar)) state.SkipWithError("calendar not written");
        state.ResumeTiming();
        e = ExtendCalendarFile(folder, until, ReadCalendarExceptions(folder));
        // An extension that adds no date is reported as skipped.
        if (e.error || e.added == 0) state.SkipWithError("calendar not extended");
    }
    state.counters["dates_added"] = e.added;
}

// Publishing a 32,767-draw history (both games and the calendar) into a folder.
void PublishFullHistory(benchmark::State& state) {
    ScratchFolder scratch;
    const DataFolder folder(scratch.root / "data");
    std::filesystem::create_directories(folder.Root());
    // Dates run from a start day up to 2200, then are cut to kMaxDrawNumber, one per draw.
    std::vector<double> calendar = {*ParseDate("1994-10-07")};
    const auto more = CalendarDatesAfter(calendar, *ParseDate("2200-01-01"), {});
    calendar.insert(calendar.end(), more.begin(), more.end());
    calendar.resize(kMaxDrawNumber);
    std::vector<TousenRecord> three, four;
    for (int k = 1; k <= kMaxDrawNumber; ++k) {
        const double date = calendar[static_cast<std::size_t>(k - 1)];
        // Winning numbers cycle with k: k % 1000 for NUMBERS3 and k % 10000 for NUMBERS4.
        three.push_back({static_cast<std::int16_t>(k), date, static_cast<std::int16_t>(k % 1000), 90000, 15000, 45000, 7500, 9000});
        four.push_back({static_cast<std::int16_t>(k), date, static_cast<std::int16_t>(k % 10000), 900000, 37500, 450000, 18700, 0});
    }
    // The || stops at the first write that reports failure, skipping the later files.
    if (ReplaceDataFile(folder, kTyusenFileName, PackTyusenFile(calendar)) ||
        ReplaceDataFile(folder, kTousen3FileName, PackTousenFile(three)) ||
        ReplaceDataFile(folder, kTousen4FileName, PackTousenFile(four))) {
        state.SkipWithError("history not written");
    }
    for (auto _ : state) {
        // Each iteration publishes the same source folder into "served".
        const PublishOutcome outcome = PublishDataFiles(folder, scratch.root / "served", "bench");
        if (outcome.error) state.SkipWithError("not published");
    }
}

BENCHMARK(ExtendCalendarByAYear)->Unit(benchmark::kMillisecond);
BENCHMARK(PublishFullHistory)->Unit(benchmark::kMillisecond);

// 10,000 lines of results text as a copied results page has them (tabs, a
// Japanese header with winner counts, 第N回, 年月日 dates, 円 amounts), read,
// planned and applied into an empty folder.
void ImportResultsText(benchmark::State& state) {
    Fixture& data = Data();
    // This is the header line of the pasted page; the loop then adds one tab-separated line per
    // NUMBERS3 record.
    std::string text =
        "回別\t抽せん日\t曜日\t当せん番号\tストレート 口数\tストレート 当せん金額\tボックス 当せん金額\t"
        "セット（ストレート） 当せん金額\tセット（ボックス） 当せん金額\tミニ 当せん金額\n";
    for (const TousenRecord& r : data.history.numbers3) {
        const auto day = CivilFromOleDate(r.TDate);
        char line[256];
        // %03d keeps leading zeros, so number 7 is written as 007; snprintf cuts any line longer
        // than 255 bytes.
        std::snprintf(line, sizeof line, "第%d回\t%d年%d月%d日\t金\t%03d\t12口\t%d円\t%d円\t%d円\t%d円\t%d円\n",
                      r.Kaisu, day->year, day->month, day->day, r.Number, r.Straight, r.Box, r.SetStraight,
                      r.SetBox, r.Mini);
        text += line;
    }
    for (auto _ : state) {
        // A fresh folder for each iteration, removed at its end.
        char pattern[] = "/tmp/digitrove-bench-import-XXXXXX";
        const DataFolder folder(::mkdtemp(pattern));
        // The plan is made against empty tables, so every one of the kDraws lines must come out as
        // added, or the run aborts.
        const ImportPlan plan = PlanImport(kNumbers3, text, LotteryTables{}, false);
        if (plan.added != kDraws || ApplyImport(folder, kNumbers3, plan)) std::abort();
        std::filesystem::remove_all(folder.Root());
    }
    state.counters["lines"] = static_cast<double>(kDraws);
    ReportMemory(state);
}

// The back-test with a method, a range (the last 1,000 draws) and a progress
// callback, as the back-test window runs it.
void BackTestRange(benchmark::State& state, GameKind kind, int method) {
    Fixture& data = Data();
    LotteryTables tables;
    tables.LoadCalendar(data.folder);
    StatsEngine stats(tables);
    PredictionEngine engine(tables, stats);
    BackTestOptions options;
    options.method = method;
    // Starts at draw 9,001, covering the last 1,000 draws.
    options.firstDraw = kDraws - 999;
    int calls = 0;
    // Counts its calls and returns true for each one.
    options.progress = [&calls](int, int) { return ++calls > 0; };
    BackTestResult result;
    for (auto _ : state) {
        result = RunBackTest(engine, tables, data.folder, data.today, kind, options);
        if (result.error) state.SkipWithError("report not written");
    }
    state.counters["draws_tested"] = result.summary.tested;
    ReportMemory(state);
}

BENCHMARK(ImportResultsText)->Unit(benchmark::kMillisecond);
// Whole back-tests run a fixed three iterations instead of an automatically chosen count.
BENCHMARK_CAPTURE(BackTestRange, numbers3_straight, kNumbers3, kMethodStraight)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BackTestRange, numbers4, kNumbers4, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BackTest, numbers3, kNumbers3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BackTest, numbers4, kNumbers4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Predict, straight, kNumbers3, "straight")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Predict, box, kNumbers3, "box")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Predict, zorome, kNumbers3, "zorome")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Predict, numbers4, kNumbers4, "")->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
// The finder and the range statistics over a 32,767-draw history held in
// memory (results at file size, every 97th draw unregistered).
const LotteryTables& LongHistory(GameKind kind) {
    // Builds tables in memory without touching files. TousenCount is kMaxDrawNumber, and draw n's
    // record goes to index n - 1 of a table one entry longer.
    static const auto make = [](GameKind k) {
        LotteryTables tables;
        tables.TousenCount = kMaxDrawNumber;
        tables.TousenTable.assign(static_cast<std::size_t>(kMaxDrawNumber) + 1, TousenRecord{});
        std::uint32_t state = 12345;
        for (int n = 1; n <= kMaxDrawNumber; ++n) {
            // A linear congruential step that wraps modulo 2^32 in unsigned arithmetic.
            state = state * 1664525u + 1013904223u;
            auto& r = tables.TousenTable[static_cast<std::size_t>(n - 1)];
            r.Kaisu = static_cast<std::int16_t>(n);
            r.TDate = 34614.0 + n;
            // Every 97th draw gets -1, which Draw treats as unregistered. The rest take the
            // state's bits above the lowest eight, reduced to the game's range.
            r.Number = static_cast<std::int16_t>(n % 97 == 0 ? -1 : (state >> 8) % (IsNumbers3(k) ? 1000 : 10000));
        }
        return tables;
    };
    // Both histories are built together on the first call.
    static const LotteryTables three = make(kNumbers3), four = make(kNumbers4);
    return IsNumbers3(kind) ? three : four;
}

template <typename Count>
void RangeStat(benchmark::State& state, GameKind kind, Count count) {
    const LotteryTables& tables = LongHistory(kind);
    // DoNotOptimize on each result keeps the whole count from being dropped.
    for (auto _ : state) benchmark::DoNotOptimize(count(tables, kind));
}

}  // namespace
BENCHMARK_CAPTURE(RangeStat, find_box4, kNumbers4, [](const LotteryTables& t, GameKind k) {
    // Every query spans the full history, from draw 1 to kMaxDrawNumber.
    return FindNumber(t, k, NumberQuery(1234, k, true), 1, kMaxDrawNumber).hits.size();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RangeStat, find_straight3, kNumbers3, [](const LotteryTables& t, GameKind k) {
    return FindNumber(t, k, NumberQuery(123, k, false), 1, kMaxDrawNumber).hits.size();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RangeStat, find_pair4, kNumbers4, [](const LotteryTables& t, GameKind k) {
    return FindNumber(t, k, FindQuery{{1, -1, 3, -1}, false}, 1, kMaxDrawNumber).hits.size();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RangeStat, overdue4, kNumbers4, [](const LotteryTables& t, GameKind k) {
    return CountOverdue(t, k, 1, kMaxDrawNumber).since.size();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RangeStat, sums4, kNumbers4, [](const LotteryTables& t, GameKind k) {
    return CountDigitSums(t, k, 1, kMaxDrawNumber).size();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RangeStat, patterns4, kNumbers4, [](const LotteryTables& t, GameKind k) {
    return CountPatterns(t, k, 1, kMaxDrawNumber).oddEven.size();
})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RangeStat, uniformity4, kNumbers4, [](const LotteryTables& t, GameKind k) {
    return TestUniformity(t, k, 1, kMaxDrawNumber).p.size();
})->Unit(benchmark::kMillisecond);
// The generator over every NUMBERS4 number with every filter on, the last
// winning numbers taken from the whole 32,767-draw history.
BENCHMARK_CAPTURE(RangeStat, generate4, kNumbers4, [](const LotteryTables& t, GameKind k) {
    GeneratorFilters f;
    f.orders = true;
    f.sumMin = 5;
    f.sumMax = 30;
    f.oddEven = "O?E?";
    f.highLow = "?H?L";
    f.noRepeat = true;
    f.contains = "1";
    // notLast is the history's last draw and is also passed to LastWinningNumbers.
    f.notLast = kMaxDrawNumber;
    return GenerateNumbers(k, AllNumbers(k), f, LastWinningNumbers(t, f.notLast)).numbers.size();
})->Unit(benchmark::kMillisecond);

// Checking a book of 1,000 tickets (both games, every bet type, half of them
// runs of 10 draws, some at the history's end) on the 32,767-draw
// histories.
static void TicketBookCheck(benchmark::State& state) {
    std::vector<Ticket> tickets;
    std::uint32_t seed = 777;
    const TicketType types[] = {TicketType::Straight, TicketType::Box, TicketType::Set, TicketType::Mini};
    for (int i = 0; i < 1000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const GameKind game = i % 2 ? kNumbers4 : kNumbers3;
        // The last ten tickets start at kMaxDrawNumber - 5, so their runs reach the history's end;
        // the rest start in 1..kMaxDrawNumber - 20.
        const int first = i >= 990 ? kMaxDrawNumber - 5 : static_cast<int>((seed >> 8) % (kMaxDrawNumber - 20)) + 1;
        const TicketType type = types[IsNumbers3(game) ? i % 4 : i % 3];
        // Straight tickets take a number from the seed, and the others use a fixed 123 or 1234.
        const int number = type == TicketType::Straight ? static_cast<int>(seed >> 12) % (IsNumbers3(game) ? 1000 : 10000)
                                                        : IsNumbers3(game) ? 123 : 1234;
        // NUMBERS4 tickets cover one draw, and NUMBERS3 tickets cover a run of ten capped at the
        // last draw; the last field cycles 1, 2, 3.
        tickets.push_back({i + 1, game, first, i % 2 ? first : std::min(first + 9, kMaxDrawNumber), number, type, 1 + i % 3});
    }
    const LotteryTables& three = LongHistory(kNumbers3);
    const LotteryTables& four = LongHistory(kNumbers4);
    // Each pass checks the whole book against both histories.
    for (auto _ : state) benchmark::DoNotOptimize(CheckTickets(tickets, three, four).total.won);
}
BENCHMARK(TicketBookCheck)->Unit(benchmark::kMillisecond);

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
