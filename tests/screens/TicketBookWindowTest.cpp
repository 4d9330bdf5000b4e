#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "HistoryTools.h"
#include "LotteryFiles.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "OnModal.h"
#include "ScreenFactory.h"
#include "ShellRig.h"
#include "TicketBookWindow.h"
#include "TousenDsp3.h"

using namespace digitrove;

namespace {

constexpr double kFirstDate = 46327.0;  // draw k is dated kFirstDate + k: draw 1 on 2026-11-02

// NUMBERS3 draws 1..3: 123, 321, 555 (straight 90000, box 15000, set-straight
// 50000, set-box 7500, mini 9000); the calendar runs to draw 20, all before
// today (the start-up extends it by rule past today).
class TicketBookWindowTest : public testing::Test {
protected:
    void SetUp() override {
        const DataFolder folder(rig.temp.Path());
        std::vector<double> calendar;
        for (int k = 1; k <= 20; ++k) calendar.push_back(kFirstDate + k);
        ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(calendar)));
        ASSERT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(Rows(3))));
        Shell().screenFactory = &MakeMainScreen;
        MainForm* menu = rig.StartUp();
        ClickChild(menu, "CmdButton3");
        screen = qobject_cast<TousenDsp3*>(menu->OpenScreen());
        ASSERT_NE(screen, nullptr);
        rig.dialogs.questions.clear();
        rig.dialogs.beeps = 0;
    }
    static std::vector<TousenRecord> Rows(int count) {
        const int numbers[] = {123, 321, 555, 246};
        std::vector<TousenRecord> rows;
        for (int k = 1; k <= count; ++k)
            rows.push_back({static_cast<std::int16_t>(k), kFirstDate + k, static_cast<std::int16_t>(numbers[k - 1]),
                            90000, 15000, 50000, 7500, 9000});
        return rows;
    }
    void WriteBook(const std::string& lines) {
        const std::string text = "#digitrove-tickets,1,9\nid,game,first,last,number,type,count\n" + lines;
        rig.temp.Write("tickets.csv", {text.begin(), text.end()});
    }
    std::string Book() const {
        const auto bytes = rig.temp.Read("tickets.csv");
        return {bytes.begin(), bytes.end()};
    }
    ShellRig rig;
    TousenDsp3* screen = nullptr;
};

// From the results table's button, a ticket goes in by the keyboard alone:
// the number, Tab to the type, Down to box, Tab to the count, 2, Enter; Escape
// closes. The draw is the next one: the first dated today or later.
TEST_F(TicketBookWindowTest, AddATicketWithTheKeyboardOnly) {
    LotteryTables calendar;
    ASSERT_FALSE(calendar.LoadCalendar(DataFolder(rig.temp.Path())));
    int next = 1;
    while (next <= calendar.TyusenCount && calendar.DrawDate(next) < Shell().today) ++next;
    ASSERT_LE(next, calendar.TyusenCount);
    bool opened = false;
    OnModal(QStringLiteral("TicketBookWindow"), [&](QWidget* w) {
        auto* window = qobject_cast<TicketBookWindow*>(w);
        opened = window != nullptr;
        if (!window) return;
        EXPECT_EQ(window->FirstDraw->value(), next);
        EXPECT_EQ(window->LastDraw->value(), next);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == window->Number; }, 5000));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("312"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), window->Type);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), window->Count);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(window->Lines->rowCount(), 1);
        EXPECT_EQ(window->Lines->item(0, 8)->text(), QStringLiteral("未抽選"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    });
    ClickChild(screen, "CheckNumbersButton");
    EXPECT_TRUE(opened);
    const std::string draw = std::to_string(next);
    EXPECT_EQ(Book(), "#digitrove-tickets,1,2\nid,game,first,last,number,type,count\n1,3," + draw + ',' + draw +
                          ",312,box,2\n");
    EXPECT_TRUE(rig.dialogs.warnings.isEmpty()) << rig.dialogs.warnings.join(QLatin1Char('|')).toStdString();
}

