// Whole back-tests and single predictions over a generated 10,000-draw history.
// Each back-test also reports a hash of its report, so that a faster engine
// can be checked to write the same report.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "BackTest.h"
#include "LotteryFiles.h"
#include "OleDate.h"
#include "SampleHistory.h"

using namespace digitrove;

namespace {

constexpr int kDraws = 10'000;

// A data folder holding 10,000 drawn results and a calendar that runs on, and
// the day of draw 10,001 (so the back-tests run up to draw 10,000).
struct Fixture {
    Fixture() {
        char pattern[] = "/tmp/digitrove-bench-XXXXXX";
        folder = DataFolder(::mkdtemp(pattern));
        const SampleHistoryOptions options = SampleOptionsForDraws(kDraws, 1);
        today = options.resultsBefore;
        history = MakeSampleHistory(options);
        if (history.numbers3.size() != kDraws || WriteSampleHistory(folder, history)) std::abort();
    }
    ~Fixture() { std::filesystem::remove_all(folder.Root()); }

    DataFolder folder;
    SampleHistory history;
    double today = 0;
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

std::uint64_t Fnv1a(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::uint64_t hash = 1469598103934665603ull;
    for (char c; in.get(c);) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

void ReportMemory(benchmark::State& state) {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BackTest(benchmark::State& state, GameKind kind) {
    Fixture& data = Data();
    LotteryTables tables;
    tables.LoadCalendar(data.folder);
    StatsEngine stats(tables);
    PredictionEngine engine(tables, stats);
    BackTestResult result;
    for (auto _ : state) {
        result = IsNumbers3(kind) ? BackTest3(engine, tables, data.folder, data.today)
                                  : BackTest4(engine, tables, data.folder, data.today);
        if (result.error) state.SkipWithError("report not written");
    }
    state.counters["draws_tested"] = result.summary.tested;
    state.counters["report_lines"] = result.summary.reportLines;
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
    for (auto _ : state) {
        if (!IsNumbers3(kind)) {
            engine.PredictNumbers4(kDraws + 1, numbers);
        } else if (m == "straight") {
            engine.PredictStraightMini(kDraws + 1, numbers);
        } else {
            engine.PredictBox(kDraws + 1, m == "zorome", numbers);
        }
        benchmark::DoNotOptimize(numbers);
    }
    ReportMemory(state);
}

BENCHMARK_CAPTURE(BackTest, numbers3, kNumbers3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BackTest, numbers4, kNumbers4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Predict, straight, kNumbers3, "straight")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Predict, box, kNumbers3, "box")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Predict, zorome, kNumbers3, "zorome")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Predict, numbers4, kNumbers4, "")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
