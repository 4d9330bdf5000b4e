/*
 * Draws statistics charts for NUMBERS3 and NUMBERS4. Layout resets the screen to NUMBERS3, page 0
 * and the last ten draws; the arrow buttons then step GraphPage through six pages and
 * GraphRangeMode through seven range modes. A range change runs ApplyRangeMode first, and every
 * change then runs Redraw, which hands the page to DspGraph. Each page clears the StatsEngine
 * count table, counts a window of draws ending just before GraphNextDraw, and draws the table onto
 * Graph1 alone or onto Graph2 and Graph3 together. In mode 6, two typed boxes and a 200 ms timer
 * set the window.
 */
#include "GraphForm.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "CalendarAhead.h"
#include "Bitmap.h"
#include "DigitRanking.h"
#include "GraphControl.h"
#include "GraphRendering.h"
#include "PictureButton.h"
#include "ResultEntry.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "StatsEngine.h"
#include "StatsWindow.h"
#include "TypedKeys.h"
#include "art/Artwork.h"

namespace digitrove {
namespace {

// Characters the user can type into a range box.
constexpr int kRangeBoxTyping = 4;

// Shows the whole number in a range box: a number longer than the four
// characters that can be typed (one the screen sets) gets a smaller type where
// the usual one is too wide.
void FitRangeBoxText(QLineEdit* box, const QFont& usual) {
    // Each change starts again from the usual font, so a shorter text gets its full size back. The
    // pixel size drops one step at a time while the text is wider than the box less both frames
    // and four pixels, and it stops at 8 pixels even if the text still overflows.
    QFont font = usual;
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    const int room = box->width() - 2 * frame - 4;
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(box->text()) > room) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    box->setFont(font);
}

// Built once, on first use: the ten bar labels "[0]" to "[9]" shared by the digit pages.
const QStringList& DigitLabels() {
    static const QStringList labels = [] {
        QStringList l;
        for (int d = 0; d <= 9; ++d) l << QStringLiteral("[%1]").arg(d);
        return l;
    }();
    return labels;
}

}  // namespace

// Pages 0 to 5 match the DspGraph cases; any other page gets an empty title.
QString GraphForm::PageTitle(int page) {
    switch (page) {
        case 0: return QStringLiteral("数字出現数");
        case 1: return QStringLiteral("数字出現数（偶数抽選回のみ）");
        case 2: return QStringLiteral("数字出現数（奇数抽選回のみ）");
        case 3: return QStringLiteral("ゾロ目出現率及びゾロ目の多い数字");
        case 4: return QStringLiteral("縦連動率及び縦連動の多い数字");
        case 5: return QStringLiteral("当選数字の組み合わせトップ１０");
        default: return {};
    }
}

