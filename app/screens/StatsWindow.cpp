/*
 * Builds a modal dialog with four statistics pages for one game over a chosen range of draws, all
 * counted from results loaded into tables_ once, when the window is made. The range combo box, the
 * two draw boxes and range_ together decide First() and Last(). Every range change goes through
 * RangeChanged, which either refreshes the boxes for a preset or stores the typed numbers, and
 * then Refresh recounts every page. Each Draw method asks the range statistics for its counts and
 * writes them into a chart, a table or a sentence; TableFill keeps the column sizes fixed while a
 * table fills. The constructor sets the starting range before it connects the range signals, so
 * the first count happens only once, in its closing Refresh.
 */
#include "StatsWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "GraphControl.h"
#include "GraphRendering.h"
#include "ShellContext.h"
#include "WindowLook.h"

namespace digitrove {
namespace {

// Below this many draws with results, UniformitySentence gives no verdict and only says the draws
// are too few.
constexpr int kFewestDrawsToJudge = 50;
// A place whose p value falls under this is named as uneven.
constexpr double kSignificance = 0.05;
// Both draw boxes accept draws from 1 up to this number.
constexpr int kLastDrawNumber = 32767;

int Places(GameKind kind) { return DigitCount(kind); }

// The name of place `place` (0 the highest).
QString PlaceName(GameKind kind, int place) {
    static const QString names[] = {QStringLiteral("1000の位"), QStringLiteral("100の位"), QStringLiteral("10の位"),
                                    QStringLiteral("1の位")};
    // The array holds all four places, so a three-digit game starts one entry in: for NUMBERS3,
    // place 0 gives names[1] ("100の位") and place 2 gives "1の位".
    return names[4 - Places(kind) + place];
}

QString Dash() { return QStringLiteral("—"); }

// Negative counts show as a dash; for the gap since a digit came, a negative value means the digit
// did not come within the range.
QString Count(int value) { return value < 0 ? Dash() : QString::number(value); }

// share is a fraction with one decimal shown: 0.125 becomes "12.5%".
QString Percent(double share) { return QStringLiteral("%1%").arg(100.0 * share, 0, 'f', 1); }

// Very small p values print as a fixed "under 0.001" text instead of rounding down to 0.000.
QString PValue(double p) {
    return p < 0.001 ? QStringLiteral("0.001未満") : QString::number(p, 'f', 3);
}

// Common setup for the four tables: read-only cells, no row numbers, and Tab leaving the table
// instead of stepping through its cells. StyleTable then applies the game's look, with `stretch`
// passed on.
QTableWidget* MakeTable(QWidget* parent, const char* name, const QStringList& headers, GameKind kind, int stretch) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    StyleTable(table, kind, stretch);
    return table;
}

// Fills a table with its columns fixed, then sizes them to their contents
// once: sized at every cell, a long table would take many times as long.
class TableFill {
public:
    // Saves each column's current resize mode before pinning the column to Fixed. The table must
    // be filled while this object lives, because the destructor puts the saved modes back, and
    // that is what applies the final sizing.
    explicit TableFill(QTableWidget* table) : header_(table->horizontalHeader()) {
        for (int c = 0; c < header_->count(); ++c) {
            modes_.push_back(header_->sectionResizeMode(c));
            header_->setSectionResizeMode(c, QHeaderView::Fixed);
        }
    }
    ~TableFill() {
        for (int c = 0; c < static_cast<int>(modes_.size()); ++c) header_->setSectionResizeMode(c, modes_[static_cast<std::size_t>(c)]);
    }
    // Copying is disabled, so no two objects can restore the same header.
    TableFill(const TableFill&) = delete;
    TableFill& operator=(const TableFill&) = delete;

private:
    QHeaderView* header_;
    std::vector<QHeaderView::ResizeMode> modes_;
};

// Column 0 is centred and every later column is right-aligned; columns past the end of the list
// keep whatever items they had.
void SetRow(QTableWidget* table, int row, const QStringList& cells) {
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, c, item);
    }
}

