/*
 * Gathers the draw-history actions: importing through ImportWindow and then reporting ticket
 * results, exporting results to CSV, a dialog that checks the user's numbers against a range of
 * draws, and a dialog that replays past predictions and sets their hit rates beside those of ten
 * random tickets. Export, check and replay each load the results afresh into their own
 * LotteryTables from the shell's folder, and stop when WarnIfUnreadable reports a failed load. The
 * text helpers shape prize amounts, hit rates with their 95% intervals, and the closing verdict
 * sentence.
 */
#include "HistoryTools.h"

#include <QComboBox>
#include <QFileDialog>
#include <QSaveFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "CsvHistory.h"
#include "Dialogs.h"
#include "ImportWindow.h"
#include "NumberCheck.h"
#include "OleDate.h"
#include "PastPredictions.h"
#include "ResultsFormat.h"
#include "ShellContext.h"
#include "StatsEngine.h"
#include "TicketBookWindow.h"
#include "WindowLook.h"

namespace digitrove {
namespace {

// The shell's save hook, when set, replaces the standard dialog, which suggests results.csv; an
// empty path means nothing was chosen.
QString ChooseSave(QWidget* parent, const QString& title) {
    const QString filter = QStringLiteral("CSV (*.csv)");
    if (Shell().chooseSaveFile) return Shell().chooseSaveFile(parent, title, filter);
    return QFileDialog::getSaveFileName(parent, title, QStringLiteral("results.csv"), filter);
}

// An empty formatted prize shows as 0 yen.
QString Yen(std::int64_t yen) {
    const QString text = FormatPrize(yen);
    return (text.isEmpty() ? QStringLiteral("0") : text) + QStringLiteral("円");
}

// chance is the expected hit count of ten random tickets over the draws. With 3 hits in 50 draws
// and a chance of 1.2, the text shows 6.00% for the prediction and 2.40% for chance; zero draws
// gives a dash before any division.
QString Percent(int hits, double chance, int draws) {
    if (draws == 0) return QStringLiteral("—");
    return QStringLiteral("%1回 (%2%、95%区間 %3)　ランダム10口なら %4回 (%5%)")
        .arg(hits)
        .arg(100.0 * hits / draws, 0, 'f', 2)
        .arg(IntervalText(hits, draws))
        .arg(chance, 0, 'f', 1)
        .arg(100.0 * chance / draws, 0, 'f', 2);
}

// Read-only tables with no row numbers and columns sized to their contents.
QTableWidget* MakeTable(QWidget* parent, const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

}  // namespace

QString DeterminismStatement() {
    return QStringLiteral("予想数字は過去の当選数字の統計から決まった手順で求めたものです。"
                          "同じ履歴からはいつも同じ数字になり、偶然で決まる抽選の結果を予知するものではありません。");
}

// When HitRateInterval gives no interval, a dash is shown; the bounds are fractions, printed as
// percentages to two places.
QString IntervalText(int hits, int draws) {
    const auto interval = HitRateInterval(hits, draws);
    if (!interval) return QStringLiteral("—");
    return QStringLiteral("%1% ～ %2%").arg(100.0 * interval->low, 0, 'f', 2).arg(100.0 * interval->high, 0, 'f', 2);
}

// Kinds with no verdict are skipped, and when every kind has none the result is empty, which
// clears the label. Kinds inside the interval count but are not named, so the second sentence
// names only kinds whose random rate fell outside it, each with the direction, e.g.
// ボックス（予想のほうが多く当たった）.
QString ChanceSentenceText(const std::vector<KindAgainstChance>& kinds) {
    QStringList outside;
    bool any = false;
    for (const KindAgainstChance& kind : kinds) {
        if (kind.verdict == AgainstChance::None) continue;
        any = true;
        if (kind.verdict == AgainstChance::Inside) continue;
        outside << QString::fromStdString(kind.name) +
                       (kind.verdict == AgainstChance::MoreOften ? QStringLiteral("（予想のほうが多く当たった）")
                                                                 : QStringLiteral("（予想のほうが少なかった）"));
    }
    if (!any) return {};
    if (outside.isEmpty()) {
        return QStringLiteral("ランダム10口の率がどの95%区間にも入っているので、この範囲ではこの予想方式は偶然より当たったとは言えず、"
                              "過去の当たりが今後の抽選を予知するものでもありません。");
    }
    return QStringLiteral("ランダム10口の率が%1の95%区間の外にあり、この範囲では偶然との差が見られますが、"
                          "過去の当たりが今後の抽選を予知するものではありません。")
        .arg(outside.join(QStringLiteral("、")));
}

bool ImportHistory(QWidget* parent, GameKind kind) {
    // The results are captured before the modal import so that TellTicketResults can report what
    // the newly imported draws decide; nothing is reported when the window imported nothing.
    const ResultsBefore before{{kind, ResultsNow(kind)}};
    ImportWindow window(kind, parent);
    window.exec();
    if (window.Imported()) TellTicketResults(parent, before);
    return window.Imported();
}

bool ExportHistory(QWidget* parent, GameKind kind) {
    ShellContext& shell = Shell();
    // The path is asked for first, so cancelling loads nothing.
    const QString path = ChooseSave(parent, QStringLiteral("書き出すCSVファイル"));
    if (path.isEmpty()) return false;
    LotteryTables tables;
    if (WarnIfUnreadable(parent, {tables.LoadResults(shell.folder, kind, TableSizing::FileSize)})) return false;
    const std::string text = ExportCsv(kind, tables);
    // An earlier file of the name stays whole until the new one is complete.
    QSaveFile file(path);
    // A failed open, a short write or a failed commit each warn and return false; success reports
    // TousenCount of the loaded tables along with the path.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !file.commit()) {
        shell.dialogs->Warn(parent, QStringLiteral("書き出せませんでした。\n%1").arg(path));
        return false;
    }
    shell.dialogs->Inform(parent, QStringLiteral("%1回分を書き出しました。\n%2").arg(tables.TousenCount).arg(path));
    return true;
}

NumberCheckDialog::NumberCheckDialog(GameKind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    setObjectName(QStringLiteral("NumberCheckDialog"));
    setWindowTitle(QStringLiteral("%1 当せん照合").arg(QString::fromStdString(std::string(GameName(kind)))));
    resize(640, 458);
    auto* layout = new QVBoxLayout(this);
    ApplyWindowLook(this, QStringLiteral("当せん照合"), QStringLiteral("CHECK YOUR NUMBERS"), 3);
    layout->addWidget(new ClauseLabel(QStringLiteral("あなたの数字（%1桁、カンマか空白で区切って複数可）").arg(DigitCount(kind)), this));
    NumbersText = new QLineEdit(this);
    NumbersText->setObjectName(QStringLiteral("NumbersText"));
    layout->addWidget(NumbersText);
    auto* range = new QHBoxLayout;
    // The default range runs from draw 1 to the shell's TousenCount, raised to 1 so the spin box
    // minimum holds when no results are loaded.
    const int last = std::max(1, Shell().tables.TousenCount);
    FirstDraw = new QSpinBox(this);
    FirstDraw->setObjectName(QStringLiteral("FirstDraw"));
    LastDraw = new QSpinBox(this);
    LastDraw->setObjectName(QStringLiteral("LastDraw"));
    for (QSpinBox* box : {FirstDraw, LastDraw}) box->setRange(1, 32767);
    FirstDraw->setValue(1);
    LastDraw->setValue(last);
    range->addWidget(new QLabel(QStringLiteral("第"), this));
    range->addWidget(FirstDraw);
    range->addWidget(new QLabel(QStringLiteral("回 ～ 第"), this));
    range->addWidget(LastDraw);
    range->addWidget(new QLabel(QStringLiteral("回"), this));
    auto* check = new QPushButton(QStringLiteral("照合"), this);
    check->setObjectName(QStringLiteral("CheckButton"));
    range->addWidget(check);
    layout->addLayout(range);
    Hits = MakeTable(this, {QStringLiteral("回"), QStringLiteral("抽選日"), QStringLiteral("当選数字"),
                            QStringLiteral("あなたの数字"), QStringLiteral("当せん"), QStringLiteral("当せん金")});
    Hits->setObjectName(QStringLiteral("Hits"));
    StyleTable(Hits, kind, 4);
    layout->addWidget(Hits);
    Totals = new ClauseLabel(QString(), this);
    Totals->setObjectName(QStringLiteral("Totals"));
    layout->addWidget(Totals);
    connect(check, &QPushButton::clicked, this, &NumberCheckDialog::Check);
    connect(NumbersText, &QLineEdit::returnPressed, this, &NumberCheckDialog::Check);
}

bool NumberCheckDialog::Check() {
    std::vector<int> numbers;
    // Every item must be exactly the game's digit count in ASCII digits: for NUMBERS3, "012"
    // passes and becomes 12, while "0123" or "12" fails. The first empty item, as between two
    // commas, or the first bad one warns and leaves the table as it was.
    const QRegularExpression digits(QStringLiteral("^[0-9]{%1}$").arg(DigitCount(kind_)));
    for (const std::string& item : SplitNumberList(NumbersText->text().toStdString())) {
        const QString part = QString::fromStdString(item);
        if (part.isEmpty()) {
            Shell().dialogs->Warn(this, QStringLiteral("区切りの間に数字がありません。"));
            return false;
        }
        if (!digits.match(part).hasMatch()) {
            Shell().dialogs->Warn(this, QStringLiteral("「%1」は%2桁の数字ではありません。").arg(part).arg(DigitCount(kind_)));
            return false;
        }
        numbers.push_back(part.toInt());
    }
    if (numbers.empty()) {
        Shell().dialogs->Warn(this, QStringLiteral("数字を入力してください"));
        return false;
    }
    LotteryTables tables;
    // Results load afresh for each check, and the range goes to CheckNumbers as the boxes show it.
    if (WarnIfUnreadable(this, {tables.LoadResults(Shell().folder, kind_, TableSizing::FileSize)})) return false;
    const CheckReport report = CheckNumbers(kind_, tables, numbers, FirstDraw->value(), LastDraw->value());
    // The row count follows the report, which drops the rows of an earlier check before the cells
    // are filled anew.
    Hits->setRowCount(static_cast<int>(report.hits.size()));
    for (int r = 0; r < static_cast<int>(report.hits.size()); ++r) {
        const CheckHitRow& hit = report.hits[static_cast<std::size_t>(r)];
        const std::string_view paid = PaidPrizeCaption(hit.paid);
        const QString cells[6] = {QString::number(hit.draw), QString::fromStdString(FormatOleDate(hit.date)),
                                  WinningNumberText(hit.winning, kind_), WinningNumberText(hit.played, kind_),
                                  QString::fromUtf8(paid.data(), static_cast<qsizetype>(paid.size())), Yen(hit.prize)};
        for (int c = 0; c < 6; ++c) Hits->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Shows the draws checked, the hit rows, the prize total and the cost.
    Totals->setText(QStringLiteral("対象 %1回　当せん %2件　当せん金合計 %3　購入額 %4（1口200円）")
                        .arg(report.draws)
                        .arg(report.hits.size())
                        .arg(Yen(report.won), Yen(report.cost)));
    return true;
}

PastPredictionsDialog::PastPredictionsDialog(GameKind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    setObjectName(QStringLiteral("PastPredictionsDialog"));
    setWindowTitle(QStringLiteral("%1 過去の予想と結果").arg(QString::fromStdString(std::string(GameName(kind)))));
    resize(720, 540);
    auto* layout = new QVBoxLayout(this);
    ApplyWindowLook(this, QStringLiteral("過去の予想と結果"), QStringLiteral("PAST PREDICTIONS"), 0);
    auto* statement = new ClauseLabel(DeterminismStatement(), this);
    statement->setObjectName(QStringLiteral("Statement"));
    layout->addWidget(statement);
    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("直近"), this));
    LastN = new QSpinBox(this);
    LastN->setObjectName(QStringLiteral("LastN"));
    // Replays the last 1 to 1000 draws, 50 by default.
    LastN->setRange(1, 1000);
    LastN->setValue(50);
    options->addWidget(LastN);
    options->addWidget(new QLabel(QStringLiteral("回"), this));
    Method = new QComboBox(this);
    Method->setObjectName(QStringLiteral("Method"));
    // NUMBERS3 offers three methods and NUMBERS4 one; Run passes the index plus one, so methods
    // count from 1.
    if (kind == kNumbers3) {
        Method->addItems({QStringLiteral("ストレート＆ミニ"), QStringLiteral("ボックス（ゾロ目以外）"),
                          QStringLiteral("ボックス（ゾロ目のみ）")});
    } else {
        Method->addItem(QStringLiteral("NUMBERS4"));
    }
    options->addWidget(Method);
    auto* run = new QPushButton(QStringLiteral("検証"), this);
    run->setObjectName(QStringLiteral("RunButton"));
    options->addWidget(run);
    layout->addLayout(options);
    Rows = MakeTable(this, {QStringLiteral("回"), QStringLiteral("予想した10口"), QStringLiteral("当選数字"),
                            QStringLiteral("当たり")});
    Rows->setObjectName(QStringLiteral("Rows"));
    StyleTable(Rows, kind, 3);
    layout->addWidget(Rows);
    Summary = new ClauseLabel(QString(), this);
    Summary->setObjectName(QStringLiteral("Summary"));
    layout->addWidget(Summary);
    Sentence = new ClauseLabel(QString(), this);
    Sentence->setObjectName(QStringLiteral("Sentence"));
    layout->addWidget(Sentence);
    // Sentences keep a least width, so that they take a few lines and the window stays low.
    for (QLabel* label : std::initializer_list<QLabel*>{statement, Summary, Sentence}) label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 60);
    connect(run, &QPushButton::clicked, this, &PastPredictionsDialog::Run);
}

