// The keyboard and screen readers: Tab, Enter, Space and Escape on every
// screen, the results table's keys, and what assistive tools read.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <functional>

#include "Dialogs.h"
#include "Digits.h"
#include "GraphControl.h"
#include "GraphForm.h"
#include "MainForm.h"
#include "PictureButton.h"
#include "SampleHistory.h"
#include "ScreenFactory.h"
#include "ShellRig.h"
#include "TousenDsp3.h"
#include "TousenSet.h"
#include "YosoDsp.h"
#include "YosoSelectDialog.h"
#include "YourTyusen.h"

using namespace digitrove;

namespace {

// Sample data up to the rig's today (every past draw has its result), the menu,
// and a screen opened from one of its areas.
class Keyboard {
public:
    // Builds sample history up to the rig's today and writes it into the rig's temp data folder
    // before StartUp, so the menu finds it when it starts. The screen factory is also set before
    // StartUp, so the menu's areas open screens made by MakeMainScreen.
    Keyboard() {
        const SampleHistory history = MakeSampleHistory(SampleOptionsForToday(Shell().today, 7));
        EXPECT_FALSE(WriteSampleHistory(DataFolder(rig.temp.Path()), history));
        Shell().screenFactory = &MakeMainScreen;
        menu = rig.StartUp();
        // The menu must be the active window before any key is sent, or focus and key handling
        // would not follow what a user sees.
        Activate(menu);
    }
    // Opens the screen of a menu area (-1: stays at the menu) and gives it the keyboard.
    QWidget* Open(int area) {
        // For -1 the menu comes back untouched: nothing is clicked, and sounds and beeps are not
        // cleared.
        if (area < 0) return menu;
        // Area numbers map straight onto the menu's button names: area 2 clicks "CmdButton2".
        ClickChild(menu, ("CmdButton" + std::to_string(area)).c_str());
        QWidget* screen = menu->OpenScreen();
        EXPECT_NE(screen, nullptr);
        Activate(screen);
        // Clearing sounds and beeps after the screen opens means each case counts only what its
        // own key or click caused, not the opening's sounds.
        rig.sound.Clear();
        rig.dialogs.beeps = 0;
        return screen;
    }
    static void Activate(QWidget* window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        // qWaitFor processes events until the window reports active or the wait times out. A
        // timeout only records a failure, and the test goes on.
        EXPECT_TRUE(QTest::qWaitFor([window] { return window->isActiveWindow(); }));
    }
    // A key as the window's focus would get it (the window itself when nothing has the focus).
    static void Key(QWidget* window, int key) {
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        // keyClick sends a press and a release. RunUntilIdle afterwards lets any queued work the
        // key started finish before the caller checks state.
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        RunUntilIdle();
    }
    // Ids come back in play order, with repeats kept.
    std::vector<int> Sounds() const {
        std::vector<int> ids;
        for (const auto& play : rig.sound.Plays()) ids.push_back(play.id);
        return ids;
    }