// A pattern's letters read in Japanese: O odd 奇, E even 偶, H high 大, L low 小.
QString PatternText(const std::string& letters) {
    QString text;
    for (const char c : letters) {
        // Any letter other than O, E or H reads as 小, so L and any unexpected letter both give 小.
        text += c == 'O' ? QStringLiteral("奇") : c == 'E' ? QStringLiteral("偶") : c == 'H' ? QStringLiteral("大") : QStringLiteral("小");
    }
    return text;
}

// Every pattern of `places` letters from {a, b}, with its count (0 when it
// did not occur), the most frequent first and equal counts in letter order.
std::vector<std::pair<std::string, int>> AllPatterns(const std::map<std::string, int>& counts, int places, char a, char b) {
    std::vector<std::pair<std::string, int>> rows;
    // Each pattern is a number below 2^places, read from its highest bit. With places 3, a 'O' and
    // b 'E': bits 0 gives "OOO", 1 gives "OOE", and 5 (binary 101) gives "EOE".
    for (int bits = 0; bits < (1 << places); ++bits) {
        std::string letters;
        for (int i = places - 1; i >= 0; --i) letters += (bits >> i) & 1 ? b : a;
        const auto found = counts.find(letters);
        rows.emplace_back(letters, found == counts.end() ? 0 : found->second);
    }
    // stable_sort keeps the generation order among equal counts, so the all-`a` pattern comes
    // first among ties.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    return rows;
}

void FillPatternTable(QTableWidget* table, const std::map<std::string, int>& counts, int places, char a, char b) {
    int total = 0;
    // The total sums every counted pattern and is the denominator of each row's share; when it is
    // 0, the share column shows dashes.
    for (const auto& [letters, n] : counts) total += n;
    const auto rows = AllPatterns(counts, places, a, b);
    // Made before setRowCount, so both the row change and the fill happen with the columns fixed.
    const TableFill fill(table);
    table->setRowCount(static_cast<int>(rows.size()));
    // In fair draws each of the 2^places patterns is equally likely: one in 8 for three places,
    // one in 16 for four.
    const QString fair = Percent(1.0 / (1 << places));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& [letters, n] = rows[static_cast<std::size_t>(r)];
        SetRow(table, r, {PatternText(letters), QString::number(n), total ? Percent(static_cast<double>(n) / total) : Dash(), fair});
    }
}

}  // namespace

QString UniformitySentence(const UniformityTest& test, GameKind kind) {
    if (test.draws < kFewestDrawsToJudge) {
        return QStringLiteral("結果のある回が%1回しかなく、数字の出方に偏りがあるかどうかを判断するには少なすぎます。").arg(test.draws);
    }
    QStringList uneven;
    // Entry i of test.p belongs to place i, the same order the uniformity table rows use.
    for (int i = 0; i < static_cast<int>(test.p.size()); ++i) {
        if (test.p[static_cast<std::size_t>(i)] < kSignificance) uneven << PlaceName(kind, i);
    }
    if (uneven.isEmpty()) {
        return QStringLiteral("どの位もp値が0.05以上なので、数字の出方は公平な抽選で普通に見られる程度のばらつきで、偏っているとは言えません。");
    }
    // With one uneven place, the sentence adds that among this many places one such result is
    // common by chance; with two or more, the names are joined with と.
    if (uneven.size() == 1) {
        return QStringLiteral("%1はp値が0.05未満で、公平な抽選としては珍しい偏りですが、%2つの位を調べればそのうち1つがこうなることは偶然でも珍しくなく、"
                              "これから出る数字の手がかりにはなりません。")
            .arg(uneven.front())
            .arg(Places(kind));
    }
    return QStringLiteral("%1はp値が0.05未満で、公平な抽選としては珍しい偏りですが、偶然でも起こりうることで、"
                          "これから出る数字を予知できるという意味ではありません。")
        .arg(uneven.join(QStringLiteral("と")));
}

QString StatsWindow::PageTitle(int page) {
    switch (page) {
        case OverduePage: return QStringLiteral("出現間隔");
        case SumsPage: return QStringLiteral("合計");
        case PatternsPage: return QStringLiteral("パターン");
        case UniformityPage: return QStringLiteral("偏りの検定");
        default: return {};
    }
}

