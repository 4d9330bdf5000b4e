/*
 * Drives the results table screen (TousenDsp3) and its entry screen (TousenSet) through a
 * ShellRig, then checks cell texts, selection, scroll range, rig-recorded dialogs and sounds, and
 * the records read back from disk. Each test first writes a calendar file and a result file into
 * the rig's temporary folder with Write, and only then opens a screen, since the screens load
 * their tables when they are created. Records reloads the result file on its own, so it shows what
 * was written and not what the screen holds in memory. WhenEntryOpens must be armed before the
 * click that opens the modal entry screen, because that click does not return until the dialog
 * closes. The rig's counters accumulate within a test, so the counts expected are taken from the
 * point where Open reset them.
 */
#include <gtest/gtest.h>
#include "ScreenFitting.h"
#include <QFontMetrics>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <functional>

#include "CalendarAhead.h"
#include "KeyEvents.h"
#include "LotteryFiles.h"
#include "MainForm.h"
#include "OleDate.h"
#include "ScreenFactory.h"
#include "ScreenFitting.h"
#include "ShellRig.h"
#include "TousenDsp3.h"
#include "TousenSet.h"

using namespace digitrove;

namespace {

// Calendar draws 1..20 dated 2026-11-01 .. and so on (46327 + k), today 2026-12-12
// (46368): draws 1..20 all lie before today.
constexpr double kFirstDate = 46327.0;

// Fixture that owns a fresh ShellRig per test and offers helpers to write data files, open the
// results screen from the menu and reach the entry screen's fields.
class ResultsScreen : public testing::Test {
protected:
    // Writes both data files for `kind`: a calendar of `calendarDraws` draws, with draw k at
    // kFirstDate + k, and one result record per entry of `numbers`, with entry i holding draw i +
    // 1. A negative number stands for a draw with no result, so its straight and set-straight
    // prizes are written as 0. For example, {7, -1} gives draw 1 with number 7 and straight 1000,
    // and gives draw 2 with number -1 and zero prizes.
    void Write(GameKind kind, const std::vector<int>& numbers, int calendarDraws = 20) {
        const DataFolder folder(rig.temp.Path());
        std::vector<double> calendar;
        for (int k = 1; k <= calendarDraws; ++k) calendar.push_back(kFirstDate + k);
        // A true result from ReplaceDataFile fails the test here; being inside a void helper, the
        // ASSERT only leaves Write, and the caller carries on.
        ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(calendar)));
        std::vector<TousenRecord> records;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const int k = static_cast<int>(i) + 1;
            // Field order follows the cell columns: draw, date, number, straight (1000·k), box
            // (0), set straight (500·k), set box (50), mini (9 for NUMBERS3 only, else 0).
            records.push_back({static_cast<std::int16_t>(k), kFirstDate + k, static_cast<std::int16_t>(numbers[i]),
                               numbers[i] < 0 ? 0 : 1000 * k, 0, numbers[i] < 0 ? 0 : 500 * k, 50, kind == kNumbers3 ? 9 : 0});
        }
        ASSERT_FALSE(ReplaceDataFile(folder, ResultFileName(kind), PackTousenFile(records)));
    }
    // EXPECT rather than ASSERT checks the cast, because gtest's ASSERT macros need a void
    // function and this one returns the screen.
    TousenDsp3* Open() {
        Shell().screenFactory = &MakeMainScreen;
        MainForm* menu = rig.StartUp();
        ClickChild(menu, "CmdButton3");
        auto* screen = qobject_cast<TousenDsp3*>(menu->OpenScreen());
        EXPECT_NE(screen, nullptr);
        // Only the sound log, the questions and the beeps are reset; warnings from start-up stay
        // in the rig's list.
        rig.sound.Clear();
        // The calendar ends before today, so the start-up offered a download
        // (answered No): no part of what these tests count.
        rig.dialogs.questions.clear();
        rig.dialogs.beeps = 0;
        return screen;
    }
    // Reads the result file into a separate LotteryTables sized by the file. The table's last
    // entry is left out, so that three records written give a size of 3.
    std::vector<TousenRecord> Records(GameKind kind) {
        LotteryTables tables;
        tables.LoadResults(DataFolder(rig.temp.Path()), kind, TableSizing::FileSize);
        return {tables.TousenTable.begin(), tables.TousenTable.end() - 1};
    }
    // Runs `act` on the entry screen once it is open and modal.
    static void WhenEntryOpens(std::function<void(TousenSet*)> act) {
        // The timer is parented to qApp and polls every millisecond, because the click that opens
        // the entry screen runs its own modal loop and blocks the test until the dialog closes.
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            auto* entry = qobject_cast<TousenSet*>(QApplication::activeModalWidget());
            if (!entry) return;
            // Stopping and scheduling deletion on the first match makes `act` run once, even
            // though the poll would fire again while the dialog stays modal.
            poll->stop();
            poll->deleteLater();
            // Making the entry the active window lets key clicks reach its focused field.
            QApplication::setActiveWindow(entry);
            act(entry);
            // Rejecting a dialog that `act` left open ends the modal loop, so the blocked click
            // returns instead of hanging the test.
            if (entry->isVisible()) entry->reject();
        });
        poll->start(1);
    }
    static void Type(QWidget* field, const QString& text) {
        // Focus comes first so that the clicks go through the field's own key handling, filtering
        // and beeps included, as if typed.
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    static QLineEdit* Field(TousenSet* entry, const char* name) {
        // Yields null when no field has that name; the NUMBERS4 entry relies on this for its
        // absent mini field.
        return entry->findChild<QLineEdit*>(QString::fromLatin1(name));
    }

    ShellRig rig;
};

