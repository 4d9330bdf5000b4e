// The print range dialog and the printing notice, driven by real clicks and
// keys under Qt's offscreen platform; the printouts go to a recording surface
// or to real PDF files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <map>

#include "KeyEvents.h"
#include "PictureButton.h"
#include "PrintOutlet.h"
#include "QtPrintSurface.h"
#include "RecordingSurface.h"
#include "ResultPrint.h"
#include "ResultPrintDialog.h"
#include "ResultPrintout.h"
#include "ResultSamples.h"
#include "OnModal.h"
#include "ShellRig.h"

using namespace digitrove;

namespace {

// Clicks the centre of the widget with the left button. A failed ASSERT_NE inside a void helper
// returns only from the helper, so the calling test records the failure and carries on.
void Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Types the text key by key; characters beyond ASCII come as keys with text only.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        } else {
            // Full-width digits such as "１２" arrive this way, as two events whose key is unknown
            // and whose text is the character itself, so the box has only the text to go on.
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Key clicks reach the range boxes only once the dialog is the active window, so the helper waits
// for activation before any typing.
void ShowActive(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Draw numbers in column 1 of a recorded page (left-aligned at x 30), in order.
std::vector<int> DrawsOn(const RecordingSurface& s, int page) {
    std::vector<int> draws;
    for (const auto& t : s.PageTexts(page)) {
        // trimmed() before toInt() turns a padded draw text such as "   60" into 60. Texts at x 30
        // with y of 1000 or less are not counted.
        if (t.x == 30 && t.y > 1000) draws.push_back(t.text.trimmed().toInt());
    }
    return draws;
}

// Inclusive on both ends, and empty when first is greater than last.
std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int d = first; d <= last; ++d) out.push_back(d);
    return out;
}

// Each test gets 120 sample records and an owner window to centre over. The global print outlet is
// swapped for lambdas that count the calls and hand out recording surfaces, and TearDown puts the
// real outlet back.
class PrintWindows : public testing::Test {
protected:
    void SetUp() override {
        // 120 records make three pages of 50, 50 and 20 draws, as the tests below expect.
        Shell().tables = SampleResults(120, kNumbers3);
        Shell().gameKind = kNumbers3;
        owner = new QWidget;
        owner->setObjectName(QStringLiteral("TousenDsp3"));
        owner->setGeometry(100, 80, 640, 458);
        owner->show();
        // The copy is taken before any member is replaced. TearDown can then restore the real
        // outlet even in tests that assign DefaultPrintOutlet themselves.
        saved = ThePrintOutlet();
        PrintOutlet& outlet = ThePrintOutlet();
        // The lambdas read the fixture's members when they are called, not when they are set up,
        // so a test can change hasPrinter or pdfAnswer before it calls PrintAll.
        outlet.hasDefaultPrinter = [this] { return hasPrinter; };
        outlet.askPdfPath = [this](QWidget*) {
            ++askedPdf;
            return pdfAnswer;
        };
        // Each open adds its path to opened, and the default printer shows up as an empty string.
        // The surface takes the failAtPage and onText values in force at that moment.
        outlet.open = [this](const QString& path) -> std::unique_ptr<PrintSurface> {
            opened << path;
            auto surface = std::make_unique<RecordingSurface>();
            surface->failAtPage = failAtPage;
            surface->onText = onText;
            // When the printing code destroys its surface, a copy is kept so the test can inspect
            // it after the print call returns. Clearing the copy's callbacks stops it from
            // reassigning kept while it is being destroyed, and stops it from firing onText again.
            surface->onDestroy = [this](const RecordingSurface& s) {
                kept = std::make_unique<RecordingSurface>(s);
                kept->onText = nullptr;
                kept->onDestroy = nullptr;
            };
            return surface;
        };
    }
    // Restores the outlet, so no lambda that captures this fixture outlives it.
    void TearDown() override { ThePrintOutlet() = saved; }

    // Prints everything through the dialog's print button.
    PrintOutcome PrintAll() {
        // The handler has to be registered before the call. RunResultsPrint does not return until
        // the range dialog has closed.
        OnModal(QStringLiteral("ResultPrintDialog"), [](QWidget* d) { Click(d->findChild<QWidget*>(QStringLiteral("PrintButton"))); });
        return RunResultsPrint(owner);
    }

