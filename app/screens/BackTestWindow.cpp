/*
 * A dialog that runs a back test of the prediction engine over a range of draws on a worker thread
 * and shows the outcome. Start gives a std::thread its own copy of the shell's tables; the thread
 * builds its own StatsEngine and PredictionEngine and reports progress through done_ and total_.
 * It also checks stop_ in its progress callback, while a timer on the GUI thread copies that
 * progress to the bar. When RunBackTest returns, the worker queues Finished to the GUI thread,
 * which joins it, takes the result and fills the rate table, summary sentence, report path and
 * chart. StopAndWait sets stop_ and joins; it runs on close, Escape and destruction, so the thread
 * never outlives the window.
 */
#include "BackTestWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "Dialogs.h"
#include "GraphControl.h"
#include "HistoryTools.h"
#include "ShellContext.h"
#include "StatsEngine.h"
#include "WindowLook.h"

namespace digitrove {
namespace {

constexpr int kPollMs = 30;       // how often the progress bar follows the worker
constexpr int kChartSteps = 12;   // points of the chart: the cumulative rate after each twelfth

// The kinds of hit of a game: name, hits of a summary, what chance gives, the hit of a draw.
struct Kind {
    const char* name;
    int BackTestSummary::*hits;
    double BackTestSummary::*chance;
    bool BackTestDraw::*hit;
    double TenRandomChance::*random;
};
// The rows of the rate table and the items of ChartKind follow this order. The member pointers let
// ShowResult and DrawChart read the same field of whichever kind they handle.
const Kind kKinds[] = {
    {"ストレート", &BackTestSummary::straightDraws, &BackTestSummary::chanceStraight, &BackTestDraw::straight,
     &TenRandomChance::straight},
    {"ボックス", &BackTestSummary::boxDraws, &BackTestSummary::chanceBox, &BackTestDraw::box, &TenRandomChance::box},
    {"ミニ", &BackTestSummary::miniDraws, &BackTestSummary::chanceMini, &BackTestDraw::mini, &TenRandomChance::mini},
};

// NUMBERS3 shows all three kinds. Other games show straight and box only, leaving out mini.
int KindCount(GameKind kind) {
    return IsNumbers3(kind) ? 3 : 2;
}

}  // namespace

BackTestWindow::BackTestWindow(GameKind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    setObjectName(QStringLiteral("BackTestWindow"));
    setWindowTitle(QStringLiteral("%1 予想の検証").arg(QString::fromStdString(std::string(GameName(kind)))));
    resize(720, 620);  // with a title bar, within a 1024x700 screen
    auto* layout = new QVBoxLayout(this);
    ApplyWindowLook(this, QStringLiteral("予想の検証"), QStringLiteral("BACK-TEST"), 0);

    auto* options = new QHBoxLayout;
    auto* game = new QLabel(QString::fromStdString(std::string(GameName(kind))), this);
    game->setObjectName(QStringLiteral("Game"));
    options->addWidget(game);
    Method = new QComboBox(this);
    Method->setObjectName(QStringLiteral("Method"));
    Method->setAccessibleName(QStringLiteral("予想方式"));
    if (IsNumbers3(kind)) {
        Method->addItems({QStringLiteral("ストレート＆ミニ"), QStringLiteral("ボックス（ゾロ目以外）"),
                          QStringLiteral("ボックス（ゾロ目のみ）")});
        // Starts on the choice kMethodZorome - 1; Start adds 1 back to get the method number.
        Method->setCurrentIndex(kMethodZorome - 1);
    } else {
        Method->addItem(QStringLiteral("NUMBERS4"));
    }
    auto* methodLabel = new QLabel(QStringLiteral("予想方式(&M)"), this);
    methodLabel->setBuddy(Method);
    options->addWidget(methodLabel);
    options->addWidget(Method);
    const ShellContext& shell = Shell();
    const int next = FindNextDraw(shell.tables.TyusenDates, shell.tables.TyusenCount, shell.today);
    const DrawRangeBoxes range = AddDrawRange(this, options);
    FirstDraw = range.first;
    LastDraw = range.last;
    for (QSpinBox* box : {FirstDraw, LastDraw}) box->setRange(1, kMaxDrawNumber);
    FirstDraw->setValue(IsNumbers3(kind) ? 200 : 100);
    // Defaults to the draw before the next one due after today, and never goes below 1.
    LastDraw->setValue(std::max(1, next - 1));
    options->addStretch();
    StartButton = new QPushButton(QStringLiteral("開始"), this);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    StartButton->setDefault(true);
    StopButton = new QPushButton(QStringLiteral("中止"), this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    StopButton->setEnabled(false);
    options->addWidget(StartButton);
    options->addWidget(StopButton);
    layout->addLayout(options);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setAccessibleName(QStringLiteral("検証の進み具合"));
    // A 0..1 range at 0 shows an empty bar until the worker reports a total.
    Progress->setRange(0, 1);
    Progress->setValue(0);
    layout->addWidget(Progress);

    Rates = new QTableWidget(KindCount(kind), 5, this);
    Rates->setObjectName(QStringLiteral("Rates"));
    Rates->setHorizontalHeaderLabels({QStringLiteral("当たり"), QStringLiteral("当たった回"), QStringLiteral("率"),
                                      QStringLiteral("95%区間"), QStringLiteral("ランダム10口なら")});
    Rates->verticalHeader()->hide();
    Rates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Rates->setFocusPolicy(Qt::NoFocus);
    StyleTable(Rates, kind, 4);
    Rates->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is fixed to the header, one row per kind and the frame, so every row shows
    // without a scroll bar.
    Rates->setFixedHeight(Rates->horizontalHeader()->sizeHint().height() +
                          KindCount(kind) * Rates->verticalHeader()->defaultSectionSize() + 2 * Rates->frameWidth() + 2);
    for (int r = 0; r < KindCount(kind); ++r) Rates->setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(kKinds[r].name)));
    layout->addWidget(Rates);