// Five rows are visible, so the scroll maximum is records − 5 when positive and 0 otherwise: 6
// records give 1, while 3, 5 and 0 give 0.
TEST_F(ResultsScreen, ScrollRangesAndRowTexts) {
    struct Case {
        int records;
        int maximum;
    };
    for (const Case c : {Case{3, 0}, Case{5, 0}, Case{6, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.records);
        std::vector<int> numbers;
        // Draw 1 gets number 7, to show zero padding; draw 2 gets -1, a draw with no result; later
        // draws get 100 + k.
        for (int k = 1; k <= c.records; ++k) numbers.push_back(k == 2 ? -1 : k == 1 ? 7 : 100 + k);
        Write(kNumbers3, numbers);
        TousenDsp3* screen = Open();
        EXPECT_EQ(screen->VScroll1->minimum(), 0);
        EXPECT_EQ(screen->VScroll1->maximum(), c.maximum);
        // Rows past the last record show a single space in the draw column, not an empty text.
        for (int r = 0; r < 5; ++r) {
            const bool filled = r < c.records;
            EXPECT_EQ(screen->CellText(kNumbers3, r, 0), filled ? QString::number(r + 1) : QStringLiteral(" ")) << r;
        }
        if (c.records >= 2) {
            // The number is zero-padded to three digits for NUMBERS3, and the date column uses
            // two-digit year/month/day.
            EXPECT_EQ(screen->CellText(kNumbers3, 0, 2), QStringLiteral("007"));
            EXPECT_EQ(screen->CellText(kNumbers3, 0, 1), QStringLiteral("26/11/02"));
            EXPECT_EQ(screen->CellText(kNumbers3, 0, 3), QStringLiteral("1,000"));
            // A zero prize shows as an empty text, while a missing number shows as a single space.
            EXPECT_EQ(screen->CellText(kNumbers3, 0, 4), QString());  // a prize of 0
            EXPECT_EQ(screen->CellText(kNumbers3, 1, 2), QStringLiteral(" "));  // not registered:
            EXPECT_EQ(screen->CellText(kNumbers3, 1, 3), QString());            // draw and date only
            EXPECT_EQ(screen->CellText(kNumbers3, 1, 1), QStringLiteral("26/11/03"));
        }
        // Returning to the menu and running pending events lets the next case open the screen
        // again from the menu.
        ClickChild(screen, "ReturnButton");
        QApplication::processEvents();
    }
}

// Seven records against five rows leaves one scroll step. select_kaisu is the draw number of the
// marked row, or -1 when none is marked.
TEST_F(ResultsScreen, SelectionTogglesMovesAndClearsOnScroll) {
    Write(kNumbers3, {101, 102, 103, 104, 105, 106, 107});
    TousenDsp3* screen = Open();
    // Any cell of a row selects it: MBox2 is row 2 at scroll 0, so draw 3.
    ClickChild(screen, "MBox2");
    EXPECT_EQ(screen->select_kaisu, 3);
    EXPECT_TRUE(screen->RowHighlighted(kNumbers3, 2));
    ClickChild(screen, "Kaisu2");  // the same row again: deselected
    EXPECT_EQ(screen->select_kaisu, -1);
    EXPECT_FALSE(screen->RowHighlighted(kNumbers3, 2));
    // TDate1 marks draw 2 first, so that MMini4 then shows the mark moving, not toggling.
    ClickChild(screen, "TDate1");
    ClickChild(screen, "MMini4");  // another row: the mark moves
    EXPECT_EQ(screen->select_kaisu, 5);
    EXPECT_FALSE(screen->RowHighlighted(kNumbers3, 1));
    EXPECT_TRUE(screen->RowHighlighted(kNumbers3, 4));
    // One scroll step moves the view to value 1 and drops the selection; row 0 then shows draw 2.
    screen->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(screen->select_kaisu, -1);
    EXPECT_FALSE(screen->RowHighlighted(kNumbers3, 4));
    EXPECT_EQ(screen->CellText(kNumbers3, 0, 0), QStringLiteral("2"));
    ClickChild(screen, "Number0");
    EXPECT_EQ(screen->select_kaisu, 2);  // slot + 1 of the row clicked

    // The game switch shows the other game from its first record, nothing selected.
    Write(kNumbers4, {1234, 7});
    ClickChild(screen, "NumbersKindChange");
    EXPECT_EQ(Shell().gameKind, kNumbers4);
    // Sound 11 is heard once for the switch; Open cleared the log, so nothing earlier counts.
    EXPECT_EQ(rig.sound.Count(11), 1);
    EXPECT_EQ(screen->select_kaisu, -1);
    EXPECT_EQ(screen->VScroll1->value(), 0);
    // Row 1 is draw 2, whose number 7 is padded to four digits for NUMBERS4.
    EXPECT_EQ(screen->CellText(kNumbers4, 1, 2), QStringLiteral("0007"));
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("Numbers3Panel"))->isVisible());
}