    // Only joins the name onto the rig's temporary directory. No folder is created, which is why
    // "missing-folder/results.pdf" stays unwritable.
    QString TempPath(const char* name) const { return QString::fromStdString((rig.temp.Path() / name).string()); }

    ShellRig rig;
    QWidget* owner = nullptr;
    PrintOutlet saved;
    bool hasPrinter = true;
    QString pdfAnswer;
    // Counts how often the save dialog was asked for a PDF path. The no-printer test resets it for
    // each case.
    int askedPdf = 0;
    int failAtPage = 0;
    std::function<void(const RecordingSurface::Text&)> onText;
    // One entry for each surface opened.
    QStringList opened;
    std::unique_ptr<RecordingSurface> kept;
};

}  // namespace

TEST_F(PrintWindows, RangeDialogLaysOutItsControlsInPlace) {
    ResultPrintDialog d(owner);
    EXPECT_EQ(d.size(), QSize(386, 245));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Digitrove！Ver.1.43"));
    EXPECT_TRUE(d.isModal());
    EXPECT_EQ(d.Frame1->title(), QStringLiteral("印刷範囲"));
    EXPECT_EQ(d.Frame1->geometry(), QRect(16, 8, 353, 161));
    const struct {
        QWidget* widget;
        QRect place;
    } places[] = {{d.Option1[0], {32, 40, 137, 25}}, {d.Option1[1], {32, 72, 137, 25}}, {d.Text1[0], {56, 112, 105, 33}},
                  {d.Text1[1], {200, 112, 105, 33}}, {d.PrintButton, {16, 172, 116, 69}}, {d.ReturnButton, {256, 172, 116, 69}}};
    for (const auto& p : places) EXPECT_EQ(p.widget->geometry(), p.place) << p.widget->objectName().toStdString();
    EXPECT_EQ(d.Label1->text(), QStringLiteral("～"));
    EXPECT_EQ(d.Label1->pos(), QPoint(168, 112));
    EXPECT_EQ(d.Option1[0]->text(), QStringLiteral("すべて"));
    EXPECT_EQ(d.Option1[1]->text(), QStringLiteral("回数指定"));
    EXPECT_TRUE(d.Option1[0]->isChecked());
    for (QLineEdit* box : d.Text1) {
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(box->maxLength(), 4);
    }
    // "-1" before any button has been pressed. Pressing the print button turns it into "0".
    EXPECT_EQ(d.Tag(), QStringLiteral("-1"));
    // Centred over the window that opened it.
    EXPECT_EQ(d.geometry().center(), owner->geometry().center());
}

TEST_F(PrintWindows, RangeDialogComputesTheRangeWithoutFurtherChecks) {
    // Keep leaves the option as typing left it. All and ByNumber click that option after the
    // typing is done.
    enum Option { Keep, All, ByNumber };
    const struct {
        Option option;
        const char* from;
        const char* to;
        int recNum;
        int stNo, edNo;
    } cases[] = {
        {Keep, "", "", 120, 1, 120},      {All, "", "", 7, 1, 7},          {ByNumber, "", "", 120, 1, 120},
        {Keep, "51", "", 120, 51, 120},   {Keep, "", "80", 120, 1, 80},    {Keep, "5", "3", 120, 5, 3},
        {Keep, "0", "", 120, 0, 120},     {Keep, "9999", "9999", 120, 9999, 9999},
        {Keep, "12345", "", 120, 1234, 120},  // at most four characters
        {All, "12", "30", 120, 1, 120},   // "すべて" chosen after typing wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << " '" << c.from << "' '" << c.to << "'");
        // Cleared for each case, so Count(13) sees only this case's print button.
        rig.sound.Clear();
        ResultPrintDialog d(owner);
        // Set before anything is typed, because an empty to-box resolves to recNum: with 7 records
        // the All case gives 1 to 7.
        d.recNum = c.recNum;
        ShowActive(&d);
        Type(d.Text1[0], QString::fromUtf8(c.from));
        Type(d.Text1[1], QString::fromUtf8(c.to));
        // The click comes after the typing. Typing a digit selects the by-number option, so
        // clicking All afterwards must still win and give 1 to recNum.
        if (c.option == All) Click(d.Option1[0]);
        if (c.option == ByNumber) Click(d.Option1[1]);
        Click(d.PrintButton);
        EXPECT_EQ(d.Tag(), QStringLiteral("0"));
        EXPECT_EQ(d.stNo, c.stNo);
        EXPECT_EQ(d.edNo, c.edNo);
        EXPECT_TRUE(d.isHidden());
        // Exactly one sound 13 for each press of the print button.
        EXPECT_EQ(rig.sound.Count(13), 1);
    }
    // No range is refused: no warning, no beep.
    EXPECT_TRUE(rig.dialogs.warnings.isEmpty());
    EXPECT_EQ(rig.dialogs.beeps, 0);
}

