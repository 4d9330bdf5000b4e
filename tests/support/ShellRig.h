#pragma once

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "Activity.h"
#include "Bitmap.h"
#include "Init.h"
#include "QuietSeams.h"
#include "ShellContext.h"
#include "TempFolder.h"
#include "UserSettings.h"

// Sets the program's context up for a test: a fresh data folder, a fresh
// settings folder (never the user's own), a quiet player, preset answers and
// quick timers; tears every window down afterwards and puts TROVEDOWN_URL back
// as it was.
class ShellRig {
public:
    explicit ShellRig(double today = 46368.0 /* 2026-12-12 */) {
        if (const char* url = std::getenv("TROVEDOWN_URL")) downloadUrl_ = url;
        ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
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
        // A window may own others (a non-modal window of a screen): each goes once.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        QApplication::processEvents();
        digitrove::Shell() = digitrove::ShellContext{};
        digitrove::Shell().bitmap = Bitmap();
        if (downloadUrl_) {
            ::setenv("TROVEDOWN_URL", downloadUrl_->c_str(), 1);
        } else {
            ::unsetenv("TROVEDOWN_URL");
        }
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

    // Saves a download server in the settings, as the settings window does.
    void ConfigureServer(const QString& address = QStringLiteral("http://127.0.0.1:9/trovedata/")) {
        digitrove::UserSettings settings = digitrove::LoadUserSettings();
        settings.server = address;
        digitrove::SaveUserSettings(settings);
    }

    TempFolder temp;
    TempFolder config;  // $XDG_CONFIG_HOME: digitrove/digitrove.conf is the program's settings file
    digitrove::QuietSoundPlayer sound;
    digitrove::PresetDialogs dialogs;

private:
    std::optional<std::string> downloadUrl_;
};

// Clicks a child widget by object name. A click may start what the program does on timers; this returns once all of
// it has run (at once when called from inside such a wait).
inline void ClickChild(QWidget* parent, const char* name) {
    QWidget* child = parent->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(child, nullptr) << name;
    QTest::mouseClick(child, Qt::LeftButton, {}, child->rect().center());
    digitrove::RunUntilIdle();
}
