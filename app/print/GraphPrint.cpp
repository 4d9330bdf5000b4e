/*
 * Asks which graph printout to make, then prints the graph page on view as one large chart or as
 * up to eight small charts of successive ranges. GraphPrintDialog turns the choice into kind 0, 1
 * or 2. When its tag is "0", RunGraphPrint opens a GraphPrint notice, and its PrintDocument drives
 * GraphSteps. GraphSteps sets the screen's GraphNextDraw and GraphDrawCount to each range in turn
 * and redraws with DspGraph. GraphSlotSteps then captures the caption and the chart pictures into
 * the slot's box. A local guard puts the screen's range back and redraws it when the coroutine
 * ends or is destroyed.
 */
#include "GraphPrint.h"

#include <algorithm>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>

#include "DigitRanking.h"
#include "Dialogs.h"
#include "GraphControl.h"
#include "GraphForm.h"
#include "PictureButton.h"
#include "PrintOutlet.h"
#include "PrintPage.h"
#include "ResultPrintDialog.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "WindowAnimator.h"
#include "art/Artwork.h"

namespace digitrove {
namespace {

// The chart's top-left corner and its caption's baseline, in millimetres. Captions sit 5 mm above
// their chart.
struct Slot {
    int x, y, captionY;  // mm from the page origin
};
// Slots 0 to 3 run down the left column and 4 to 7 down the column at 95 mm, 60 mm apart.
constexpr Slot kSlots[8] = {{0, 15, 10}, {0, 75, 70},  {0, 135, 130},  {0, 195, 190},
                            {95, 15, 10}, {95, 75, 70}, {95, 135, 130}, {95, 195, 190}};

// Chart pictures are drawn at 5 pixels a millimetre of their printed box.
QImage ChartPicture(const GraphControl& chart, double widthTwips, double heightTwips) {
    // At 56.7 twips a millimetre, a 90 mm box (5103 twips) becomes 450 pixels wide. The max(1,
    // ...) keeps the picture at least 1 pixel in each direction.
    const double pixelsPerTwip = 5.0 / 56.7;
    return chart.Picture(QSize(std::max(1, RoundHalfEven(widthTwips * pixelsPerTwip)),
                               std::max(1, RoundHalfEven(heightTwips * pixelsPerTwip))));
}

QRadioButton* Option(const QString& text, const char* name, QWidget* parent, int x, int y) {
    auto* option = new QRadioButton(text, parent);
    option->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(20);
    option->setFont(font);
    option->setGeometry(x, y, 220, 28);
    return option;
}

}  // namespace

void PlaceChart(PrintPage& page, const GraphControl& chart, double x, double y, double width, double height) {
    page.Surface().PaintPicture(ChartPicture(chart, width, height), x, y, width, height);
}

GraphPrintDialog::GraphPrintDialog(int rangeMode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("GraphPrintDialog"));
    setWindowTitle(AppTitle());
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    resize(386, 245);
    // Scales the 386 by 245 design to the screen, then fixes the dialog at that size.
    double scaleY = 1, scaleX = 1;
    FitFormToScreen(this, 245, 386, scaleY, scaleX);
    setFixedSize(size());

    QFont frameFont(QStringLiteral("IPAPGothic"));
    frameFont.setPixelSize(20);
    auto* range = new QGroupBox(QStringLiteral("印刷範囲"), this);
    range->setObjectName(QStringLiteral("Frame1"));
    range->setFont(frameFont);
    range->setGeometry(15, 8, 353, 161);
    OptionDisplayed = Option(QStringLiteral("表示グラフのみ"), "OptionDisplayed", range, 16, 30);
    OptionRepeat = Option(QStringLiteral("指定単位で繰り返す"), "OptionRepeat", range, 16, 62);
    DirectionFrame = new QGroupBox(QStringLiteral("繰り返し方向"), range);
    DirectionFrame->setObjectName(QStringLiteral("Frame2"));
    DirectionFrame->setFont(frameFont);
    DirectionFrame->setGeometry(40, 94, 297, 60);
    OptionPast = Option(QStringLiteral("過去"), "OptionPast", DirectionFrame, 20, 26);
    OptionPresent = Option(QStringLiteral("現在"), "OptionPresent", DirectionFrame, 160, 26);
    // Option sets a width of 220. These two are narrowed to 110 so that they fit side by side in
    // the 297-wide frame.
    OptionPast->setGeometry(20, 26, 110, 28);
    OptionPresent->setGeometry(160, 26, 110, 28);