TEST_F(PrintWindows, RangeBoxesTakeDigitsAndBackspaceAndSelectByNumber) {
    const struct {
        const char* typed;
        const char* text;
        bool byNumber;
    } cases[] = {
        {"abc", "", false}, {"-.+ ", "", false}, {"１２", "12", true}, {"a1b2", "12", true}, {"7", "7", true},
    };
    for (const auto& c : cases) {
        ResultPrintDialog d(owner);
        ShowActive(&d);
        Type(d.Text1[1], QString::fromUtf8(c.typed));
        EXPECT_EQ(d.Text1[1]->text(), QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(d.Option1[1]->isChecked(), c.byNumber) << c.typed;
    }
    ResultPrintDialog d(owner);
    ShowActive(&d);
    // Backspace in an empty from-box changes no text, yet it still selects the by-number option.
    QTest::keyClick(d.Text1[0], Qt::Key_Backspace);
    EXPECT_TRUE(d.Option1[1]->isChecked());
    EXPECT_EQ(rig.dialogs.beeps, 0);
}

TEST_F(PrintWindows, RangeBoxKeysThatTypeNoCharacterKeepTheirMeaning) {
    enum After { Stays, MovesOn, Cancels };
    struct Case {
        const char* what;
        const char* start;
        int selectFrom, selectLength;  // selection, or the cursor at selectFrom when the length is 0
        TypingStep step;
        const char* text;  // the from-box's text afterwards
        After after;
    };
    const Case cases[] = {
        {"Delete as X sends it", "12", 0, 0, {Qt::Key_Delete, u"\x7f"}, "2", Stays},
        {"Tab", "1234", 4, 0, {Qt::Key_Tab, u"\t"}, "1234", MovesOn},
        {"Backtab", "1234", 4, 0, {Qt::Key_Backtab, u"\t", false, Qt::ShiftModifier}, "1234", MovesOn},
        {"Right arrow", "12", 0, 0, {Qt::Key_Right, u""}, "12", Stays},
        {"Escape", "12", 2, 0, {Qt::Key_Escape, u"\x1b"}, "12", Cancels},
        {"a digit over the selection", "1234", 0, 4, {Qt::Key_9, u"9"}, "9", Stays},
        {"a full-width digit", "12", 2, 0, {0, u"５"}, "125", Stays},
        {"an input method's full-width digits", "", 0, 0, {0, u"３４", true}, "34", Stays},
        {"an input method's letters", "", 0, 0, {0, u"ab", true}, "", Stays},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultPrintDialog d(owner);
        ShowActive(&d);
        QLineEdit* box = d.Text1[0];
        box->setFocus();
        box->setText(QString::fromLatin1(c.start));
        // A zero length means no selection, and the cursor is placed at selectFrom instead.
        if (c.selectLength > 0) {
            box->setSelection(c.selectFrom, c.selectLength);
        } else {
            box->setCursorPosition(c.selectFrom);
        }
        Apply(box, c.step);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.text));
        // Only Escape hides the dialog. Even then Tag stays "-1", so a cancel never reads as a
        // print.
        EXPECT_EQ(d.isVisible(), c.after != Cancels);
        EXPECT_EQ(d.Tag(), QStringLiteral("-1"));
        if (c.after != Cancels) {
            // Tab and Backtab take the focus out of the box, while every other key leaves it
            // there.
            EXPECT_EQ(box->hasFocus(), c.after == Stays);
        }
    }
    EXPECT_EQ(rig.dialogs.beeps, 0);
    // Full-width digits in a box read as the digits they are.
    EXPECT_EQ(RangeBoxValue(QStringLiteral("１２０")), 120);
}