    Sentence = new ClauseLabel(QString(), this);
    Sentence->setObjectName(QStringLiteral("Sentence"));
    // Room for the summary and a sentence of two lines; without it the label's
    // minimum is that of a narrow column and the window would grow tall.
    Sentence->setMinimumHeight(3 * Sentence->fontMetrics().lineSpacing() + 4);
    layout->addWidget(Sentence);

    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(new QLabel(QStringLiteral("グラフ: 当たり率の推移"), this));
    ChartKind = new QComboBox(this);
    ChartKind->setObjectName(QStringLiteral("ChartKind"));
    ChartKind->setAccessibleName(QStringLiteral("グラフにする当たり"));
    for (int r = 0; r < KindCount(kind); ++r) ChartKind->addItem(QString::fromUtf8(kKinds[r].name));
    // Box is the chart's first choice.
    ChartKind->setCurrentIndex(1);
    chartRow->addWidget(ChartKind);
    chartRow->addStretch();
    layout->addLayout(chartRow);
    Chart = new GraphControl(this);
    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->setAccessibleName(QStringLiteral("当たり率の推移のグラフ"));
    Chart->setMinimumSize(400, 200);
    Chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);  // the room left, not its own size
    layout->addWidget(Chart, 1);

    auto* reportRow = new QHBoxLayout;
    ReportPath = new QLabel(this);
    ReportPath->setObjectName(QStringLiteral("ReportPath"));
    ReportPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    reportRow->addWidget(ReportPath, 1);
    OpenFolderButton = new QPushButton(QStringLiteral("フォルダを開く"), this);
    OpenFolderButton->setObjectName(QStringLiteral("OpenFolderButton"));
    OpenFolderButton->setEnabled(false);
    reportRow->addWidget(OpenFolderButton);
    layout->addLayout(reportRow);

    setTabOrder(Method, FirstDraw);
    setTabOrder(FirstDraw, LastDraw);
    setTabOrder(LastDraw, StartButton);
    setTabOrder(StartButton, StopButton);
    setTabOrder(StopButton, ChartKind);
    setTabOrder(ChartKind, OpenFolderButton);

    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, &BackTestWindow::ShowProgress);
    connect(StartButton, &QPushButton::clicked, this, &BackTestWindow::Start);
    connect(StopButton, &QPushButton::clicked, this, &BackTestWindow::Stop);
    connect(ChartKind, &QComboBox::currentIndexChanged, this, &BackTestWindow::DrawChart);
    // Opens the folder of the last result's report file. The shell's openFolder hook is used when
    // it is set; otherwise the platform opens the local URL.
    connect(OpenFolderButton, &QPushButton::clicked, this, [this] {
        if (!result_) return;
        const QString folder = QString::fromStdString(result_->summary.report.parent_path().string());
        if (Shell().openFolder) {
            Shell().openFolder(folder);
        } else {
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        }
    });
    Method->setFocus();
}

BackTestWindow::~BackTestWindow() {
    // The worker captures this, so it must be joined before the members are destroyed.
    StopAndWait();
}

