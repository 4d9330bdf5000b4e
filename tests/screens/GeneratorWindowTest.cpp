/*
 * Checks the number-set generator window for both games. SetUp writes a short result history per
 * game with draw 3 left empty, and Open builds a window, waits until it is exposed and activates
 * it, so keys and clicks reach it. The tests change filters by keys and compare the list and count
 * with a brute-force filter over every number, then check tab order, Enter and Escape, the numbers
 * sent to the book by signal, the printout through a recording outlet, export through a stubbed
 * file dialog, and the proposals source. Count labels are read back through Shown.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <functional>

#include "../print/RecordingSurface.h"
#include "GeneratorWindow.h"
#include "LotteryFiles.h"
#include "NumberSetPrint.h"
#include "PrintOutlet.h"
#include "ShellRig.h"
#include "ShortHistory.h"

using namespace digitrove;

namespace {

class GeneratorWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // NUMBERS3: the last registered results are 789, then 456 (draw 3 has none).
        for (const GameKind kind : {kNumbers3, kNumbers4}) {
            // The negative entry is the draw without a result, so the last registered NUMBERS3
            // numbers are 789 and then 456.
            const std::vector<int> numbers = kind == kNumbers3 ? std::vector<int>{123, 456, -1, 789}
                                                               : std::vector<int>{1234, 5678, -1, 9012};
            ASSERT_FALSE(ReplaceDataFile(DataFolder(rig.temp.Path()), ResultFileName(kind), PackShortHistory(numbers)));
        }
    }
    GeneratorWindow* Open(GameKind kind) {
        auto* window = new GeneratorWindow(kind, 5);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        return window;
    }
    // Strips the label's "該当 " prefix and "口" suffix and reads the rest as an int; any other label
    // shape reads as 0.
    static int Shown(const GeneratorWindow* w) { return w->Count->text().remove(QStringLiteral("該当 ")).remove(QStringLiteral("口")).toInt(); }

    ShellRig rig;
};

// Each key changes one filter; the count follows at once and matches a count
// of every number by the filters so far.
TEST_F(GeneratorWindowTest, KeysChangeTheFiltersAndTheCount) {
    struct Step {
        const char* what;
        std::function<QWidget*(GeneratorWindow*)> control;
        int key;
        // Each predicate is what the test expects its key to do, for example Down on SumMax
        // lowering the highest sum to 26.
        std::function<bool(int h, int t, int o)> keeps;  // NUMBERS3 digits from the highest
    };
    const Step steps[] = {
        {"sum at most 26", [](GeneratorWindow* w) { return w->SumMax; }, Qt::Key_Down,
         [](int h, int t, int o) { return h + t + o <= 26; }},
        {"sum at least 1", [](GeneratorWindow* w) { return w->SumMin; }, Qt::Key_Up,
         [](int h, int t, int o) { return h + t + o >= 1; }},
        {"odd hundreds", [](GeneratorWindow* w) { return w->OddEven[0]; }, Qt::Key_Down,
         [](int h, int, int) { return h % 2 == 1; }},
        {"low ones", [](GeneratorWindow* w) { return w->HighLow[2]; }, Qt::Key_End,
         [](int, int, int o) { return o <= 4; }},
        {"contains 7", [](GeneratorWindow* w) { return w->Contains; }, Qt::Key_7,
         [](int h, int t, int o) { return h == 7 || t == 7 || o == 7; }},
        {"no repeat", [](GeneratorWindow* w) { return w->NoRepeat; }, Qt::Key_Space,
         [](int h, int t, int o) { return h != t && t != o && h != o; }},
        {"not the last winning number", [](GeneratorWindow* w) { return w->NotLast; }, Qt::Key_Up,
         [](int h, int t, int o) { return 100 * h + 10 * t + o != 789; }},
    };
    GeneratorWindow* w = Open(kNumbers3);
    // With no filter changed, all 1000 NUMBERS3 numbers are listed.
    EXPECT_EQ(Shown(w), 1000);
    std::vector<std::function<bool(int, int, int)>> kept;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        QWidget* control = s.control(w);
        control->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }, 5000));
        QTest::keyClick(control, static_cast<Qt::Key>(s.key));
        // Filters build up: each step keeps all earlier predicates, so the expected list narrows
        // with every key.
        kept.push_back(s.keeps);
        std::vector<QString> expected;
        for (int n = 0; n < 1000; ++n) {
            // Numbers are tried in ascending order and zero-padded to three digits, so the list
            // must also be ascending and padded; for example 7 is expected as "007".
            if (std::all_of(kept.begin(), kept.end(), [n](const auto& keep) { return keep(n / 100, n / 10 % 10, n % 10); }))
                expected.push_back(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
        }
        EXPECT_EQ(Shown(w), static_cast<int>(expected.size()));
        ASSERT_EQ(w->Numbers->count(), static_cast<int>(expected.size()));
        for (int i = 0; i < w->Numbers->count(); ++i) EXPECT_EQ(w->Numbers->item(i)->text(), expected[static_cast<std::size_t>(i)]);
    }
    EXPECT_FALSE(w->Steps->text().isEmpty());
}

TEST_F(GeneratorWindowTest, TabOrderEnterAndEscape) {
    struct Case {
        GameKind kind;
        const char* order;
    };
    const Case cases[] = {
        {kNumbers3, "Source Orders SumMin SumMax OddEven0 OddEven1 OddEven2 HighLow0 HighLow1 HighLow2 Contains "
                    "NoRepeat NotLast Numbers PrintButton ExportButton BookButton CloseButton Source"},
        {kNumbers4, "Source Orders SumMin SumMax OddEven0 OddEven1 OddEven2 OddEven3 HighLow0 HighLow1 HighLow2 "
                    "HighLow3 Contains NoRepeat NotLast Numbers PrintButton ExportButton BookButton CloseButton Source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GeneratorWindow* w = Open(c.kind);
        w->Source->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->Source->hasFocus(); }, 5000));
        QStringList order{w->focusWidget()->objectName()};
        // Takes one Tab press fewer than the names in the order, since the first name is the focus
        // before any press.
        for (int i = 0; i < QString::fromLatin1(c.order).split(QLatin1Char(' ')).size() - 1; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        // The method (disabled for every number) is passed over.
        EXPECT_EQ(order.join(QLatin1Char(' ')), QString::fromLatin1(c.order));
        // Enter in a field runs the default action: the set goes to the book.
        QSignalSpy spy(w, &GeneratorWindow::AddToBookRequested);
        w->Contains->setFocus();
        // The digits are typed into Contains before Enter is pressed.
        QTest::keyClicks(w->Contains, QStringLiteral("99"));
        QTest::keyClick(w->Contains, Qt::Key_Return);
        ASSERT_EQ(spy.count(), 1);
        // The signal carries the same numbers that Result() gives.
        EXPECT_EQ(spy.at(0).at(0).value<std::vector<int>>(), w->Result());
        EXPECT_FALSE(w->Result().empty());
        QTest::keyClick(w->Contains, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 5000));
    }
}

// The book gets the chosen numbers, or every number of the set when none is chosen.
TEST_F(GeneratorWindowTest, ChosenNumbersGoToTheBook) {
    GeneratorWindow* w = Open(kNumbers4);
    // A highest sum of 1 leaves five numbers, which reach the book as 0, 1, 10, 100 and 1000.
    w->SumMax->setValue(1);  // 0000 0001 0010 0100 1000
    ASSERT_EQ(w->Numbers->count(), 5);
    QSignalSpy spy(w, &GeneratorWindow::AddToBookRequested);
    struct Case {
        std::vector<int> rows;  // clicked, the first plain, the others with Ctrl
        std::vector<int> sent;
    };
    const Case cases[] = {
        {{}, {0, 1, 10, 100, 1000}},
        {{1}, {1}},
        {{4, 0, 2}, {0, 10, 1000}},
    };
    for (const Case& c : cases) {
        w->Numbers->clearSelection();
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const QRect r = w->Numbers->visualItemRect(w->Numbers->item(c.rows[i]));
            QTest::mouseClick(w->Numbers->viewport(), Qt::LeftButton, i ? Qt::ControlModifier : Qt::NoModifier, r.center());
        }
        spy.clear();
        QTest::mouseClick(w->BookButton, Qt::LeftButton);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<std::vector<int>>(), c.sent);
    }
    // An empty set sends nothing and beeps.
    w->Contains->setText(QStringLiteral("9"));
    ASSERT_EQ(w->Numbers->count(), 0);
    spy.clear();
    const int beeps = rig.dialogs.beeps;
    QTest::mouseClick(w->BookButton, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(rig.dialogs.beeps, beeps + 1);
}

TEST_F(GeneratorWindowTest, PrintsTheFiltersAndEveryNumberInColumns) {
    RecordingOutlet outlet;
    std::unique_ptr<RecordingSurface>& kept = outlet.kept;
    Shell().printToPdf = QStringLiteral("unused.pdf");
    // The print hook goes straight to PrintNumberSet with the window's filter lines and numbers.
    Shell().runNumberSetPrint = [](QWidget* parent, GameKind kind, const QStringList& lines, const std::vector<int>& n) {
        PrintNumberSet(parent, kind, lines, n);
    };
    struct Case {
        GameKind kind;
        int sumMax;
        int pages;
        int columnsAtTop;  // columns read from the top: ten numbers fill part of one
    };
    // NUMBERS4 sums up to 8: 495 numbers, more than a page holds.
    const Case cases[] = {{kNumbers3, 2, 1, 1}, {kNumbers4, 8, 2, kNumberSetColumns}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GeneratorWindow* w = Open(c.kind);
        w->SumMax->setValue(c.sumMax);
        w->NotLast->setValue(2);
        kept.reset();
        QTest::mouseClick(w->PrintButton, Qt::LeftButton);
        // The click prints before returning, so the recorded surface is there without waiting.
        ASSERT_NE(kept, nullptr);
        const RecordingSurface& recorded = *kept;
        EXPECT_TRUE(rig.dialogs.warnings.isEmpty());
        EXPECT_EQ(recorded.ends, 1);
        EXPECT_EQ(recorded.page, c.pages);
        // Each filter line must appear on the first sheet.
        for (const QString& line : w->FilterLines()) EXPECT_NE(recorded.Find(1, line), nullptr) << line.toStdString();
        for (const int n : w->Result()) {
            const QString text = QStringLiteral("%1").arg(n, DigitCount(c.kind), 10, QLatin1Char('0'));
            int seen = 0;
            // Each number must be printed exactly once over all pages, neither dropped nor
            // repeated at a page break.
            for (const auto& t : recorded.texts) seen += t.text == text;
            EXPECT_EQ(seen, 1) << text.toStdString();
        }
        // The first number of each column on one line.
        const auto* first = recorded.Find(1, QStringLiteral("%1").arg(w->Result()[0], DigitCount(c.kind), 10, QLatin1Char('0')));
        ASSERT_NE(first, nullptr);
        int columnsAtTop = 0;
        // Counts texts on the first sheet at the height of the first number, that is the columns
        // that start on the top line.
        for (const auto& t : recorded.PageTexts(1)) columnsAtTop += t.y == first->y;
        EXPECT_EQ(columnsAtTop, c.columnsAtTop);
        delete w;
    }
}

TEST_F(GeneratorWindowTest, ExportsThroughTheFileDialog) {
    struct Case {
        const char* name;
        QString contents;
    };
    const Case cases[] = {
        {"set.txt", QStringLiteral("元の数字: すべての数字\n数字の合計: 0～1\n該当 4口\n\n000\n001\n010\n100\n")},
        {"set.csv", QStringLiteral("number\n000\n001\n010\n100\n")},
    };
    GeneratorWindow* w = Open(kNumbers3);
    w->SumMax->setValue(1);
    for (const Case& c : cases) {
        const QString path = QString::fromStdString((rig.temp.Path() / c.name).string());
        // The stub returns the chosen path in place of the save dialog.
        Shell().chooseSaveFile = [path](QWidget*, const QString&, const QString&) { return path; };
        QTest::mouseClick(w->ExportButton, Qt::LeftButton);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()), c.contents);
    }
    // Each export reports once.
    EXPECT_EQ(rig.dialogs.informations.size(), 2);
    // Cancelled: nothing written, nothing said.
    Shell().chooseSaveFile = [](QWidget*, const QString&, const QString&) { return QString(); };
    QTest::mouseClick(w->ExportButton, Qt::LeftButton);
    EXPECT_EQ(rig.dialogs.informations.size(), 2);
    EXPECT_TRUE(rig.dialogs.warnings.isEmpty());
}

// The proposals of the draw as the source, by the chosen method, and every
// order of them.
TEST_F(GeneratorWindowTest, ProposalsSource) {
    GeneratorWindow* w = Open(kNumbers3);
    // Source index 1 uses the draw's proposals and enables the method box, which stays disabled
    // for every number.
    w->Source->setCurrentIndex(1);
    EXPECT_TRUE(w->Method->isEnabled());
    const std::vector<int> straight = w->Result();
    EXPECT_GE(straight.size(), 1u);
    EXPECT_LE(straight.size(), 10u);
    // Method index 2 keeps only numbers with a repeated digit.
    w->Method->setCurrentIndex(2);  // box with a repeated digit
    for (const int n : w->Result()) {
        const int h = n / 100, t = n / 10 % 10, o = n % 10;
        EXPECT_TRUE(h == t || t == o || h == o) << n;
    }
    w->Orders->setChecked(true);
    EXPECT_GT(w->Result().size(), 1u);
    // Once orders are added, the list and the count label must agree.
    EXPECT_EQ(w->Result().size(), static_cast<std::size_t>(Shown(w)));
}

}  // namespace