TEST_F(PrintWindows, ChoosingByNumberMovesTheFocusToTheFromBox) {
    ResultPrintDialog d(owner);
    ShowActive(&d);
    d.Option1[0]->setFocus();
    // Lets the focus-in handling run before FocusPos is read. FocusPos is -1 when neither box has
    // the focus, 0 for the from-box and 1 for the to-box.
    QApplication::processEvents();
    EXPECT_EQ(d.FocusPos, -1);
    Click(d.Option1[1]);
    EXPECT_TRUE(d.Text1[0]->hasFocus());
    EXPECT_EQ(d.FocusPos, 0);
    Click(d.Text1[1]);
    EXPECT_EQ(d.FocusPos, 1);
    // Typing in the to-box selects the option without moving the focus.
    Click(d.Option1[0]);
    EXPECT_EQ(d.FocusPos, -1);
    d.Text1[1]->setFocus();
    Type(d.Text1[1], QStringLiteral("3"));
    EXPECT_TRUE(d.Option1[1]->isChecked());
    EXPECT_TRUE(d.Text1[1]->hasFocus());
}

TEST_F(PrintWindows, ReturnButtonAndCloseBoxCancel) {
    // Covers both ways of cancelling. The Return button plays sound 13 once and the close box
    // plays nothing; either way nothing is opened and no modal window is left behind.
    for (const bool closeBox : {false, true}) {
        rig.sound.Clear();
        OnModal(QStringLiteral("ResultPrintDialog"), [closeBox](QWidget* d) {
            if (closeBox) {
                d->close();
            } else {
                Click(d->findChild<QWidget*>(QStringLiteral("ReturnButton")));
            }
        });
        EXPECT_EQ(RunResultsPrint(owner), PrintOutcome::Cancelled);
        EXPECT_EQ(rig.sound.Count(13), closeBox ? 0 : 1);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(PrintWindows, PrintingNoticePrintsThreeNumberedPagesAndClosesItself) {
    QWidget* notice = nullptr;
    // onText runs for each drawn text. The first call records the window that is modal while
    // drawing goes on, which is the notice.
    onText = [&notice](const RecordingSurface::Text&) {
        if (!notice) notice = QApplication::activeModalWidget();
    };
    EXPECT_EQ(PrintAll(), PrintOutcome::Printed);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A single open with an empty path, meaning the default printer.
    EXPECT_EQ(opened, QStringList{QString()});  // the default printer

    ASSERT_TRUE(kept);
    // Three pages, ended once and never abandoned.
    EXPECT_EQ(kept->page, 3);
    EXPECT_EQ(kept->ends, 1);
    EXPECT_EQ(kept->aborts, 0);
    // Pages hold draws 1 to 50, 51 to 100 and 101 to 120.
    const int first[3] = {1, 51, 101};
    const int last[3] = {50, 100, 120};
    for (int page = 1; page <= 3; ++page) {
        EXPECT_NE(kept->Find(page, ResultPageText(page)), nullptr) << page;
        EXPECT_EQ(DrawsOn(*kept, page), Range(first[page - 1], last[page - 1])) << page;
    }
    EXPECT_EQ(rig.sound.Count(13), 1);  // the dialog's print button; the notice plays nothing
}

TEST_F(PrintWindows, PrintingNoticeShowsItsLabelAndStopButton) {
    std::map<QString, QRect> seen;
    QString label, title;
    QRect placed;
    onText = [&](const RecordingSurface::Text&) {
        QWidget* w = QApplication::activeModalWidget();
        // The snapshot is taken only once, at the first text drawn while the notice is up.
        if (!w || !seen.empty()) return;
        title = w->windowTitle();
        placed = w->geometry();
        // Stored at the origin, so only the window's size is compared. Its position is checked
        // through its centre below.
        seen[QStringLiteral("window")] = QRect(QPoint(), w->size());
        seen[QStringLiteral("Label1")] = w->findChild<QLabel*>(QStringLiteral("Label1"))->geometry();
        seen[QStringLiteral("ReturnButton")] = w->findChild<QWidget*>(QStringLiteral("ReturnButton"))->geometry();
        label = w->findChild<QLabel*>(QStringLiteral("Label1"))->text();
    };
    PrintAll();
    EXPECT_EQ(title, QStringLiteral("Digitrove！Ver.1.43"));
    EXPECT_EQ(label, QStringLiteral("印刷中"));
    const std::map<QString, QRect> expected = {{QStringLiteral("window"), {0, 0, 222, 127}},
                                               {QStringLiteral("Label1"), {76, 8, 97, 33}},
                                               {QStringLiteral("ReturnButton"), {56, 48, 116, 69}}};
    EXPECT_EQ(seen, expected);
    // Centred over the owner, like the range dialog.
    EXPECT_EQ(placed.center(), owner->geometry().center());
}

TEST_F(PrintWindows, StoppingInTheMiddleOfPageTwoKeepsWhatWasPrintedAndPrintsNothingMore) {
    // Covers both ways of stopping: the stop button and the close box.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "stop button");
        kept.reset();
        onText = [closeBox](const RecordingSurface::Text& t) {
            // Stops at draw 60, the tenth row of page two.
            if (t.page != 2 || t.text != QStringLiteral("   60")) return;
            // Pressed while the printout yields after this text.
            QTimer::singleShot(0, [closeBox] {
                QWidget* w = QApplication::activeModalWidget();
                ASSERT_NE(w, nullptr);
                if (closeBox) {
                    w->close();
                } else {
                    Click(w->findChild<QWidget*>(QStringLiteral("ReturnButton")));
                }
            });
        };
        // A stop is reported as Stopped, not Failed or Cancelled, and raises no warning.
        EXPECT_EQ(PrintAll(), PrintOutcome::Stopped);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->ends, 1);  // what was drawn went to the printer
        EXPECT_EQ(kept->aborts, 0);
        EXPECT_EQ(kept->page, 2);
        EXPECT_EQ(kept->drawnAfterClose, 0);
        EXPECT_EQ(DrawsOn(*kept, 1), Range(1, 50));
        // Page two keeps its first ten rows, 51 to 60.
        EXPECT_EQ(DrawsOn(*kept, 2), Range(51, 60));
        // The last text recorded is draw 60 itself, so nothing was drawn after the stop.
        EXPECT_EQ(kept->texts.back().text, QStringLiteral("   60"));
        EXPECT_TRUE(rig.dialogs.warnings.isEmpty());
    }
}