StatsWindow::StatsWindow(GameKind kind, const StatsRangeChoice& range, QWidget* parent)
    : QDialog(parent), kind_(kind), range_(range) {
    setObjectName(QStringLiteral("StatsWindow"));
    const QString game = QString::fromStdString(std::string(GameName(kind)));
    setWindowTitle(QStringLiteral("%1 詳しい統計").arg(game));
    resize(720, 640);
    // The results are read only here, so every later recount over a new range uses these same
    // tables.
    tables_.LoadResults(Shell().folder, kind, TableSizing::FileSize);
    auto* layout = new QVBoxLayout(this);
    ApplyWindowLook(this, QStringLiteral("詳しい統計"), QStringLiteral("STATISTICS ") + game, 2);

    auto* rangeRow = new QHBoxLayout;
    auto* rangeLabel = new QLabel(QStringLiteral("集計範囲(&R)"), this);
    rangeRow->addWidget(rangeLabel);
    RangeChoice = new QComboBox(this);
    RangeChoice->setObjectName(QStringLiteral("RangeChoice"));
    // Items 0 to 4 are the last 10 to 50 draws, item 5 is every draw and item 6 is the typed
    // range; these match StatsRangeChoice::mode and First().
    for (int n = 10; n <= 50; n += 10) RangeChoice->addItem(QStringLiteral("直近%1回").arg(n));
    RangeChoice->addItem(QStringLiteral("全抽選回"));
    RangeChoice->addItem(QStringLiteral("範囲指定"));
    // The buddy lets the label's &R mnemonic move the focus to the combo box.
    rangeLabel->setBuddy(RangeChoice);
    rangeRow->addWidget(RangeChoice);
    rangeRow->addWidget(new QLabel(QStringLiteral("第"), this));
    FirstDraw = new QSpinBox(this);
    FirstDraw->setObjectName(QStringLiteral("FirstDraw"));
    FirstDraw->setAccessibleName(QStringLiteral("集計範囲の最初の回"));
    rangeRow->addWidget(FirstDraw);
    rangeRow->addWidget(new QLabel(QStringLiteral("回 ～ 第"), this));
    LastDraw = new QSpinBox(this);
    LastDraw->setObjectName(QStringLiteral("LastDraw"));
    LastDraw->setAccessibleName(QStringLiteral("集計範囲の最後の回"));
    rangeRow->addWidget(LastDraw);
    rangeRow->addWidget(new QLabel(QStringLiteral("回"), this));
    for (QSpinBox* box : {FirstDraw, LastDraw}) box->setRange(1, kLastDrawNumber);
    rangeRow->addStretch();
    layout->addLayout(rangeRow);
    RangeText = new QLabel(this);
    RangeText->setObjectName(QStringLiteral("RangeText"));
    layout->addWidget(RangeText);

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->setAccessibleName(QStringLiteral("統計のページ（Ctrl+Tabで切り替え）"));
    layout->addWidget(Pages, 1);

    // 出現間隔: the draws since each digit came, as bars per place, and the gaps in a table.
    auto* overdue = new QWidget(Pages);
    auto* overdueLayout = new QVBoxLayout(overdue);
    OverdueChart = new GraphControl(overdue);
    OverdueChart->setObjectName(QStringLiteral("OverdueChart"));
    OverdueChart->setMinimumHeight(210);
    overdueLayout->addWidget(OverdueChart, 3);
    OverdueLine = new ClauseLabel(QString(), overdue);
    OverdueLine->setObjectName(QStringLiteral("OverdueLine"));
    overdueLayout->addWidget(OverdueLine);
    OverdueTable = MakeTable(overdue, "OverdueTable",
                             {QStringLiteral("位"), QStringLiteral("数字"), QStringLiteral("最後に出てから"),
                              QStringLiteral("最長間隔"), QStringLiteral("平均間隔")},
                             kind, 4);
    OverdueTable->setAccessibleName(QStringLiteral("位と数字ごとの出現間隔"));
    overdueLayout->addWidget(OverdueTable, 2);
    Pages->addTab(overdue, PageTitle(OverduePage));

    // 合計: how many draws have each digit sum.
    auto* sums = new QWidget(Pages);
    auto* sumsLayout = new QVBoxLayout(sums);
    SumsChart = new GraphControl(sums);
    SumsChart->setObjectName(QStringLiteral("SumsChart"));
    sumsLayout->addWidget(SumsChart, 1);
    SumsLine = new ClauseLabel(QString(), sums);
    SumsLine->setObjectName(QStringLiteral("SumsLine"));
    sumsLayout->addWidget(SumsLine);
    Pages->addTab(sums, PageTitle(SumsPage));

    // パターン: odd/even and high/low patterns beside the share fair draws give.
    auto* patterns = new QWidget(Pages);
    auto* patternsLayout = new QVBoxLayout(patterns);
    QStringList order;
    for (int i = 0; i < Places(kind); ++i) order << PlaceName(kind, i);
    auto* legend = new ClauseLabel(QStringLiteral("左から%1の順。奇＝奇数、偶＝偶数、大＝5～9、小＝0～4。").arg(order.join(QStringLiteral("・"))),
                                   patterns);
    legend->setObjectName(QStringLiteral("PatternLegend"));
    patternsLayout->addWidget(legend);
    auto* patternTables = new QHBoxLayout;
    const QStringList patternHeaders = {QStringLiteral("パターン"), QStringLiteral("回数"), QStringLiteral("割合"),
                                        QStringLiteral("公平な抽選なら")};
    OddEvenTable = MakeTable(patterns, "OddEvenTable", patternHeaders, kind, 0);
    OddEvenTable->setAccessibleName(QStringLiteral("奇数と偶数のパターン"));
    HighLowTable = MakeTable(patterns, "HighLowTable", patternHeaders, kind, 0);
    HighLowTable->setAccessibleName(QStringLiteral("大きい数字と小さい数字のパターン"));
    // Each pattern table gets its own column under a heading whose object name is the table's name
    // with "Title" added.
    for (auto [table, title] : {std::pair{OddEvenTable, QStringLiteral("奇数・偶数")}, std::pair{HighLowTable, QStringLiteral("大・小")}}) {
        auto* column = new QVBoxLayout;
        auto* heading = new QLabel(title, patterns);
        heading->setObjectName(table->objectName() + QStringLiteral("Title"));
        column->addWidget(heading);
        column->addWidget(table);
        patternTables->addLayout(column);
    }
    patternsLayout->addLayout(patternTables, 1);
    Pages->addTab(patterns, PageTitle(PatternsPage));

    // 偏りの検定: chi-square of each place against equal chances, and what it means.
    auto* uniformity = new QWidget(Pages);
    auto* uniformityLayout = new QVBoxLayout(uniformity);
    UniformityTable = MakeTable(uniformity, "UniformityTable",
                                {QStringLiteral("位"), QStringLiteral("カイ二乗値"), QStringLiteral("自由度"), QStringLiteral("p値")},
                                kind, 3);
    UniformityTable->setAccessibleName(QStringLiteral("位ごとのカイ二乗検定"));
    UniformityTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the scroll bar off and the height set to the header plus one default row per place
    // (plus 4 pixels), every place shows at once: three or four rows, depending on the game.
    UniformityTable->setFixedHeight(UniformityTable->horizontalHeader()->sizeHint().height() +
                                    Places(kind) * UniformityTable->verticalHeader()->defaultSectionSize() + 4);
    uniformityLayout->addWidget(UniformityTable);
    UniformityLine = new ClauseLabel(QString(), uniformity);
    UniformityLine->setObjectName(QStringLiteral("UniformityLine"));
    uniformityLayout->addWidget(UniformityLine);
    auto* about = new ClauseLabel(QStringLiteral("p値は、公平な抽選でこれ以上の偏りが偶然に出る確率です。"), uniformity);
    about->setObjectName(QStringLiteral("UniformityAbout"));
    uniformityLayout->addWidget(about);
    uniformityLayout->addStretch(1);
    Pages->addTab(uniformity, PageTitle(UniformityPage));
    // The sentences of the pages keep a width of sixty characters: the pages'
    // least height then holds a few lines of each, not a narrow column of them.
    for (QLabel* label : std::initializer_list<QLabel*>{OverdueLine, SumsLine, legend, UniformityLine, about})
        label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 60);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    PrintButton = new QPushButton(QStringLiteral("印刷(&P)"), this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    buttons->addWidget(PrintButton);
    connect(PrintButton, &QPushButton::clicked, this, &StatsWindow::Print);
    CloseButton = new QPushButton(QStringLiteral("閉じる"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);

    // Ctrl+Tab / Ctrl+PgDn the next page, Ctrl+Shift+Tab / Ctrl+PgUp the one before, wherever the focus is.
    const auto step = [this](int by) { Pages->setCurrentIndex((Pages->currentIndex() + by + Pages->count()) % Pages->count()); };
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [step] { step(1); });
    // Qt reports Shift+Tab as Key_Backtab, so Ctrl+Shift+Tab is matched as Backtab with both
    // modifiers.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [step] { step(-1); });

    // The starting mode is clamped into the combo's items 0 to 6. This line and ShowRange both run
    // before the range signals are connected, so neither one triggers a recount.
    RangeChoice->setCurrentIndex(std::clamp(range.mode, 0, 6));
    ShowRange();
    connect(RangeChoice, &QComboBox::currentIndexChanged, this, &StatsWindow::RangeChanged);
    connect(FirstDraw, &QSpinBox::valueChanged, this, &StatsWindow::RangeChanged);
    connect(LastDraw, &QSpinBox::valueChanged, this, &StatsWindow::RangeChanged);
    Refresh();
    RangeChoice->setFocus();
}

