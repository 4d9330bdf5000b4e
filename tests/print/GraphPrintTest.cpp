/*
 * Tests printing from the graph screen. A ShellRig starts the app on a generated data folder and
 * opens the graph screen from the main menu. PrintGraphDoc then draws into a RecordingSurface
 * through a PrintPage, and the tests read back the range captions, each picture's place and size
 * in twips, and the pixels the pictures leave on paper. Per the dialog, kind 0 prints the
 * displayed graph, kind 1 repeats ranges going back and kind 2 repeats them going forward. Further
 * tests run the dialog choices, a full print to PDF, and a printout abandoned midway, which must
 * hand the screen its range back.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "GraphControl.h"
#include "GraphForm.h"
#include "GraphPrint.h"
#include "LotteryFiles.h"
#include "MainForm.h"
#include "PictureButton.h"
#include "PrintOutlet.h"
#include "PrintPage.h"
#include "RecordingSurface.h"
#include "ScreenFactory.h"
#include "ShellRig.h"

using namespace digitrove;

namespace {

// Each calendar day and each result below is dated this base plus its draw number.
constexpr double kFirstDate = 36527.0;

// The graph screen on 1000 drawn results, opened from the menu.
class GraphPrintout : public testing::Test {
protected:
    // The calendar has 1100 days, but only the first 1000 have results, and today is set to draw
    // 1001's day. The screen factory must be set before StartUp, and CmdButton2 opens the graph
    // screen.
    void SetUp() override {
        const DataFolder folder(rig.temp.Path());
        std::vector<double> calendar;
        std::vector<TousenRecord> rows;
        for (int k = 1; k <= 1100; ++k) {
            calendar.push_back(kFirstDate + k);
            if (k <= 1000) rows.push_back({static_cast<std::int16_t>(k), kFirstDate + k, static_cast<std::int16_t>(k * 37 % 1000), 1, 1, 1, 1, 1});
        }
        ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(calendar)));
        ASSERT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(rows)));
        Shell().today = kFirstDate + 1001;
        Shell().screenFactory = &MakeMainScreen;
        MainForm* menu = rig.StartUp();
        ClickChild(menu, "CmdButton2");
        screen = qobject_cast<GraphForm*>(menu->OpenScreen());
        ASSERT_NE(screen, nullptr);
    }
    std::vector<QString> Captions(const RecordingSurface& surface) {
        std::vector<QString> captions;
        // Range captions end in the draw counter "回", and only page 1 is searched.
        for (const auto& t : surface.PageTexts(1)) {
            if (t.text.endsWith(QStringLiteral("回"))) captions.push_back(t.text);
        }
        return captions;
    }

    ShellRig rig;
    GraphForm* screen = nullptr;
};

// The page's pictures as the paper shows them, at 5 pixels a millimetre
// from 10 mm left of the page origin: all of them in the order they were
// drawn, or only picture `only`.
QImage PaperOf(const RecordingSurface& surface, int only = -1) {
    // At 56.7 twips a millimetre, a 90 mm picture of 5103 twips becomes 450 pixels. The 10 mm
    // shift keeps pictures that start left of the origin, such as the pie at -284, on the image.
    const double scale = 5.0 / 56.7;  // pixels a twip
    const double left = 567;          // 10 mm
    // 1100 × 1350 pixels is 220 × 270 mm of paper.
    QImage paper(1100, 1350, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    for (std::size_t i = 0; i < surface.pictures.size(); ++i) {
        if (only >= 0 && static_cast<std::size_t>(only) != i) continue;
        const auto& p = surface.pictures[i];
        painter.drawImage(QRectF((p.x + left) * scale, p.y * scale, p.width * scale, p.height * scale), p.image);
    }
    return paper;
}

// Pixels where picture `index` draws ink on its own but the page does not show it.
int HiddenInk(const RecordingSurface& surface, const QImage& page, int index) {
    const QImage alone = PaperOf(surface, index);
    int hidden = 0;
    for (int y = 0; y < alone.height(); ++y) {
        const auto* own = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
        const auto* shown = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < alone.width(); ++x) {
            // Gray below 128 counts as ink, so a pixel dark in the picture alone but light on the
            // full page was painted over.
            if (qGray(own[x]) < 128 && qGray(shown[x]) >= 128) ++hidden;
        }
    }
    return hidden;
}

TEST_F(GraphPrintout, RepeatedRangesGoBackAndStopAtDrawOne) {
    struct Case {
        int mode;
        int latest;
        std::vector<QString> captions;
    };
    // Mode 0 shows ranges of 10 draws and mode 4 ranges of 50, each range going back from the one
    // before. From 25 the third range would start before draw 1, so it stops at 1 to 10 and
    // overlaps the second. The 100 case fills the page's eight slots, two columns of four.
    const Case cases[] = {
        {0, 25, {QStringLiteral("16回～25回"), QStringLiteral("6回～15回"), QStringLiteral("1回～10回")}},
        {4, 120, {QStringLiteral("71回～120回"), QStringLiteral("21回～70回"), QStringLiteral("1回～50回")}},
        {0, 100, {QStringLiteral("91回～100回"), QStringLiteral("81回～90回"), QStringLiteral("71回～80回"),
                  QStringLiteral("61回～70回"), QStringLiteral("51回～60回"), QStringLiteral("41回～50回"),
                  QStringLiteral("31回～40回"), QStringLiteral("21回～30回")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latest);
        while (screen->GraphRangeMode != c.mode) ClickChild(screen, "ImageRight");
        // The newest range ends at the draw just before GraphNextDraw.
        screen->GraphNextDraw = c.latest + 1;
        RecordingSurface surface;
        PrintPage page(surface);
        PrintGraphDoc(page, *screen, 1);
        EXPECT_EQ(Captions(surface), c.captions);
        EXPECT_EQ(surface.pictures.size(), c.captions.size());
        for (std::size_t s = 0; s < surface.pictures.size(); ++s) {
            const auto& picture = surface.pictures[s];
            EXPECT_EQ(picture.x, s < 4 ? 0 : 5386);  // 95 mm: 5386.5, halves to even
            const double tops[4] = {850, 4252, 7654, 11056};  // 15, 75, 135, 195 mm
            EXPECT_EQ(picture.y, tops[s % 4]);
            EXPECT_EQ(picture.width, 5103);   // 90 mm
            EXPECT_EQ(picture.height, 3118);  // 55 mm
        }
        const auto* first = surface.Find(1, c.captions.front());
        EXPECT_EQ(first->y, 567);  // 10 mm
        EXPECT_EQ(first->size, 11);
        // Kind 2 prints the same ranges from the earliest to the latest.
        RecordingSurface forward;
        PrintPage page2(forward);
        PrintGraphDoc(page2, *screen, 2);
        std::vector<QString> reversed(c.captions.rbegin(), c.captions.rend());
        EXPECT_EQ(Captions(forward), reversed);
        // The screen's range is back, drawn for the screen.
        EXPECT_EQ(screen->GraphNextDraw, c.latest + 1);
        EXPECT_EQ(screen->GraphPrintMode, 0);
        EXPECT_NE(screen->Graph1->Colors().front(), 0);
    }
}

// The typed bounds are reversed, 120 then 100, and the caption shows them in ascending order.
TEST_F(GraphPrintout, DisplayedGraphOfATypedRange) {
    while (screen->GraphRangeMode != 6) ClickChild(screen, "ImageLeft");
    screen->NumTextSt->setText(QStringLiteral("120"));
    screen->NumTextEd->setText(QStringLiteral("100"));
    RecordingSurface surface;
    PrintPage page(surface);
    PrintGraphDoc(page, *screen, 0);
    EXPECT_EQ(Captions(surface), std::vector<QString>{QStringLiteral("100回～120回")});
    ASSERT_EQ(surface.pictures.size(), 1u);
    EXPECT_EQ(surface.pictures[0].y, 850);
    EXPECT_EQ(surface.pictures[0].width, 10206);  // 180 mm
    EXPECT_EQ(surface.pictures[0].height, 6804);  // 120 mm
    EXPECT_TRUE(surface.Find(1, QStringLiteral("数字出現数")) != nullptr);
}

TEST_F(GraphPrintout, PieAndBarsSideBySideOrOneAboveTheOther) {
    while (screen->GraphPage != 3) ClickChild(screen, "ImageTitleRight");
    RecordingSurface small;
    PrintPage page(small);
    PrintGraphDoc(page, *screen, 1);
    ASSERT_GE(small.pictures.size(), 2u);
    // In a 90 mm slot the pie takes 321/601 of the width, 48.07 mm or 2726 twips, and the bars
    // take 297/601. Since 321 + 297 is more than 601, the bars start at the pie's width and the
    // two overlap.
    const double pie = std::round(90.0 * 321 / 601 * 56.7);
    EXPECT_EQ(small.pictures[0].x, -284);  // 5 mm left of the slot
    EXPECT_EQ(small.pictures[0].width, pie);
    EXPECT_EQ(small.pictures[1].x, pie);
    EXPECT_EQ(small.pictures[1].width, std::round(90.0 * 297 / 601 * 56.7));

    RecordingSurface large;
    PrintPage page2(large);
    PrintGraphDoc(page2, *screen, 0);
    ASSERT_EQ(large.pictures.size(), 2u);
    EXPECT_EQ(large.pictures[0].y, 850);
    EXPECT_EQ(large.pictures[1].y, 7088);  // 125 mm: the two overlap by 10 mm
}

// The pie and the bars of pages 3 and 4 overlap on paper (by 10 mm one above
// the other, by 2.5 mm side by side): neither may hide what the other drew.
TEST_F(GraphPrintout, OverlappingChartsHideNothingOfEachOther) {
    struct Case {
        int page;
        int kind;
    };
    const Case cases[] = {{3, 0}, {4, 0}, {3, 1}, {4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " kind " << c.kind);
        while (screen->GraphPage != c.page) ClickChild(screen, "ImageTitleRight");
        RecordingSurface surface;
        PrintPage page(surface);
        PrintGraphDoc(page, *screen, c.kind);
        ASSERT_GE(surface.pictures.size(), 2u);
        const QImage paper = PaperOf(surface);
        // Setting the variable to a path prefix saves each rendered page for inspection.
        if (const char* keep = std::getenv("DIGITROVE_KEEP_PAGES")) {
            paper.save(QStringLiteral("%1page%2-kind%3.png").arg(QString::fromLocal8Bit(keep)).arg(c.page).arg(c.kind));
        }
        // Every picture is checked, so ink from either the earlier or the later chart being
        // covered fails the case.
        for (std::size_t i = 0; i < surface.pictures.size(); ++i) {
            EXPECT_EQ(HiddenInk(surface, paper, static_cast<int>(i)), 0) << "picture " << i;
        }
    }
}

TEST_F(GraphPrintout, DialogChoices) {
    // With range mode 0 the repeat choice and its direction are offered, and past is the default.
    GraphPrintDialog dialog(0);
    dialog.show();
    EXPECT_EQ(dialog.PrintKind(), 1);  // repeat, past
    EXPECT_TRUE(dialog.DirectionFrame->isVisible());
    ClickChild(&dialog, "OptionPresent");
    EXPECT_EQ(dialog.PrintKind(), 2);
    dialog.OptionDisplayed->click();
    EXPECT_FALSE(dialog.DirectionFrame->isVisible());
    EXPECT_EQ(dialog.PrintKind(), 0);
    dialog.OptionRepeat->click();
    EXPECT_TRUE(dialog.DirectionFrame->isVisible());
    EXPECT_EQ(dialog.PrintKind(), 1);  // "過去" again
    EXPECT_EQ(dialog.Tag, QStringLiteral("-1"));

    // With mode 5 the repeat choice is hidden, so only kind 0 can be chosen.
    GraphPrintDialog all(5);  // all draws: only the displayed graph
    all.show();
    EXPECT_FALSE(all.OptionRepeat->isVisible());
    EXPECT_FALSE(all.DirectionFrame->isVisible());
    EXPECT_EQ(all.PrintKind(), 0);
}

TEST_F(GraphPrintout, PrintsToAPdfFileEndToEnd) {
    const auto pdf = rig.temp.Path() / "graph.pdf";
    // With a PDF path set, printing writes the file instead of going to a printer. Both kinds must
    // produce a file of more than 5000 bytes and raise no warnings.
    Shell().printToPdf = QString::fromStdString(pdf.string());
    for (const int kind : {0, 1}) {
        GraphPrint window(*screen, kind, screen);
        window.exec();
        EXPECT_EQ(window.Outcome(), PrintOutcome::Printed) << kind;
        EXPECT_GT(std::filesystem::file_size(pdf), 5000u);
        if (const char* keep = std::getenv("DIGITROVE_KEEP_PDF")) {
            std::filesystem::copy_file(pdf, std::string(keep) + std::to_string(kind) + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    EXPECT_TRUE(rig.dialogs.warnings.isEmpty());
}

}  // namespace

namespace {

// The graph printout stopped or destroyed after its second chart's caption:
// nothing more is drawn, and the screen has its own range back.
TEST_F(GraphPrintout, AnAbandonedPrintoutGivesTheScreenItsRangeBack) {
    // The print outlet is swapped for one handing out RecordingSurfaces and restored at the end,
    // so later tests get the saved one.
    const PrintOutlet saved = ThePrintOutlet();
    std::unique_ptr<RecordingSurface> kept;
    std::function<void()> act;
    ThePrintOutlet().open = [&](const QString&) -> std::unique_ptr<PrintSurface> {
        auto surface = std::make_unique<RecordingSurface>();
        int captions = 0;
        // `captions` is captured by value, so each surface counts from zero. On the second caption
        // the abandoning act is queued with a zero timer, so it runs from the event loop and not
        // inside the drawing callback.
        surface->onText = [&act, captions](const RecordingSurface::Text& t) mutable {
            if (t.text.endsWith(QStringLiteral("回")) && ++captions == 2) QTimer::singleShot(0, act);
        };
        // The copy drops both hooks, so it can outlive the window without firing them again.
        surface->onDestroy = [&kept](const RecordingSurface& s) {
            kept = std::make_unique<RecordingSurface>(s);
            kept->onText = nullptr;
            kept->onDestroy = nullptr;
        };
        return surface;
    };
    Shell().printToPdf = QStringLiteral("unused.pdf");  // straight to the outlet's surface
    // Draw 101 next makes the newest range end at draw 100, and these values must be back on the
    // screen afterwards.
    screen->GraphNextDraw = 101;
    const int count = screen->GraphDrawCount;
    const struct {
        const char* how;
        bool destroyed;
        std::function<void(GraphPrint*)> act;
    } cases[] = {
        {"stop button", false, [](GraphPrint* w) { QTest::mouseClick(w->ReturnButton, Qt::LeftButton); }},
        {"close box", false, [](GraphPrint* w) { w->close(); }},
        {"destroyed", true, [](GraphPrint* w) { delete w; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        kept.reset();
        auto* window = new GraphPrint(*screen, 1, screen);
        // `act` is rebound to the current case's window before the printout starts.
        act = [&c, window] { c.act(window); };
        window->show();
        // The destroyed surface is what sets `kept`, so this waits up to 10 s for the printout to
        // end.
        EXPECT_TRUE(QTest::qWaitFor([&kept] { return kept != nullptr; }, 10000));
        ASSERT_TRUE(kept);
        EXPECT_EQ(Captions(*kept).size(), 2u);
        EXPECT_EQ(kept->pictures.size(), 1u);  // the second chart was not drawn
        EXPECT_EQ(kept->drawnAfterClose, 0);
        // Stopping or closing ends the document once, while deleting the window aborts it instead.
        EXPECT_EQ(kept->ends, c.destroyed ? 0 : 1);
        EXPECT_EQ(kept->aborts, c.destroyed ? 1 : 0);
        EXPECT_EQ(screen->GraphNextDraw, 101);
        EXPECT_EQ(screen->GraphDrawCount, count);
        // The busy count must be back to zero, so an abandoned printout leaves the app idle.
        EXPECT_EQ(BusyCount(), 0);
        if (!c.destroyed) {
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(window->Outcome(), PrintOutcome::Stopped);
            delete window;
        }
    }
    ThePrintOutlet() = saved;
}

}  // namespace