// With nothing selected, update and delete each warn and beep and do nothing else; a click on a
// blank row still counts as nothing selected, which gives four warnings in all.
TEST_F(ResultsScreen, UpdateAndDeleteNeedASelectedRecord) {
    Write(kNumbers3, {101, 102, 103});
    TousenDsp3* screen = Open();
    for (const char* button : {"UpdateButton", "DelButton"}) {
        ClickChild(screen, button);
    }
    ClickChild(screen, "Kaisu4");  // a blank row past the last record
    for (const char* button : {"UpdateButton", "DelButton"}) {
        ClickChild(screen, button);
    }
    EXPECT_EQ(rig.dialogs.beeps, 4);
    EXPECT_EQ(rig.dialogs.warnings, QStringList(4, QStringLiteral("回数を選択してからボタンを押してください")));
    EXPECT_TRUE(rig.dialogs.questions.isEmpty());
    // Sound 13 is the one the add test counts once per accepted button, so none of these clicks
    // was accepted.
    EXPECT_EQ(rig.sound.Count(13), 0);
    EXPECT_EQ(Records(kNumbers3).size(), 3u);
}

// A click on a row with no record must neither highlight it nor set a selection; both cases share
// one open screen.
TEST_F(ResultsScreen, BlankRowsTakeNoSelectionBar) {
    struct Case {
        const char* name;
        std::vector<int> numbers;
        std::vector<const char*> blankRows;
    };
    const Case cases[] = {
        {"an empty table", {}, {"Kaisu0", "Number2", "Kaisu4"}},
        {"past the last record", {101, 102}, {"Kaisu2", "MStraight4"}},
    };
    TousenDsp3* screen = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(kNumbers3, c.numbers);
        if (!screen) {
            screen = Open();
        } else {
            // Switching twice returns to NUMBERS3 and reloads its freshly written file, instead of
            // closing and reopening the screen.
            ClickChild(screen, "NumbersKindChange");  // there and back: the table reloads
            ClickChild(screen, "NumbersKindChange");
        }
        for (const char* cell : c.blankRows) ClickChild(screen, cell);
        for (int row = 0; row < 5; ++row) EXPECT_FALSE(screen->RowHighlighted(kNumbers3, row)) << row;
        ClickChild(screen, "UpdateButton");
        // The list is cleared at the end of each case, so exactly one warning means the update
        // click was refused.
        EXPECT_EQ(rig.dialogs.warnings.size(), 1);  // still nothing selected
        rig.dialogs.warnings.clear();
    }
}

TEST_F(ResultsScreen, EveryValueShowsWholeInItsCell) {
    // Write supplies the calendar; its result file is then replaced with two records that have the
    // widest values.
    Write(kNumbers3, {101, 102});
    // The widest values a record can hold: a seven-digit prize as the entry
    // screen takes it, a five-digit draw, and a damaged record's negative prize.
    const DataFolder folder(rig.temp.Path());
    std::vector<TousenRecord> records = {
        {1, kFirstDate + 1, 101, 1234567, 9999999, 0, 0, 1234567},
        {12345, kFirstDate + 2, 102, -2147483647 - 1, 0, 2147483647, 0, 0},  // a draw number not its slot's
    };
    ASSERT_FALSE(ReplaceDataFile(folder, ResultFileName(kNumbers3), PackTousenFile(records)));
    TousenDsp3* screen = Open();
    struct Case {
        int row, column;
        const char* text;
    };
    const Case cases[] = {
        {0, 3, "1,234,567"}, {0, 4, "9,999,999"}, {0, 7, "1,234,567"}, {1, 3, "-2,147,483,648"}, {1, 5, "2,147,483,647"},
        {1, 0, "12345"},
        {0, 0, "1"},  // short texts keep their size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // ASSERT stops at the first wrong text, since a width check on a wrong text would say
        // nothing.
        ASSERT_EQ(screen->CellText(kNumbers3, c.row, c.column), QString::fromUtf8(c.text));
        // Maps a column index to the object name prefix of its labels; the row number is appended,
        // so column 3 of row 1 is MStraight1.
        static const char* const kNames[8] = {"Kaisu", "TDate", "Number", "MStraight", "MBox", "MSetStraight", "MSetBox", "MMini"};
        auto* cell = screen->findChild<QLabel*>(QString::fromLatin1(kNames[c.column]) + QString::number(c.row));
        ASSERT_NE(cell, nullptr);
        // The rendered text must fit inside the label's contents with at least 2 pixels to spare,
        // which is met by shrinking the font of long values.
        EXPECT_LE(QFontMetrics(cell->font()).horizontalAdvance(cell->text()), cell->contentsRect().width() - 2);
        if (c.text == std::string("1")) {
            // A short value keeps the label's normal font size and is not shrunk.
            EXPECT_EQ(cell->font().pixelSize(), PointPixels(17.25));
        }
    }
}