void BackTestWindow::Start() {
    // A second Start while the worker runs is ignored.
    if (IsRunning()) return;
    const ShellContext& shell = Shell();
    BackTestOptions options;
    // NUMBERS3 methods are the combo index plus 1; other games pass 0.
    options.method = IsNumbers3(kind_) ? Method->currentIndex() + 1 : 0;
    options.firstDraw = FirstDraw->value();
    options.lastDraw = LastDraw->value();
    // These are reset before the worker starts, so the bar and the stop flag do not carry over
    // from the previous run.
    stop_ = false;
    done_ = 0;
    total_ = 0;
    // The result slot is shared: the worker writes into it, and Finished reads it through outcome_
    // after the join.
    auto outcome = std::make_shared<BackTestResult>();
    outcome_ = outcome;
    SetRunning(true);
    // The worker has tables of its own: the screen's stay as they are.
    worker_ = std::thread([this, outcome, options, tables = shell.tables, folder = shell.folder,
                           today = static_cast<double>(shell.today), report = reportFile]() mutable {
        StatsEngine stats(tables);
        PredictionEngine engine(tables, stats);
        // Runs on the worker thread, as does afterEachDraw. Returning false asks RunBackTest to
        // stop.
        options.progress = [this](int done, int total) {
            done_ = done;
            total_ = total;
            if (afterEachDraw) afterEachDraw(done);
            return !stop_;
        };
        *outcome = RunBackTest(engine, tables, folder, today, kind_, options, report);
        // Finished must run on the GUI thread, so it is queued to this window's event loop rather
        // than called here.
        QMetaObject::invokeMethod(this, &BackTestWindow::Finished, Qt::QueuedConnection);
    });
}

void BackTestWindow::Stop() {
    // Only a request: the worker sees it at its next progress call, and the window stays in the
    // running state until Finished.
    stop_ = true;
}

void BackTestWindow::SetRunning(bool running) {
    for (QWidget* w : {static_cast<QWidget*>(Method), static_cast<QWidget*>(FirstDraw),
                       static_cast<QWidget*>(LastDraw), static_cast<QWidget*>(StartButton)}) {
        w->setEnabled(!running);
    }
    StopButton->setEnabled(running);
    if (running) {
        Progress->setRange(0, 1);
        Progress->setValue(0);
        poll_->start();
        StopButton->setFocus();
    } else {
        poll_->stop();
        StartButton->setFocus();
    }
}

void BackTestWindow::ShowProgress() {
    // total_ stays 0 until the first progress call, and the bar is left as it is until then. done_
    // is clamped to the total.
    const int total = total_;
    if (total > 0) {
        Progress->setRange(0, total);
        Progress->setValue(std::min<int>(done_, total));
    }
}

void BackTestWindow::Finished() {
    // The worker queued this call as its last step, so the join waits at most for the thread to
    // exit.
    if (worker_.joinable()) worker_.join();
    // Once the result has been taken, outcome_ is empty, so a repeated call returns here.
    if (!outcome_) return;
    result_ = *outcome_;
    outcome_.reset();
    ShowProgress();
    SetRunning(false);
    // A report file that could not be written is reported in a warning, but the rates are still
    // shown.
    if (result_->error) {
        Shell().dialogs->Warn(this, QStringLiteral("成績ファイルを書き込めませんでした。\n%1\n%2")
                                        .arg(QString::fromStdString(result_->summary.report.string()),
                                             QString::fromStdString(result_->error.message())));
    }
    ShowResult();
}

void BackTestWindow::ShowResult() {
    const BackTestSummary& s = result_->summary;
    std::vector<KindAgainstChance> verdicts;
    for (int r = 0; r < KindCount(kind_); ++r) {
        const Kind& k = kKinds[r];
        const int hits = s.*k.hits;
        const double chance = s.*k.chance;
        const int n = s.withResult;
        // Rates have two decimals: 3 hits in 200 draws with a result give 1.50%. With no draw that
        // has a result, the rate and chance columns show a dash. The chance count has one decimal,
        // followed by its share of n.
        const QString cells[4] = {
            QStringLiteral("%1回").arg(hits),
            n ? QStringLiteral("%1%").arg(100.0 * hits / n, 0, 'f', 2) : QStringLiteral("—"),
            IntervalText(hits, n),
            n ? QStringLiteral("%1回 (%2%)").arg(chance, 0, 'f', 1).arg(100.0 * chance / n, 0, 'f', 2)
              : QStringLiteral("—")};
        for (int c = 0; c < 4; ++c) Rates->setItem(r, c + 1, new QTableWidgetItem(cells[c]));
        verdicts.push_back({k.name, CompareWithChance(hits, chance, n)});
    }
    // The summary gives the range, the draws tested and those with a result; a run that was
    // stopped adds a note.
    QString text = s.tested == 0 ? QStringLiteral("検証する回がありません。")
                                 : QStringLiteral("第%1回～第%2回の%3回を検証（結果のある回 %4回）%5。")
                                       .arg(s.firstDraw)
                                       .arg(s.lastDraw)
                                       .arg(s.tested)
                                       .arg(s.withResult)
                                       .arg(s.stopped ? QStringLiteral("、途中で中止しました") : QString());
    const QString sentence = ChanceSentenceText(verdicts);
    if (!sentence.isEmpty()) text += QLatin1Char('\n') + sentence;
    Sentence->setText(text);
    ReportPath->setText(QStringLiteral("成績ファイル: %1（%2行）")
                            .arg(QString::fromStdString(s.report.string()))
                            .arg(s.reportLines));
    // The folder button only works when the report was written.
    OpenFolderButton->setEnabled(!result_->error);
    DrawChart();
}

