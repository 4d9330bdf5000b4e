#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include "Dialogs.h"
#include "FolderLock.h"
#include "LotteryFiles.h"
#include "LotteryTables.h"
#include "MainForm.h"
#include "ScreenFactory.h"
#include "ScreenFitting.h"
#include "ShellRig.h"
#include "WindowAnimator.h"

using namespace digitrove;

namespace {

template <typename Pred>
int CountWindows(Pred pred) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return static_cast<int>(std::count_if(windows.begin(), windows.end(), pred));
}

// ---- start-up ----

struct StartUpCase {
    const char* name;
    int calendarDraws;      // draws 1..n of the calendar below written to Tyusen.Dat (0: no file)
    int records3, records4;  // results written, draws 1..n (-1: no file)
    int unregistered4;      // a NUMBERS4 draw written as -1 (0: none)
    bool prompt;
    int undated;            // draws 1..n without a date and without a result (a history begun later)
};

class StartUp : public testing::TestWithParam<StartUpCase> {};

// Calendar: draws 1..10 dated 2026-12-01 .. 2026-12-10, draw 11 today
// (2026-12-12), draw 12 on 2026-12-14. Draws 1..10 lie before today.
void WriteStartUpData(const DataFolder& folder, const StartUpCase& c) {
    std::vector<double> calendar;
    for (int k = 1; k <= 10; ++k) calendar.push_back(k <= c.undated ? kNoDrawDate : 46357.0 + k);
    calendar.push_back(46368.0);
    calendar.push_back(46370.0);
    if (c.calendarDraws > 0) {
        const auto written = std::span<const double>(calendar).first(static_cast<std::size_t>(c.calendarDraws));
        ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(written)));
    }
    for (const GameKind kind : {kNumbers3, kNumbers4}) {
        const int n = kind == kNumbers3 ? c.records3 : c.records4;
        if (n < 0) continue;
        std::vector<TousenRecord> records;
        for (int k = 1; k <= n; ++k) {
            records.push_back({static_cast<std::int16_t>(k), calendar[static_cast<std::size_t>(k - 1)],
                               static_cast<std::int16_t>((k == c.unregistered4 && kind == kNumbers4) || k <= c.undated ? -1 : k * 7),
                               1, 1, 1, 1, 0});
        }
        ASSERT_FALSE(ReplaceDataFile(folder, ResultFileName(kind), PackTousenFile(records)));
    }
}

// Where a download can go: a server in the settings, TROVEDOWN_URL set by the
// user, or nowhere; then the import is offered instead.
enum class Server { Configured, FromEnvironment, None };

// Asks, too, when the calendar has no draw today or later (none at all; one
// that ran out goes on by rule): that is when fresh data is needed most.
TEST_P(StartUp, AsksWhenADrawBeforeTodayLacksItsResultOrNoDrawLiesAhead) {
    const StartUpCase& c = GetParam();
    for (const Server server : {Server::Configured, Server::FromEnvironment, Server::None}) {
        SCOPED_TRACE(static_cast<int>(server));
        ShellRig rig;
        WriteStartUpData(DataFolder(rig.temp.Path()), c);
        if (server == Server::Configured) rig.ConfigureServer();
        if (server == Server::FromEnvironment) ::setenv("TROVEDOWN_URL", "http://127.0.0.1:9/trovedata/", 1);

        MainForm* menu = rig.StartUp();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->windowTitle(), QStringLiteral("Digitrove！Ver.1.43"));
        // A calendar that ran out goes on by rule: after Friday 2026-12-11 (draw 10)
        // comes Monday the 14th, draw 11 again.
        EXPECT_EQ(Shell().tables.NextDrawIndex, c.calendarDraws > 0 ? 11 : 0);
        const QString question = server == Server::None
                                     ? QStringLiteral("ダウンロードサーバーが設定されていません。\n当せん結果を取り込みますか？")
                                     : QStringLiteral("最新データをダウンロードしますか？");
        EXPECT_EQ(rig.dialogs.questions, c.prompt ? QStringList{question} : QStringList{});
        EXPECT_EQ(rig.dialogs.beeps, c.prompt ? 1 : 0);
        // The menu is left holding NUMBERS4, full size.
        EXPECT_GE(Shell().tables.TousenTable.size(), 2001u);
        EXPECT_EQ(CountWindows([](QWidget* w) { return w->isVisible(); }), 1);
    }
}