    ShellRig rig;
    MainForm* menu = nullptr;
};

QString FocusName(QWidget* window) {
    QWidget* focus = window->focusWidget();
    // A focus widget that does not really hold focus reads as an empty name, so a lost focus shows
    // up as a blank entry rather than a stale name.
    return focus && focus->hasFocus() ? focus->objectName() : QString();
}

// Joins names with single spaces, giving one string that both compares and prints readably on
// failure.
std::string Names(const QStringList& names) { return names.join(QLatin1Char(' ')).toStdString(); }

// ---- Tab ----

TEST(KeyboardTab, ReachesEveryControlOfAScreenInReadingOrderAndGoesRound) {
    struct Case {
        int area;        // -1 the menu
        bool numbers4;   // switched to NUMBERS4 first
        const char* order;
    };
    const Case cases[] = {
        {-1, false, "CmdButton0 CmdButton1 CmdButton2 CmdButton3 SettingsButton"},
        {0, false, "NumbersKindChange PastButton GeneratorButton BackTestButton ImageLeft ImageRight YosoButton ReturnButton"},
        {1, false, "NumbersKindChange Image2 StopButton1 StopButton2 StopButton3 ReturnButton"},
        {1, true, "NumbersKindChange Image2 StopButton0 StopButton1 StopButton2 StopButton3 ReturnButton"},
        {2, false, "NumbersKindChange StatsButton ImageTitleLeft ImageTitleRight ImageLeft ImageRight PrintButton ReturnButton"},
        {3, false,
         "NumbersKindChange FindButton ImportButton ExportButton CheckNumbersButton Numbers3Panel AddButton UpdateButton DelButton "
         "PrintButton ReturnButton"},
        {3, true,
         "NumbersKindChange FindButton ImportButton ExportButton CheckNumbersButton Numbers4Panel AddButton UpdateButton DelButton "
         "PrintButton ReturnButton"},
    };
    // Each case gets a fresh Keyboard, so no focus or game switch carries over from the previous
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << (c.numbers4 ? " NUMBERS4" : ""));
        Keyboard k;
        QWidget* window = k.Open(c.area);
        // In NUMBERS4 the slot screen gains StopButton0, and the results screen shows
        // Numbers4Panel in place of Numbers3Panel.
        if (c.numbers4) ClickChild(window, "NumbersKindChange");
        const QStringList expected = QString::fromLatin1(c.order).split(QLatin1Char(' '));
        // Wherever the focus starts, Tab walks the controls in order and comes round again.
        QStringList seen;
        // Two rounds of Tab presses guarantee a full round starting at the first expected name.
        // With n controls, that name is reached within the first n presses, and n more follow it.
        // For the menu's 5 controls, that is 10 presses.
        for (qsizetype i = 0; i < 2 * expected.size(); ++i) {
            Keyboard::Key(window, Qt::Key_Tab);
            seen << FocusName(window);
        }
        // indexOf takes the first time the first control got focus. If Tab never reaches it,
        // ASSERT stops the case before mid() runs on a bad index.
        const qsizetype first = seen.indexOf(expected.front());
        ASSERT_GE(first, 0) << Names(seen);
        EXPECT_EQ(Names(seen.mid(first, expected.size())), Names(expected)) << Names(seen);
    }
}

// ---- Enter and Space press as a click does ----

TEST(KeyboardPress, EnterAndSpaceDoWhatAClickDoesWithItsSoundsAndGuards) {
    struct Case {
        const char* what;
        int area;
        const char* button;
        std::function<QString(QWidget* screen)> state;  // what the press changed
        std::vector<int> sounds;
        int beeps;
    };
    // Both game-switch cases read the shell's current game kind as their state.
    const auto game = [](QWidget*) { return QString::number(Shell().gameKind); };
    const Case cases[] = {
        {"a menu area opens its screen", -1, "CmdButton3",
         [](QWidget* menu) {
             // The menu case's state is the class name of the screen the press opened, or empty
             // while none is open.
             const MainScreen* screen = static_cast<MainForm*>(menu)->OpenScreen();
             return screen ? QString::fromLatin1(screen->metaObject()->className()) : QString();
         },
         {13, 10}, 0},
        {"the prediction screen's previous draw", 0, "ImageLeft",
         [](QWidget*) { return QString::number(Shell().tables.NextDrawIndex); }, {11}, 0},
        {"the prediction screen's game switch", 0, "NumbersKindChange", game, {11}, 0},
        {"the slot machine's start", 1, "Image2",
         [](QWidget* s) { return QString::number(static_cast<YourTyusen*>(s)->st1_flag); }, {14}, 0},
        {"a stop button while no reel turns does nothing", 1, "StopButton2",
         [](QWidget* s) { return QString::number(static_cast<YourTyusen*>(s)->ShownDigit(2)); }, {}, 0},
        {"the graph screen's next page", 2, "ImageTitleRight",
         [](QWidget* s) { return QString::number(static_cast<GraphForm*>(s)->GraphPage); }, {11}, 0},
        {"the graph screen's range", 2, "ImageLeft",
         [](QWidget* s) { return QString::number(static_cast<GraphForm*>(s)->GraphRangeMode); }, {11}, 0},
        {"the results table's game switch", 3, "NumbersKindChange", game, {11}, 0},
        {"update without a selection only warns", 3, "UpdateButton",
         [](QWidget*) { return QString::number(QApplication::topLevelWidgets().size()); }, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString clicked;
        // Key 0 stands for a mouse click through ClickChild. It runs first and stores its result
        // in `clicked`, and every key that follows must reach the same state.
        for (const int key : {0, int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space)}) {
            SCOPED_TRACE(key);
            Keyboard k;
            QWidget* window = k.Open(c.area);
            // Open returns early for area -1 without clearing, so the menu's start-up sounds are
            // cleared here for every case.
            k.rig.sound.Clear();
            const QString before = c.state(window);
            if (key == 0) {
                ClickChild(window, c.button);
            } else {
                auto* button = window->findChild<PictureButton*>(QString::fromLatin1(c.button));
                ASSERT_NE(button, nullptr);
                // Tab until the button has the focus, then the key.
                for (int i = 0; i < 20 && !button->hasFocus(); ++i) Keyboard::Key(window, Qt::Key_Tab);
                ASSERT_TRUE(button->hasFocus());
                Keyboard::Key(window, key);
            }
            const QString after = c.state(window);
            if (key == 0) {
                clicked = after;
                // The before/after check applies only to cases that expect a sound. Silent cases,
                // such as a stop with no reel turning or a warning, are expected to change
                // nothing.
                if (c.sounds.size() > 0) {
                    EXPECT_NE(after, before) << "the click changes what the case looks at";
                }
            }
            // For the click itself this compares `after` with itself. For each key, it holds the
            // key to the click's result.
            EXPECT_EQ(after, clicked);
            std::vector<int> sounds = k.Sounds();
            // A screen's curtain clicks once a step: one is enough to tell it ran.
            sounds.erase(std::unique(sounds.begin(), sounds.end()), sounds.end());
            EXPECT_EQ(sounds, c.sounds);
            EXPECT_EQ(k.rig.dialogs.beeps, c.beeps);
        }
    }
}