void BackTestWindow::DrawChart() {
    if (!result_) return;
    const std::vector<BackTestDraw>& draws = result_->summary.draws;
    // The combo index is clamped to this game's kinds, so an index of -1 reads the first kind.
    const Kind& k = kKinds[std::clamp(ChartKind->currentIndex(), 0, KindCount(kind_) - 1)];
    const int n = static_cast<int>(draws.size());
    // At most 12 points; with fewer draws than that, each draw gets its own point.
    const int steps = std::min(kChartSteps, n);
    // Two points per step, the method's rate then the random rate, so that the
    // stacked bars of the two sets stand side by side.
    std::vector<double> method(static_cast<std::size_t>(2 * steps), 0.0), random(method.size(), 0.0);
    QStringList labels;
    int hits = 0, withResult = 0, i = 0;
    double chance = 0;
    for (int step = 1; step <= steps; ++step) {
        // This is the ceiling of step × n / steps, so the last step always ends at n. With 30
        // draws, the steps end at 3, 5, 8 and so on up to 30.
        const int end = (step * n + steps - 1) / steps;  // draws counted up to this step
        for (; i < end; ++i) {
            const BackTestDraw& d = draws[static_cast<std::size_t>(i)];
            // Draws without a result count toward a step's end but not toward the rates.
            if (!d.withResult) continue;
            ++withResult;
            hits += d.*k.hit;
            chance += ChanceOfTenRandom(kind_, d.winning).*k.random;
        }
        const auto at = static_cast<std::size_t>(2 * (step - 1));
        // Rates are cumulative from the first draw, and a step with no result so far plots 0.
        // Method values sit at even positions and random ones at odd positions; the other slot of
        // each pair stays 0.
        method[at] = withResult ? 100.0 * hits / withResult : 0.0;
        random[at + 1] = withResult ? 100.0 * chance / withResult : 0.0;
        // Each pair gets the number of the last draw counted under its first bar and a blank under
        // its second.
        labels << QString::number(draws[static_cast<std::size_t>(end - 1)].draw) << QString();
    }
    GraphControl& g = *Chart;
    g.SetDataReset(9);
    g.GraphType = 4;
    g.GraphStyle = 2;
    g.AutoInc = 1;
    g.GridStyle = 3;
    g.NumSets = 2;
    // With no draws, steps is 0; the point count is still kept at 1.
    g.NumPoints = std::max(1, 2 * steps);
    // Each run of Set calls starts again from the first set and the first point.
    g.thisSet = g.thisPoint = 1;
    g.SetLegendText(QStringLiteral("予想の%1率(%)").arg(QString::fromUtf8(k.name)));
    g.SetLegendText(QStringLiteral("ランダム10口(%)"));
    g.thisSet = g.thisPoint = 1;
    g.SetColorData(9);
    g.SetColorData(12);
    g.thisSet = g.thisPoint = 1;
    for (const QString& label : labels) g.SetLabelText(label);
    g.thisSet = g.thisPoint = 1;
    // The method's values come first, then the random ones, in the same order as the legends.
    for (const double v : method) g.SetGraphData(v);
    for (const double v : random) g.SetGraphData(v);
    g.SetDrawMode(2);
}

void BackTestWindow::StopAndWait() {
    // The flag is set before the join, so a running worker is asked to stop at its next progress
    // call while the join waits for it.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    poll_->stop();
}

void BackTestWindow::reject() {
    // Escape or the close box while a run goes on: it stops and the window waits for it.
    StopAndWait();
    QDialog::reject();
}

// Closing the window goes through the same stop and join as Escape.
void BackTestWindow::closeEvent(QCloseEvent* event) {
    StopAndWait();
    QDialog::closeEvent(event);
}

}  // namespace digitrove
