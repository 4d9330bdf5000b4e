/*
 * Tests the slot-machine screen, which is opened from the menu's first command button, and checks
 * that the program renders its windows without a display. The SlotMachine fixture starts the
 * shell, opens the screen and clears the recorded sounds. Its reels move only when a test calls
 * AdvanceFrame, so each test can trace which frame is on view and which digit a stopped reel
 * shows. A separate test runs the built program and its command-line tool as child processes.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "MainForm.h"
#include "ScreenFactory.h"
#include "ShellRig.h"
#include "YourTyusen.h"

using namespace digitrove;

namespace {

// The slot machine opened from the menu; the reels advance only when a test
// steps them, so every frame is known.
class SlotMachine : public testing::Test {
protected:
    // The screen factory has to be set before StartUp builds the menu. Sounds are cleared after
    // the screen opens, so every count a test checks starts from zero.
    void SetUp() override {
        Shell().screenFactory = &MakeMainScreen;
        menu = rig.StartUp();
        ClickChild(menu, "CmdButton1");
        screen = qobject_cast<YourTyusen*>(menu->OpenScreen());
        ASSERT_NE(screen, nullptr);
        rig.sound.Clear();
    }
    // Each call is one frame. Ridx goes 1 to 10 and then back to 1.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) screen->AdvanceFrame();
    }
    void Stop(int reel) { ClickChild(screen, ("StopButton" + std::to_string(reel)).c_str()); }
    void Start() { ClickChild(screen, "Image2"); }
    bool Visible(const QString& name) { return screen->findChild<QWidget*>(name)->isVisible(); }
    // Read from the thousands reel down to the ones reel. In these tests -1 goes with a turning
    // reel and 0 with a stopped or unused one.
    std::vector<int> Flags() const {
        return {screen->st1000_flag, screen->st100_flag, screen->st10_flag, screen->st1_flag};
    }

    ShellRig rig;
    MainForm* menu = nullptr;
    YourTyusen* screen = nullptr;
};

// Row 0 is checked too, although the loop starts at frame 1.
TEST_F(SlotMachine, ReelDigitTableAsDesigned) {
    const int expected[11][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {7, 9, 3, 1}, {4, 8, 6, 2}, {1, 7, 9, 3}, {8, 6, 2, 4},
                                 {5, 5, 5, 5}, {2, 4, 8, 6}, {9, 3, 1, 7}, {6, 2, 4, 8}, {3, 1, 7, 9}};
    for (int k = 1; k <= 10; ++k) {
        for (int r = 0; r < 4; ++r) EXPECT_EQ(screen->ReelDigitTable[k][r], expected[k][r]) << k << "," << r;
    }
}

TEST_F(SlotMachine, NumbersThreeLayoutHidesTheThousandsReel) {
    EXPECT_FALSE(Visible(QStringLiteral("ImageR0")));
    EXPECT_FALSE(Visible(QStringLiteral("StopButton0")));
    for (const char* name : {"ImageR1", "ImageR2", "ImageR3", "StopButton1", "StopButton2", "StopButton3"}) {
        EXPECT_TRUE(Visible(QString::fromLatin1(name))) << name;
    }
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("ImageR1"))->geometry().topLeft(), QPoint(32, 112));
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("StopButton3"))->pos(), QPoint(462, 280));
    Start();
    // In the three-digit game Start leaves the hidden thousands reel at 0 and sets the three
    // visible reels to -1.
    EXPECT_EQ(Flags(), (std::vector<int>{0, -1, -1, -1}));
    EXPECT_EQ(rig.sound.Count(14), 1);
}

// Start puts the reels on frame 1, so five steps reach frame 6, and reel 2 then shows
// ReelDigitTable[6][2] = 5.
TEST_F(SlotMachine, StoppedReelsReadTheFrameOnView) {
    Start();
    Step(5);  // frame 6: every reel stands at 5
    EXPECT_EQ(screen->Ridx, 6);
    Stop(2);
    EXPECT_EQ(screen->ShownDigit(2), 5);
    EXPECT_TRUE(Visible(QStringLiteral("NumberR2")));
    // Six steps go 7, 8, 9, 10, 1, 2. Reel 1 then shows ReelDigitTable[2][1] = 9 and reel 3 shows
    // ReelDigitTable[2][3] = 1.
    Step(6);  // frame 2 (after 10 comes 1)
    EXPECT_EQ(screen->Ridx, 2);
    Stop(3);
    Stop(1);
    EXPECT_EQ(screen->ShownDigit(1), 9);
    EXPECT_EQ(screen->ShownDigit(3), 1);
    EXPECT_FALSE(screen->AnyTurning());
    EXPECT_EQ(rig.sound.Count(14), 4);  // start and three stops

    // Stopped reels keep the frame they stopped on.
    const QPixmap held = screen->findChild<QLabel*>(QStringLiteral("ImageR2"))->pixmap();
    EXPECT_EQ(held.toImage(), Shell().bitmap->ImageListR[2][5].toImage());
}

TEST_F(SlotMachine, NumbersFourUsesAllReels) {
    ClickChild(screen, "NumbersKindChange");
    EXPECT_EQ(Shell().gameKind, kNumbers4);
    EXPECT_EQ(rig.sound.Count(11), 1);
    EXPECT_TRUE(Visible(QStringLiteral("ImageR0")));
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("ImageR0"))->geometry(), QRect(13, 112, 153, 168));
    Start();
    EXPECT_EQ(Flags(), (std::vector<int>{-1, -1, -1, -1}));
    Step(1);  // frame 2: 7, 9, 3, 1
    for (int r = 0; r < 4; ++r) Stop(r);
    EXPECT_EQ((std::vector<int>{screen->ShownDigit(0), screen->ShownDigit(1), screen->ShownDigit(2), screen->ShownDigit(3)}),
              (std::vector<int>{7, 9, 3, 1}));
}

TEST_F(SlotMachine, StartWhileTurningBeepsAndChangesNothing) {
    Start();
    Step(3);
    Stop(1);
    const int beeps = rig.dialogs.beeps;
    Start();
    EXPECT_EQ(rig.dialogs.beeps, beeps + 1);
    // Three steps from frame 1 give 4. The extra Start moved nothing, and reel 1 keeps
    // ReelDigitTable[4][1] = 7.
    EXPECT_EQ(screen->Ridx, 4);
    EXPECT_EQ(screen->ShownDigit(1), 7);  // frame 4, reel 1
    EXPECT_EQ(rig.sound.Count(14), 2);    // the first start and the stop only
}

// ShownDigit gives -1 while a reel has shown no digit.
TEST_F(SlotMachine, StopButtonsWhenNothingOrThatReelIsStopped) {
    Stop(2);  // nothing turns: not even a sound
    EXPECT_TRUE(rig.sound.Plays().empty());
    EXPECT_EQ(screen->ShownDigit(2), -1);

    Start();
    Stop(2);
    Step(2);
    Stop(2);  // already stopped while others turn: the click sounds, nothing else
    EXPECT_EQ(rig.sound.Count(14), 3);
    // Reel 2 was stopped before any step, on frame 1, and ReelDigitTable[1][2] = 0. The two steps
    // after that do not change it.
    EXPECT_EQ(screen->ShownDigit(2), 0);  // frame 1
}

TEST_F(SlotMachine, SwitchingGameWhileTurningStopsAndHidesResults) {
    Start();
    Stop(3);
    Step(1);
    ClickChild(screen, "NumbersKindChange");
    // Changing the game clears every flag, including the ones of reels that were still turning.
    EXPECT_EQ(Flags(), (std::vector<int>{0, 0, 0, 0}));
    for (int r = 0; r < 4; ++r) EXPECT_EQ(screen->ShownDigit(r), -1);
    EXPECT_TRUE(Visible(QStringLiteral("ImageR0")));
    const int before = screen->Ridx;
    // Once the loop has ended, an extra frame leaves Ridx where it was.
    screen->AdvanceFrame();  // the loop has ended
    EXPECT_EQ(screen->Ridx, before);
}

TEST_F(SlotMachine, ReturnWhileTurningClosesCleanly) {
    Start();
    Step(2);
    ClickChild(screen, "ReturnButton");
    QApplication::processEvents();
    EXPECT_EQ(menu->OpenScreen(), nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(rig.sound.Count(13), 1);
}

TEST_F(SlotMachine, ReelsTurnOnTheirOwnWithARealTimer) {
    // With 1 ms frames the screen's own timer turns the reels. qWaitFor handles events while it
    // polls Ridx, and it waits up to 10 s.
    Shell().timing.reelFrameMs = 1;
    Start();
    std::set<int> frames;
    // Until three different frames were seen, however busy the machine.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            frames.insert(screen->Ridx);
            return frames.size() >= 3u;
        },
        10000));
    EXPECT_TRUE(screen->AnyTurning());
    Stop(1);
    Stop(2);
    Stop(3);
    EXPECT_FALSE(screen->AnyTurning());
    EXPECT_NE(screen->ShownDigit(1), -1);
}

}  // namespace

namespace {

// First the command-line tool fills a data folder with sample data. Then the program runs with
// every display variable removed and writes a PNG for each window into the shots folder.
TEST(Screenshots, TheProgramRendersEveryWindowWithoutADisplay) {
    TempFolder temp;
    const std::string data = (temp.Path() / "data").string();
    const std::string shots = (temp.Path() / "shots").string();
    const std::string cli = std::string(DIGITROVE_CLI_PATH) + " --today 2026-12-12 sample-data " + data + " >/dev/null";
    ASSERT_EQ(std::system(cli.c_str()), 0);
    const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(DIGITROVE_PATH) +
                            " --data-dir " + data + " --today 2026-12-12 --screenshot " + shots + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0);
    for (const char* name : {"splash", "menu", "YourTyusen-numbers3", "YourTyusen-numbers3-drawn", "YourTyusen-numbers4",
                             "YourTyusen-numbers4-drawn"}) {
        const QImage image(QString::fromStdString(shots + "/" + name + ".png"));
        EXPECT_FALSE(image.isNull()) << name;
        // The splash image must be 300×200 and every other window 640×458.
        EXPECT_EQ(image.size(), std::string(name) == "splash" ? QSize(300, 200) : QSize(640, 458)) << name;
    }

    // Without a display and without --screenshot the program says so and stops.
    const std::string bare = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(DIGITROVE_PATH) +
                             " --data-dir " + data + " 2>&1";
    // Standard error is redirected into the pipe, so the message is read along with standard
    // output. WEXITSTATUS takes the program's exit code from the status that pclose returns.
    FILE* pipe = ::popen(bare.c_str(), "r");
    std::string said;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
    EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 1);
    EXPECT_NE(said.find("there is no graphical display here"), std::string::npos) << said;
}

}  // namespace