// The number field shows every digit of the game's widest numbers at once: the
// cursor moved from the first digit to after the last travels the whole text,
// which it would not if the field had to scroll.
TEST_F(TicketBookWindowTest, TheNumberFieldShowsEveryDigitOfTheGame) {
    TicketBookWindow window(kNumbers3, screen);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const struct {
        int game;  // index in the game box
        const char* digits;
    } cases[] = {{0, "888"}, {1, "8888"}, {1, "0000"}, {1, "9999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        window.Game->setCurrentIndex(c.game);
        window.Number->clear();
        QTest::keyClicks(window.Number, QString::fromLatin1(c.digits));
        ASSERT_EQ(window.Number->text(), QString::fromLatin1(c.digits));
        const auto cursor = [&] { return window.Number->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
        window.Number->setCursorPosition(0);
        const int start = cursor().center().x();
        window.Number->end(false);
        const int end = cursor().center().x();
        EXPECT_GE(end - start, window.Number->fontMetrics().horizontalAdvance(QString::fromLatin1(c.digits)));
        EXPECT_LE(cursor().right(), window.Number->contentsRect().right());
    }
}

// Each row and total of a book with wins, a miss and a pending draw.
TEST_F(TicketBookWindowTest, LinesAndTotalsOfTheBook) {
    WriteBook("1,3,1,2,123,straight,1\n2,3,2,4,312,set,2\n3,3,3,3,55,mini,1\n");
    TicketBookWindow window(kNumbers3, screen);
    const std::vector<std::string> expected[] = {
        {"1", "NUMBERS3", "1", "2026/11/02", "123", "ストレート", "1", "200円", "90,000円"},
        {"1", "NUMBERS3", "2", "2026/11/03", "123", "ストレート", "1", "200円", "0円"},
        {"2", "NUMBERS3", "2", "2026/11/03", "312", "セット", "2", "400円", "15,000円"},
        {"2", "NUMBERS3", "3", "2026/11/04", "312", "セット", "2", "400円", "0円"},
        {"2", "NUMBERS3", "4", "2026/11/05", "312", "セット", "2", "400円", "未抽選"},
        {"3", "NUMBERS3", "3", "2026/11/04", "055", "ミニ", "1", "200円", "9,000円"},
    };
    ASSERT_EQ(window.Lines->rowCount(), static_cast<int>(std::size(expected)));
    for (int r = 0; r < window.Lines->rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < window.Lines->columnCount(); ++c) row.push_back(window.Lines->item(r, c)->text().toStdString());
        EXPECT_EQ(row, expected[r]) << r;
    }
    ASSERT_EQ(window.Months->rowCount(), 1);
    EXPECT_EQ(window.Months->item(0, 0)->text(), QStringLiteral("2026/11"));
    EXPECT_EQ(window.Months->item(0, 3)->text(), QStringLiteral("112,600円"));
    EXPECT_EQ(window.Totals->text(),
              QStringLiteral("合計（抽選済みの分）\n購入額 1,400円\n当せん金 114,000円\n収支 112,600円\n未抽選 1回分"));
}

// Remove asks first: No keeps the ticket, Yes removes it.
TEST_F(TicketBookWindowTest, RemoveAsksFirst) {
    WriteBook("1,3,1,1,123,straight,1\n2,3,2,2,456,box,1\n");
    const std::string before = Book();
    TicketBookWindow window(kNumbers3, screen);
    window.show();
    window.Lines->selectRow(1);
    rig.dialogs.answers = {false, true};
    ClickChild(&window, "RemoveButton");
    EXPECT_EQ(Book(), before);
    ASSERT_EQ(rig.dialogs.questions.size(), 1);
    EXPECT_TRUE(rig.dialogs.questions.front().contains(QStringLiteral("456"))) << rig.dialogs.questions.front().toStdString();
    window.Lines->selectRow(1);
    ClickChild(&window, "RemoveButton");
    EXPECT_EQ(Book(), "#digitrove-tickets,1,9\nid,game,first,last,number,type,count\n1,3,1,1,123,straight,1\n");
    EXPECT_EQ(window.Lines->rowCount(), 1);
}

// Refused tickets write nothing and say why; the one-off check still opens.
TEST_F(TicketBookWindowTest, RefusalsAndTheOneOffCheck) {
    TicketBookWindow window(kNumbers3, screen);
    window.show();
    const struct {
        const char* number;
        int type;  // index in the NUMBERS3 list: straight, box, set, mini
        int first, last;
        const char* warning;
    } cases[] = {
        {"777", 1, 4, 4, "ゾロ目"},
        {"12", 0, 4, 4, "3桁の数字"},
        {"123", 0, 4, 1004, "1000回まで"},
    };
    for (const auto& c : cases) {
        rig.dialogs.warnings.clear();
        window.Number->setText(QString::fromLatin1(c.number));
        window.Type->setCurrentIndex(c.type);
        window.FirstDraw->setValue(c.first);
        window.LastDraw->setValue(c.last);
        ClickChild(&window, "AddButton");
        ASSERT_EQ(rig.dialogs.warnings.size(), 1) << c.number;
        EXPECT_TRUE(rig.dialogs.warnings.front().contains(QString::fromUtf8(c.warning)))
            << rig.dialogs.warnings.front().toStdString();
        EXPECT_FALSE(std::filesystem::exists(rig.temp.Path() / "tickets.csv"));
    }
    window.Game->setCurrentIndex(1);
    EXPECT_EQ(window.Type->count(), 3);  // no mini for NUMBERS4
    bool checked = false;
    OnModal(QStringLiteral("NumberCheckDialog"), [&](QWidget* w) {
        checked = true;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    ClickChild(&window, "NumberCheckButton");
    EXPECT_TRUE(checked);
}

// Numbers from another window go in through the small dialog, one ticket each.
TEST_F(TicketBookWindowTest, AddTicketsFromAnotherWindow) {
    OnModal(QStringLiteral("AddTicketsDialog"), [](QWidget* w) {
        w->findChild<QComboBox*>(QStringLiteral("Type"))->setCurrentIndex(1);
        w->findChild<QSpinBox*>(QStringLiteral("FirstDraw"))->setValue(4);
        w->findChild<QSpinBox*>(QStringLiteral("LastDraw"))->setValue(5);
        QTest::keyClick(w->findChild<QSpinBox*>(QStringLiteral("Count")), Qt::Key_Return);
    });
    EXPECT_TRUE(AddTicketsDialog(screen, kNumbers3, {12, 345}));
    EXPECT_EQ(Book(),
              "#digitrove-tickets,1,3\nid,game,first,last,number,type,count\n1,3,4,5,012,box,1\n2,3,4,5,345,box,1\n");
}

// A result that arrives for a draw of the book is told in one message with the wins and their total.
TEST_F(TicketBookWindowTest, ArrivingResultsAreToldOnce) {
    WriteBook("1,3,3,4,642,box,2\n2,3,4,4,246,straight,1\n3,3,4,4,999,straight,1\n");
    const ResultsBefore before{{kNumbers3, ResultsNow(kNumbers3)}};
    ASSERT_FALSE(ReplaceDataFile(DataFolder(rig.temp.Path()), "Tousen.Dat", PackTousenFile(Rows(4))));
    TellTicketResults(screen, before);
    ASSERT_EQ(rig.dialogs.notices.size(), 1);
    const QString text = rig.dialogs.notices.front();
    EXPECT_TRUE(text.contains(QStringLiteral("（3回分）"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第4回 NUMBERS3 642 ボックス 2口 … 30,000円"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("当せん 2件　当せん金合計 120,000円"))) << text.toStdString();
    TellTicketResults(screen, {{kNumbers3, ResultsNow(kNumbers3)}});  // nothing new: nothing said
    EXPECT_EQ(rig.dialogs.notices.size(), 1);
}

}  // namespace
