/*
 * Exercises the prediction screen (YosoDsp) through a ShellRig: each test writes a generated draw
 * calendar and result files into the rig's temp folder, opens the screen from the main menu, and
 * drives it with clicks, keys and timers. It then checks screen state, the sound clips played,
 * labels and written files. The fixture's clock is a plain field that only moves when a test or a
 * Meanwhile timer moves it, so every wait a run makes on time is under the test's control.
 * EngineNumbers recomputes predictions straight from the core engine, so the screen's numbers can
 * be compared with them. Later groups cover the back-test window, the method dialog's compact
 * layout, closing the screen mid-run and how the thinking wait reads the clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <thread>

#include <QLabel>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <functional>

#include <QComboBox>

#include "BackTest.h"
#include "BackTestWindow.h"
#include "GeneratorWindow.h"
#include "GraphControl.h"
#include "HistoryTools.h"
#include "LotteryFiles.h"
#include "OnModal.h"
#include "TicketBook.h"
#include "WindowLook.h"
#include "LotteryTables.h"
#include "MainForm.h"
#include "ScreenFactory.h"
#include "ShellRig.h"
#include "YosoDsp.h"
#include "YosoSelectDialog.h"

using namespace digitrove;

namespace {

// Calendar of 1000 draws from 2000-01-03 (36528), one a day; results for draws
// 1..899; today is draw 900's day.
constexpr double kFirstDate = 36527.0;

// Fixture shared by every test here: SetUp writes the default data and timing, helpers open the
// screen and answer its dialogs, and TearDown deletes every timer the helpers started.
class PredictionScreen : public testing::Test {
protected:
    // Default world: results for draws 1..899, all registered, and today set to the calendar date
    // of draw 900, so the screen opens on target draw 900.
    void SetUp() override {
        Write({});
        Shell().today = kFirstDate + 900;
        // All animation ticks are 1 ms, so a run's stages follow each other as fast as the event
        // loop allows once the clock lets them.
        Shell().timing.figureTickMs = Shell().timing.thinkingTickMs = Shell().timing.dropTickMs = 1;
        Shell().timing.blinkMs = 1;
        // The screen reads time only through `now`. A test that starts no Meanwhile timer and
        // never sets `now` keeps it fixed at 0.
        Shell().clock = [this] { return now; };
        Shell().screenFactory = &MakeMainScreen;
    }
    // Draws 1..undated have neither a date nor a result (a history begun later).
    void Write(const std::vector<int>& unregistered, int records = 899, int calendarDraws = 1000, int undated = 0) {
        // Both files are replaced in the rig's temp folder, which the screen loads from on opening
        // or on a game switch.
        const DataFolder folder(rig.temp.Path());
        std::vector<double> calendar;
        // Entry k is dated kFirstDate + k, so draw 900 falls on kFirstDate + 900, the date SetUp
        // uses as today. The first `undated` entries get kNoDrawDate instead.
        for (int k = 1; k <= calendarDraws; ++k) calendar.push_back(k <= undated ? kNoDrawDate : kFirstDate + k);
        // A false return is what every caller here expects on success. An ASSERT inside this void
        // helper only leaves the helper, so a failed write is reported but the test goes on.
        ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(calendar)));
        for (const GameKind kind : {kNumbers3, kNumbers4}) {
            std::vector<TousenRecord> rows;
            // Seeding with the game kind gives each game its own sequence, and the same one on
            // every run, so the screen and EngineNumbers see identical histories.
            unsigned x = kind;
            for (int k = 1; k <= records; ++k) {
                // One linear congruential step per draw keeps the numbers deterministic without
                // any library random source.
                x = x * 1103515245u + 12345u;
                // A draw counts as missing either because it is in the undated head or because it
                // was listed. Missing rows keep their row but store -1 as the number.
                const bool missing =
                    k <= undated || std::find(unregistered.begin(), unregistered.end(), k) != unregistered.end();
                // The number is taken from bits above the lowest eight, reduced to 0..999 for
                // NUMBERS3 or 0..9999 for NUMBERS4.
                rows.push_back({static_cast<std::int16_t>(k), k <= undated ? kNoDrawDate : kFirstDate + k,
                                static_cast<std::int16_t>(missing ? -1 : static_cast<int>((x >> 8) % (kind == kNumbers3 ? 1000u : 10000u))),
                                100, 10, 50, 5, 0});
            }
            ASSERT_FALSE(ReplaceDataFile(folder, ResultFileName(kind), PackTousenFile(rows)));
        }
    }
    // Starts the rig's menu, presses its first command button and takes the screen it opened. The
    // sound log is cleared so Clips reports only what the test itself causes.
    YosoDsp* Open() {
        MainForm* menu = rig.StartUp();
        ClickChild(menu, "CmdButton0");
        auto* screen = qobject_cast<YosoDsp*>(menu->OpenScreen());
        EXPECT_NE(screen, nullptr);
        rig.sound.Clear();
        return screen;
    }
    // While `pred` holds, the clock runs a second every millisecond; `act` runs once when it first holds.
    void Meanwhile(std::function<bool()> when, std::function<void()> act) {
        auto* timer = new QTimer(qApp);
        auto done = std::make_shared<bool>(false);
        QObject::connect(timer, &QTimer::timeout, [this, timer, when, act, done] {
            // Each 1 ms tick adds a clock second. The thinking wait, which needs more than six
            // seconds of clock, therefore passes after a few ticks.
            now += 1000;
            if (!*done && when()) {
                *done = true;
                act();
            }
        });
        // Also scheduled for deletion if the application object goes first.
        QObject::connect(qApp, &QObject::destroyed, timer, &QObject::deleteLater);
        timer->start(1);
        timers.push_back(timer);
    }
    // Answers the method dialog as soon as it is open.
    void AnswerDialog(int option, bool predict) {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, [poll, option, predict] {
            auto* dialog = qobject_cast<YosoSelectDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            poll->stop();
            poll->deleteLater();
            // Options are 0-based while methods are 1-based: AnswerDialog(c.method - 1, …) picks
            // method 1 with option 0. An option of -1 leaves the preselected one.
            if (option >= 0) dialog->Option1[static_cast<std::size_t>(option)]->setChecked(true);
            ClickChild(dialog, predict ? "YosoButton" : "ReturnButton");
        });
        poll->start(1);
        answers.push_back(poll);  // an answer never asked for goes with the test
    }
    // Clip ids in the order they were played since the last Clear.
    std::vector<int> Clips() const {
        std::vector<int> ids;
        for (const auto& p : rig.sound.Plays()) ids.push_back(p.id);
        return ids;
    }
    // Builds the same chain the screen uses, loading results from the files Write produced. For
    // NUMBERS4 the method is ignored. For NUMBERS3, method 1 is straight/mini and otherwise
    // PredictBox is called, with its flag true only for method 3.
    YosoNumbers EngineNumbers(GameKind kind, int method, int target) {
        LotteryTables tables;
        tables.LoadResults(DataFolder(rig.temp.Path()), kind, TableSizing::FileSize);
        StatsEngine stats(tables);
        PredictionEngine engine(tables, stats);
        YosoNumbers numbers{};
        if (kind == kNumbers4) {
            engine.PredictNumbers4(target, numbers);
        } else if (method == 1) {
            engine.PredictStraightMini(target, numbers);
        } else {
            engine.PredictBox(target, method == 3, numbers);
        }
        return numbers;
    }
    // The named child must exist; the lookup result is used without a check.
    bool Visible(YosoDsp* screen, const char* name) {
        return screen->findChild<QWidget*>(QString::fromLatin1(name))->isVisible();
    }
    // An answer poll that already found its dialog has deleted itself and its QPointer reads null.
    // Deleting null does nothing, so only unanswered polls are freed.
    void TearDown() override {
        for (QTimer* t : timers) delete t;
        for (const QPointer<QTimer>& t : answers) delete t.data();
    }

    ShellRig rig;
    // Milliseconds on the fake clock handed to the screen, starting at 0.
    qint64 now = 0;
    std::vector<QTimer*> timers;
    // Guarded pointers, because answered polls delete themselves before TearDown runs.
    std::vector<QPointer<QTimer>> answers;
};

TEST_F(PredictionScreen, CompletedRunsShowTheEnginesNumbers) {
    // One completed run per case: game, method, the clips expected from the click on, and the
    // title suffix shown afterwards.
    struct Case {
        GameKind kind;
        int method;
        std::vector<int> clips;
        QString suffix;
    };
    // The NUMBERS3 cases start with two 13 clips, which the cancelled-dialog test shows come from
    // the method dialog itself. NUMBERS4 opens no dialog and plays only the run's clips.
    const Case cases[] = {
        {kNumbers3, 1, {13, 13, 20, 21, 22, 23}, QStringLiteral(" （ストレート＆ミニ）")},
        {kNumbers3, 2, {13, 13, 20, 21, 22, 23}, QStringLiteral(" （ボックス ゾロ目以外）")},
        {kNumbers3, 3, {13, 13, 20, 21, 22, 23}, QStringLiteral(" （ボックス ゾロ目のみ）")},
        {kNumbers4, 0, {20, 21, 22, 23}, QString()},
    };
    YosoDsp* screen = Open();
    // Opening with today on draw 900's date and results up to 899 makes 900 the target.
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("TyusenKaisu"))->text(), QStringLiteral("第900回"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("TyusenDate"))->text(), QStringLiteral("2002/06/20"));
    // A predicate that never holds keeps the clock moving for all four runs without acting.
    Meanwhile([] { return false; }, [] {});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.method);
        // The cases go NUMBERS3 three times, then NUMBERS4, so the game switches at most once.
        if (Shell().gameKind != c.kind) ClickChild(screen, "NumbersKindChange");
        rig.sound.Clear();
        // The answer has to be queued before the click, because the click opens the modal dialog.
        if (c.kind == kNumbers3) AnswerDialog(c.method - 1, true);
        ClickChild(screen, "YosoButton");
        // YosoState 4 right after the click means the whole run, through every stage, finished
        // inside it.
        EXPECT_EQ(screen->YosoState, 4);
        EXPECT_EQ(Clips(), c.clips);
        EXPECT_EQ(screen->windowTitle(), QStringLiteral("Digitrove！Ver.1.43") + c.suffix);
        EXPECT_TRUE(Visible(screen, "PrintButton"));
        const YosoNumbers expected = EngineNumbers(c.kind, c.method, 900);
        EXPECT_EQ(screen->yosoNumbers, expected);
        for (int r = 0; r < 10; ++r) {
            // Split into the digits shown per row. For example n = 47 in NUMBERS3 gives 0, 4, 7
            // and -1 in the unused fourth column, while 1234 in NUMBERS4 gives 1, 2, 3, 4.
            const int n = expected[static_cast<std::size_t>(r)];
            const std::vector<int> digits = c.kind == kNumbers3
                ? std::vector<int>{n / 100, n / 10 % 10, n % 10, -1}
                : std::vector<int>{n / 1000, n / 100 % 10, n / 10 % 10, n % 10};
            for (int j = 0; j < 4; ++j) EXPECT_EQ(screen->ShownDigit(r, j), digits[static_cast<std::size_t>(j)]) << r << "," << j;
        }
    }
}

TEST_F(PredictionScreen, CancelledDialogChangesNothing) {
    YosoDsp* screen = Open();
    // Option -1 with predict false presses the dialog's return button without changing the choice.
    AnswerDialog(-1, false);
    ClickChild(screen, "YosoButton");
    // Only the dialog's own two clips play, and nothing of a run follows.
    EXPECT_EQ(Clips(), (std::vector<int>{13, 13}));
    EXPECT_FALSE(Visible(screen, "PrintButton"));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Digitrove！Ver.1.43"));
    EXPECT_EQ(screen->YosoState, 0);
}

TEST_F(PredictionScreen, AnArrowDuringThinkingEndsTheRunWithClip30) {
    YosoDsp* screen = Open();
    Shell().gameKind = kNumbers3;
    AnswerDialog(0, true);
    // As soon as thinking starts, the right arrow is pressed.
    Meanwhile([screen] { return screen->YosoState == 1; }, [screen] { ClickChild(screen, "ImageRight"); });
    ClickChild(screen, "YosoButton");
    const std::vector<int> clips = Clips();
    // The run ends with clip 30 and never reaches clip 21. The arrow still takes effect, moving
    // the target from 900 to 901.
    EXPECT_EQ(clips.back(), 30);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), 21), 0);
    EXPECT_TRUE(Visible(screen, "PrintButton"));
    EXPECT_EQ(screen->YosoState, 0);
    EXPECT_TRUE(Visible(screen, "ImageMsgYoso"));
    EXPECT_EQ(Shell().tables.NextDrawIndex, 901);
}

TEST_F(PredictionScreen, GameSwitchWhileDigitsDropOnlyBeeps) {
    YosoDsp* screen = Open();
    // Switching to NUMBERS4 first means the click below runs without a method dialog.
    ClickChild(screen, "NumbersKindChange");  // NUMBERS4: no dialog
    int beepsDuring = -1;
    // In the digit-drop stage (state 3) a game switch is refused with one beep, and the game stays
    // NUMBERS4.
    Meanwhile([screen] { return screen->YosoState == 3; }, [&, screen] {
        const int before = rig.dialogs.beeps;
        ClickChild(screen, "NumbersKindChange");
        beepsDuring = rig.dialogs.beeps - before;
        EXPECT_EQ(Shell().gameKind, kNumbers4);
    });
    ClickChild(screen, "YosoButton");
    EXPECT_EQ(beepsDuring, 1);
    EXPECT_EQ(screen->YosoState, 4);
    EXPECT_EQ(Clips().back(), 23);
}

TEST_F(PredictionScreen, ReturnBeepsDuringARun) {
    YosoDsp* screen = Open();
    ClickChild(screen, "NumbersKindChange");
    int beeps = -1;
    // The return button pressed during thinking only beeps, and the screen stays open.
    Meanwhile([screen] { return screen->YosoState == 1; }, [&, screen] {
        ClickChild(screen, "ReturnButton");
        beeps = rig.dialogs.beeps;
    });
    ClickChild(screen, "YosoButton");
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(screen->isVisible());
}

// The generator button opens the generator on the screen's game and target
// draw, and only beeps while the show runs.
TEST_F(PredictionScreen, GeneratorButtonOpensTheGeneratorAndBeepsDuringARun) {
    YosoDsp* screen = Open();
    for (const GameKind game : {kNumbers3, kNumbers4}) {
        // For each game, the generator opened from the screen must start on that game and list the
        // target draw as its second source entry.
        if (Shell().gameKind != game) ClickChild(screen, "NumbersKindChange");
        bool opened = false;
        // The handler is registered before the click because the click opens the generator
        // modally. Escape closes it so the click can return.
        OnModal(QStringLiteral("GeneratorWindow"), [&](QWidget* w) {
            auto* generator = qobject_cast<GeneratorWindow*>(w);
            ASSERT_NE(generator, nullptr);
            opened = true;
            EXPECT_EQ(generator->Kind(), game);
            EXPECT_TRUE(generator->Source->itemText(1).contains(QString::number(Shell().tables.NextDrawIndex)));
            QTest::keyClick(w, Qt::Key_Escape);
        });
        ClickChild(screen, "GeneratorButton");
        EXPECT_TRUE(opened);
    }
    int beeps = -1;
    // During a run the same button beeps once instead of opening anything.
    Meanwhile([screen] { return screen->YosoState == 1; }, [&, screen] {
        const int before = rig.dialogs.beeps;
        ClickChild(screen, "GeneratorButton");
        beeps = rig.dialogs.beeps - before;
    });
    ClickChild(screen, "YosoButton");
    EXPECT_EQ(beeps, 1);
}

// The generator's chosen numbers go into the ticket book through its add dialog,
// one ticket each, for the draws and count given there.
TEST_F(PredictionScreen, GeneratedNumbersGoIntoTheTicketBook) {
    YosoDsp* screen = Open();
    if (Shell().gameKind != kNumbers4) ClickChild(screen, "NumbersKindChange");
    std::vector<int> chosen;
    bool asked = false;
    OnModal(QStringLiteral("GeneratorWindow"), [&](QWidget* w) {
        auto* generator = qobject_cast<GeneratorWindow*>(w);
        ASSERT_NE(generator, nullptr);
        // Filling the digit filter triggers the list to refill; the wait expects 24 rows within
        // five seconds.
        generator->Contains->setText(QStringLiteral("1234"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return generator->Numbers->count() == 24; }, 5000));
        // Rows 0, 5 and 23 are selected, and their numbers recorded in that order, which is the
        // order the book must hold them in.
        for (int row : {0, 5, 23}) {
            generator->Numbers->item(row)->setSelected(true);
            chosen.push_back(generator->Numbers->item(row)->text().toInt());
        }
        // The add dialog opens from inside the generator's modal loop, so its handler is set up
        // inside the generator's handler, before BookButton is pressed.
        OnModal(QStringLiteral("AddTicketsDialog"), [&](QWidget* d) {
            asked = true;
            d->findChild<QSpinBox*>(QStringLiteral("FirstDraw"))->setValue(950);
            d->findChild<QSpinBox*>(QStringLiteral("LastDraw"))->setValue(951);
            d->findChild<QSpinBox*>(QStringLiteral("Count"))->setValue(2);
            // Return in the count box accepts the dialog with draws 950..951 and count 2.
            QTest::keyClick(d->findChild<QSpinBox*>(QStringLiteral("Count")), Qt::Key_Return);
        });
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BookButton")), Qt::LeftButton);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    ClickChild(screen, "GeneratorButton");
    ASSERT_TRUE(asked);
    TicketBook book;
    // The book is read back from disk, so the test checks what was saved, not what the screen
    // holds. A false return is success, as with ReplaceDataFile.
    ASSERT_FALSE(LoadTicketBook(DataFolder(rig.temp.Path()), book));
    ASSERT_EQ(book.tickets.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Ticket& t = book.tickets[i];
        EXPECT_EQ(t.game, kNumbers4);
        EXPECT_EQ(t.number, chosen[i]);
        EXPECT_EQ(t.firstDraw, 950);
        EXPECT_EQ(t.lastDraw, 951);
        EXPECT_EQ(t.count, 2);
    }
}

TEST_F(PredictionScreen, ArrowLimitsAndTheNotRegisteredWarning) {
    // Draw 5's result is missing while its date exists, which puts a missing result before target
    // 900.
    Write({5});
    YosoDsp* screen = Open();
    EXPECT_TRUE(screen->NotrkOn);  // draw 5 before the target 900 lacks its result
    QTest::qWait(10);
    ClickChild(screen, "ImageLeft");
    // The left arrow steps the target from 900 to 899, with one clip 11.
    EXPECT_EQ(Shell().tables.NextDrawIndex, 899);
    EXPECT_EQ(rig.sound.Count(11), 1);

    // Rewriting the data changes nothing until the tables reload, and switching the game there and
    // back forces that reload.
    Write({});
    ClickChild(screen, "NumbersKindChange");
    ClickChild(screen, "NumbersKindChange");  // reloaded at full size: every draw registered
    EXPECT_FALSE(screen->NotrkOn);
    // 200 presses try to go well past the calendar; the target stops at 1000, the last calendar
    // draw.
    for (int i = 0; i < 200; ++i) ClickChild(screen, "ImageRight");
    EXPECT_EQ(Shell().tables.NextDrawIndex, 1000);  // stops at 1000
    EXPECT_TRUE(screen->NotrkOn);  // past the last result + 1
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("TyusenKaisu"))->text(), QStringLiteral("第1000回"));
    // Stepping left stops at 100, however many presses follow.
    for (int i = 0; i < 1000; ++i) ClickChild(screen, "ImageLeft");
    EXPECT_EQ(Shell().tables.NextDrawIndex, 100);  // stops at 100
    EXPECT_FALSE(screen->NotrkOn);
}

TEST_F(PredictionScreen, DrawsWithoutADateDoNotCountAsMissingResults) {
    // The first three draws have neither a date nor a result.
    Write({}, 899, 1000, 3);
    YosoDsp* screen = Open();
    // Those undated draws do not switch the warning on.
    EXPECT_FALSE(screen->NotrkOn);
    Write({5}, 899, 1000, 3);
    ClickChild(screen, "NumbersKindChange");
    ClickChild(screen, "NumbersKindChange");
    EXPECT_TRUE(screen->NotrkOn);  // a dated draw without its result still counts
}

TEST_F(PredictionScreen, TheRightArrowReachesTheDrawsOfALongHistory) {
    // 1200 results and a 1300-draw calendar, with today on draw 1201's date.
    Write({}, 1200, 1300);
    Shell().today = kFirstDate + 1201;
    YosoDsp* screen = Open();
    ASSERT_EQ(Shell().tables.NextDrawIndex, 1201);
    for (int i = 0; i < 5; ++i) ClickChild(screen, "ImageLeft");
    EXPECT_EQ(Shell().tables.NextDrawIndex, 1196);
    // The right arrow stops at 1201, the first draw after the last result, although the calendar
    // goes on to 1300.
    for (int i = 0; i < 300; ++i) ClickChild(screen, "ImageRight");
    EXPECT_EQ(Shell().tables.NextDrawIndex, 1201);  // back to the next draw, no further
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("TyusenKaisu"))->text(), QStringLiteral("第1201回"));
}

TEST_F(PredictionScreen, TodaysDrawWithItsResultGivesWayToTheNextOne) {
    // Results now include draw 900, which falls on today.
    Write({}, 900);  // draw 900, today's, already has its result
    YosoDsp* screen = Open();
    // Because today's draw already has its result, the screen opens on 901, and stepping right
    // still reaches the calendar's end at 1000.
    EXPECT_EQ(Shell().tables.NextDrawIndex, 901);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("TyusenKaisu"))->text(), QStringLiteral("第901回"));
    for (int i = 0; i < 300; ++i) ClickChild(screen, "ImageRight");
    EXPECT_EQ(Shell().tables.NextDrawIndex, 1000);
}

TEST_F(PredictionScreen, AnEmptyHistoryExplainsInsteadOfProposing) {
    // Zero result rows for both games, while the calendar stays complete.
    Write({}, 0);
    YosoDsp* screen = Open();
    for (const GameKind kind : {kNumbers3, kNumbers4}) {
        SCOPED_TRACE(kind);
        if (Shell().gameKind != kind) ClickChild(screen, "NumbersKindChange");
        rig.dialogs.warnings.clear();
        rig.sound.Clear();
        // Queued in case the method dialog appears; it never does here. The poll keeps running
        // until TearDown deletes it through `answers`.
        AnswerDialog(2, true);  // would answer the method dialog, were it opened
        ClickChild(screen, "YosoButton");
        // Exactly one warning per game, with no run started: no clip 20, state 0 and no digits
        // shown.
        ASSERT_EQ(rig.dialogs.warnings.size(), 1);
        EXPECT_TRUE(rig.dialogs.warnings.front().contains(QStringLiteral("当選結果がまだありません")));
        EXPECT_TRUE(rig.dialogs.warnings.front().contains(QStringLiteral("CSV取り込み")));
        EXPECT_EQ(screen->YosoState, 0);
        EXPECT_EQ(rig.sound.Count(20), 0);  // no thinking music
        EXPECT_FALSE(Visible(screen, "PrintButton"));
        EXPECT_EQ(screen->ShownDigit(0, 0), -1);
    }
}

TEST_F(PredictionScreen, TodayIsTheDateWhenTheScreenOpensNotWhenTheProgramStarted) {
    double date = kFirstDate + 900;
    // Today comes from a TodaySource whose clock reads the local `date`, so the date can change
    // while the program runs.
    Shell().today = TodaySource{};
    Shell().today.clock = [&date] { return date; };
    MainForm* menu = rig.StartUp();
    ClickChild(menu, "CmdButton0");
    EXPECT_EQ(Shell().tables.NextDrawIndex, 900);
    ClickChild(menu->OpenScreen(), "ReturnButton");
    // The screen has to be fully gone before the menu can open it again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->OpenScreen(); }, 5000));
    date = kFirstDate + 950;  // the program stayed open for weeks
    ClickChild(menu, "CmdButton0");
    // The second opening reads today afresh and lands on draw 950.
    EXPECT_EQ(Shell().tables.NextDrawIndex, 950);
}

TEST_F(PredictionScreen, NoFutureDrawShowsTheDrawWithoutADate) {
    // A calendar ending in an entry that is not a date: the rule cannot go on from it.
    std::vector<double> calendar;
    for (int k = 1; k <= 999; ++k) calendar.push_back(kFirstDate + k);
    // The 1000th calendar entry is NaN rather than a date.
    calendar.push_back(std::numeric_limits<double>::quiet_NaN());  // draw 1000
    ASSERT_FALSE(ReplaceDataFile(DataFolder(rig.temp.Path()), "Tyusen.Dat", PackTyusenFile(calendar)));
    // With today 5000 days past the start, every dated draw is in the past. The target becomes
    // 1001, one past the calendar, and its date label shows the text for an unknown date.
    Shell().today = kFirstDate + 5000;
    YosoDsp* screen = Open();
    EXPECT_EQ(Shell().tables.NextDrawIndex, 1001);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("TyusenKaisu"))->text(), QStringLiteral("第1001回"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("TyusenDate"))->text(), QStringLiteral("抽選日未定"));
    ClickChild(screen, "NumbersKindChange");
    Meanwhile([] { return false; }, [] {});
    // NUMBERS4 is chosen so no dialog interrupts, and the run for draw 1001 still completes with
    // the engine's own numbers.
    ClickChild(screen, "YosoButton");  // prediction still works
    EXPECT_EQ(screen->YosoState, 4);
    EXPECT_EQ(screen->yosoNumbers, EngineNumbers(kNumbers4, 0, 1001));
}

}  // namespace

namespace {

// What the core's back-test gives over a range, with the report in a file of its own.
BackTestResult CoreBackTest(const std::filesystem::path& folder, GameKind kind, int method, int first, int last,
                            double today) {
    // The core run gets its own tables built from the same folder, so nothing the window holds is
    // shared. Its report goes to core-report.dat so YOSO_RESULT.dat is left for the comparison.
    LotteryTables tables;
    tables.LoadCalendar(DataFolder(folder));
    StatsEngine stats(tables);
    PredictionEngine engine(tables, stats);
    BackTestOptions options;
    options.method = method;
    options.firstDraw = first;
    options.lastDraw = last;
    return RunBackTest(engine, tables, DataFolder(folder), today, kind, options, folder / "core-report.dat");
}

std::string ReadFile(const std::filesystem::path& path) {
    // Reads the whole file in binary; a missing file yields an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WaitForResult(BackTestWindow* window) {
    // Waits up to 20 seconds for the worker to stop and a result to be available; false on
    // timeout.
    return QTest::qWaitFor([window] { return !window->IsRunning() && window->Result().has_value(); }, 20000);
}

TEST_F(PredictionScreen, BackTestWindowFromTheKeyboardRunsOnCopiesAndSaysHowItWent) {
    YosoDsp* screen = Open();
    // The shortcut fires only while the screen is the active window.
    QApplication::setActiveWindow(screen);
    auto* shortcut = screen->findChild<QShortcut*>(QStringLiteral("Command1"));
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->key(), QKeySequence(QStringLiteral("Ctrl+Shift+B")));
    QTest::keyClick(screen, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QPointer<BackTestWindow> window = screen->BackTestWindowOpen();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
    EXPECT_TRUE(rig.dialogs.informations.empty());  // nothing runs before 開始
    // Defaults: method index 2, range 200 to 899, the last draw with a result.
    EXPECT_EQ(window->Method->currentIndex(), 2);     // the box method with a repeated digit, as before
    EXPECT_EQ(window->FirstDraw->value(), 200);
    EXPECT_EQ(window->LastDraw->value(), 899);
    // The method box has its name in front, and Alt+M reaches it.
    QLabel* methodLabel = nullptr;
    // Finds the label whose buddy is the method box, which is what makes its Alt+M mnemonic move
    // focus there.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() == window->Method) methodLabel = label;
    ASSERT_NE(methodLabel, nullptr);
    EXPECT_EQ(methodLabel->text(), QStringLiteral("予想方式(&M)"));
    EXPECT_LT(methodLabel->geometry().right(), window->Method->geometry().left());
    QApplication::setActiveWindow(window);
    window->LastDraw->setFocus();
    QTest::keyClick(window->LastDraw, Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Method->hasFocus(); }, 5000));

    std::vector<QString> opened;
    // Opening the folder goes through the shell hook, so the test records the path instead of
    // launching anything.
    Shell().openFolder = [&opened](const QString& folder) { opened.push_back(folder); };
    ClickChild(window, "StartButton");
    ASSERT_TRUE(WaitForResult(window));
    // 899 - 200 + 1 = 700 draws, so the bar ends full at 700 of 700.
    EXPECT_EQ(window->Progress->maximum(), 700);
    EXPECT_EQ(window->Progress->value(), 700);
    const BackTestResult core = CoreBackTest(rig.temp.Path(), kNumbers3, kMethodZorome, 200, 899, Shell().today);
    const BackTestSummary& s = core.summary;
    // The window's report must match the core's byte for byte over the same range.
    EXPECT_EQ(ReadFile(rig.temp.Path() / "YOSO_RESULT.dat"), ReadFile(s.report));
    // Rows 0, 1 and 2 of the rates table hold the straight, box and mini counts, each compared as
    // a count and as the interval text against draws with a result.
    const int hits[] = {s.straightDraws, s.boxDraws, s.miniDraws};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(window->Rates->item(r, 1)->text(), QStringLiteral("%1回").arg(hits[r]));
        EXPECT_EQ(window->Rates->item(r, 3)->text(), IntervalText(hits[r], s.withResult));
    }
    EXPECT_TRUE(window->Sentence->text().contains(QStringLiteral("過去の当たりが今後の抽選を予知する")))
        << window->Sentence->text().toStdString();
    // The chart: the method's cumulative box rate and the random rate side by side; the last step is the whole run.
    const auto values = window->Chart->Values();
    // Two series of 24 points. The method's box rate over the whole run sits at index 22, and the
    // random series' rate at index 23.
    ASSERT_EQ(values.size(), 2u);
    ASSERT_EQ(values[0].size(), 24u);
    EXPECT_NEAR(values[0][22], 100.0 * s.boxDraws / s.withResult, 1e-9);
    EXPECT_NEAR(values[1][23], 100.0 * s.chanceBox / s.withResult, 1e-9);
    EXPECT_TRUE(window->ReportPath->text().contains(QString::fromStdString((rig.temp.Path() / "YOSO_RESULT.dat").string())));
    ClickChild(window, "OpenFolderButton");
    EXPECT_EQ(opened, std::vector<QString>{QString::fromStdString(rig.temp.Path().string())});
    // The run worked on copies: the screen's target draw stays.
    EXPECT_EQ(Shell().tables.NextDrawIndex, 900);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));

    // The button opens it too; a report that cannot be written is said plainly.
    std::filesystem::create_directory(rig.temp.Path() / "YOSO_RESULT4.dat");
    ClickChild(screen, "NumbersKindChange");
    auto* button = screen->findChild<QWidget*>(QStringLiteral("BackTestButton"));
    ASSERT_NE(button, nullptr);
    // The button's exact place on the screen is fixed.
    EXPECT_EQ(button->geometry(), QRect(462, 128, 158, 26));
    ClickChild(screen, "BackTestButton");
    window = screen->BackTestWindowOpen();
    ASSERT_NE(window, nullptr);
    // For NUMBERS4 the method list has a single entry and the range starts at 100.
    EXPECT_EQ(window->Method->count(), 1);
    EXPECT_EQ(window->FirstDraw->value(), 100);
    ClickChild(window, "StartButton");
    ASSERT_TRUE(WaitForResult(window));
    ASSERT_EQ(rig.dialogs.warnings.size(), 1);
    // The failure arrives as a single warning, and the open-folder button stays disabled because
    // there is no report.
    EXPECT_TRUE(rig.dialogs.warnings.front().startsWith(QStringLiteral("成績ファイルを書き込めませんでした")));
    EXPECT_FALSE(window->OpenFolderButton->isEnabled());
    window->close();  // the rig deletes the windows one by one: the dialog goes before its screen
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
}

// 中止, Escape and the close box in the middle of a run: the worker stops after
// the draw under way, the report holds the lines of the draws done, and a
// closed window waits for its worker before it goes.
TEST_F(PredictionScreen, BackTestWindowStopsMidwayAndWhenClosed) {
    enum class How { StopButton, Escape, CloseBox };
    YosoDsp* screen = Open();
    for (const How how : {How::StopButton, How::Escape, How::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Removing the report first means a stale report from the previous pass cannot satisfy the
        // comparison at the end.
        std::filesystem::remove(rig.temp.Path() / "YOSO_RESULT.dat");
        ClickChild(screen, "BackTestButton");
        QPointer<BackTestWindow> window = screen->BackTestWindowOpen();
        ASSERT_NE(window, nullptr);
        QApplication::setActiveWindow(window);
        BackTestWindow* raw = window;
        // The worker waits after its fifth draw until it is told to stop.
        raw->afterEachDraw = [raw](int done) {
            while (done == 5 && !raw->StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        ClickChild(window, "StartButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Progress->value() == 5; }, 10000));
        EXPECT_TRUE(window->IsRunning());
        EXPECT_TRUE(window->StopButton->isEnabled());
        EXPECT_FALSE(window->StartButton->isEnabled());
        switch (how) {
            case How::StopButton: ClickChild(window, "StopButton"); break;
            case How::Escape: QTest::keyClick(window, Qt::Key_Escape); break;
            case How::CloseBox: window->close(); break;
        }
        // Only the stop button leaves the window open: it shows a stopped result of 5 draws and
        // re-enables the start button, then the test closes it itself.
        if (how == How::StopButton) {
            ASSERT_TRUE(WaitForResult(window));
            EXPECT_TRUE(window->Result()->summary.stopped);
            EXPECT_EQ(window->Result()->summary.tested, 5);
            EXPECT_TRUE(window->Sentence->text().contains(QStringLiteral("途中で中止しました")));
            EXPECT_TRUE(window->StartButton->isEnabled());
            window->close();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
        // Draws 200 to 204 are the five finished before the stop, so the partial report must equal
        // a core run over just those.
        const BackTestResult core = CoreBackTest(rig.temp.Path(), kNumbers3, kMethodZorome, 200, 204, Shell().today);
        EXPECT_EQ(ReadFile(rig.temp.Path() / "YOSO_RESULT.dat"), ReadFile(core.summary.report));
    }
    EXPECT_TRUE(screen->isVisible());
}

// The keyboard: Tab from the method through the range to 開始, Enter starts a
// run over the range typed; the button only beeps while the prediction show runs.
TEST_F(PredictionScreen, BackTestWindowByKeysAndNotDuringTheShow) {
    YosoDsp* screen = Open();
    ClickChild(screen, "BackTestButton");
    QPointer<BackTestWindow> window = screen->BackTestWindowOpen();
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window);
    // Focus starts on the method box when the window opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Method->hasFocus(); }, 5000));
    // Tab must then visit the first draw, the last draw and the start button, in that order.
    const std::vector<QWidget*> chain = {window->FirstDraw, window->LastDraw, window->StartButton};
    for (QWidget* next : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    window->FirstDraw->setValue(850);
    window->LastDraw->setValue(860);
    // Return in a range box starts the run with the typed range: 850 to 860 is 11 draws.
    QTest::keyClick(window->LastDraw, Qt::Key_Return);
    ASSERT_TRUE(WaitForResult(window));
    EXPECT_EQ(window->Result()->summary.firstDraw, 850);
    EXPECT_EQ(window->Result()->summary.tested, 11);
    EXPECT_EQ(window->Chart->Values()[0].size(), 22u);
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));

    ClickChild(screen, "NumbersKindChange");
    // Starts true so a handler that never runs makes the check below fail.
    bool opened = true;
    int beeps = -1;
    // During the thinking stage of a NUMBERS4 run the button beeps and opens no window.
    Meanwhile([screen] { return screen->YosoState == 1; }, [&, screen] {
        ClickChild(screen, "BackTestButton");
        beeps = rig.dialogs.beeps;
        opened = screen->BackTestWindowOpen() != nullptr;
    });
    ClickChild(screen, "YosoButton");
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(opened);
}

}  // namespace

namespace {

TEST_F(PredictionScreen, MethodDialogCompactVariant) {
    YosoSelectDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Digitrove！Ver.1.43"));
    // The dialog opens with method 1 chosen, and its Tag reads "-1".
    EXPECT_EQ(dialog.ChosenMethod(), 1);  // the first option is set on opening
    EXPECT_EQ(dialog.Tag, QStringLiteral("-1"));
    // Horizontal factor 1.5 and vertical factor 1.25. For example, x 32 × 1.5 = 48, y 104 × 1.25 =
    // 130, width 281 × 1.5 = 421.5 rounded to 422, height 25 × 1.25 = 31.25 rounded to 31.
    dialog.ApplyCompactVariant(1.5, 1.25);
    EXPECT_EQ(dialog.Option1[2]->geometry(), QRect(48, 130, 422, 31));  // 32, 104, 281 x 25 scaled, halves to even
    // 14 × 96 / 72 ≈ 18.7 pixels, rounded to 19.
    EXPECT_EQ(dialog.Option1[2]->font().pixelSize(), 19);  // 14 points at 96 dpi
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("ReturnButton"))->geometry(), QRect(256, 160, 116, 69));
}

}  // namespace

namespace {

// The close box in the middle of each stage of a run: the run stops with the
// interrupted run's clip, the screen goes and the menu comes back.
TEST_F(PredictionScreen, TheCloseBoxStopsARunInEachStageAndTheMenuReturns) {
    // Each case closes the screen in one stage of a NUMBERS4 run and lists the clips expected up
    // to the close, always ending in 30.
    struct Case {
        int state;         // YosoState in which the window is closed
        bool firstDigit;   // ... once the first digit has landed
        std::vector<int> clips;
    };
    const Case cases[] = {
        {1, false, {20, 30}},          // thinking
        {2, false, {20, 21, 30}},      // the figure's reveal
        {3, true, {20, 21, 22, 30}},   // the digits drop
    };
    MainForm* menu = nullptr;
    // The first call starts the rig through Open and remembers the menu. Later calls reopen the
    // screen from that menu.
    auto openScreen = [&]() -> YosoDsp* {
        if (!menu) {
            YosoDsp* screen = Open();
            menu = Shell().mainForm;
            return screen;
        }
        ClickChild(menu, "CmdButton0");
        return qobject_cast<YosoDsp*>(menu->OpenScreen());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << "/" << c.firstDigit);
        YosoDsp* opened = openScreen();
        ASSERT_NE(opened, nullptr);
        ClickChild(opened, "NumbersKindChange");  // NUMBERS4: no dialog
        rig.sound.Clear();
        const int beeps = rig.dialogs.beeps;
        // A guarded pointer, because the screen is deleted after the close while the Meanwhile
        // timer still ticks.
        QPointer<YosoDsp> screen(opened);
        bool closed = false;
        Meanwhile([screen, &c] {
            // The null check keeps the predicate from touching a screen that is already gone. For
            // the drop stage it also waits until the first digit is shown.
            return screen && screen->YosoState == c.state && (!c.firstDigit || screen->ShownDigit(0, 0) >= 0);
        }, [screen, &closed] {
            // close() is called from inside the running show, and its return value must be true.
            closed = screen->close();
        });
        ClickChild(screen, "YosoButton");
        EXPECT_TRUE(closed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, 5000));
        EXPECT_EQ(menu->OpenScreen(), nullptr);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(Clips(), c.clips);
        // The close itself makes no beep, and nothing is left busy.
        EXPECT_EQ(rig.dialogs.beeps, beeps);  // no beep: the close is done
        EXPECT_EQ(BusyCount(), 0);
        // After 20 ms of event processing no further clip may appear, so no stage of the
        // interrupted run is still scheduled.
        QTest::qWait(20);
        EXPECT_EQ(Clips(), c.clips);  // nothing of the run plays on
        // This case's clock timer goes before the next case starts its own.
        for (QTimer* t : timers) delete t;
        timers.clear();
    }
    // The program lives on: the screen opens again and a run completes.
    YosoDsp* again = openScreen();
    ASSERT_NE(again, nullptr);
    ClickChild(again, "NumbersKindChange");
    Meanwhile([] { return false; }, [] {});
    ClickChild(again, "YosoButton");
    EXPECT_EQ(again->YosoState, 4);
    EXPECT_EQ(again->yosoNumbers, EngineNumbers(kNumbers4, 0, 900));
}

// The thinking wait ends once the clock has passed the start by more than six
// whole seconds, and reads the clock on timer ticks rather than spinning.
TEST_F(PredictionScreen, TheThinkingWaitFollowsTheClockWithoutSpinning) {
    // With a one-second thinking tick the screen checks the clock about once a second, which makes
    // each read countable.
    Shell().timing.thinkingTickMs = 1000;
    int reads = 0;
    // Counts every read while still returning the controlled `now`.
    Shell().clock = [this, &reads] {
        ++reads;
        return now;
    };
    YosoDsp* screen = Open();
    ClickChild(screen, "NumbersKindChange");
    rig.sound.Clear();
    // Should a run hold the click until it ends, this lets it end (and the checks below fail).
    QTimer release;
    release.setSingleShot(true);
    // After five real seconds the clock jumps far ahead. A run that holds the click until it ends
    // would then finish inside the click, and the state check below would fail instead of hanging.
    QObject::connect(&release, &QTimer::timeout, [this] { now = 1000 * 1000; });
    release.start(5000);
    QWidget* button = screen->findChild<QWidget*>(QStringLiteral("YosoButton"));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // The click returns while the run is still thinking.
    EXPECT_EQ(screen->YosoState, 1);
    const int before = reads;
    QTest::qWait(300);
    // In 300 ms of waiting, at most two reads are allowed.
    EXPECT_LE(reads - before, 2);  // no wait that polls the clock
    // 6499 ms rounds to six whole seconds, which is not more than six, so the run stays in state 1
    // across a full one-second tick.
    now = 6499;  // 6 whole seconds (rounded): not yet
    QTest::qWait(1100);
    EXPECT_EQ(screen->YosoState, 1);
    // 6500 ms rounds to seven seconds, more than six, so the next tick moves on to state 2.
    now = 6500;  // 7 whole seconds
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->YosoState >= 2; }, 3000));
    release.stop();
    // The later stages need no further clock movement and finish once pending events are
    // processed, ending on clip 23.
    EXPECT_TRUE(RunUntilIdle());
    EXPECT_EQ(screen->YosoState, 4);
    EXPECT_EQ(Clips(), (std::vector<int>{20, 21, 22, 23}));
}

}  // namespace