// These are QPushButtons rather than PictureButtons, so only the clicked signal is counted, not
// state or sounds.
TEST(KeyboardPress, EnterAndSpacePressTheScreensTextButtons) {
    struct Case {
        int area;
        const char* button;
    };
    const Case cases[] = {{0, "PastButton"}, {0, "GeneratorButton"}, {0, "BackTestButton"},   {2, "StatsButton"},
                          {3, "FindButton"}, {3, "ImportButton"},    {3, "ExportButton"},     {3, "CheckNumbersButton"}};
    for (const Case& c : cases) {
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space)}) {
            // std::hex prints the Qt key code in hexadecimal in the failure trace.
            SCOPED_TRACE(testing::Message() << c.button << ", key " << std::hex << key);
            Keyboard k;
            QWidget* window = k.Open(c.area);
            auto* button = window->findChild<QPushButton*>(QString::fromLatin1(c.button));
            ASSERT_NE(button, nullptr);
            for (int i = 0; i < 20 && !button->hasFocus(); ++i) Keyboard::Key(window, Qt::Key_Tab);
            ASSERT_TRUE(button->hasFocus());
            int presses = 0;
            // Exactly one clicked emission is expected per key. A key that fired on both press and
            // release would count 2.
            QObject::connect(button, &QPushButton::clicked, [&presses] { ++presses; });
            // A modal window the press opens would hold the key in its own loop: it is closed at once.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [] {
                // Timers keep running inside a modal dialog's own event loop, so this reject
                // reaches the dialog while keyClick is still waiting on exec().
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
            });
            // The check repeats every 10 ms. The timer stops when `closer` goes out of scope at
            // the end of the iteration.
            closer.start(10);
            Keyboard::Key(window, key);
            EXPECT_EQ(presses, 1);
        }
    }
}

// ---- Escape ----

TEST(KeyboardEscape, ActsAsTheReturnButton) {
    for (int area = 0; area < 4; ++area) {
        SCOPED_TRACE(area);
        Keyboard k;
        QWidget* screen = k.Open(area);
        // A QPointer turns null once the screen is deleted, so Escape must destroy the screen, not
        // just hide it.
        const QPointer<QWidget> alive(screen);
        Keyboard::Key(screen, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&alive] { return alive.isNull(); }));
        ASSERT_FALSE(k.Sounds().empty());
        // The first sound must be the id the dialog test below names as the return button's click.
        EXPECT_EQ(k.Sounds().front(), 13);
        EXPECT_TRUE(k.menu->isVisible());
        // Back at the menu, no screen stays registered as open.
        EXPECT_EQ(k.menu->OpenScreen(), nullptr);
    }
}