// The screen owns stats_ and deletes it in the destructor; it is built on the shell's tables,
// which Layout and the game switch reload.
GraphForm::GraphForm(QWidget* parent) : MainScreen(parent), stats_(new StatsEngine(Shell().tables)) {
    setObjectName(QStringLiteral("GraphForm"));
    PlacePicture(this, QStringLiteral("Image1"), QPixmap::fromImage(art::ScreenTitle(2)), 16, 12)
        ->setAccessibleName(QStringLiteral("統計グラフ"));
    switch_ = new PictureButton(this);
    switch_->setObjectName(QStringLiteral("NumbersKindChange"));
    connect(switch_, &PictureButton::clicked, this, &GraphForm::NumbersKindChange_Click);
    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("numbersLogo"));

    auto* titleLeft = MakePictureButton(this, "ImageTitleLeft", art::ButtonPicture(art::Button::ArrowLeft), 16, 104);
    connect(titleLeft, &PictureButton::clicked, this, &GraphForm::ImageTitleLeft_Click);
    titleLeft->Describe(QStringLiteral("前のグラフ"), QStringLiteral("ひとつ前のグラフを表示します"));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("ImageTitle"));
    title_->setGeometry(112, 112, 438, 31);
    auto* titleRight = MakePictureButton(this, "ImageTitleRight", art::ButtonPicture(art::Button::ArrowRight), 552, 104);
    connect(titleRight, &PictureButton::clicked, this, &GraphForm::ImageTitleRight_Click);
    titleRight->Describe(QStringLiteral("次のグラフ"), QStringLiteral("次のグラフを表示します"));

    // The three charts share one area: Graph1 spans it for the bar pages, while Graph2 and Graph3
    // split it, overlapping where they meet, for the pie pages. ShowCharts shows one layout at a
    // time.
    Graph1 = new GraphControl(this);
    Graph1->setObjectName(QStringLiteral("Graph1"));
    Graph1->setGeometry(16, 144, 601, 223);
    Graph2 = new GraphControl(this);
    Graph2->setObjectName(QStringLiteral("Graph2"));
    Graph2->setGeometry(16, 144, 321, 223);
    Graph3 = new GraphControl(this);
    Graph3->setObjectName(QStringLiteral("Graph3"));
    Graph3->setGeometry(320, 144, 297, 223);

    auto* rangeLeft = MakePictureButton(this, "ImageLeft", art::ButtonPicture(art::Button::ArrowLeft), 16, 384);
    connect(rangeLeft, &PictureButton::clicked, this, &GraphForm::ImageLeft_Click);
    rangeLeft->Describe(QStringLiteral("前の集計範囲"), QStringLiteral("集計する抽選回の範囲をひとつ前の設定にします"));
    kaisu_ = new QLabel(this);
    kaisu_->setObjectName(QStringLiteral("ImageKaisu"));
    kaisu_->setGeometry(128, 388, 140, 31);
    auto* rangeRight = MakePictureButton(this, "ImageRight", art::ButtonPicture(art::Button::ArrowRight), 312, 384);
    connect(rangeRight, &PictureButton::clicked, this, &GraphForm::ImageRight_Click);
    rangeRight->Describe(QStringLiteral("次の集計範囲"), QStringLiteral("集計する抽選回の範囲を次の設定にします"));

    // The custom range panel covers the place of the range picture kaisu_, so in mode 6 the boxes
    // stand where that picture was; it stays hidden until ApplyRangeMode enters mode 6.
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("SSPanel1"));
    panel_->setAutoFillBackground(true);
    panel_->setPalette(QPalette(Qt::white));
    panel_->setGeometry(96, 366, 201, 67);
    // Digits half an em wide, which the 81-pixel boxes are laid out for.
    QFont boxFont(QStringLiteral("IPAGothic"));
    boxFont.setPixelSize(PointPixels(24));
    boxFont.setBold(true);
    NumTextSt = new QLineEdit(panel_);
    NumTextSt->setObjectName(QStringLiteral("NumTextSt"));
    NumTextEd = new QLineEdit(panel_);
    NumTextEd->setObjectName(QStringLiteral("NumTextEd"));
    // Both boxes pass through eventFilter, which caps typing at four characters, and refit their
    // font whenever their text changes, also when the screen sets a longer number. The lambda
    // keeps its own copy of the usual font to measure from.
    for (QLineEdit* box : {NumTextSt, NumTextEd}) {
        box->setFont(boxFont);
        box->setAlignment(Qt::AlignCenter);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, box, [box, boxFont] { FitRangeBoxText(box, boxFont); });
    }
    NumTextSt->setGeometry(8, 8, 81, 42);
    NumTextEd->setGeometry(112, 8, 81, 42);
    auto* tilde = new QLabel(QStringLiteral("～"), panel_);
    tilde->setObjectName(QStringLiteral("Label1"));
    QFont tildeFont = boxFont;
    tildeFont.setPixelSize(PointPixels(20.25));
    tilde->setFont(tildeFont);
    tilde->setGeometry(87, 15, 25, 33);
    panel_->hide();

    auto* print = MakePictureButton(this, "PrintButton", art::ButtonPicture(art::Button::Print), 376, 366);
    connect(print, &PictureButton::clicked, this, &GraphForm::PrintButton_Click);
    print->Describe(QStringLiteral("印刷"), QStringLiteral("グラフを印刷します"));
    auto* back = MakePictureButton(this, "ReturnButton", art::ButtonPicture(art::Button::Return), 496, 366);
    connect(back, &PictureButton::clicked, this, &GraphForm::ReturnButton_Click);
    back->Describe(QStringLiteral("戻る"), QStringLiteral("メニューに戻ります"));
    NumTextSt->setAccessibleName(QStringLiteral("集計範囲の最初の回"));
    NumTextEd->setAccessibleName(QStringLiteral("集計範囲の最後の回"));
    // focus_ takes the focus each time the screen becomes active (see changeEvent), so no button
    // or range box holds it on arrival; its geometry below puts it far under the visible screen.
    focus_ = new QLineEdit(this);
    focus_->setObjectName(QStringLiteral("Text1"));
    focus_->setFocusPolicy(Qt::ClickFocus);  // holds the focus, but Tab passes it by
    // Under the title band, clear of the page arrows.
    auto* statsButton = new QPushButton(QStringLiteral("詳しい統計"), this);
    statsButton->setObjectName(QStringLiteral("StatsButton"));
    statsButton->setGeometry(459, 72, 158, 26);
    statsButton->setAutoDefault(true);  // Enter presses it, as Space does
    statsButton->setToolTip(QStringLiteral("出現間隔・合計・パターン・偏りの検定を表示します"));
    connect(statsButton, &QPushButton::clicked, this, &GraphForm::StatsButton_Click);
    SetTabChain({focus_, switch_, statsButton, titleLeft, titleRight, rangeLeft, NumTextSt, NumTextEd, rangeRight, print, back});
    focus_->setGeometry(408, 1000, 25, 25);

    // Runs only while range mode 6 is on; each tick Timer1_Timer reads the boxes, five times a
    // second.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &GraphForm::Timer1_Timer);
}