// Eight records with the view at value 2 put draw 4 in row 1, since select_kaisu = value + row + 1
// = 2 + 1 + 1.
TEST_F(ResultsScreen, DeleteAsksThenClearsAndKeepsThePosition) {
    Write(kNumbers3, {101, 102, 103, 104, 105, 106, 107, 108});
    TousenDsp3* screen = Open();
    screen->VScroll1->setValue(2);
    ClickChild(screen, "Kaisu1");  // draw 4
    // The first confirmation is answered No and the second Yes.
    rig.dialogs.answers = {false, true};
    ClickChild(screen, "DelButton");  // No: nothing written, the row stays selected
    // Index 3 is draw 4, and a No leaves its number 104 on disk.
    EXPECT_EQ(Records(kNumbers3)[3].Number, 104);
    EXPECT_EQ(screen->select_kaisu, 4);
    ClickChild(screen, "DelButton");  // Yes
    EXPECT_EQ(rig.dialogs.questions, QStringList(2, QStringLiteral("削除してよろしいですか？")));
    const auto records = Records(kNumbers3);
    // Delete replaces the record with a not-registered record of the same draw and date, so the
    // file keeps its length.
    EXPECT_EQ(records[3], NotRegisteredRecord(4, kFirstDate + 4));
    EXPECT_EQ(screen->VScroll1->value(), 2);
    EXPECT_EQ(screen->CellText(kNumbers3, 1, 2), QStringLiteral(" "));
    EXPECT_EQ(screen->CellText(kNumbers3, 1, 0), QStringLiteral("4"));
    EXPECT_EQ(screen->select_kaisu, -1);
}

// Adding a draw past the last record fills each skipped draw with a not-registered record before
// writing the new one.
TEST_F(ResultsScreen, AddAcrossAGapTypedWithKeysAndPositionKept) {
    Write(kNumbers3, {101, 102, 103});
    TousenDsp3* screen = Open();
    WhenEntryOpens([](TousenSet* entry) {
        EXPECT_EQ(entry->objectName(), QStringLiteral("TousenSet3"));
        // Add mode preselects the draw before the next draw. The calendar file ends on
        // 2026-11-21 (draw 20); start-up extends it by rule, Monday to Friday, so that
        // draw is the one of Friday 2026-12-11, draw 35 (list entry 34).
        EXPECT_EQ(entry->KaisuDateCombo->currentIndex(), 34);
        EXPECT_EQ(entry->KaisuDateCombo->itemText(34), QStringLiteral("第0035回　2026/12/11"));
        EXPECT_EQ(entry->KaisuDateCombo->itemText(5), QStringLiteral("第0006回　2026/11/07"));
        // Index 5 is draw 6; records exist only for draws 1 to 3, so draws 4 and 5 are gaps.
        entry->KaisuDateCombo->setCurrentIndex(5);  // draw 6: three places past the last record
        Type(Field(entry, "NumberText"), QStringLiteral("7"));
        // Return in the number field moves focus to the straight field, the next field in the
        // ring.
        QTest::keyClick(Field(entry, "NumberText"), Qt::Key_Return);
        EXPECT_TRUE(Field(entry, "StraightText")->hasFocus());
        Type(Field(entry, "StraightText"), QStringLiteral("91800"));
        ClickChild(entry, "TourokuButton");
        // A successful registration closes the entry, which lets the blocked AddButton click
        // return.
        EXPECT_FALSE(entry->isVisible());
    });
    ClickChild(screen, "AddButton");
    const auto records = Records(kNumbers3);
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[3], NotRegisteredRecord(4, kFirstDate + 4));
    EXPECT_EQ(records[4], NotRegisteredRecord(5, kFirstDate + 5));
    EXPECT_EQ(records[5], (TousenRecord{6, kFirstDate + 6, 7, 91800, 0, 0, 0, 0}));
    EXPECT_EQ(screen->VScroll1->value(), 0);  // position 0 kept with few records
    // Six records against five rows give a maximum of 1, and the view stays at 0.
    EXPECT_EQ(screen->VScroll1->maximum(), 1);
    EXPECT_EQ(rig.sound.Count(13), 2);  // the add button and the register button
}