TEST(KeyboardEscape, OnADialogPressesItsReturnButton) {
    struct Case {
        const char* what;
        std::function<QDialog*(QWidget* parent)> make;
        std::function<bool(QDialog*)> cancelled;
    };
    const Case cases[] = {
        {"the method dialog", [](QWidget* p) -> QDialog* { return new YosoSelectDialog(p); },
         [](QDialog* d) { return static_cast<YosoSelectDialog*>(d)->Tag == QStringLiteral("-1"); }},
        {"the entry screen", [](QWidget* p) -> QDialog* { return new TousenSet(kNumbers3, 1, -1, p); },
         [](QDialog*) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Keyboard k;
        QWidget* screen = k.Open(3);
        QDialog* dialog = c.make(screen);
        int result = -1;
        // exec() blocks until the dialog closes, so Escape has to be queued before it. The single
        // shot fires once exec's loop runs. Using the dialog as its context cancels the call if
        // the dialog is already gone.
        QTimer::singleShot(0, dialog, [dialog] { Keyboard::Key(dialog, Qt::Key_Escape); });
        result = dialog->exec();
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_TRUE(c.cancelled(dialog));
        EXPECT_EQ(k.Sounds(), std::vector<int>{13}) << "the return button's click";
        // exec() does not delete the dialog. Deleting it here removes it from the screen before
        // the next case.
        delete dialog;
    }
}

// ---- the focus mark ----

TEST(KeyboardFocusMark, TheControlTheKeyboardReachedIsMarked) {
    struct Case {
        int area;
        const char* control;
    };
    for (const Case& c : {Case{-1, "CmdButton0"}, Case{0, "YosoButton"}, Case{3, "Numbers3Panel"}}) {
        SCOPED_TRACE(c.control);
        Keyboard k;
        QWidget* window = k.Open(c.area);
        QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(c.control));
        // The window's pixels round the control: a mark drawn outside it shows too.
        const QRect around = control->geometry().adjusted(-6, -6, 6, 6).translated(control->parentWidget()->mapTo(window, QPoint()));
        // The focus a window gives its first control as it opens shows no mark until the keyboard is used.
        const QImage atOpen = window->grab(around).toImage();
        // If the window gave this control the opening focus, one Tab moves focus away. Then
        // `plain` shows the control without focus.
        if (control->hasFocus()) Keyboard::Key(window, Qt::Key_Tab);
        ASSERT_FALSE(control->hasFocus());
        const QImage plain = window->grab(around).toImage();
        // Equal pictures mean the opening focus drew no mark.
        EXPECT_EQ(atOpen, plain);
        for (int i = 0; i < 20 && !control->hasFocus(); ++i) Keyboard::Key(window, Qt::Key_Tab);
        ASSERT_TRUE(control->hasFocus());
        // Once Tab brings focus back, the surrounding pixels must change.
        EXPECT_NE(window->grab(around).toImage(), plain);
    }
}

// ---- the results table's keys ----

void PanelKey(QWidget* screen, int key) {
    // Sends the key straight to the panel whatever holds focus, and without RunUntilIdle, so the
    // test expects each key to take effect synchronously.
    QTest::keyClick(screen->findChild<QWidget*>(QStringLiteral("Numbers3Panel")), static_cast<Qt::Key>(key));
}