// Presets count back from range_.nextDraw: with nextDraw 6000 and mode 2 (last 30), First gives
// 5970 and Last gives 5999. With nextDraw 20 and mode 4, First gives -30.
int StatsWindow::First() const {
    const int mode = RangeChoice->currentIndex();
    // A typed range entered in reverse still counts, because the smaller box becomes the first
    // draw.
    if (mode == 6) return std::min(FirstDraw->value(), LastDraw->value());
    if (mode == 5) return 1;
    return range_.nextDraw - 10 * (mode + 1);
}

int StatsWindow::Last() const {
    // Every preset ends at the draw before nextDraw; the typed range ends at the larger of the two
    // boxes.
    if (RangeChoice->currentIndex() == 6) return std::max(FirstDraw->value(), LastDraw->value());
    return range_.nextDraw - 1;
}

// The boxes show the range counted; only the typed range can be changed in them.
void StatsWindow::ShowRange() {
    const bool custom = RangeChoice->currentIndex() == 6;
    // While filling_ is set, RangeChanged ignores the valueChanged signals raised by these
    // setValue calls. Without it, the preset numbers would be stored as the typed range and a
    // recount would start midway.
    filling_ = true;
    if (custom) {
        // The typed mode shows the stored range_ values, so switching to a preset and back
        // restores what was typed.
        FirstDraw->setValue(range_.customFirst);
        LastDraw->setValue(range_.customLast);
    } else {
        // A preset can start below draw 1, but the boxes only accept 1 and up, so they show at
        // least 1.
        FirstDraw->setValue(std::max(First(), 1));
        LastDraw->setValue(std::max(Last(), 1));
    }
    filling_ = false;
    FirstDraw->setEnabled(custom);
    LastDraw->setEnabled(custom);
}