GraphForm::~GraphForm() { delete stats_; }

// Every entry shows NUMBERS3 on page 0 with the last ten draws, whatever was shown before.
// GraphNextDraw comes from the draw dates and today; with it at 6000, both custom boxes read 5999
// and page 0 counts draws 5990 to 5999. Page 0 is drawn by calling DspGraphNumber directly, with
// GraphPrintMode set to 0 as Redraw would leave it.
void GraphForm::Layout() {
    ShellContext& shell = Shell();
    panel_->hide();
    shell.gameKind = kNumbers3;
    ShowGame();
    WarnIfUnreadable(this, {LoadCalendarAhead(shell),
                            shell.tables.LoadResults(shell.folder, kNumbers3, TableSizing::FileSize)});
    // Picture 0 of each list matches page 0 and range mode 0, both set below.
    kaisu_->setPixmap(shell.bitmap->ImageListKaisu[0]);
    title_->setPixmap(shell.bitmap->ImageListTitle[0]);
    GraphPage = 0;
    GraphRangeMode = 0;
    GraphDrawCount = 10;
    GraphNextDraw = FindNextDraw(shell.tables.TyusenDates, shell.tables.TyusenCount, shell.today);
    GraphCustomStart = GraphCustomEnd = GraphNextDraw - 1;
    NumTextSt->setText(QString::number(GraphCustomStart));
    NumTextEd->setText(QString::number(GraphCustomEnd));
    GraphPrintMode = 0;
    DspGraphNumber(shell.gameKind, 10);
    NameCharts(GraphNextDraw - GraphDrawCount, GraphNextDraw - 1);
}

// The first draw is shown as at least 1, so a window running past the first draw reads from draw
// 1, and an empty window reads as no draws. Modes 0 to 4 prefix the last (mode+1)×10 draws (mode 2
// gives the last 30), mode 5 prefixes all draws, and mode 6 adds no prefix.
void GraphForm::NameCharts(int first, int last) {
    const QString title = PageTitle(GraphPage);
    QString range = first <= last ? QStringLiteral("第%1回～第%2回").arg(std::max(first, 1)).arg(last) : QStringLiteral("対象の回なし");
    QString mode;
    if (GraphRangeMode >= 0 && GraphRangeMode <= 4) mode = QStringLiteral("直近%1回").arg((GraphRangeMode + 1) * 10);
    if (GraphRangeMode == 5) mode = QStringLiteral("全抽選回");
    if (!mode.isEmpty()) range = mode + QStringLiteral("（") + range + QStringLiteral("）");
    title_->setAccessibleName(title);
    kaisu_->setAccessibleName(GraphRangeMode == 6 ? QStringLiteral("集計範囲を入力") : mode);
    const QString game = Shell().gameKind == kNumbers3 ? QStringLiteral("NUMBERS3") : QStringLiteral("NUMBERS4");
    const QString name = QStringLiteral("%1 %2 %3").arg(game, title, range);
    Graph1->setAccessibleName(name);
    Graph1->setAccessibleDescription(GraphPage == 5 ? QStringLiteral("横棒グラフ") : QStringLiteral("棒グラフ"));
    Graph2->setAccessibleName(name);
    Graph2->setAccessibleDescription(QStringLiteral("円グラフ"));
    Graph3->setAccessibleName(name);
    Graph3->setAccessibleDescription(QStringLiteral("数字ごとの棒グラフ"));
}