// `top` is the scroll bar's value and `selected` is a 1-based draw. The highlighted row is
// selected - 1 - top. Home, PageDown, PageDown, PageUp gives top 5 and draw 6, which is row 0.
// Five Downs from Home give top 1 and draw 6, which is row 4, the bottom of the five shown rows.
TEST(KeyboardResultsTable, KeysMoveTheSelectionAndTheTableFollows) {
    struct Case {
        std::vector<int> keys;
        int top;       // the slot shown in the top row
        int selected;  // the selected draw
    };
    const Case fromFirst[] = {
        {{Qt::Key_Home}, 0, 1},
        {{Qt::Key_Down}, 0, 1},                                       // nothing selected: the top row
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 0, 3},
        {{Qt::Key_Home, Qt::Key_Up}, 0, 1},                           // stays at the first record
        {{Qt::Key_Home, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 1, 6},  // past the fifth row
        {{Qt::Key_Home, Qt::Key_PageDown}, 1, 6},
        {{Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageDown}, 6, 11},
        {{Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp}, 5, 6},
        {{Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp}, 0, 1},
    };
    for (const Case& c : fromFirst) {
        Keyboard k;
        auto* screen = static_cast<TousenDsp3*>(k.Open(3));
        for (const int key : c.keys) PanelKey(screen, key);
        SCOPED_TRACE(testing::Message() << "keys " << c.keys.size());
        EXPECT_EQ(screen->VScroll1->value(), c.top);
        EXPECT_EQ(screen->select_kaisu, c.selected);
        EXPECT_TRUE(screen->RowHighlighted(kNumbers3, c.selected - 1 - c.top));
        // Moving the selection plays no sound.
        EXPECT_TRUE(k.Sounds().empty());
    }
    // End: the last record, at the bottom row; Up from there stays in view.
    Keyboard k;
    auto* screen = static_cast<TousenDsp3*>(k.Open(3));
    const int count = Shell().tables.TousenCount;
    // More than 20 records, so End has to scroll and the row arithmetic below is not clipped at
    // the top.
    ASSERT_GT(count, 20);
    PanelKey(screen, Qt::Key_End);
    // End puts the last record on the bottom row. With 30 records: top 25, draw 30, row 30 - 1 -
    // 25 = 4.
    EXPECT_EQ(screen->VScroll1->value(), count - 5);
    EXPECT_EQ(screen->select_kaisu, count);
    EXPECT_TRUE(screen->RowHighlighted(kNumbers3, 4));
    PanelKey(screen, Qt::Key_Up);
    EXPECT_EQ(screen->VScroll1->value(), count - 5);
    EXPECT_EQ(screen->select_kaisu, count - 1);
    // Up from the bottom row selects the row above, at row 3, without scrolling.
    EXPECT_TRUE(screen->RowHighlighted(kNumbers3, 3));
}

TEST(KeyboardResultsTable, TheWheelOverTheTableScrollsItARowANotch) {
    Keyboard k;
    auto* screen = static_cast<TousenDsp3*>(k.Open(3));
    // The cells pass the wheel on to their table as a real wheel's events go (see the desktop tests).
    QWidget* cell = screen->findChild<QWidget*>(QStringLiteral("Numbers3Panel"));
    ASSERT_NE(cell, nullptr);
    // Each pair is a delta and the top row expected after it. A full notch is 120, and negative
    // deltas scroll down. -120 gives 1, -360 gives 4, and 120 gives 3. The first -60 leaves 3; the
    // second completes a notch and gives 4, so half notches add up. Finally 480 takes 4 down to 0.
    for (const auto& [delta, top] : std::vector<std::pair<int, int>>{{-120, 1}, {-360, 4}, {120, 3}, {-60, 3}, {-60, 4}, {480, 0}}) {
        const QPointF at = cell->rect().center();
        // Only the vertical angle delta is set and the pixel delta is zero. sendEvent delivers the
        // event synchronously to the cell, not to the table.
        QWheelEvent wheel(at, cell->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(cell, &wheel);
        EXPECT_EQ(screen->VScroll1->value(), top) << delta;
    }
}

// ---- what screen readers read ----

QString AccessibleText(QWidget* w, QAccessible::Text what = QAccessible::Name) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    // With no interface, a placeholder text is returned, so a comparison fails with a readable
    // message instead of dereferencing null.
    return face ? face->text(what) : QStringLiteral("(no interface)");
}

TEST(Accessibility, EveryPictureButtonIsANamedAndDescribedButton) {
    // Runs over the menu (-1) and screens 0 to 3.
    for (int area = -1; area < 4; ++area) {
        SCOPED_TRACE(area);
        Keyboard k;
        QWidget* window = k.Open(area);
        const auto buttons = window->findChildren<PictureButton*>();
        // Every window must have at least one picture button, so the checks below never pass on an
        // empty list.
        ASSERT_FALSE(buttons.empty());
        for (PictureButton* button : buttons) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->role(), QAccessible::Button) << button->objectName().toStdString();
            EXPECT_FALSE(face->text(QAccessible::Name).isEmpty()) << button->objectName().toStdString();
            EXPECT_FALSE(face->text(QAccessible::Description).isEmpty()) << button->objectName().toStdString();
        }
    }
}