const StartUpCase kStartUpCases[] = {
    {"AllPastDrawsRegistered", 12, 10, 10, 0, false, 0},
    {"TodaysDrawDoesNotCount", 12, 10, 11, 11, false, 0},
    {"Numbers4MissingAtTheEnd", 12, 10, 9, 0, true, 0},
    {"Numbers4MarkedNotRegistered", 12, 10, 10, 4, true, 0},
    {"Numbers3FileMissing", 12, -1, 10, 0, true, 0},
    {"AllFilesMissing", 0, -1, -1, 0, true, 0},
    {"CalendarOnly", 12, -1, -1, 0, true, 0},
    {"ResultsAheadOfTheCalendar", 12, 12, 12, 0, false, 0},
    {"CalendarEndedBeforeToday", 10, 10, 10, 0, false, 0},  // it goes on by rule: a draw lies ahead
    {"CalendarEndsToday", 11, 10, 10, 0, false, 0},
    {"ResultsWithoutACalendar", 0, 10, 10, 0, true, 0},
    {"UndatedDrawsBeforeTheFirstResult", 12, 10, 10, 0, false, 3},
};

INSTANTIATE_TEST_SUITE_P(Cases, StartUp, testing::ValuesIn(kStartUpCases),
                         [](const testing::TestParamInfo<StartUpCase>& param) { return std::string(param.param.name); });

// Without a server, Yes opens the import for each game that lacks a past
// result (both when nothing lies ahead); No opens nothing.
TEST(StartUp, WithoutAServerYesOpensTheImportForTheGamesConcerned) {
    const struct {
        const char* name;
        StartUpCase data;
        bool answer;
        std::vector<GameKind> imported;
    } cases[] = {
        {"Numbers4Missing", {"", 12, 10, 9, 0, true, 0}, true, {kNumbers4}},
        {"Numbers3Missing", {"", 12, -1, 10, 0, true, 0}, true, {kNumbers3}},
        {"BothMissing", {"", 12, -1, -1, 0, true, 0}, true, {kNumbers3, kNumbers4}},
        {"NothingAhead", {"", 0, -1, -1, 0, true, 0}, true, {kNumbers3, kNumbers4}},
        {"AnsweredNo", {"", 12, 10, 9, 0, true, 0}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellRig rig;
        WriteStartUpData(DataFolder(rig.temp.Path()), c.data);
        std::vector<GameKind> imported;
        Shell().importResults = [&imported](QWidget* parent, GameKind kind) {
            EXPECT_EQ(parent, Shell().mainForm.data());
            imported.push_back(kind);
        };
        rig.dialogs.answers = {c.answer};
        rig.StartUp();
        EXPECT_EQ(rig.dialogs.questions.size(), 1);
        EXPECT_EQ(imported, c.imported);
        EXPECT_FALSE(std::filesystem::exists(rig.temp.Path() / "TroveData_Backup"));  // no download ran
    }
}

TEST(StartUp, TheCalendarGoesOnTwoMonthsPastTodayInTheFileOrElseInMemory) {
    struct Case {
        const char* name;
        bool folderHeldElsewhere;
        int fileEntries;  // in Tyusen.Dat after start-up
    };
    // The calendar ends on Wednesday 2026-12-02 (draw 2); today is 2026-12-12, so
    // the rule goes on to 2027-02-10, 60 days on: 48 weekdays outside Dec 31 to Jan 3.
    const Case cases[] = {{"written", false, 50}, {"in memory only", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellRig rig;
        const DataFolder folder(rig.temp.Path());
        ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(std::vector<double>{46357.0, 46358.0})));
        std::optional<FolderLock> other;
        if (c.folderHeldElsewhere) other.emplace(rig.temp.Path());
        MainForm* menu = rig.StartUp();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(CountTyusen(folder), c.fileEntries);
        EXPECT_EQ(folder.Contains("calendar-exceptions.txt"), !c.folderHeldElsewhere);
        EXPECT_EQ(Shell().tables.TyusenCount, 50);
        EXPECT_EQ(Shell().tables.DrawDate(50), 46428.0);  // 2027-02-10
        EXPECT_EQ(Shell().tables.NextDrawIndex, 10);      // Monday 2026-12-14
        EXPECT_TRUE(rig.dialogs.warnings.isEmpty());
    }
}

// ---- fitting and the curtain ----