void GraphForm::ShowGame() {
    ShowGamePictures(switch_, logo_);
}

void GraphForm::ShowCharts(bool full) {
    Graph1->setVisible(full);
    Graph2->setVisible(!full);
    Graph3->setVisible(!full);
}

// dspFlag becomes GraphPrintMode before drawing, which changes how DrawPieAndBars lays out its
// bars; Redraw always passes 0. A page outside 0 to 5 draws nothing and leaves the charts as they
// were.
void GraphForm::DspGraph(int graphKind, GameKind numberKind, int graphCnt, int dspFlag) {
    GraphPrintMode = dspFlag;
    switch (graphKind) {
        case 0: DspGraphNumber(numberKind, graphCnt); break;
        case 1: DspGraphNumberEven(numberKind, graphCnt); break;
        case 2: DspGraphNumberOdd(numberKind, graphCnt); break;
        case 3: DspGraphZorome(numberKind, graphCnt); break;
        case 4: DspGraphTateRendo(numberKind, graphCnt); break;
        case 5: DspGraphKumi(numberKind, graphCnt); break;
        default: break;
    }
}

// Values go in sets of ten, value k×10+d being digit d of set k, so NUMBERS3 gives 30 bars in
// three sets and NUMBERS4 gives 40 in four. Set k reads table column 4 - k, in the same order as
// the legends.
void GraphForm::DrawDigitBars(GameKind kind) {
    const bool three = kind == kNumbers3;
    const int sets = three ? 3 : 4;
    std::vector<int> values;
    values.reserve(static_cast<std::size_t>(sets) * 10);
    for (int k = 0; k < sets; ++k) {
        const int place = 4 - k;  // ones, tens, hundreds, thousands
        for (int d = 0; d <= 9; ++d) values.push_back(stats_->DigitCountTable[place][d]);
    }
    QStringList legends = {QStringLiteral("1の位"), QStringLiteral("10の位"), QStringLiteral("100の位")};
    if (!three) legends << QStringLiteral("1000の位");
    DspBarGraph(*Graph1, GraphPrintMode, sets, 10, legends, DigitLabels(), values);
    ShowCharts(true);
}

// Counts the window GraphNextDraw - count to GraphNextDraw - 1. The table is cleared first because
// counts add up until cleared, which CountOneParity's per-draw calls rely on.
void GraphForm::DspGraphNumber(GameKind kind, int count) {
    stats_->ClearDigitCounts();
    stats_->CountDigitsByPosition(GraphNextDraw - count, GraphNextDraw - 1, kind);
    DrawDigitBars(kind);
}

// The draws of one parity among GraphNextDraw - count .. GraphNextDraw - 1.
void GraphForm::CountOneParity(GameKind kind, int count, bool even) {
    stats_->ClearDigitCounts();
    // Steps back so that a - 1 has the wanted parity, then makes count odd so the loop also starts
    // on that parity and steps by two. With GraphNextDraw 6000 and count 10, even gives a = 5999,
    // count 9 and draws 5990, 5992 … 5998; odd keeps a = 6000, makes count 9 and takes 5991 …
    // 5999. Each takes five draws from the same ten.
    int a = GraphNextDraw;
    if ((a % 2 == 0) == even) {
        --a;
        --count;
    }
    if (count % 2 == 0) --count;
    for (int d = a - count; d <= a - 1; d += 2) {
        // Draw numbers of 0 or below, reached when the window runs past the first draw, are
        // skipped.
        if (d > 0) stats_->CountDigitsByPosition(d, d, kind);
    }
    DrawDigitBars(kind);
}

void GraphForm::DspGraphNumberEven(GameKind kind, int count) { CountOneParity(kind, count, true); }

void GraphForm::DspGraphNumberOdd(GameKind kind, int count) { CountOneParity(kind, count, false); }

