#pragma once

#include <QApplication>
#include <QTest>
#include <memory>

#include "Activity.h"
#include "Bitmap.h"
#include "Init.h"
#include "QuietSeams.h"
#include "ShellContext.h"
#include "TempFolder.h"

// Sets the program's context up for a test: a fresh data folder, a quiet
// player, preset answers and quick timers; tears every window down afterwards.
class ShellRig {
public:
    explicit ShellRig(double today = 46368.0 /* 2026-12-12 */) {
        digitrove::ShellContext& shell = digitrove::Shell();
        shell = digitrove::ShellContext{};
        shell.folder = digitrove::DataFolder(temp.Path());
        shell.today = today;
        shell.sound = &sound;
        shell.dialogs = &dialogs;
        shell.timing.curtainStepMs = 1;
        shell.timing.splashDelayMs = 0;
        shell.timing.reelFrameMs = 1000 * 1000;  // the tests step the reels themselves
        shell.bitmap = Bitmap();
    }
    ~ShellRig() {
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
        QApplication::processEvents();
        digitrove::Shell() = digitrove::ShellContext{};
        digitrove::Shell().bitmap = Bitmap();
    }

    // The picture store is made once: drawing every picture takes a moment.
    static digitrove::Bitmap* Bitmap() {
        static digitrove::Bitmap* bitmap = new digitrove::Bitmap(qApp);
        return bitmap;
    }

    // Runs the start-up to its end and returns the menu.
    digitrove::MainForm* StartUp() {
        auto* splash = new digitrove::Init;
        bool done = false;
        QObject::connect(splash, &digitrove::Init::finished, [&done] { done = true; });
        splash->Start();
        while (!done) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        return digitrove::Shell().mainForm;
    }

    TempFolder temp;
    digitrove::QuietSoundPlayer sound;
    digitrove::PresetDialogs dialogs;
};

// Clicks a child widget by object name. A click may start what the program does on timers; this returns once all of
// it has run (at once when called from inside such a wait).
inline void ClickChild(QWidget* parent, const char* name) {
    QWidget* child = parent->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(child, nullptr) << name;
    QTest::mouseClick(child, Qt::LeftButton, {}, child->rect().center());
    digitrove::RunUntilIdle();
}