void StatsWindow::RangeChanged() {
    if (filling_) return;
    // The combo box changes the mode and therefore the boxes. The boxes, enabled only in mode 6,
    // change the typed range kept in range_ for ShowRange to restore.
    if (sender() == RangeChoice) {
        ShowRange();
    } else {
        range_.customFirst = FirstDraw->value();
        range_.customLast = LastDraw->value();
    }
    Refresh();
}

void StatsWindow::Refresh() {
    // Here the test only supplies the count of draws with results for the range text;
    // DrawUniformity runs it again for its own page.
    const UniformityTest test = TestUniformity(tables_, kind_, First(), Last());
    // The text shows the range clipped to draws 1 through tables_.TousenCount; if nothing is left
    // after clipping, it says there are no draws to count.
    const int first = std::max(First(), 1), last = std::min(Last(), tables_.TousenCount);
    RangeText->setText(first <= last ? QStringLiteral("第%1回～第%2回（結果のある回 %3回）").arg(first).arg(last).arg(test.draws)
                                     : QStringLiteral("対象の回がありません"));
    // Every page is redrawn, not just the one on view, so switching tabs never shows counts from
    // an older range.
    for (int page = 0; page < PageCount; ++page) RedrawPage(page);
}

void StatsWindow::RedrawPage(int page) {
    switch (page) {
        case OverduePage: DrawOverdue(); break;
        case SumsPage: DrawSums(); break;
        case PatternsPage: DrawPatterns(); break;
        case UniformityPage: DrawUniformity(); break;
        default: break;
    }
}