// The pie goes onto Graph2 as a single set; Graph3 shows table row 4, one bar per digit.
void GraphForm::DrawPieAndBars(const std::vector<int>& pie, const QStringList& pieLabels) {
    DspEnGraph(*Graph2, GraphPrintMode, 1, static_cast<int>(pie.size()), {QString()}, pieLabels, pie);
    std::vector<int> bars;
    const bool printer = GraphPrintMode == 1;
    if (!printer) bars.assign(20, 0);  // two empty sets: the bars take the third set's colour
    for (int d = 0; d <= 9; ++d) bars.push_back(stats_->DigitCountTable[4][d]);
    QStringList labels;
    for (int d = 0; d <= 9; ++d) labels << (printer ? QString::number(d) : QStringLiteral("[%1]").arg(d));
    // One set when printing, labelled with bare digits; otherwise three sets, the first two empty.
    const int sets = printer ? 1 : 3;
    DspBarGraph(*Graph3, GraphPrintMode, sets, 10, QStringList(sets, QString()), labels, bars);
    ShowCharts(false);
}

// Pie slices come from row 0: all digits different, two the same, three the same, and, for
// NUMBERS4 only, four the same.
void GraphForm::DspGraphZorome(GameKind kind, int count) {
    stats_->ClearDigitCounts();
    stats_->CountZorome(GraphNextDraw - count, GraphNextDraw - 1, kind);
    const bool three = kind == kNumbers3;
    std::vector<int> pie = {stats_->DigitCountTable[0][0], stats_->DigitCountTable[0][1], stats_->DigitCountTable[0][2]};
    QStringList labels = {QStringLiteral("全て異なる"), QStringLiteral("２桁同一"), QStringLiteral("３桁同一")};
    if (!three) {
        pie.push_back(stats_->DigitCountTable[0][3]);
        labels << QStringLiteral("４桁同一");
    }
    DrawPieAndBars(pie, labels);
}

// Two slices from row 0: entry 0 is labelled none and entry 1 present.
void GraphForm::DspGraphTateRendo(GameKind kind, int count) {
    stats_->ClearDigitCounts();
    stats_->CountTateRendo(GraphNextDraw - count, GraphNextDraw - 1, kind);
    DrawPieAndBars({stats_->DigitCountTable[0][0], stats_->DigitCountTable[0][1]},
                   {QStringLiteral("なし"), QStringLiteral("あり")});
}

// Each of the ten ranked codes splits into its tens and ones digit for the pair label, so code 37
// reads 3 and 7 and code 5 reads 0 and 5. As on the pie pages, the real bars follow 20 zeros in
// three sets, here even for the printer, drawn sideways on Graph1.
void GraphForm::DspGraphKumi(GameKind kind, int count) {
    stats_->ClearDigitCounts();
    stats_->CountKumi(GraphNextDraw - count, GraphNextDraw - 1, kind);
    std::vector<int> values(20, 0);
    QStringList labels;
    for (int r = 0; r < 10; ++r) {
        const int code = stats_->KumiCodeTable[static_cast<std::size_t>(r)];
        const int t = code / 10, u = code - 10 * t;
        values.push_back(stats_->KumiCountTable[static_cast<std::size_t>(r)]);
        labels << QStringLiteral("｢%1｣と｢%2｣").arg(t).arg(u);
    }
    DspBarGraphYoko(*Graph1, GraphPrintMode, 3, 10, QStringList(3, QString()), labels, values);
    ShowCharts(true);
}

// Each box is read after full-width digits become half-width; text that is not a plain number
// counts as 0, and a number is rounded half to even. A first of 0 or below becomes 1, a last of 0
// or below becomes the draw before GraphNextDraw, and reversed values swap. With GraphNextDraw
// 6000, empty boxes give 1 to 5999, and 120 and 50 give 50 to 120.
void GraphForm::NormalizeCustomRange(int& first, int& last) const {
    auto value = [](const QLineEdit* box) {
        const std::string text = HalfWidthDigits(box->text()).toStdString();
        if (!IsPlainNumber(text)) return 0;  // not a number: as if empty
        return RoundHalfEven(LeadingNumber(text));
    };
    first = value(NumTextSt);
    last = value(NumTextEd);
    if (first <= 0) first = 1;
    if (last <= 0) last = GraphNextDraw - 1;
    if (first > last) std::swap(first, last);
}