void PastPredictionsDialog::Run() {
    LotteryTables tables;
    // A fresh StatsEngine and PredictionEngine are built on freshly loaded tables for each run, so
    // the replay follows the results file as it is now.
    if (WarnIfUnreadable(this, {tables.LoadResults(Shell().folder, kind_, TableSizing::FileSize)})) return;
    StatsEngine stats(tables);
    PredictionEngine engine(tables, stats);
    const PastPredictionReport report =
        RunPastPredictions(engine, tables, kind_, Method->currentIndex() + 1, LastN->value());
    Rows->setRowCount(static_cast<int>(report.rows.size()));
    for (int r = 0; r < static_cast<int>(report.rows.size()); ++r) {
        const PastPredictionRow& row = report.rows[static_cast<std::size_t>(r)];
        QStringList numbers;
        for (const int n : row.numbers) numbers << WinningNumberText(n, kind_);
        // A row with no hit leaves its last cell empty, and several hits are joined with ・.
        QStringList hit;
        if (row.straight) hit << QStringLiteral("ストレート");
        if (row.box) hit << QStringLiteral("ボックス");
        if (row.mini) hit << QStringLiteral("ミニ");
        const QString cells[4] = {QString::number(row.draw), numbers.join(QLatin1Char(' ')),
                                  WinningNumberText(row.winning, kind_), hit.join(QStringLiteral("・"))};
        for (int c = 0; c < 4; ++c) Rows->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Rates divide by the draws that have a result, not by all tested draws; the mini line and its
    // verdict appear only for NUMBERS3.
    QString text = QStringLiteral("検証 %1回（結果のある回 %2回）\nストレート: %3\nボックス: %4")
                       .arg(report.tested)
                       .arg(report.withResult)
                       .arg(Percent(report.straightDraws, report.chanceStraight, report.withResult),
                            Percent(report.boxDraws, report.chanceBox, report.withResult));
    if (kind_ == kNumbers3) text += QStringLiteral("\nミニ: %1").arg(Percent(report.miniDraws, report.chanceMini, report.withResult));
    Summary->setText(text);
    std::vector<KindAgainstChance> kinds = {
        {"ストレート", CompareWithChance(report.straightDraws, report.chanceStraight, report.withResult)},
        {"ボックス", CompareWithChance(report.boxDraws, report.chanceBox, report.withResult)}};
    if (kind_ == kNumbers3) kinds.push_back({"ミニ", CompareWithChance(report.miniDraws, report.chanceMini, report.withResult)});
    Sentence->setText(ChanceSentenceText(kinds));
}

}  // namespace digitrove