TEST_F(PrintWindows, APrinterErrorIsReportedAndTheDocumentAbandoned) {
    // Makes the recording surface fail at page two.
    failAtPage = 2;
    EXPECT_EQ(PrintAll(), PrintOutcome::Failed);
    EXPECT_EQ(rig.dialogs.warnings, QStringList{QStringLiteral("用紙がありません。")});
    ASSERT_TRUE(kept);
    // On a failure the document is abandoned rather than ended, and the page counter stays at 1.
    EXPECT_EQ(kept->ends, 0);
    EXPECT_EQ(kept->aborts, 1);
    EXPECT_EQ(kept->page, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PrintWindows, WithoutAPrinterTheErrorBoxSaysSoAndOffersAPdfFile) {
    const struct {
        bool yes;
        const char* path;  // the save dialog's answer
        PrintOutcome outcome;
        int asked;
    } cases[] = {
        {false, "", PrintOutcome::Failed, 0},
        {true, "", PrintOutcome::Failed, 1},
        {true, "results.pdf", PrintOutcome::Printed, 1},
    };
    hasPrinter = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yes << " " << c.path);
        rig.dialogs.warnings.clear();
        rig.dialogs.questions.clear();
        // The one answer given to the question box for this case.
        rig.dialogs.answers = {c.yes};
        opened.clear();
        askedPdf = 0;
        pdfAnswer = QString::fromUtf8(c.path);
        EXPECT_EQ(PrintAll(), c.outcome);
        // Every case shows the no-printer warning and then the PDF question, whatever the answer
        // turns out to be.
        EXPECT_EQ(rig.dialogs.warnings, QStringList{NoPrinterText()});
        EXPECT_EQ(rig.dialogs.questions, QStringList{OfferPdfText()});
        EXPECT_EQ(askedPdf, c.asked);
        EXPECT_EQ(opened, c.outcome == PrintOutcome::Printed ? QStringList{pdfAnswer} : QStringList{});
    }
}