// A window whose outer size is twips and whose client area is what remains
// after a 405-twip title bar, at 15 twips a pixel (rounded down).
class FakeFrame : public WindowFrame {
public:
    FakeFrame(int width, int height) : width_(width), height_(height) {}
    int OuterWidthTwips() const override { return width_; }
    int OuterHeightTwips() const override { return height_; }
    void SetOuterSizeTwips(int width, int height) override {
        width_ = width;
        height_ = std::max(height, kMinimum);
        heights.push_back(height_);
    }
    int InnerWidthPixels() const override { return width_ / 15; }
    int InnerHeightPixels() const override { return (height_ - kMinimum) / 15; }

    static constexpr int kMinimum = 405;
    std::vector<int> heights;

private:
    int width_, height_;
};

int SyncClicks(const QuietSoundPlayer& sound) {
    int n = 0;
    for (const auto& p : sound.Plays()) n += p.id == 10 && p.mode == QuietSoundPlayer::Play::Sync;
    return n;
}

TEST(StartUp, AFileThatCannotBeReadIsToldAndNoDownloadIsOffered) {
    // Read as empty, the history would lack every result and the download
    // offered would write over what could not be read.
    for (const char* name : {"Tousen.Dat", "Tousen4.Dat", "Tyusen.Dat"}) {
        SCOPED_TRACE(name);
        ShellRig rig;
        std::filesystem::create_directory(rig.temp.Path() / name);
        rig.dialogs.answers = {true};
        MainForm* menu = rig.StartUp();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(rig.dialogs.questions.isEmpty());
        ASSERT_EQ(rig.dialogs.warnings.size(), 1);
        EXPECT_TRUE(rig.dialogs.warnings.front().contains(QString::fromLatin1(name)));
        EXPECT_TRUE(std::filesystem::is_directory(rig.temp.Path() / name));
    }
}

TEST(Curtain, OpensInFourStepsWithAClickEach) {
    ShellRig rig;
    FakeFrame frame(9600, 6870);
    OpenFormAnimated(frame, nullptr);
    RunUntilIdle();
    EXPECT_EQ(frame.heights, (std::vector<int>{405, 2235, 4065, 5895, 6870}));
    EXPECT_EQ(SyncClicks(rig.sound), 4);
    EXPECT_EQ(rig.sound.Plays().size(), 4u);
    EXPECT_FALSE(IsAnimating());
}

TEST(Curtain, ClosesDownToTheMinimumWithoutAClickOnTheLastTick) {
    ShellRig rig;
    FakeFrame frame(9600, 6870);
    CloseFormAnimated(frame);
    RunUntilIdle();
    // 5040, 3210, 1380, then 0 which the window keeps at 405, then no change.
    EXPECT_EQ(frame.heights, (std::vector<int>{5040, 3210, 1380, 405, 405}));
    EXPECT_EQ(SyncClicks(rig.sound), 4);
}

TEST(Fitting, DesignSizedWindowStaysAndFactorsAreOne) {
    FakeFrame frame(9600, 405 + 458 * 15);
    double scaleY = 0, scaleX = 0;
    FitFormToScreen(frame, 458, 640, scaleY, scaleX);
    EXPECT_EQ(frame.OuterHeightTwips(), 405 + 458 * 15);
    EXPECT_EQ(frame.OuterWidthTwips(), 9600);
    EXPECT_EQ(scaleY, 1.0);
    EXPECT_EQ(scaleX, 1.0);
}

TEST(Fitting, GrowsTwipByTwipUntilTheInnerAreaFits) {
    // A larger window (inner 500 x 600 pixels) shrinks by the factors; with the
    // title bar in the outer height the division leaves the inner height three
    // pixels short (7905 x 458 / 500 = 7241 twips: 455 pixels), and the 1-twip
    // steps stop at the first height that fits.
    FakeFrame frame(9000, 405 + 500 * 15);
    double scaleY = 0, scaleX = 0;
    FitFormToScreen(frame, 458, 640, scaleY, scaleX);
    EXPECT_EQ(frame.heights.front(), 7241);
    EXPECT_EQ(frame.InnerHeightPixels(), 458);
    EXPECT_EQ(frame.InnerWidthPixels(), 640);
    EXPECT_EQ(frame.OuterHeightTwips(), 405 + 458 * 15);
    EXPECT_DOUBLE_EQ(scaleY, (405.0 + 458 * 15) / (405 + 500 * 15));
    EXPECT_DOUBLE_EQ(scaleX, 9600.0 / 9000.0);
}

