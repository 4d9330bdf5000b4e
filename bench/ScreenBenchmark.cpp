// The results table over a generated 10,000-draw history: opening (reload and
// first display), redisplaying five rows as the table scrolls, and its finder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QSpinBox>
#include <filesystem>
#include <cstdlib>

#include "BackTestWindow.h"
#include "Bitmap.h"
#include "FinderWindow.h"
#include "OleDate.h"
#include "QuietSeams.h"
#include "SampleHistory.h"
#include "ShellContext.h"
#include "GraphForm.h"
#include "LotteryFiles.h"
#include "StatsWindow.h"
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

// A statistics page over every draw of a 32,767-draw history: counting,
// filling the chart and the table, and painting.
void StatsPageLongHistory(benchmark::State& state) {
    static StatsWindow* window = [] {
        char pattern[] = "/tmp/digitrove-bench-stats-XXXXXX";
        static const DataFolder folder(::mkdtemp(pattern));
        // Every draw registered, numbers from a fixed linear congruential sequence.
        std::vector<TousenRecord> rows;
        std::uint32_t x = 12345;
        for (int n = 1; n <= 32'767; ++n) {
            x = x * 1664525u + 1013904223u;
            rows.push_back({static_cast<std::int16_t>(n), 34614.0 + n, static_cast<std::int16_t>((x >> 8) % 10000), 1, 1, 1, 1, 0});
        }
        if (ReplaceDataFile(folder, ResultFileName(kNumbers4), PackTousenFile(rows))) std::abort();
        Data();
        const DataFolder kept = Shell().folder;
        Shell().folder = folder;
        auto* w = new StatsWindow(kNumbers4, StatsRangeChoice{5, 32'768, 1, 1});
        Shell().folder = kept;
        w->show();
        return w;
    }();
    const int page = static_cast<int>(state.range(0));
    window->Pages->setCurrentIndex(page);
    for (auto _ : state) {
        window->RedrawPage(page);
        window->repaint();
    }
    state.counters["draws"] = window->Last() - window->First() + 1;
}

// The finder window over the table: a search as typing ends, the hit list
// filled and painted (a number in any order, and two fixed places of four).
void FinderSearch(benchmark::State& state) {
    TousenDsp3* screen = Data().screen;
    if (Shell().gameKind != kNumbers4) screen->NumbersKindChange_Click();
    screen->FindButton_Click();
    FinderWindow* finder = screen->Finder();
    finder->BoxCheck->setChecked(state.range(0) == 0);
    finder->NumberText->setText(state.range(0) == 0 ? QStringLiteral("1234") : QStringLiteral("1*3*"));
    for (auto _ : state) {
        finder->Search();
        QApplication::processEvents();
    }
    state.counters["hits"] = finder->Hits->rowCount();
    finder->hide();
}

BENCHMARK(OpenTable)->Unit(benchmark::kMillisecond);
BENCHMARK(StatsPageLongHistory)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(FinderSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