void GraphForm::Redraw() {
    const GameKind kind = Shell().gameKind;
    // Modes 0 to 5 use the count ApplyRangeMode set.
    if (GraphRangeMode != 6) {
        DspGraph(GraphPage, kind, GraphDrawCount, 0);
        NameCharts(GraphNextDraw - GraphDrawCount, GraphNextDraw - 1);
        return;
    }
    int first = 0, last = 0;
    NormalizeCustomRange(first, last);
    // The Dsp methods count GraphNextDraw - GraphDrawCount to GraphNextDraw - 1, so for a typed
    // range GraphNextDraw moves to last + 1 for this drawing only: 50 to 120 gives 121 and a count
    // of 71. Putting it back keeps every other mode measuring from the real next draw.
    // GraphDrawCount keeps the custom span until ApplyRangeMode resets it.
    const int kept = GraphNextDraw;
    GraphNextDraw = last + 1;
    GraphDrawCount = last - first + 1;
    DspGraph(GraphPage, kind, GraphDrawCount, 0);
    GraphNextDraw = kept;
    NameCharts(first, last);
}

// Mode 0 counts 10 draws, modes 1 to 4 count 20 to 50, and mode 5 counts every draw before
// GraphNextDraw, back to draw 1. Only modes 0 and 5 hide the panel and stop the timer; that
// suffices because the arrows leave mode 6 only for those two.
void GraphForm::ApplyRangeMode() {
    switch (GraphRangeMode) {
        case 0:
        case 5:
            panel_->hide();
            Timer1->stop();
            GraphDrawCount = GraphRangeMode == 0 ? 10 : GraphNextDraw - 1;
            break;
        case 6:
            panel_->show();
            Timer1->start();
            break;
        default:
            GraphDrawCount = 10 * (GraphRangeMode + 1);
            break;
    }
    // Mode 6 keeps the last range picture, which the shown panel covers.
    if (GraphRangeMode != 6) kaisu_->setPixmap(Shell().bitmap->ImageListKaisu[GraphRangeMode]);
}

void GraphForm::ImageTitleLeft_Click() {
    PlaySoundAsync(11);
    // Pages wrap, so left from page 0 goes to page 5.
    GraphPage = GraphPage == 0 ? 5 : GraphPage - 1;
    title_->setPixmap(Shell().bitmap->ImageListTitle[GraphPage]);
    Redraw();
}

void GraphForm::ImageTitleRight_Click() {
    PlaySoundAsync(11);
    // Right from page 5 wraps to page 0.
    GraphPage = GraphPage == 5 ? 0 : GraphPage + 1;
    title_->setPixmap(Shell().bitmap->ImageListTitle[GraphPage]);
    Redraw();
}

void GraphForm::ImageLeft_Click() {
    // Range modes wrap between 0 and 6. ApplyRangeMode must run before Redraw so that the count,
    // panel and timer match the new mode.
    GraphRangeMode = GraphRangeMode == 0 ? 6 : GraphRangeMode - 1;
    PlaySoundAsync(11);
    ApplyRangeMode();
    Redraw();
}

void GraphForm::ImageRight_Click() {
    GraphRangeMode = GraphRangeMode == 6 ? 0 : GraphRangeMode + 1;
    PlaySoundAsync(11);
    ApplyRangeMode();
    Redraw();
}

void GraphForm::NumbersKindChange_Click() {
    ShellContext& shell = Shell();
    PlaySoundAsync(11);
    // Switches the game and reloads its results into the shell tables, keeping the page and range
    // mode; GraphNextDraw stays as Layout found it.
    shell.gameKind = shell.gameKind == kNumbers3 ? kNumbers4 : kNumbers3;
    ShowGame();
    WarnIfUnreadable(this, {shell.tables.LoadResults(shell.folder, shell.gameKind, TableSizing::FileSize)});
    Redraw();
}

void GraphForm::Timer1_Timer() {
    if (GraphRangeMode != 6) return;
    int first = 0, last = 0;
    NormalizeCustomRange(first, last);
    // A redraw happens only when the normalized range differs from the last one drawn here, so an
    // entry that normalizes to the same range, such as the two numbers swapped between the boxes,
    // causes none.
    if (first == GraphCustomStart && last == GraphCustomEnd) return;
    GraphCustomStart = first;
    GraphCustomEnd = last;
    Redraw();
}

void GraphForm::PrintButton_Click() {
    PlaySoundAsync(13);
    // printShown_ marks the next activation as the return from printing, so changeEvent leaves the
    // focus where it was. Without a print hook, only the sound and the flag happen.
    printShown_ = true;
    if (Shell().runGraphPrint) Shell().runGraphPrint(this);
}