TEST_F(PrintWindows, PrintsARealPdfFileEndToEnd) {
    // The real outlet, with no default printer, so printing goes to the PDF path set next.
    ThePrintOutlet() = DefaultPrintOutlet();
    ThePrintOutlet().hasDefaultPrinter = [] { return false; };  // never the desk's real printer
    Shell().printToPdf = TempPath("results.pdf");
    EXPECT_EQ(PrintAll(), PrintOutcome::Printed);
    EXPECT_TRUE(rig.dialogs.warnings.isEmpty());
    QFile file(Shell().printToPdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // Counts the page objects. "/Type /Pages" does not match, because an "s" rather than a newline
    // follows "Page".
    EXPECT_EQ(pdf.count("/Type /Page\n"), 3);

    // The macro is empty when pdftotext was not found, and then the page texts cannot be read.
    const QString pdftotext = QStringLiteral(DIGITROVE_PDFTOTEXT);
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: page texts not read";
    QProcess process;
    // -layout keeps the columns on their lines, and "-" sends the text to standard output with a
    // form feed between pages.
    process.start(pdftotext, {QStringLiteral("-layout"), Shell().printToPdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // At least three rather than exactly three, since splitting can leave an empty piece after the
    // last form feed.
    ASSERT_GE(pages.size(), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString& text = pages[page - 1];
        SCOPED_TRACE(page);
        EXPECT_TRUE(text.contains(ResultPageText(page)));
        EXPECT_TRUE(text.contains(ResultTitle(kNumbers3)));
        for (const char* head : {"回数", "抽選年月日", "当選数字", "当選金額", "ｽﾄﾚｰﾄ", "ｾｯﾄﾎﾞｯｸｽ", "ﾐﾆ"}) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(head))) << head;
        }
        // Draws 1, 51 and 101 open pages one to three.
        const int firstDraw = 50 * (page - 1) + 1;
        const TousenRecord& record = Shell().tables.TousenTable[static_cast<std::size_t>(firstDraw - 1)];
        const QStringList row = ResultRowTexts(record, kNumbers3);
        // Column 1 is the date and column 3 the first prize amount.
        EXPECT_TRUE(text.contains(row[1])) << row[1].toStdString();
        EXPECT_TRUE(text.contains(row[3])) << row[3].toStdString();
    }
    // Page 3 ends with draw 120.
    QStringList firstWords;
    // Takes the first word of each line, which is the draw number on a row line.
    for (const QString& line : pages[2].split(QLatin1Char('\n'))) firstWords << line.trimmed().section(QLatin1Char(' '), 0, 0);
    EXPECT_TRUE(firstWords.contains(QStringLiteral("101")));
    EXPECT_TRUE(firstWords.contains(QStringLiteral("120")));
    EXPECT_FALSE(firstWords.contains(QStringLiteral("121")));
    // Draw 100 belongs to page two, and 121 is past the last record.
    EXPECT_FALSE(firstWords.contains(QStringLiteral("100")));
}

TEST_F(PrintWindows, APdfFileThatCannotBeWrittenIsReportedNotPrinted) {
    ThePrintOutlet() = DefaultPrintOutlet();
    ThePrintOutlet().hasDefaultPrinter = [] { return false; };
    // The folder does not exist, so the PDF cannot be created.
    Shell().printToPdf = TempPath("missing-folder/results.pdf");
    EXPECT_EQ(PrintAll(), PrintOutcome::Failed);
    ASSERT_EQ(rig.dialogs.warnings.size(), 1);
    EXPECT_TRUE(rig.dialogs.warnings[0].contains(QStringLiteral("results.pdf")));
    // A failed write leaves no file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(Shell().printToPdf));
}

TEST_F(PrintWindows, PdfSurfaceEndsOnceAbandonsWithoutAFileAndIgnoresLaterDrawing) {
    const QString ended = TempPath("ended.pdf");
    {
        auto surface = QtPrintSurface::ForPdf(ended);
        PrintPage page(*surface);
        // A no-op yield, so no event loop runs during these direct calls.
        page.yield = [] {};
        page.SetupPrintPage();
        page.PrintTextAt(0, 0, QStringLiteral("Page 001"));
        surface->NewPage();
        page.SetupPrintPage();
        EXPECT_EQ(surface->PageCount(), 2);
        page.EndPrintDoc();
        // Text and NewPage after EndPrintDoc are ignored, and PageCount stays at 2.
        page.PrintTextAt(0, 0, QStringLiteral("after the end"));
        surface->NewPage();
        EXPECT_EQ(surface->PageCount(), 2);
    }
    QFile file(ended);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("/Type /Page\n"), 2);

    const QString abandoned = TempPath("abandoned.pdf");
    {
        auto surface = QtPrintSurface::ForPdf(abandoned);
        PrintPage page(*surface);
        page.yield = [] {};
        page.SetupPrintPage();
        // Abandoning a document writes no file.
        surface->AbortDoc();
    }
    EXPECT_FALSE(QFile::exists(abandoned));
    const QString dropped = TempPath("dropped.pdf");
    {
        auto surface = QtPrintSurface::ForPdf(dropped);
        PrintPage page(*surface);
        page.yield = [] {};
        page.SetupPrintPage();
    }  // neither ended nor abandoned
    EXPECT_FALSE(QFile::exists(dropped));
}