// Update opens the entry filled from the selected record and overwrites that record in place.
TEST_F(ResultsScreen, UpdateShowsTheRecordAndOverwritesIt) {
    Write(kNumbers4, {1234, 45, 8});
    Shell().gameKind = kNumbers4;
    TousenDsp3* screen = Open();
    ClickChild(screen, "NumbersKindChange");
    ClickChild(screen, "Kaisu_41");  // draw 2
    WhenEntryOpens([](TousenSet* entry) {
        EXPECT_EQ(entry->objectName(), QStringLiteral("TousenSet4"));
        EXPECT_EQ(Field(entry, "MiniText"), nullptr);
        EXPECT_EQ(entry->KaisuDateCombo->currentIndex(), 1);
        // The fields carry draw 2's record: number 45, box 0 and straight 2000 (1000 × 2).
        EXPECT_EQ(Field(entry, "NumberText")->text(), QStringLiteral("45"));
        EXPECT_EQ(Field(entry, "BoxText")->text(), QStringLiteral("0"));
        EXPECT_EQ(Field(entry, "StraightText")->text(), QStringLiteral("2000"));
        Field(entry, "NumberText")->setText(QStringLiteral("2.5"));  // halves to even: 2
        ClickChild(entry, "TourokuButton");
    });
    ClickChild(screen, "UpdateButton");
    EXPECT_EQ(Records(kNumbers4)[1].Number, 2);
    // The updated record has mini 0, the value a NUMBERS4 entry without a mini field writes.
    EXPECT_EQ(Records(kNumbers4)[1].Mini, 0);
    EXPECT_EQ(screen->CellText(kNumbers4, 1, 2), QStringLiteral("0002"));
}

// Another process changes the result file while the table is open: a delete
// or a registration then writes nothing stale, the table reloads and the user
// is told.
TEST_F(ResultsScreen, WritesNothingStaleAfterTheFileChangedUnderneath) {
    // Both refusals below show a warning that starts with this text; only the prefix is compared.
    const QString changed = QStringLiteral("データファイルが他のプログラムによって変更されていたため、");
    Write(kNumbers3, {101, 102, 103, 104, 105, 106, 107, 108});
    TousenDsp3* screen = Open();

    // The file is shortened to three records; deleting draw 8 then.
    screen->VScroll1->setValue(3);
    ClickChild(screen, "Kaisu4");
    ASSERT_EQ(screen->select_kaisu, 8);
    // The result file is rewritten behind the open screen with three records, so draw 8 no longer
    // exists on disk.
    Write(kNumbers3, {101, 102, 103});
    const auto shortened = Records(kNumbers3);
    rig.dialogs.answers = {true};
    ClickChild(screen, "DelButton");
    // The delete, though confirmed, leaves the shortened file byte-for-byte as read back.
    EXPECT_EQ(Records(kNumbers3), shortened);
    ASSERT_EQ(rig.dialogs.warnings.size(), 1);
    EXPECT_TRUE(rig.dialogs.warnings.last().startsWith(changed)) << rig.dialogs.warnings.last().toStdString();
    EXPECT_EQ(Shell().tables.TousenCount, 3);  // reloaded

    // Draw 2 is corrected outside while the entry screen shows the old value.
    screen->VScroll1->setValue(0);
    ClickChild(screen, "Kaisu1");
    ASSERT_EQ(screen->select_kaisu, 2);
    // The file is changed while the entry still shows 102; if the stale value were written, draw 2
    // would read 102 afterwards.
    WhenEntryOpens([this](TousenSet* entry) {
        EXPECT_EQ(Field(entry, "NumberText")->text(), QStringLiteral("102"));
        Write(kNumbers3, {101, 999, 103});
        ClickChild(entry, "TourokuButton");
        EXPECT_FALSE(entry->isVisible());
    });
    ClickChild(screen, "UpdateButton");
    EXPECT_EQ(Records(kNumbers3)[1].Number, 999);
    ASSERT_EQ(rig.dialogs.warnings.size(), 2);
    EXPECT_TRUE(rig.dialogs.warnings.last().startsWith(changed)) << rig.dialogs.warnings.last().toStdString();
    // After the reload the table shows the value from the changed file.
    EXPECT_EQ(screen->CellText(kNumbers3, 1, 2), QStringLiteral("999"));
}

// The entry screen alone, on the NUMBERS3 results loaded as the table leaves them.
class EntryScreen : public ResultsScreen {
protected:
    // Loads the calendar and the NUMBERS3 results into the shell's tables, which a results screen
    // would otherwise do, and then shows an entry. In these tests funcFlag 1 acts as add mode, and
    // 2 with `selected` acts as an update of that draw. Each call replaces the previous entry,
    // which the unique_ptr destroys.
    TousenSet* Make(int funcFlag, int selected = -1) {
        Shell().tables.LoadCalendar(Shell().folder);
        Shell().tables.LoadResults(Shell().folder, kNumbers3, TableSizing::FileSize);
        entry = std::make_unique<TousenSet>(kNumbers3, funcFlag, selected);
        entry->show();
        QApplication::setActiveWindow(entry.get());
        return entry.get();
    }
    void Register() { ClickChild(entry.get(), "TourokuButton"); }
    std::unique_ptr<TousenSet> entry;
};