void GraphForm::ReturnButton_Click() { ReturnToMenu(); }

void GraphForm::StatsButton_Click() {
    // The custom first and last are filled from the boxes in every mode, not only mode 6; the two
    // 1s are replaced at once.
    StatsRangeChoice range{GraphRangeMode, GraphNextDraw, 1, 1};
    NormalizeCustomRange(range.customFirst, range.customLast);
    OpenStatsWindow(this, Shell().gameKind, range);
}

// Stops reading the boxes once the screen closes.
void GraphForm::Closing() { Timer1->stop(); }

void GraphForm::changeEvent(QEvent* event) {
    // Each time the screen becomes active, focus_ takes the focus, except once after printing,
    // when only the flag is cleared.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (printShown_) {
            printShown_ = false;
        } else {
            focus_->setFocus();
        }
    }
    MainScreen::changeEvent(event);
}

bool GraphForm::eventFilter(QObject* watched, QEvent* event) {
    // Only the two range boxes are filtered; every other object goes to MainScreen.
    auto* box = watched == NumTextSt ? NumTextSt : watched == NumTextEd ? NumTextEd : nullptr;
    if (!box) return MainScreen::eventFilter(watched, event);
    // Counts the characters outside the selection plus the new ones against four. With "123" and
    // nothing selected, one more digit fits; with the whole text selected, any single digit
    // replaces it.
    const auto fits = [box](const QString& typed) {
        return TextOutsideSelection(*box).size() + typed.size() <= kRangeBoxTyping;
    };
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab, Backspace, Delete, the arrows...: the box handles them.
        const QString typed = TypedText(*key);
        if (typed.isEmpty()) return false;
        if (!fits(typed)) return true;
        return TypeInto(*box, *key, typed);
    }
    // An input method commit is turned into half-width digits and emptied when it would not fit;
    // returning false lets the box receive the changed commit.
    if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        const QString commit = HalfWidthDigits(input->commitString());
        SetCommit(*input, fits(commit) ? commit : QString());
    }
    return false;
}

void GraphForm::RenderStates(const Shooter& shoot) {
    // Shoots each game's six pages in the current range mode, switching games through the button
    // handler so results reload; the loop ends on NUMBERS4, which the custom shot's name follows.
    for (const GameKind game : {kNumbers3, kNumbers4}) {
        if (Shell().gameKind != game) NumbersKindChange_Click();
        for (int page = 0; page < 6; ++page) {
            GraphPage = page;
            title_->setPixmap(Shell().bitmap->ImageListTitle[page]);
            Redraw();
            shoot(QStringLiteral("%1-page%2").arg(game == kNumbers3 ? QStringLiteral("numbers3") : QStringLiteral("numbers4")).arg(page),
                  nullptr);
        }
    }
    // The typed range of the last hundred draws on the first page.
    GraphPage = 0;
    title_->setPixmap(Shell().bitmap->ImageListTitle[0]);
    GraphRangeMode = 6;
    ApplyRangeMode();
    // Only the start box is set, to 100 draws back and at least draw 1. Calling Timer1_Timer
    // redraws at once when the range changed, without waiting for a tick.
    NumTextSt->setText(QString::number(std::max(1, GraphNextDraw - 100)));
    Timer1_Timer();
    shoot(QStringLiteral("numbers4-custom"), nullptr);

    // The statistics window: every page for NUMBERS4 over the last 50 draws, one for NUMBERS3.
    const StatsRangeChoice last50{4, GraphNextDraw, 1, 1};
    {
        // Range mode 4 means the last 50 draws, as in ApplyRangeMode. This window lives in its own
        // scope, so it is destroyed before the NUMBERS3 one opens.
        StatsWindow window(kNumbers4, last50, this);
        window.show();
        for (int page = 0; page < StatsWindow::PageCount; ++page) {
            window.Pages->setCurrentIndex(page);
            shoot(QStringLiteral("stats-numbers4-page%1").arg(page), &window);
        }
    }
    // Range mode 5 covers every past draw.
    StatsWindow window(kNumbers3, StatsRangeChoice{5, GraphNextDraw, 1, 1}, this);
    window.show();
    window.Pages->setCurrentIndex(StatsWindow::UniformityPage);
    shoot(QStringLiteral("stats-numbers3-page3"), &window);
}

}  // namespace digitrove