TEST(Accessibility, PicturesAndButtonsReadWhatTheyShow) {
    struct Case {
        int area;
        std::function<void(QWidget*)> act;  // brings the screen to the state read
        const char* object;
        const char* name;
        const char* description;  // nullptr: not checked
    };
    const auto nothing = [](QWidget*) {};
    const Case cases[] = {
        {-1, nothing, "CmdButton0", "数字予想", "次回の当選数字を予想します"},
        {-1, nothing, "CmdButton3", "当選結果一覧", nullptr},
        {0, nothing, "ImageRight", "次の回", nullptr},
        {0, nothing, "ReturnButton", "戻る", "メニューに戻ります"},
        {0, nothing, "NumbersKindChange", "ゲーム切り替え", "NUMBERS3を表示中。押すとNUMBERS4に切り替えます"},
        {0, [](QWidget* s) { ClickChild(s, "NumbersKindChange"); }, "NumbersKindChange", "ゲーム切り替え",
         "NUMBERS4を表示中。押すとNUMBERS3に切り替えます"},
        {0, nothing, "numbersLogo", "NUMBERS3", nullptr},
        {1, nothing, "StopButton1", "ストップ（百の位）", "百の位のリールを止めます"},
        {1, nothing, "ImageR2", "十の位のリール", "止まっています"},
        {1, [](QWidget* s) { ClickChild(s, "Image2"); }, "ImageR2", "十の位のリール", "回転中"},
        {1, [](QWidget* s) {
             ClickChild(s, "Image2");
             // AdvanceFrame is called directly, so the reels move without waiting on a timer.
             for (int i = 0; i < 5; ++i) static_cast<YourTyusen*>(s)->AdvanceFrame();  // frame 6: every reel at 5
             ClickChild(s, "StopButton2");
         },
         "ImageR2", "十の位のリール", "5で止まりました"},
        {1, [](QWidget* s) {
             ClickChild(s, "Image2");
             // Stopping right after the start catches the reel on its first frame.
             ClickChild(s, "StopButton3");  // frame 1: every reel at 0
         },
         "NumberR3", "一の位 0", nullptr},
        {2, nothing, "ImageTitle", "数字出現数", nullptr},
        {2, [](QWidget* s) { ClickChild(s, "ImageTitleLeft"); }, "ImageTitle", "当選数字の組み合わせトップ１０", nullptr},
        {2, nothing, "ImageKaisu", "直近10回", nullptr},
        {3, nothing, "AddButton", "追加", "当選結果を登録します"},
        {3, nothing, "Numbers3Panel", "NUMBERS3の当選結果", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area << " " << c.object);
        Keyboard k;
        QWidget* window = k.Open(c.area);
        // The act runs before the widget is looked up and read, so the read reflects the state the
        // act produced.
        c.act(window);
        QWidget* w = window->findChild<QWidget*>(QString::fromLatin1(c.object));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(AccessibleText(w), QString::fromUtf8(c.name));
        if (c.description) {
            EXPECT_EQ(AccessibleText(w, QAccessible::Description), QString::fromUtf8(c.description));
        }
    }
}

TEST(Accessibility, ChartsReadTheirPageAndRange) {
    Keyboard k;
    auto* screen = static_cast<GraphForm*>(k.Open(2));
    // `last` is the latest draw the charts cover. The 10-draw range spans last - 9 to last; with
    // last 200 it reads 第191回～第200回.
    const int last = screen->GraphNextDraw - 1;
    struct Case {
        const char* click;  // nullptr: as it opens
        const char* chart;
        QString name;
    };
    const Case cases[] = {
        {nullptr, "Graph1", QStringLiteral("NUMBERS3 数字出現数 直近10回（第%1回～第%2回）").arg(last - 9).arg(last)},
        {"ImageRight", "Graph1", QStringLiteral("NUMBERS3 数字出現数 直近20回（第%1回～第%2回）").arg(last - 19).arg(last)},
        {"ImageTitleLeft", "Graph1",
         QStringLiteral("NUMBERS3 当選数字の組み合わせトップ１０ 直近20回（第%1回～第%2回）").arg(last - 19).arg(last)},
        {"ImageTitleLeft", "Graph2",
         QStringLiteral("NUMBERS3 縦連動率及び縦連動の多い数字 直近20回（第%1回～第%2回）").arg(last - 19).arg(last)},
        {"NumbersKindChange", "Graph3",
         QStringLiteral("NUMBERS4 縦連動率及び縦連動の多い数字 直近20回（第%1回～第%2回）").arg(last - 19).arg(last)},
    };
    // One screen is reused and the clicks accumulate, so case order matters. The second case
    // switches 10 to 20 draws, the next two change the title, and the last switches the game, with
    // each state carrying over.
    for (const Case& c : cases) {
        if (c.click) ClickChild(screen, c.click);
        SCOPED_TRACE(c.chart);
        QWidget* chart = screen->findChild<QWidget*>(QString::fromLatin1(c.chart));
        // The chart must be visible, not just present and named.
        EXPECT_TRUE(chart->isVisible());
        EXPECT_EQ(AccessibleText(chart), c.name);
    }
    // A typed range reads as typed.
    ClickChild(screen, "ImageLeft");
    ClickChild(screen, "ImageLeft");  // 20 → 10 → the typed range
    // The start is typed higher than the end. The expected text still reads low to high,
    // 第100回～第120回.
    screen->NumTextSt->setText(QStringLiteral("120"));
    screen->NumTextEd->setText(QStringLiteral("100"));
    // Timer1_Timer is called directly, so the typed range applies without waiting for a timer.
    screen->Timer1_Timer();
    EXPECT_EQ(AccessibleText(screen->Graph2), QStringLiteral("NUMBERS4 縦連動率及び縦連動の多い数字 第100回～第120回"));
}