// Each case gets a fresh add-mode entry and sets the fields directly, which bypasses the key
// filter. The register click must beep, show the case's warning and leave the entry and its text
// as they were.
TEST_F(EntryScreen, ChecksAndTheirMessages) {
    Write(kNumbers3, {101, 102, 103});
    struct Case {
        const char* number;
        const char* prize;
        int draw;  // list index
        const char* message;
    };
    const Case cases[] = {
        {"", "", 3, "当選数字を入力してください"},
        {"1.2.3", "", 3, "数字を入力してください"},
        {".", "", 3, "数字を入力してください"},
        {"-5", "", 3, "数字を入力してください"},
        {"1000", "", 3, "当選数字は、3桁以内で入力してください"},
        {"999.5", "", 3, "当選数字は、3桁以内で入力してください"},
        {"12", "12,000", 3, "金額は、数字だけで入力してください"},
        {"12", "3000000000", 3, "金額は、2147483647円以内で入力してください"},
        {"12", "", 1, "既に登録されています"},
        {"12", "", -1, "回数・抽選年月日を選択してください"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TousenSet* e = Make(1);
        e->KaisuDateCombo->setCurrentIndex(c.draw);
        Field(e, "NumberText")->setText(QString::fromUtf8(c.number));  // as pasted
        Field(e, "BoxText")->setText(QString::fromUtf8(c.prize));
        const int beeps = rig.dialogs.beeps;
        Register();
        EXPECT_EQ(rig.dialogs.beeps, beeps + 1);
        EXPECT_EQ(rig.dialogs.warnings.last(), QString::fromUtf8(c.message));
        EXPECT_TRUE(e->isVisible());  // the input stays for correction
        EXPECT_EQ(Field(e, "NumberText")->text(), QString::fromUtf8(c.number));
    }
    // No refused case wrote anything, so the three records remain.
    EXPECT_EQ(Records(kNumbers3).size(), 3u);
}

// The number and prizes are rounded half to even: 1.5 and 2.5 both give 2, and "12." gives 12. The
// box "2.5" likewise gives 2, and prizes left empty are stored as 0.
TEST_F(EntryScreen, RoundsHalvesToEvenAndTreatsEmptyPrizesAsZero) {
    Write(kNumbers3, {101, 102, 103});
    for (const auto& [typed, stored] : {std::pair{"1.5", 2}, std::pair{"2.5", 2}, std::pair{"999", 999}, std::pair{"12.", 12}}) {
        SCOPED_TRACE(typed);
        // Update mode on draw 2, the second record, whose index in Records is 1.
        TousenSet* e = Make(2, 2);
        Field(e, "NumberText")->setText(QString::fromLatin1(typed));
        for (const char* prize : {"StraightText", "BoxText", "SetStraightText", "SetBoxText", "MiniText"}) {
            Field(e, prize)->clear();
        }
        Field(e, "BoxText")->setText(QStringLiteral("2.5"));
        Register();
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(Records(kNumbers3)[1], (TousenRecord{2, kFirstDate + 2, static_cast<std::int16_t>(stored), 0, 2, 0, 0, 0}));
    }
}

// Typing is filtered key by key: anything but a digit or a full stop beeps and is dropped, and
// length limits are enforced with a beep.
TEST_F(EntryScreen, KeysLimitsAndTheFieldRing) {
    Write(kNumbers3, {101});
    TousenSet* e = Make(1);
    QLineEdit* number = Field(e, "NumberText");
    // Both the letter and the minus sign are refused, giving two beeps.
    Type(number, QStringLiteral("1a2-3"));  // letters and signs beep and are dropped
    EXPECT_EQ(number->text(), QStringLiteral("123"));
    EXPECT_EQ(rig.dialogs.beeps, 2);
    Type(number, QStringLiteral("4"));  // a fourth digit
    EXPECT_EQ(number->text(), QStringLiteral("123"));
    EXPECT_EQ(rig.dialogs.beeps, 3);
    QTest::keyClick(number, Qt::Key_Backspace);  // always accepted
    EXPECT_EQ(number->text(), QStringLiteral("12"));
    // With three characters in the field the next digit is refused, whether the third character is
    // a digit or the full stop.
    Type(number, QStringLiteral(".5"));  // the full stop passes, then the limit holds
    EXPECT_EQ(number->text(), QStringLiteral("12."));
    EXPECT_EQ(rig.dialogs.beeps, 4);

    QLineEdit* straight = Field(e, "StraightText");
    // Prize fields take at most seven characters, so nine digits typed leave the first seven.
    Type(straight, QStringLiteral("123456789"));
    EXPECT_EQ(straight->text(), QStringLiteral("1234567"));

    // Down and Up move through the ring; Enter in the last field goes back to the first.
    number->setFocus();
    // Up from the first field wraps to the last field, the mini prize.
    QTest::keyClick(number, Qt::Key_Up);
    EXPECT_TRUE(Field(e, "MiniText")->hasFocus());
    QTest::keyClick(Field(e, "MiniText"), Qt::Key_Return);
    EXPECT_TRUE(number->hasFocus());
    QTest::keyClick(number, Qt::Key_Down);
    EXPECT_TRUE(straight->hasFocus());
}

TEST_F(EntryScreen, KeysThatTypeNoCharacterKeepTheirMeaning) {
    Write(kNumbers3, {101});
    // Stays keeps focus in the number field, MovesOn moves focus elsewhere, and Closes hides the
    // entry.
    enum After { Stays, MovesOn, Closes };
    struct Case {
        const char* what;
        const char* start;  // the winning number field's text
        int selectFrom, selectLength;  // selection, or the cursor at selectFrom when the length is 0
        TypingStep step;
        const char* text;  // the field's text afterwards
        int beeps;
        After after;
    };
    // Each case is a single TypingStep given to Apply. Full-width digits and the full-width full
    // stop are entered as their ASCII forms, and the cases named for an input method set the
    // step's third member. A multi-character commit that would pass the three-character limit is
    // refused whole, with one beep.
    const Case cases[] = {
        {"Tab in a full field", "123", 3, 0, {Qt::Key_Tab, u"\t"}, "123", 0, MovesOn},
        {"Backtab in a full field", "123", 3, 0, {Qt::Key_Backtab, u"\t", false, Qt::ShiftModifier}, "123", 0, MovesOn},
        {"Delete as X sends it", "123", 0, 0, {Qt::Key_Delete, u"\x7f"}, "23", 0, Stays},
        {"Backspace", "123", 3, 0, {Qt::Key_Backspace, u"\b"}, "12", 0, Stays},
        {"Left arrow", "123", 3, 0, {Qt::Key_Left, u""}, "123", 0, Stays},
        {"Escape", "123", 3, 0, {Qt::Key_Escape, u"\x1b"}, "123", 0, Closes},
        {"Enter", "123", 3, 0, {Qt::Key_Return, u"\r"}, "123", 0, MovesOn},
        {"a digit over the whole text", "123", 0, 3, {Qt::Key_5, u"5"}, "5", 0, Stays},
        {"a digit over part of it", "123", 1, 1, {Qt::Key_5, u"5"}, "153", 0, Stays},
        {"a fourth digit", "123", 3, 0, {Qt::Key_4, u"4"}, "123", 1, Stays},
        {"a letter", "", 0, 0, {Qt::Key_A, u"a"}, "", 1, Stays},
        {"a full-width digit", "12", 2, 0, {0, u"５"}, "125", 0, Stays},
        {"a full-width digit in a full field", "123", 3, 0, {0, u"５"}, "123", 1, Stays},
        {"a full-width full stop", "12", 2, 0, {0, u"．"}, "12.", 0, Stays},
        {"an input method's full-width digits", "", 0, 0, {0, u"１２", true}, "12", 0, Stays},
        {"an input method's digits over the selection", "123", 0, 3, {0, u"７８９", true}, "789", 0, Stays},
        {"an input method's digits past the limit", "12", 2, 0, {0, u"３４", true}, "12", 1, Stays},
        {"an input method's kana", "", 0, 0, {0, u"ご", true}, "", 1, Stays},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TousenSet* e = Make(1);
        QLineEdit* number = Field(e, "NumberText");
        number->setFocus();
        number->setText(QString::fromLatin1(c.start));
        // A zero length means no selection, only the cursor placed at selectFrom.
        if (c.selectLength > 0) {
            number->setSelection(c.selectFrom, c.selectLength);
        } else {
            number->setCursorPosition(c.selectFrom);
        }
        const int beeps = rig.dialogs.beeps;
        Apply(number, c.step);
        EXPECT_EQ(number->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(rig.dialogs.beeps - beeps, c.beeps);
        EXPECT_EQ(e->isVisible(), c.after != Closes);
        if (c.after != Closes) {
            // The focus check only applies while the entry is still shown.
            EXPECT_EQ(number->hasFocus(), c.after == Stays);
        }
    }
}

// Pasted full-width text is read as digits at registration: the number is 456, and the box
// "1234.5" rounds half to even to 1234.
TEST_F(EntryScreen, FullWidthDigitsRegisterAsDigits) {
    Write(kNumbers3, {101});
    TousenSet* e = Make(1);
    // Index 1 is draw 2, which has no record yet, so the add appends it.
    e->KaisuDateCombo->setCurrentIndex(1);
    Field(e, "NumberText")->setText(QStringLiteral("４５６"));  // as pasted
    Field(e, "BoxText")->setText(QStringLiteral("１２３４．５"));
    Register();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(Records(kNumbers3)[1], (TousenRecord{2, kFirstDate + 2, 456, 0, 1234, 0, 0, 0}));
}

TEST_F(EntryScreen, AddModePreselection) {
    struct Case {
        double today;
        int index;
    };
    // 20 calendar draws from 2026-11-02 (46328) to 2026-11-21 (46347).
    const Case cases[] = {
        {46340.0, 11},   // today is draw 13's day: the draw before it, draw 12
        {46328.0, -1},   // today is the first draw: nothing before it
        {46400.0, 19},   // no draw from today on: the last calendar draw
    };
    Write(kNumbers3, {101});
    for (const auto& c : cases) {
        // The preselection is computed when the entry is built, so `today` is set before each
        // Make.
        Shell().today = c.today;
        EXPECT_EQ(Make(1)->KaisuDateCombo->currentIndex(), c.index) << c.today;
    }
}

// Registering a draw known only from the calendar extended in memory first writes the missing
// draws to the calendar file, then fills the result gaps.
TEST_F(EntryScreen, ADrawThatOnlyTheCalendarInMemoryReachesIsDatedInTheFileFirst) {
    Write(kNumbers3, {101});
    // The calendar file ends on 2026-11-21 (draw 20); it went on by rule in memory only.
    LoadCalendarAhead(Shell());
    Shell().tables.LoadResults(Shell().folder, kNumbers3, TableSizing::FileSize);
    // The entry is built directly, not with Make, because Make reloads the calendar from the file
    // and would lose the draws added in memory.
    entry = std::make_unique<TousenSet>(kNumbers3, 1, -1);
    entry->show();
    // Index 22 is draw 23, three draws past the file's last calendar draw.
    entry->KaisuDateCombo->setCurrentIndex(22);  // draw 23, Wednesday 2026-11-25
    Field(entry.get(), "NumberText")->setText(QStringLiteral("321"));
    Register();
    EXPECT_FALSE(entry->isVisible());
    LotteryTables file;
    file.LoadCalendar(DataFolder(rig.temp.Path()));
    // The calendar file now holds draws 21 to 23, dated as in memory.
    ASSERT_EQ(file.TyusenCount, 23);
    const char* const added[] = {"2026/11/23", "2026/11/24", "2026/11/25"};
    for (int k = 21; k <= 23; ++k) EXPECT_EQ(FormatOleDate(file.DrawDate(k)), added[k - 21]);
    const auto records = Records(kNumbers3);
    ASSERT_EQ(records.size(), 23u);
    // Draws 21 and 22 become not-registered records dated from the calendar file, and draw 23
    // holds the number.
    EXPECT_EQ(records[20], NotRegisteredRecord(21, file.DrawDate(21)));
    EXPECT_EQ(records[22].TDate, file.DrawDate(23));
    EXPECT_EQ(records[22].Number, 321);
}

TEST_F(EntryScreen, AFailedWriteSaysSoAndKeepsTheInput) {
    Write(kNumbers3, {101});
    TousenSet* e = Make(1);
    // The result file's name is taken by a folder: the write cannot succeed.
    std::filesystem::remove(rig.temp.Path() / "Tousen.Dat");
    std::filesystem::create_directory(rig.temp.Path() / "Tousen.Dat");
    // Index 4 is draw 5, beyond the single record, so the add would write the file.
    e->KaisuDateCombo->setCurrentIndex(4);
    Field(e, "NumberText")->setText(QStringLiteral("321"));
    Register();
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(rig.dialogs.warnings.last().startsWith(QStringLiteral("結果を保存できませんでした")));
    // A failed write keeps the entry open with the typed value, ready to retry.
    EXPECT_EQ(Field(e, "NumberText")->text(), QStringLiteral("321"));
}

}  // namespace

namespace {

// The compact variant multiplies cell rectangles by the horizontal and vertical factors, and
// leaves the panel, the print button and the scroll bar at fixed rectangles.
TEST_F(ResultsScreen, CompactVariantScalesCellsAndPinsTheRest) {
    Write(kNumbers3, {101});
    TousenDsp3* screen = Open();
    auto* cell = screen->findChild<QLabel*>(QStringLiteral("MStraight3"));  // 192, 88 + 96, 81 x 33
    screen->ApplyCompactVariant(1.25, 1.5);
    // The x of 192 becomes 240, and the y of 184 (88 + 96) becomes 276 under 1.5; the width rounds
    // 101.25 down to 101, and the height 49.5 becomes 50.
    EXPECT_EQ(cell->geometry(), QRect(240, 276, 101, 50));  // 81 x 1.25 = 101.25; 33 x 1.5 = 49.5 -> 50 (even)
    EXPECT_EQ(cell->font().pixelSize(), 19);  // 14 points at 96 dpi
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("Numbers3Panel"))->geometry(), QRect(24, 112, 577, 252));
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("PrintButton"))->geometry(), QRect(384, 366, 116, 69));
    // The scroll bar's rectangle is checked as fixed, like the panel and the print button,
    // independent of the factors.
    EXPECT_EQ(screen->VScroll1->geometry(), QRect(601, 145, 17, 217));
}

}  // namespace