TEST_F(PrintWindows, AnEarlierPdfOfTheSameNameStaysWholeUntilTheNewOneIsComplete) {
    const QByteArray old = "an earlier printout, whole";
    // Runs once abandoning and once ending the document over an existing file of the same name.
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "ended" : "abandoned");
        const QString path = TempPath("printout.pdf");
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        earlier.write(old);
        earlier.close();
        auto contents = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        auto surface = QtPrintSurface::ForPdf(path);
        PrintPage page(*surface);
        page.yield = [] {};
        page.SetupPrintPage();
        page.PrintTextAt(0, 0, QStringLiteral("Page 001"));
        surface->NewPage();
        page.PrintTextAt(0, 0, QStringLiteral("Page 002"));
        // While the document is still open, the old file keeps its old bytes.
        EXPECT_EQ(contents(), old) << "replaced in the middle of the document";
        if (finish) {
            page.EndPrintDoc();
            EXPECT_TRUE(contents().startsWith("%PDF"));
            EXPECT_EQ(contents().count("/Type /Page\n"), 2);
        } else {
            surface->AbortDoc();
            EXPECT_EQ(contents(), old);
        }
        // Exactly one file matches "printout.pdf*", so no side file is left next to it whether the
        // document was ended or abandoned.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("printout.pdf*")}, QDir::Files).size(), 1);
    }
}

TEST(QtPrintSurfaceOnThePrinter, WithoutADefaultPrinterTheFirstDrawingRaisesAPrintError) {
    // Runs only on a machine without a default printer, so nothing is ever sent to a real one.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer: nothing is sent to it";
    auto surface = QtPrintSurface::ForDefaultPrinter();
    PrintPage page(*surface);
    page.yield = [] {};
    try {
        page.SetupPrintPage();
        ADD_FAILURE() << "no error raised";
    } catch (const PrintError& error) {
        EXPECT_FALSE(error.Description().isEmpty());
    }
    // The failed setup counts no page, and a later EndDoc does not throw.
    EXPECT_EQ(surface->PageCount(), 0);
    EXPECT_NO_THROW(surface->EndDoc());
}

namespace {

// The notice destroyed in the middle of page two: the document is abandoned,
// nothing more is drawn, and nothing waits on it any more.
TEST_F(PrintWindows, ANoticeDestroyedInTheMiddleAbandonsTheDocument) {
    // Built directly with a hand-set range instead of through RunResultsPrint and its range
    // dialog.
    auto* notice = new ResultPrint(owner);
    notice->recNum = 120;
    notice->stNo = 1;
    notice->edNo = 120;
    onText = [notice](const RecordingSurface::Text& t) {
        // The delete is deferred to the event loop, so it happens while the printout yields after
        // draw 60.
        if (t.page == 2 && t.text == QStringLiteral("   60")) QTimer::singleShot(0, [notice] { delete notice; });
    };
    notice->show();
    // The busy count is already 1 right after show, so printing starts when the notice is shown.
    EXPECT_EQ(BusyCount(), 1);
    // kept is set only when the surface is destroyed. The wait gives that up to ten seconds.
    EXPECT_TRUE(QTest::qWaitFor([this] { return kept != nullptr; }, 10000));
    ASSERT_TRUE(kept);
    // Unlike the stop button, which ends the document, destroying the notice abandons it.
    EXPECT_EQ(kept->ends, 0);
    EXPECT_EQ(kept->aborts, 1);
    EXPECT_EQ(kept->drawnAfterClose, 0);
    EXPECT_EQ(kept->texts.back().text, QStringLiteral("   60"));
    // Back to 0, so nothing is left waiting on the deleted notice.
    EXPECT_EQ(BusyCount(), 0);
}

}  // namespace