TEST(Accessibility, TheProposedNumbersReadRowByRow) {
    for (const GameKind game : {kNumbers3, kNumbers4}) {
        SCOPED_TRACE(game);
        Keyboard k;
        auto* screen = static_cast<YosoDsp*>(k.Open(0));
        // 1 ms ticks, plus a clock that jumps 1000 on each call, let every wait in the prediction
        // run finish quickly.
        Shell().timing.figureTickMs = Shell().timing.thinkingTickMs = Shell().timing.dropTickMs = 1;
        qint64 fake = 0;
        Shell().clock = [&fake] { return fake += 1000; };  // the thinking wait passes at once
        if (game == kNumbers4) ClickChild(screen, "NumbersKindChange");
        // Queued before the click opens the method dialog modally. It runs inside that dialog's
        // loop and presses the dialog's own button.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<YosoSelectDialog*>(QApplication::activeModalWidget())) dialog->YosoButton_Click();
        });
        ClickChild(screen, "YosoButton");
        // The click returns only after the whole run, and the test expects state 4 at that point.
        ASSERT_EQ(screen->YosoState, 4);
        QWidget* rows = screen;
        // Each of the ten rows, waku0 to waku9, reads its place, then each digit separated by
        // spaces. Digits 1, 2, 3 in the first row give "1番目 1 2 3".
        for (int r = 0; r < 10; ++r) {
            std::int16_t d[4] = {};
            QString expected = QStringLiteral("%1番目").arg(r + 1);
            if (game == kNumbers3) {
                SplitDigits3(screen->yosoNumbers[static_cast<std::size_t>(r)], d[0], d[1], d[2]);
            } else {
                SplitDigits4(screen->yosoNumbers[static_cast<std::size_t>(r)], d[0], d[1], d[2], d[3]);
            }
            for (int j = 0; j < (game == kNumbers3 ? 3 : 4); ++j) expected += QStringLiteral(" %1").arg(d[j]);
            EXPECT_EQ(AccessibleText(rows->findChild<QWidget*>(QStringLiteral("waku%1").arg(r))), expected);
        }
        // The fake clock refers to the local `fake`, so the shell's clock is put back before that
        // variable goes out of scope.
        Shell().clock = &MonotonicMs;
    }
}

// ---- Qt's own dialogs ----

TEST(QtJapanese, MessageBoxesAndTheFileDialogSpeakJapanese) {
    // A bare rig is enough here; only Qt's translations and its dialogs are checked.
    ShellRig rig;
    ASSERT_TRUE(LoadQtJapanese(qApp)) << "Qt's Japanese translations (qt6-translations-l10n) are missing";
    QMessageBox box(QMessageBox::Question, AppTitle(), QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No);
    // startsWith allows text after the word, such as an accelerator mark.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("はい"))) << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("いいえ"))) << box.button(QMessageBox::No)->text().toStdString();
    QFileDialog files(nullptr, QString(), QString::fromStdString(rig.temp.Path().string()));
    // The non-native dialog is the widget-based one, whose QDialogButtonBox findChild can locate.
    files.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(files.labelText(QFileDialog::Reject), QStringLiteral("キャンセル"));
    auto* buttons = files.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Open)->text().startsWith(QStringLiteral("開く")))
        << buttons->button(QDialogButtonBox::Open)->text().toStdString();
}

}  // namespace