void StatsWindow::DrawOverdue() {
    const digitrove::OverdueTable table = CountOverdue(tables_, kind_, First(), Last());
    const int places = Places(kind_);
    // One set per place as on the graph screen: ones first, the highest last.
    std::vector<int> values;
    QStringList legends, labels;
    for (int k = 0; k < places; ++k) {
        // k counts from the ones place: with three places, k 0, 1 and 2 take places 2, 1 and 0.
        // The values therefore hold ten bars for 1の位 first, then 10の位, then 100の位.
        const int place = places - 1 - k;
        legends << PlaceName(kind_, place);
        // A digit that never came within the range has a negative gap and draws as a zero-height
        // bar.
        for (const int since : table.since[static_cast<std::size_t>(place)]) values.push_back(std::max(since, 0));
    }
    for (int d = 0; d <= 9; ++d) labels << QStringLiteral("[%1]").arg(d);
    DspBarGraph(*OverdueChart, 0, places, 10, legends, labels, values);
    OverdueChart->setAccessibleName(QStringLiteral("%1 出現間隔 %2").arg(QString::fromStdString(std::string(GameName(kind_))), RangeText->text()));
    OverdueChart->setAccessibleDescription(QStringLiteral("位と数字ごとの、最後に出てからの回数の棒グラフ"));

    QStringList most;
    for (int place = 0; place < places; ++place) {
        const std::vector<int> digits = MostOverdueDigits(table, place);
        // A place for which MostOverdueDigits returns no digits is left out of the sentence; if
        // every place is left out, the no-results text is shown.
        if (digits.empty()) continue;
        QStringList names;
        for (const int d : digits) names << QString::number(d);
        // The gap shown belongs to the first returned digit and is printed once for all the names
        // listed with it.
        const int since = table.since[static_cast<std::size_t>(place)][static_cast<std::size_t>(digits.front())];
        most << QStringLiteral("%1 %2（%3）")
                    .arg(PlaceName(kind_, place), names.join(QStringLiteral("・")),
                         since < 0 ? QStringLiteral("範囲内で出ていない") : QStringLiteral("%1回出ていない").arg(since));
    }
    OverdueLine->setText(most.isEmpty() ? QStringLiteral("この範囲には結果のある回がありません。")
                                        : QStringLiteral("最も長く出ていない数字　") + most.join(QStringLiteral("　")));

    const TableFill fill(OverdueTable);
    // Ten rows per place, at row place*10 + digit: place 1, digit 7 is row 17.
    OverdueTable->setRowCount(places * 10);
    for (int place = 0; place < places; ++place) {
        const auto p = static_cast<std::size_t>(place);
        for (int d = 0; d <= 9; ++d) {
            const auto i = static_cast<std::size_t>(d);
            // A negative average shows as a dash, as Count does for negative gaps and longest
            // gaps.
            const double average = table.average[p][i];
            SetRow(OverdueTable, place * 10 + d,
                   {PlaceName(kind_, place), QString::number(d), Count(table.since[p][i]), Count(table.longest[p][i]),
                    average < 0 ? Dash() : QString::number(average, 'f', 1)});
        }
    }
}