    // The default is a repeat towards the past. Clicking either range option resets the direction
    // to past.
    OptionRepeat->setChecked(true);
    OptionPast->setChecked(true);
    connect(OptionDisplayed, &QRadioButton::clicked, this, [this] {
        DirectionFrame->hide();
        OptionPast->setChecked(true);
    });
    connect(OptionRepeat, &QRadioButton::clicked, this, [this] {
        DirectionFrame->show();
        OptionPast->setChecked(true);
    });
    if (rangeMode == 5) {
        // All draws: only the displayed graph can be printed.
        DirectionFrame->hide();
        OptionRepeat->hide();
        OptionDisplayed->setChecked(true);
    }

    auto* print = new PictureButton(this);
    print->setObjectName(QStringLiteral("PrintButton"));
    print->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Print)));
    print->setGeometry(16, 172, 116, 69);
    connect(print, &PictureButton::clicked, this, &GraphPrintDialog::PrintButton_Click);
    auto* back = new PictureButton(this);
    back->setObjectName(QStringLiteral("ReturnButton"));
    back->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Return)));
    back->setGeometry(256, 172, 116, 69);
    connect(back, &PictureButton::clicked, this, &GraphPrintDialog::ReturnButton_Click);
    print->Describe(QStringLiteral("印刷"), QStringLiteral("選んだ設定でグラフを印刷します"));
    back->Describe(QStringLiteral("戻る"), QStringLiteral("印刷しないで閉じます"));
    EscapePressesReturnButton(this);
    CentreOver(this, parent);
    SetTopmost(this);
}

int GraphPrintDialog::PrintKind() const {
    if (OptionDisplayed->isChecked()) return 0;
    return OptionPast->isChecked() ? 1 : 2;
}

void GraphPrintDialog::PrintButton_Click() {
    PlaySoundAsync(13);
    // RunGraphPrint reads this with toInt(). Closing by the title bar leaves "-1", which also
    // means cancel.
    Tag = QStringLiteral("0");
    accept();
}

void GraphPrintDialog::ReturnButton_Click() {
    PlaySoundAsync(13);
    Tag = QStringLiteral("-1");
    reject();
}

QString GraphRangeCaption(const GraphForm& screen) {
    // With GraphNextDraw 51 and GraphDrawCount 20, this gives 31回～50回.
    return QStringLiteral("%1回～%2回").arg(screen.GraphNextDraw - screen.GraphDrawCount).arg(screen.GraphNextDraw - 1);
}

PrintSteps GraphSlotSteps(PrintPage& page, GraphForm& screen, int kind, int slot) {
    // Kind 2 reaches this function as kind 1 through GraphSteps. Any other kind prints nothing.
    if (kind != 0 && kind != 1) co_return;
    // Pages 3 and 4 show two charts, Graph2 and Graph3, in place of Graph1.
    const bool pair = screen.GraphPage == 3 || screen.GraphPage == 4;
    if (kind == 0) {
        // Kind 0 places the caption at 10 mm and a 180 by 120 mm chart from 15 mm. A second chart
        // goes at 125 mm, directly below the first.
        page.PrintTextAt(0, MmToTwips(10), GraphRangeCaption(screen));
        co_yield PrintStep{};
        const double x = 0, y = MmToTwips(15), w = MmToTwips(180), h = MmToTwips(120);
        if (!pair) {
            PlaceChart(page, *screen.Graph1, x, y, w, h);
        } else {
            PlaceChart(page, *screen.Graph2, x, y, w, h);
            PlaceChart(page, *screen.Graph3, x, MmToTwips(125), w, h);
        }
        co_return;
    }
    // A slot outside 0..7 is clamped to the nearest one.
    const Slot& s = kSlots[std::clamp(slot, 0, 7)];
    page.PrintTextAt(MmToTwips(static_cast<std::int16_t>(s.x)), MmToTwips(static_cast<std::int16_t>(s.captionY)),
                     GraphRangeCaption(screen));
    co_yield PrintStep{};
    const double y = MmToTwips(static_cast<std::int16_t>(s.y)), h = MmToTwips(55);
    if (!pair) {
        PlaceChart(page, *screen.Graph1, MmToTwips(static_cast<std::int16_t>(s.x)), y, MmToTwips(90), h);
        co_return;
    }
    // The two charts share the slot in proportion to their on-screen widths against Graph1's 90
    // mm. A Graph2 half as wide as Graph1 gets 90 x 0.5 x 56.7 = 2551.5, rounded to 2552 twips.
    // The pie starts 5 mm left of the slot, and the bars follow it.
    const double w1 = screen.Graph1->width();
    const double pieWidth = RoundHalfEven(90.0 * screen.Graph2->width() / w1 * 56.7);
    const double barsWidth = RoundHalfEven(90.0 * screen.Graph3->width() / w1 * 56.7);
    const double x = MmToTwips(static_cast<std::int16_t>(s.x));
    PlaceChart(page, *screen.Graph2, x - MmToTwips(5), y, pieWidth, h);
    PlaceChart(page, *screen.Graph3, x + pieWidth, y, barsWidth, h);
}

