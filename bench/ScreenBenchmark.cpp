// The results table over a generated 10,000-draw history: opening (reload and
// first display) and redisplaying five rows as the table scrolls.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QSpinBox>
#include <filesystem>
#include <cstdlib>

#include "BackTestWindow.h"
#include "Bitmap.h"
#include "OleDate.h"
#include "QuietSeams.h"
#include "SampleHistory.h"
#include "ShellContext.h"
#include "GraphForm.h"
#include "TousenDsp3.h"

using namespace digitrove;

namespace {

struct Fixture {
    Fixture() {
        char pattern[] = "/tmp/digitrove-bench-XXXXXX";
        folder = DataFolder(::mkdtemp(pattern));
        if (WriteSampleHistory(folder, MakeSampleHistory(SampleOptionsForDraws(10'000, 1)))) std::abort();
        ShellContext& shell = Shell();
        shell.folder = folder;
        shell.sound = &sound;
        shell.dialogs = &dialogs;
        shell.bitmap = new Bitmap(qApp);
        shell.tables.LoadCalendar(folder);
        screen = new TousenDsp3;
        screen->resize(640, 458);
        screen->DspResultInit();
        screen->show();
        shell.today = shell.tables.TyusenDates[10'000];  // the next draw: 10,001
    }
    DataFolder folder;
    QuietSoundPlayer sound;
    PresetDialogs dialogs;
    TousenDsp3* screen = nullptr;
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

void OpenTable(benchmark::State& state) {
    TousenDsp3* screen = Data().screen;
    for (auto _ : state) screen->DspResultInit();
    state.counters["records"] = Shell().tables.TousenCount;
}

void ScrollOneRow(benchmark::State& state) {
    TousenDsp3* screen = Data().screen;
    int v = 0;
    for (auto _ : state) {
        v = (v + 1) % screen->VScroll1->maximum();
        screen->VScroll1->setValue(v);  // redisplays the five rows
        QApplication::processEvents();  // and paints them
    }
}

// A graph page over all 10,000 draws: counting, drawing and painting.
void GraphAllDraws(benchmark::State& state) {
    Data();
    static GraphForm* graphs = [] {
        auto* g = new GraphForm;
        g->resize(640, 458);
        g->Open();
        while (g->GraphRangeMode != 5) g->ImageRight_Click();
        return g;
    }();
    const int page = static_cast<int>(state.range(0));
    graphs->GraphPage = page;
    for (auto _ : state) {
        graphs->Redraw();
        QApplication::processEvents();
    }
    state.counters["draws"] = graphs->GraphDrawCount;
}

// The back-test window over the last 1,000 draws: from 開始 until the rates,
// the sentence and the chart are shown.
void BackTestWindowRun(benchmark::State& state) {
    Data();
    char pattern[] = "/tmp/digitrove-bench-report-XXXXXX";
    const std::filesystem::path reports = ::mkdtemp(pattern);
    BackTestWindow window(kNumbers3);
    window.reportFile = reports / "report.dat";
    window.show();
    window.FirstDraw->setValue(9'001);
    window.LastDraw->setValue(10'000);
    for (auto _ : state) {
        window.Start();
        while (window.IsRunning() || !window.Result()) QApplication::processEvents(QEventLoop::AllEvents, 5);
        QApplication::processEvents();
    }
    state.counters["draws_tested"] = window.Result()->summary.tested;
    std::filesystem::remove_all(reports);
}

BENCHMARK(OpenTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BackTestWindowRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GraphAllDraws)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollOneRow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