void StatsWindow::DrawSums() {
    // Kept in sumCounts_ for SumCounts(); counts[s] is the number of draws whose digits add up to
    // s.
    sumCounts_ = CountDigitSums(tables_, kind_, First(), Last());
    const std::vector<int>& counts = sumCounts_;
    QStringList labels;
    long long draws = 0, total = 0;
    for (int s = 0; s < static_cast<int>(counts.size()); ++s) {
        // NUMBERS4's 37 sums are labelled every other one, so that the labels stay apart.
        labels << (counts.size() > 30 && s % 2 ? QString() : QString::number(s));
        // draws and total hold the count of draws and the sum of all their digit sums, for the
        // mean below.
        draws += counts[static_cast<std::size_t>(s)];
        total += static_cast<long long>(s) * counts[static_cast<std::size_t>(s)];
    }
    DspBarGraph(*SumsChart, 0, 1, static_cast<int>(counts.size()), {QStringLiteral("回数")}, labels, counts);
    SumsChart->setAccessibleName(QStringLiteral("%1 数字の合計ごとの回数 %2").arg(QString::fromStdString(std::string(GameName(kind_))), RangeText->text()));
    SumsChart->setAccessibleDescription(QStringLiteral("合計0から%1までの棒グラフ").arg(counts.size() - 1));
    // A fair digit averages 4.5, so the fair mean is 13.5 for three places and 18.0 for four.
    const QString expected = QString::number(4.5 * Places(kind_), 'f', 1);
    // With no draws, the mean is never computed, so the division by draws only runs when draws is
    // above 0.
    SumsLine->setText(draws == 0 ? QStringLiteral("この範囲には結果のある回がありません（公平な抽選なら合計の平均は%1）。").arg(expected)
                                 : QStringLiteral("合計の平均 %1（公平な抽選なら %2）")
                                       .arg(QString::number(static_cast<double>(total) / static_cast<double>(draws), 'f', 2), expected));
}

void StatsWindow::DrawPatterns() {
    const PatternCounts counts = CountPatterns(tables_, kind_, First(), Last());
    // These letters are the ones PatternText reads: O and E for odd and even, H and L for high and
    // low.
    FillPatternTable(OddEvenTable, counts.oddEven, Places(kind_), 'O', 'E');
    FillPatternTable(HighLowTable, counts.highLow, Places(kind_), 'H', 'L');
}

void StatsWindow::DrawUniformity() {
    const UniformityTest test = TestUniformity(tables_, kind_, First(), Last());
    const TableFill fill(UniformityTable);
    // One row per entry of test.chi2, each labelled with the place of the same index.
    UniformityTable->setRowCount(static_cast<int>(test.chi2.size()));
    for (int i = 0; i < static_cast<int>(test.chi2.size()); ++i) {
        const auto p = static_cast<std::size_t>(i);
        // Every place shows the same degrees of freedom, kUniformityDegrees.
        SetRow(UniformityTable, i,
               {PlaceName(kind_, i), QString::number(test.chi2[p], 'f', 2), QString::number(kUniformityDegrees), PValue(test.p[p])});
    }
    UniformityLine->setText(UniformitySentence(test, kind_));
}

void StatsWindow::Print() {
    // Printing goes through the shell's runStatsPrint hook and does nothing when no hook is set.
    if (Shell().runStatsPrint) Shell().runStatsPrint(this);
}

void OpenStatsWindow(QWidget* parent, GameKind kind, const StatsRangeChoice& range) {
    // Held by a guarded pointer: the window goes with its parent, should that close first.
    QPointer<StatsWindow> window = new StatsWindow(kind, range, parent);
    window->exec();
    // If the parent destroyed the window during exec, the guarded pointer reads null here, and
    // deleting a null pointer does nothing.
    delete window;
}

}  // namespace digitrove
