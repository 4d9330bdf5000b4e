/*
 * Checks the results screen's non-modal finder window for both games. SetUp writes a data folder
 * with twenty draw dates and eight results per game, draw 4 left without a number, then starts the
 * app, opens the results screen from the menu and opens the finder from its FindButton. The tests
 * then drive the finder only by keys and clicks: number searches with wildcards, box matching and
 * a draw range, moving the results table to a hit, jumping by draw or date, its size on screen,
 * tab order and closing. The fixture keeps the screen and finder pointers, and ShowGame switches
 * the screen's game between cases.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "FinderWindow.h"
#include "KeyEvents.h"
#include "LotteryFiles.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "ScreenFactory.h"
#include "ShellRig.h"
#include "TousenDsp3.h"

using namespace digitrove;

namespace {

constexpr double kFirstDate = 46327.0;  // 2026-11-01; draw k is dated two days apart: kFirstDate + 2k

// Draws 1..8 of each game; draw 4 is not registered.
const std::vector<int> kResults3 = {123, 321, 555, -1, 132, 123, 908, 193};
const std::vector<int> kResults4 = {123, 3210, 1234, -1, 1030, 123, 9999, 1332};

// The fixture holds one screen with one finder across a test's cases, so settings such as the box
// and range check boxes carry over unless a case sets them again.
class FinderWindowTest : public testing::Test {
protected:
    void SetUp() override {
        const DataFolder folder(rig.temp.Path());
        std::vector<double> calendar;
        // The calendar holds twenty dates, two days apart, while only eight results are written,
        // so dates exist past the last result.
        for (int k = 1; k <= 20; ++k) calendar.push_back(kFirstDate + 2 * k);
        ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(calendar)));
        const auto pack = [](const std::vector<int>& numbers) {
            std::vector<TousenRecord> rows;
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                const int k = static_cast<int>(i) + 1;
                // A negative entry keeps its value as the number and gets a zero prize; every
                // other row gets a prize of 90000.
                rows.push_back({static_cast<std::int16_t>(k), kFirstDate + 2 * k, static_cast<std::int16_t>(numbers[i]),
                                numbers[i] < 0 ? 0 : 90000, 0, 0, 0, 0});
            }
            return PackTousenFile(rows);
        };
        ASSERT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", pack(kResults3)));
        ASSERT_FALSE(ReplaceDataFile(folder, "Tousen4.Dat", pack(kResults4)));
        Shell().screenFactory = &MakeMainScreen;
        MainForm* menu = rig.StartUp();
        ClickChild(menu, "CmdButton3");
        screen = qobject_cast<TousenDsp3*>(menu->OpenScreen());
        ASSERT_NE(screen, nullptr);
        // Drops the questions recorded while the app started and the screen opened.
        rig.dialogs.questions.clear();
        ClickChild(screen, "FindButton");
        finder = screen->Finder();
        ASSERT_NE(finder, nullptr);
        ASSERT_TRUE(finder->isVisible());
        // The finder is made active and awaited for up to five seconds, so simulated keys reach it
        // and not the results screen.
        finder->activateWindow();
        QApplication::setActiveWindow(finder);
        ASSERT_TRUE(QTest::qWaitFor([this] { return finder->isActiveWindow(); }, 5000));
    }
    void ShowGame(GameKind kind) {
        // NumbersKindChange is clicked only when the shown game differs, because each click
        // switches to the other game.
        if (Shell().gameKind != kind) ClickChild(screen, "NumbersKindChange");
    }
    // Replaces a box's text by typing, then presses Enter in it.
    static void Type(QLineEdit* box, const QString& keys, bool enter) {
        box->setFocus(Qt::TabFocusReason);
        // Ctrl+A then Delete clears the old text, so the typed keys replace it rather than append
        // to it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, keys);
        if (enter) QTest::keyClick(box, Qt::Key_Return);
    }
    QStringList Row(int row) const {
        QStringList cells;
        // Reads the first four columns of a hit row: draw, date, number and match kind.
        for (int c = 0; c < 4; ++c) cells << finder->Hits->item(row, c)->text();
        return cells;
    }
    // The draw the results table shows selected, -1 for none.
    int SelectedInTable() const {
        const GameKind kind = Shell().gameKind;
        // Only the first five rows of the results table are scanned; column 0 holds the draw
        // number.
        for (int r = 0; r < 5; ++r) {
            if (screen->RowHighlighted(kind, r)) return screen->CellText(kind, r, 0).toInt();
        }
        return -1;
    }

    ShellRig rig;
    TousenDsp3* screen = nullptr;
    FinderWindow* finder = nullptr;
};

TEST_F(FinderWindowTest, TypingShowsEveryHitAndWhenItLastCame) {
    struct Case {
        GameKind game;
        const char* keys;
        bool box;
        // When first is 0 the range box is left unchecked and the search covers draws 1 to 8.
        int first, last;  // 0: the whole history
        std::vector<const char*> rows;  // draw, date, number, match; the newest first
        const char* summary;
    };
    // Example: "123" alone hits draws 6 and 1; with box checked, 321 at draw 2 and 132 at draw 5
    // also hit as box. The summary counts draws after the last hit up to the range's end, so a
    // last hit at draw 6 of 8 is two draws back. "0123" matches the stored 123 in NUMBERS4, and
    // "12a3x4" keeps only its digits.
    const Case cases[] = {
        {3, "123", false, 0, 0, {"6 2026/11/13 123 ストレート", "1 2026/11/03 123 ストレート"},
         "第1回～第8回で2回出ています。最後は第6回（2026/11/13）、2回前です。"},
        {3, "123", true, 0, 0,
         {"6 2026/11/13 123 ストレート", "5 2026/11/11 132 ボックス", "2 2026/11/05 321 ボックス", "1 2026/11/03 123 ストレート"},
         "第1回～第8回で4回出ています。最後は第6回（2026/11/13）、2回前です。"},
        {3, "1*3", false, 0, 0, {"8 2026/11/17 193 位置一致", "6 2026/11/13 123 位置一致", "1 2026/11/03 123 位置一致"},
         "第1回～第8回で3回出ています。最後は第8回（2026/11/17）、範囲の最新の回です。"},
        {3, "?2?", false, 2, 5, {"2 2026/11/05 321 位置一致"},
         "第2回～第5回で1回出ています。最後は第2回（2026/11/05）、3回前です。"},
        {3, "555", false, 4, 4, {}, "第4回～第4回に結果のある回がありません。"},
        {4, "0123", true, 0, 0, {"6 2026/11/13 0123 ストレート", "2 2026/11/05 3210 ボックス", "1 2026/11/03 0123 ストレート"},
         "第1回～第8回で3回出ています。最後は第6回（2026/11/13）、2回前です。"},
        {4, "1*3*", false, 0, 0, {"8 2026/11/17 1332 位置一致", "5 2026/11/11 1030 位置一致", "3 2026/11/07 1234 位置一致"},
         "第1回～第8回で3回出ています。最後は第8回（2026/11/17）、範囲の最新の回です。"},
        {4, "*9?9", false, 0, 0, {"7 2026/11/15 9999 位置一致"},
         "第1回～第8回で1回出ています。最後は第7回（2026/11/15）、1回前です。"},
        {4, "5555", false, 0, 0, {}, "第1回～第8回には出ていません。"},
        {4, "9*9", false, 0, 0, {}, "4桁の番号を入れてください。"},
        {4, "*?**", false, 0, 0, {}, "少なくとも1桁は数字を入れてください。"},
        {4, "12a3x4", false, 0, 0, {"3 2026/11/07 1234 ストレート"},
         "第1回～第8回で1回出ています。最後は第3回（2026/11/07）、5回前です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ShowGame(c.game);
        // The title tells which game the finder searches; it follows the screen's game.
        EXPECT_TRUE(finder->windowTitle().startsWith(c.game == 3 ? QStringLiteral("NUMBERS3") : QStringLiteral("NUMBERS4")));
        if (finder->BoxCheck->isChecked() != c.box) QTest::mouseClick(finder->BoxCheck, Qt::LeftButton);
        const bool ranged = c.first > 0;
        if (finder->RangeCheck->isChecked() != ranged) QTest::mouseClick(finder->RangeCheck, Qt::LeftButton);
        if (ranged) {
            // Each draw field is cleared with Ctrl+A, given the value and confirmed with Enter,
            // first draw before last.
            for (auto [box, value] : {std::pair{finder->FirstDraw, c.first}, std::pair{finder->LastDraw, c.last}}) {
                box->setFocus(Qt::TabFocusReason);
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, QString::number(value));
                QTest::keyClick(box, Qt::Key_Return);
            }
        }
        // Typed without Enter: the search runs a moment after the last key.
        Type(finder->NumberText, QString::fromUtf8(c.keys), false);
        const QString summary = QString::fromUtf8(c.summary);
        // Waiting on the summary text, not on the hit count, gives the delayed search time to
        // finish before the rows are read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finder->Summary->text() == summary; }, 5000)) << finder->Summary->text().toStdString();
        ASSERT_EQ(finder->Hits->rowCount(), static_cast<int>(c.rows.size()));
        for (int r = 0; r < finder->Hits->rowCount(); ++r) {
            EXPECT_EQ(Row(r).join(QLatin1Char(' ')).toStdString(), c.rows[static_cast<std::size_t>(r)]);
        }
    }
}

TEST_F(FinderWindowTest, EnterOrADoubleClickOnAHitMovesTheResultsTableThere) {
    struct Case {
        GameKind game;
        const char* keys;
        // With no Down press the first hit, the newest, is the one taken.
        int downs;       // Down presses in the hits before Enter; -1 a double click on the third row
        int selected;    // the draw then selected in the results table
    };
    const Case cases[] = {
        {3, "1*3", 0, 8},
        {3, "1*3", 2, 1},
        {4, "1*3*", 1, 5},
        {4, "1*3*", -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " " << c.downs);
        ShowGame(c.game);
        Type(finder->NumberText, QString::fromUtf8(c.keys), true);
        ASSERT_EQ(finder->Hits->rowCount(), 3);
        if (c.downs >= 0) {
            finder->Hits->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < c.downs; ++i) QTest::keyClick(finder->Hits, Qt::Key_Down);
            QTest::keyClick(finder->Hits, Qt::Key_Return);
        } else {
            QWidget* viewport = finder->Hits->viewport();
            const QPoint at = finder->Hits->visualItemRect(finder->Hits->item(2, 1)).center();
            // A plain click first makes the third row current, so the double click acts on that
            // row.
            QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        }
        // Both the screen's selected draw and the highlighted table row must follow the hit.
        EXPECT_EQ(screen->select_kaisu, c.selected);
        EXPECT_EQ(SelectedInTable(), c.selected);
        // Going to a hit leaves the finder open.
        EXPECT_TRUE(finder->isVisible());
    }
    // "この回へ" on the current hit, by a click.
    finder->Hits->setCurrentCell(0, 0);
    QTest::mouseClick(finder->GoButton, Qt::LeftButton);
    EXPECT_EQ(SelectedInTable(), 8);
}

TEST_F(FinderWindowTest, JumpsToADrawOrTheFirstDrawOnOrAfterADate) {
    struct Case {
        const char16_t* text;
        bool commit;      // typed through an input method
        // A case with -1 expects a message only; the selected draw is compared with the one held
        // before the jump.
        int selected;     // -1: the selection stays as it was
        const char* note;
    };
    const Case cases[] = {
        {u"5", false, 5, "第5回を表示しました。"},
        {u"2026/11/04", false, 2, "2026/11/04 以降の最初の回、第2回（2026/11/05）を表示しました。"},
        {u"2026-11-09", false, 4, "2026/11/09 以降の最初の回、第4回（2026/11/09）を表示しました。"},
        {u"２０２６／１１／１６", true, 8, "2026/11/16 以降の最初の回、第8回（2026/11/17）を表示しました。"},
        {u"2026/11/18", false, -1, "2026/11/18 以降の回はありません。"},
        {u"99", false, -1, "第99回はありません（第1回～第8回）。"},
        {u"0", false, -1, "第0回はありません（第1回～第8回）。"},
        {u"11/04", false, -1, "回（例: 120）か日付（例: 2026/12/18）を入れてください。"},
    };
    // The same cases run for each game, so the jump must behave alike on both results tables.
    for (const GameKind game : {kNumbers3, kNumbers4}) {
        ShowGame(game);
        for (const Case& c : cases) {
            const QString text = QString::fromUtf16(c.text);
            SCOPED_TRACE(text.toStdString());
            const int before = screen->select_kaisu;
            if (c.commit) {
                // Typing an empty text only clears the box before the input-method commit.
                Type(finder->JumpText, QString(), false);
                CommitText(finder->JumpText, text);
                QTest::keyClick(finder->JumpText, Qt::Key_Return);
            } else {
                Type(finder->JumpText, text, true);
            }
            EXPECT_EQ(finder->JumpNote->text().toStdString(), c.note);
            const int expected = c.selected > 0 ? c.selected : before;
            EXPECT_EQ(screen->select_kaisu, expected);
            // The table check runs only when some draw is selected.
            if (expected > 0) {
                EXPECT_EQ(SelectedInTable(), expected);
            }
        }
    }
    // The button does what Enter does.
    Type(finder->JumpText, QStringLiteral("3"), false);
    QTest::mouseClick(finder->JumpButton, Qt::LeftButton);
    EXPECT_EQ(SelectedInTable(), 3);
}

// The finder opens whole on the screen, and long notes after a search and a
// jump wrap within its width instead of making it taller.
TEST_F(FinderWindowTest, StaysWholeOnTheScreenAndKeepsItsHeight) {
    const QRect room = screen->screen()->availableGeometry();
    const QRect frame = finder->frameGeometry();
    EXPECT_TRUE(room.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                                      << " on " << room.width() << "x" << room.height();
    const int height = finder->height();
    // Each round pairs a number search with a jump that yields a note: "1**" with draw 99, then
    // "99" with a date after the last draw.
    for (const char* keys : {"1**", "99"}) {
        Type(finder->NumberText, QString::fromLatin1(keys), true);
        Type(finder->JumpText, QString::fromLatin1(keys) == QStringLiteral("99") ? QStringLiteral("2026/11/18")
                                                                                : QStringLiteral("99"),
             true);
        // Pending layout events are handled before the height is read.
        QApplication::processEvents();
        EXPECT_FALSE(finder->JumpNote->text().isEmpty());
        EXPECT_EQ(finder->height(), height);
    }
}

TEST_F(FinderWindowTest, IsNonModalWalksItsControlsWithTabAndClosesWithEscape) {
    EXPECT_FALSE(finder->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The finder's parent is the results screen.
    EXPECT_EQ(finder->parentWidget(), screen);
    Type(finder->NumberText, QStringLiteral("123"), true);
    ASSERT_GT(finder->Hits->rowCount(), 0);
    finder->NumberText->setFocus(Qt::TabFocusReason);
    // Eight Tab presses must visit every stop once and come back to NumberText; the draw fields
    // are not stops while the range is off.
    const QStringList expected = {QStringLiteral("BoxCheck"), QStringLiteral("RangeCheck"), QStringLiteral("Hits"),
                                  QStringLiteral("GoButton"), QStringLiteral("JumpText"), QStringLiteral("JumpButton"),
                                  QStringLiteral("CloseButton"), QStringLiteral("NumberText")};
    QStringList seen;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    EXPECT_EQ(seen.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    // With a range the draw fields join in after the range's check box.
    QTest::mouseClick(finder->RangeCheck, Qt::LeftButton);
    finder->RangeCheck->setFocus(Qt::TabFocusReason);
    QTest::keyClick(finder->RangeCheck, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), finder->FirstDraw);
    QTest::keyClick(finder->FirstDraw, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), finder->LastDraw);

    // Enter on the close button closes; Escape anywhere closes; the button brings it back.
    finder->CloseButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(finder->CloseButton, Qt::Key_Return);
    EXPECT_FALSE(finder->isVisible());
    ClickChild(screen, "FindButton");
    ASSERT_TRUE(finder->isVisible());
    // The button shows the same finder again, with its focus back on the number box and its old
    // text kept.
    EXPECT_EQ(screen->Finder(), finder);
    EXPECT_TRUE(QTest::qWaitFor([this] { return finder->NumberText->hasFocus(); }, 5000));
    EXPECT_EQ(finder->NumberText->text(), QStringLiteral("123"));
    QTest::keyClick(finder->NumberText, Qt::Key_Escape);
    EXPECT_FALSE(finder->isVisible());
    // Escape hides only the finder; the results screen stays shown.
    EXPECT_TRUE(screen->isVisible());
}

}  // namespace
