#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <functional>

#include "MainForm.h"
#include "ScreenFactory.h"
#include "SettingsDialog.h"
#include "ShellRig.h"
#include "UserSettings.h"
#include "sound/SoundClips.h"

using namespace digitrove;

namespace {

// What the settings file holds, read where the headless tool reads it.
struct FileSettings {
    QString server;
    bool sounds;
    // The defaulted comparison lets EXPECT_EQ compare both fields at once; PrintTo below lets
    // gtest print them when they differ.
    bool operator==(const FileSettings&) const = default;
};

QString SettingsFile(const ShellRig& rig) {
    // The file sits under the rig's config folder, in a "digitrove" subfolder.
    return QString::fromStdString((rig.config.Path() / "digitrove" / "digitrove.conf").string());
}

// Fails when the file is missing or lacks the "[General]" section. A missing "sounds" key reads as
// false.
FileSettings ReadFile(const ShellRig& rig) {
    QFile text(SettingsFile(rig));
    EXPECT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text.readAll().startsWith("[General]"));
    const QSettings file(SettingsFile(rig), QSettings::IniFormat);
    return {file.value(QStringLiteral("server")).toString(),
            file.value(QStringLiteral("sounds")).toBool()};
}

void PrintTo(const FileSettings& s, std::ostream* os) {
    *os << s.server.toStdString() << " sounds=" << s.sounds;
}

// The address each case configures before opening the window; cases that must not save expect it
// unchanged.
const QString kOld = QStringLiteral("http://old.example/trovedata/");

enum class Close { Ok, Enter, Cancel, Escape };

// The window with the file holding an old address and sounds on: an address
// typed, the sounds box clicked or not, the window closed one way or another.
TEST(SettingsWindow, SavesWhatWasChosenAndRefusesAWrongAddress) {
    // The window is expected to stay open exactly when an address is refused. "warned" means one
    // warning and one beep. "after" is the file's content once the window is done.
    const struct {
        const char* name;
        const char* typed;  // null: the field is left as it is
        bool clickSounds;
        Close close;
        bool closed, warned;
        FileSettings after;
    } cases[] = {
        {"OkSavesTheAddress",
         "http://192.168.1.10:8123/trovedata/",
         false,
         Close::Ok,
         true,
         false,
         {QStringLiteral("http://192.168.1.10:8123/trovedata/"), true}},
        {"EnterIsOk",
         "https://results.example.org:8443/data",
         false,
         Close::Enter,
         true,
         false,
         {QStringLiteral("https://results.example.org:8443/data"), true}},
        {"SpacesAroundAreDropped",
         "  http://results.example.org/  ",
         false,
         Close::Ok,
         true,
         false,
         {QStringLiteral("http://results.example.org/"), true}},
        {"EmptyMeansNoServer", "", false, Close::Ok, true, false, {QString(), true}},
        {"SoundsBoxTurnsSoundsOff", nullptr, true, Close::Ok, true, false, {kOld, false}},
        {"OtherScheme", "ftp://results.example.org/", true, Close::Ok, false, true, {kOld, true}},
        {"NoScheme",
         "results.example.org/trovedata/",
         false,
         Close::Enter,
         false,
         true,
         {kOld, true}},
        {"NoHost", "http:///trovedata/", false, Close::Ok, false, true, {kOld, true}},
        {"SpaceInside", "http://results example.org/", false, Close::Ok, false, true, {kOld, true}},
        {"CancelKeepsTheFile",
         "http://new.example/",
         true,
         Close::Cancel,
         true,
         false,
         {kOld, true}},
        {"EscapeKeepsTheFile",
         "http://new.example/",
         true,
         Close::Escape,
         true,
         false,
         {kOld, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellRig rig;
        rig.ConfigureServer(kOld);
        SettingsDialog dialog;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("設定"));
        EXPECT_EQ(dialog.ServerText->text(), kOld);
        EXPECT_TRUE(dialog.SoundsCheck->isChecked());
        // The field is cleared first so the typed keys replace the old address rather than adding
        // to it.
        if (c.typed) {
            dialog.ServerText->clear();
            QTest::keyClicks(dialog.ServerText, QString::fromUtf8(c.typed));
        }
        // On the box itself: the row is wider than the box and its caption.
        if (c.clickSounds)
            QTest::mouseClick(dialog.SoundsCheck, Qt::LeftButton, {},
                              QPoint(6, dialog.SoundsCheck->height() / 2));
        switch (c.close) {
            case Close::Ok:
                QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
                break;
            case Close::Enter:
                QTest::keyClick(dialog.ServerText, Qt::Key_Return);
                break;
            case Close::Cancel:
                QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
                break;
            case Close::Escape:
                QTest::keyClick(&dialog, Qt::Key_Escape);
                break;
        }
        // Hidden counts as closed.
        EXPECT_EQ(!dialog.isVisible(), c.closed);
        EXPECT_EQ(rig.dialogs.warnings.size(), c.warned ? 1 : 0);
        EXPECT_EQ(rig.dialogs.beeps, c.warned ? 1 : 0);
        EXPECT_EQ(ReadFile(rig), c.after);
        // The shell's sounds flag must follow the file, so it stays on when the save is refused or
        // cancelled.
        EXPECT_EQ(Shell().soundsOn, c.after.sounds);
    }
}

// Keyboard alone: the address field first, Tab on to the sounds box, Space
// ticks it, Tab to OK and to Cancel; Enter is OK wherever the focus is.
TEST(SettingsWindow, KeyboardAlone) {
    ShellRig rig;
    SettingsDialog dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_EQ(QApplication::focusWidget(), dialog.ServerText);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("http://10.0.0.2/d/"));
    // Tab cycles through the sounds box, OK and Cancel and back to the address field.
    const QWidget* order[] = {dialog.SoundsCheck, dialog.OkButton, dialog.CancelButton,
                              dialog.ServerText};
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    // One more Tab lands on the sounds box. Space unticks it, and Return there still acts as OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the sounds box
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ReadFile(rig), (FileSettings{QStringLiteral("http://10.0.0.2/d/"), false}));
}