void PrintGraphSlot(PrintPage& page, GraphForm& screen, int kind, int slot) {
    GraphSlotSteps(page, screen, kind, slot).RunToEnd();
}

PrintSteps GraphSteps(PrintPage& page, GraphForm& screen, int kind) {
    const int keptNext = screen.GraphNextDraw;
    const int keptCount = screen.GraphDrawCount;
    // Its destructor runs when the coroutine frame is destroyed, whether the steps ran to the end
    // or were abandoned.
    struct Restore {
        GraphForm& screen;
        int next, count;
        ~Restore() {
            screen.GraphNextDraw = next;
            screen.GraphDrawCount = count;
            screen.Redraw();
        }
    } restore{screen, keptNext, keptCount};

    page.SetupPrintPage();
    page.PrintPageTitle(GraphForm::PageTitle(screen.GraphPage));
    co_yield PrintStep{};
    // Mode 6 is a custom range. First 30 and last 49 give GraphNextDraw 50 and GraphDrawCount 20.
    if (screen.GraphRangeMode == 6) {
        int first = 0, last = 0;
        screen.NormalizeCustomRange(first, last);
        screen.GraphNextDraw = last + 1;
        screen.GraphDrawCount = last - first + 1;
    }
    const GameKind game = Shell().gameKind;
    if (kind == 0) {
        screen.DspGraph(screen.GraphPage, game, screen.GraphDrawCount, 1);
        // Passes each of the slot's steps on as a step of the whole printout.
        for (PrintSteps slot = GraphSlotSteps(page, screen, 0, 0); slot.Next();) co_yield PrintStep{};
        co_return;
    }
    if (kind != 1 && kind != 2) co_return;

    // The ranges going back from the one on view; the last is moved up to
    // start at draw 1 (and not printed twice when it is the one before).
    const int count = screen.GraphDrawCount;
    std::vector<int> nexts;
    int next = screen.GraphNextDraw;
    bool stop = false;
    // With count 10 and next 31, this collects 31, 21 and 11: ranges 21 to 30, 11 to 20 and 1 to
    // 10. With next 11, the moved-up start equals 11 again, so only one range is kept. At most
    // eight starts are collected.
    for (int slot = 1; slot <= 8; ++slot) {
        nexts.push_back(next);
        if (stop) break;
        next -= count;
        if (next <= count + 1) {
            stop = true;
            next = count + 1;
            if (next == nexts.back()) break;
        }
    }
    // Reversed so that slot 0 holds the earliest range and the sheet reads towards the latest
    // draw.
    if (kind == 2) std::reverse(nexts.begin(), nexts.end());
    for (std::size_t s = 0; s < nexts.size(); ++s) {
        screen.GraphNextDraw = nexts[s];
        // The redraw must come before the slot is printed, because PlaceChart captures the charts
        // as they are now drawn.
        screen.DspGraph(screen.GraphPage, game, screen.GraphDrawCount, 1);
        for (PrintSteps slot = GraphSlotSteps(page, screen, 1, static_cast<int>(s)); slot.Next();) {
            co_yield PrintStep{};
        }
    }
}

void PrintGraphDoc(PrintPage& page, GraphForm& screen, int kind) { GraphSteps(page, screen, kind).RunToEnd(); }

GraphPrint::GraphPrint(GraphForm& screen, int kind, QWidget* parent)
    : PrintingNotice(QStringLiteral("GraphPrint"), 222, 116, 40, parent), printKind(kind), screen_(screen) {
    // At the graph screen's top, centred over it.
    const QRect g = screen.geometry();
    move(g.left() + (g.width() - width()) / 2, g.top());
}

PrintSteps GraphPrint::PrintDocument(PrintPage& page) {
    // EndPrintDoc runs only after every step has been taken.
    for (PrintSteps steps = GraphSteps(page, screen_, printKind); steps.Next();) co_yield PrintStep{};
    page.EndPrintDoc();
}

PrintOutcome RunGraphPrint(GraphForm* screen) {
    auto dialog = std::make_unique<GraphPrintDialog>(screen->GraphRangeMode, screen);
    dialog->exec();
    // Any tag other than "0" returns before anything is printed.
    if (dialog->Tag.toInt() != 0) return PrintOutcome::Cancelled;
    const int kind = dialog->PrintKind();
    // The dialog is destroyed before the printing notice is shown.
    dialog.reset();
    GraphPrint window(*screen, kind, screen);
    window.exec();
    return window.Outcome();
}

}  // namespace digitrove