TEST(Fitting, RealWindowGetsTheDesignClientSize) {
    QWidget window;
    window.resize(500, 300);
    double scaleY = 0, scaleX = 0;
    FitFormToScreen(&window, 458, 640, scaleY, scaleX);
    EXPECT_EQ(window.size(), QSize(640, 458));
    EXPECT_NEAR(scaleY, 458.0 / 300.0, 0.01);
    EXPECT_NEAR(scaleX, 640.0 / 500.0, 0.01);
}

// ---- the menu ----

TEST(Menu, AreasOpenTheirScreenAndTheScreenReturns) {
    ShellRig rig;
    Shell().screenFactory = &MakeMainScreen;
    MainForm* menu = rig.StartUp();
    const QPoint place = menu->pos();

    Shell().screenFactory = [](int area) { return area == 1 ? MakeMainScreen(area) : nullptr; };
    ClickChild(menu, "CmdButton2");  // a screen that does not exist: nothing happens
    EXPECT_EQ(menu->OpenScreen(), nullptr);
    EXPECT_EQ(rig.sound.Count(13), 0);

    ClickChild(menu, "CmdButton1");
    MainScreen* screen = menu->OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), QStringLiteral("YourTyusen"));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(screen->pos(), place);
    EXPECT_EQ(screen->windowTitle(), menu->windowTitle());
    EXPECT_EQ(screen->size(), QSize(640, 458));
    EXPECT_EQ(rig.sound.Count(13), 1);
    EXPECT_GE(SyncClicks(rig.sound), 1);  // the curtain's steps

    screen->move(place + QPoint(30, 20));
    ClickChild(screen, "ReturnButton");
    QApplication::processEvents();
    EXPECT_EQ(menu->OpenScreen(), nullptr);  // destroyed
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), place + QPoint(30, 20));
    EXPECT_EQ(rig.sound.Count(13), 2);
    EXPECT_EQ(rig.sound.Count(12), 0);  // clip 12 is never played
    EXPECT_FALSE(IsAnimating());
}

TEST(Menu, ClicksWhileAWindowAnimatesDoNothing) {
    ShellRig rig;
    Shell().screenFactory = &MakeMainScreen;
    Shell().timing.curtainStepMs = 20;
    MainForm* menu = rig.StartUp();

    // Clicked again in the middle of the opening curtain.
    bool clickedWhileAnimating = false;
    QTimer::singleShot(5, [&] {
        clickedWhileAnimating = IsAnimating();
        ClickChild(menu, "CmdButton1");
        ClickChild(menu, "CmdButton3");
    });
    ClickChild(menu, "CmdButton1");
    EXPECT_TRUE(clickedWhileAnimating);
    EXPECT_EQ(rig.sound.Count(13), 1);
    EXPECT_EQ(CountWindows([](QWidget* w) { return w->objectName() == QStringLiteral("YourTyusen"); }), 1);
}

// ---- closing a window while a curtain runs ----

// A quiet player that runs an action at a chosen click of the curtain.
class CurtainHookPlayer : public QuietSoundPlayer {
public:
    void PlaySync(int id) override {
        QuietSoundPlayer::PlaySync(id);
        if (id != 10) return;
        ++clicks;
        if (onClick) onClick(clicks);
    }
    int clicks = 0;
    std::function<void(int click)> onClick;
};

struct CurtainCloseCase {
    int area;        // the menu area of the screen
    bool closing;    // during the closing curtain (else the opening one)
    bool closeMenu;  // the menu is closed (else the screen)
};

class CloseDuringCurtain : public testing::TestWithParam<std::tuple<int, bool, bool>> {};