// A TROVEDOWN_URL the user set wins: the address cannot be changed here, a
// note says why, and OK keeps the configured address as it was.
TEST(SettingsWindow, TheUsersTroveDownUrlDisablesTheAddress) {
    // The note always names TROVEDOWN_URL but is visible only when the variable is set. Then text
    // put into the disabled field is ignored and OK keeps kOld.
    for (const bool userSet : {false, true}) {
        SCOPED_TRACE(userSet);
        ShellRig rig;
        rig.ConfigureServer(kOld);
        if (userSet) ::setenv("TROVEDOWN_URL", "http://user.example/x/", 1);
        SettingsDialog dialog;
        dialog.show();
        EXPECT_EQ(dialog.ServerText->isEnabled(), !userSet);
        EXPECT_EQ(dialog.ServerNote->isVisible(), userSet);
        EXPECT_TRUE(dialog.ServerNote->text().contains(QStringLiteral("TROVEDOWN_URL")));
        dialog.ServerText->setText(QStringLiteral("http://typed.example/"));
        QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(ReadFile(rig).server, userSet ? kOld : QStringLiteral("http://typed.example/"));
    }
}

// The menu's small button and Ctrl+, open the window over the menu; the
// button lies clear of the banner, the four areas and their pictures.
TEST(SettingsWindow, OpensFromTheMenusButtonAndShortcut) {
    // The button must be at most 32 pixels each way, inside the menu, and overlap none of the nine
    // named widgets.
    for (const bool shortcut : {false, true}) {
        SCOPED_TRACE(shortcut);
        ShellRig rig;
        MainForm* menu = rig.StartUp();
        ASSERT_NE(menu, nullptr);
        QWidget* button = menu->findChild<QWidget*>(QStringLiteral("SettingsButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_LE(button->width(), 32);
        EXPECT_LE(button->height(), 32);
        EXPECT_TRUE(menu->rect().contains(button->geometry()));
        for (const char* name : {"CmdButton0", "CmdButton1", "CmdButton2", "CmdButton3", "Image1",
                                 "Image2", "Image3", "Image4", "Image5"}) {
            const QWidget* other = menu->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(other, nullptr) << name;
            EXPECT_FALSE(button->geometry().intersects(other->geometry())) << name;
        }
        int opened = 0;
        QWidget* parent = nullptr;
        QTimer poll;
        // The dialog is modal, so a 5 ms poll finds it and rejects it; exactly one dialog must
        // open, with the menu as parent.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget())) {
                ++opened;
                parent = dialog->parentWidget();
                dialog->reject();
            }
        });
        poll.start(5);
        if (shortcut) {
            // Ctrl+, reaches the menu only once it is the active window.
            menu->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
            QTest::keyClick(menu, Qt::Key_Comma, Qt::ControlModifier);
        } else {
            ClickChild(menu, "SettingsButton");
        }
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(parent, menu);
        EXPECT_TRUE(menu->isVisible());
    }
}

// With sounds off the player is never asked for anything, and what waits for a
// clip still goes on, after the clip's length: a screen opens and returns.
TEST(Sounds, OffLeavesThePlayerUntouchedAndScreensGoOn) {
    // Runs once with sounds on and once off, saved before start-up so the shell reads them.
    // Opening and returning from a screen must work either way.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        ShellRig rig;
        UserSettings settings;
        settings.sounds = on;
        ASSERT_TRUE(SaveUserSettings(settings));
        Shell().screenFactory = &MakeMainScreen;
        MainForm* menu = rig.StartUp();
        ClickChild(menu, "CmdButton1");
        ASSERT_NE(menu->OpenScreen(), nullptr);
        EXPECT_TRUE(menu->OpenScreen()->isVisible());
        ClickChild(menu->OpenScreen(), "ReturnButton");
        QApplication::processEvents();
        EXPECT_EQ(menu->OpenScreen(), nullptr);
        EXPECT_TRUE(menu->isVisible());

        PlaySoundAsync(13);
        // PlaySoundLoop reports success even with sounds off.
        EXPECT_TRUE(PlaySoundLoop(20));
        QElapsedTimer clock;
        clock.start();
        qint64 waited = -1;
        // The callback stores the elapsed time. The loop gives it up to ten seconds of events to
        // run.
        PlaySoundThen(21, [&] { waited = clock.elapsed(); });
        while (waited < 0 && clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // With sounds off the callback is held for at least the clip's length.
        EXPECT_GE(waited, on ? 0 : sound::ClipDurationMs(21));
        EXPECT_EQ(rig.sound.Plays().empty(), !on);
        EXPECT_EQ(rig.sound.Count(13),
                  on ? 3 : 0);  // the menu area, the return button, the call above
    }
}

}  // namespace