// The window manager's close arrives at the curtain's second click; the window
// stays whole until the curtain ends, then the close takes effect: a screen
// returns to the menu, the menu ends the program.
TEST_P(CloseDuringCurtain, TheCurtainEndsAndTheCloseTakesEffect) {
    const CurtainCloseCase c{std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam())};
    ShellRig rig;
    CurtainHookPlayer player;
    Shell().sound = &player;
    Shell().screenFactory = &MakeMainScreen;
    QPointer<MainForm> menu = rig.StartUp();
    ASSERT_TRUE(menu);

    QPointer<MainScreen> screen;
    bool closed = false;
    int aliveAfterClose = 0;  // clicks after the close with the screen still there
    auto arm = [&](int startClick) {
        player.onClick = [&, startClick](int click) {
            if (click == startClick + 2 && !closed) {
                closed = true;
                if (c.closeMenu) {
                    menu->close();
                } else if (screen) {
                    screen->close();
                }
            } else if (closed && screen) {
                ++aliveAfterClose;
            }
        };
    };
    if (c.closing) {
        ClickChild(menu, qPrintable(QStringLiteral("CmdButton%1").arg(c.area)));
        screen = menu->OpenScreen();
        ASSERT_TRUE(screen);
        ASSERT_FALSE(menu->isVisible());
        arm(player.clicks);
        screen->ReturnToMenu();
        RunUntilIdle();
    } else {
        // The screen is known once the factory made it, before its curtain.
        Shell().screenFactory = [&screen](int area) {
            MainScreen* made = MakeMainScreen(area);
            screen = made;
            return made;
        };
        arm(player.clicks);
        ClickChild(menu, qPrintable(QStringLiteral("CmdButton%1").arg(c.area)));
    }
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(closed);
    EXPECT_EQ(aliveAfterClose, 2) << "the window went away while its curtain ran";
    EXPECT_FALSE(IsAnimating());
    EXPECT_TRUE(screen.isNull()) << "the screen closes once the curtain ends";
    if (c.closeMenu) {
        EXPECT_TRUE(Shell().ending);
        ASSERT_FALSE(player.Plays().empty());
        EXPECT_EQ(player.Plays().back().id, 30);
        EXPECT_TRUE(!menu || !menu->isVisible());
    } else {
        EXPECT_FALSE(Shell().ending);
        ASSERT_TRUE(menu);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->OpenScreen(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(AllScreens, CloseDuringCurtain,
                         testing::Combine(testing::Values(0, 1, 2, 3), testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool, bool>>& param) {
                             return "Area" + std::to_string(std::get<0>(param.param)) +
                                    (std::get<1>(param.param) ? "Closing" : "Opening") +
                                    (std::get<2>(param.param) ? "CloseMenu" : "CloseScreen");
                         });

// ---- borders and sizes ----

void ExpectFixedWithoutMaximise(QWidget* window, bool minimise) {
    SCOPED_TRACE(window->objectName().toStdString());
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the border cannot be dragged";
    EXPECT_EQ(window->size(), window->minimumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(static_cast<bool>(flags & Qt::WindowMinimizeButtonHint), minimise);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

// The menu and every main screen: fixed single border, minimise but no
// maximise button; the size stays fixed through fitting and both curtains.
TEST(Borders, MenuAndMainScreensHaveAFixedSizeAndNoMaximise) {
    ShellRig rig;
    Shell().screenFactory = &MakeMainScreen;
    MainForm* menu = rig.StartUp();
    ExpectFixedWithoutMaximise(menu, true);
    EXPECT_EQ(menu->size(), QSize(640, 458));
    for (int area = 0; area < 4; ++area) {
        ClickChild(menu, qPrintable(QStringLiteral("CmdButton%1").arg(area)));
        QPointer<MainScreen> screen = menu->OpenScreen();
        ASSERT_TRUE(screen);
        ExpectFixedWithoutMaximise(screen, true);
        EXPECT_EQ(screen->size(), QSize(640, 458));
        screen->ReturnToMenu();
        RunUntilIdle();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(screen.isNull());
    }
    ExpectFixedWithoutMaximise(menu, true);
}

// A message box with a short text is still wide enough for its whole title
// beside the title bar's icon and three buttons.
TEST(Borders, MessageBoxesShowTheirWholeTitle) {
    ShellRig rig;
    QtDialogs dialogs;
    using Show = std::function<void()>;
    const std::pair<const char*, Show> boxes[] = {
        {"question", [&] { dialogs.AskYesNo(nullptr, QStringLiteral("削除？")); }},
        {"warning", [&] { dialogs.Warn(nullptr, QStringLiteral("済")); }},
        {"information", [&] { dialogs.Inform(nullptr, QStringLiteral("済")); }},
        {"notice", [&] { dialogs.Notify(nullptr, QStringLiteral("済")); }},
    };
    for (const auto& [name, show] : boxes) {
        SCOPED_TRACE(name);
        int width = 0, needed = 0;
        bool fixed = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible()) return;
            width = box->width();
            // The title in the box's own font, and about 150 pixels for the
            // window icon, the minimise, maximise and close buttons and margins.
            needed = box->fontMetrics().horizontalAdvance(box->windowTitle()) + 150;
            fixed = box->minimumSize() == box->maximumSize();
            box->close();
        });
        poll.start(5);
        show();
        poll.stop();
        EXPECT_GT(width, 0);
        EXPECT_GE(width, needed);
        EXPECT_TRUE(fixed);
    }
}

TEST(Menu, ClosingTheMenuEndsWithTheSilentClip) {
    ShellRig rig;
    MainForm* menu = rig.StartUp();
    menu->close();
    ASSERT_FALSE(rig.sound.Plays().empty());
    EXPECT_EQ(rig.sound.Plays().back().id, 30);
    EXPECT_EQ(rig.sound.Plays().back().mode, QuietSoundPlayer::Play::Sync);
}


// ---- one event loop: the calls start their work and return ----

// Each curtain call returns before its first step, with the window at its
// starting height; the steps then run from the event loop, and the callback
// follows the last one, once.
TEST(Curtain, StartsAndReturnsBeforeItsFirstStep) {
    struct Case {
        const char* name;
        bool opening;
        std::vector<int> first, all;
    };
    const Case cases[] = {
        {"open", true, {405}, {405, 2235, 4065, 5895, 6870}},
        {"close", false, {}, {5040, 3210, 1380, 405, 405}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellRig rig;
        FakeFrame frame(9600, 6870);
        if (c.opening) {
            OpenFormAnimated(frame, nullptr);
        } else {
            CloseFormAnimated(frame);
        }
        EXPECT_EQ(frame.heights, c.first);
        EXPECT_TRUE(IsAnimating());
        EXPECT_EQ(SyncClicks(rig.sound), 0);
        EXPECT_TRUE(RunUntilIdle(10000));
        EXPECT_EQ(frame.heights, c.all);
        EXPECT_EQ(SyncClicks(rig.sound), 4);
        EXPECT_FALSE(IsAnimating());
    }
}

// A curtain asked for while another runs starts once that one has ended; each
// callback runs once, in order.
TEST(Curtain, ASecondCurtainWaitsForTheFirst) {
    ShellRig rig;
    FakeFrame opening(9600, 6870), closing(9600, 6870);
    std::vector<std::string> ended;
    std::vector<std::size_t> closingStepsWhenOpened;
    OpenFormAnimated(opening, nullptr, [&] {
        ended.push_back("open");
        closingStepsWhenOpened.push_back(closing.heights.size());
    });
    CloseFormAnimated(closing, [&] { ended.push_back("close"); });
    EXPECT_TRUE(RunUntilIdle(10000));
    EXPECT_EQ(ended, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(closingStepsWhenOpened, std::vector<std::size_t>{0});
    EXPECT_EQ(opening.heights, (std::vector<int>{405, 2235, 4065, 5895, 6870}));
    EXPECT_EQ(closing.heights, (std::vector<int>{5040, 3210, 1380, 405, 405}));
    EXPECT_EQ(SyncClicks(rig.sound), 8);
}

// Opening a screen and returning from it return to the event loop at once:
// the menu hides once the screen stands open, and the screen goes once its
// closing curtain has ended. The menu's close waits for its clip to play
// before the other windows close.
TEST(Menu, OpeningReturningAndClosingRunFromTheEventLoop) {
    ShellRig rig;
    Shell().screenFactory = &MakeMainScreen;
    QPointer<MainForm> menu = rig.StartUp();
    ASSERT_TRUE(menu);

    menu->CmdButton_Click(3);
    QPointer<MainScreen> screen = menu->OpenScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(IsAnimating());
    EXPECT_TRUE(menu->isVisible()) << "hidden before the curtain has run";
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(RunUntilIdle(10000));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(screen->size(), QSize(640, 458));

    const int clicks = SyncClicks(rig.sound);
    screen->ReturnToMenu();
    EXPECT_TRUE(IsAnimating());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(SyncClicks(rig.sound), clicks) << "a step ran inside the call";
    EXPECT_TRUE(RunUntilIdle(10000));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(SyncClicks(rig.sound), clicks + 4);

    QWidget other;
    other.show();
    menu->close();
    EXPECT_TRUE(Shell().ending);
    ASSERT_FALSE(rig.sound.Plays().empty());
    EXPECT_EQ(rig.sound.Plays().back().id, 30);
    EXPECT_TRUE(other.isVisible()) << "the windows closed before the clip had played";
    EXPECT_TRUE(RunUntilIdle(10000));
    EXPECT_FALSE(other.isVisible());
}

}  // namespace
