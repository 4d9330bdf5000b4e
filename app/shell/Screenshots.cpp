/*
 * Drives the real windows to write PNG captures: the splash as soon as it starts, then the menu,
 * the settings window and each menu area's main screen in every state it renders. Each capture
 * first runs pending work (RunUntilIdle, then processEvents) so the picture is current. A failed
 * write does not stop later captures, but its error is kept and turns the result into -1.
 */
#include "Screenshots.h"

#include <QApplication>
#include <QDir>

#include "Activity.h"
#include "Init.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "SettingsDialog.h"
#include "ShellContext.h"

namespace digitrove {

int RenderScreenshots(const QString& folder, QString& error) {
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create the folder %1").arg(folder);
        return -1;
    }
    int written = 0;
    auto save = [&](QWidget* widget, const QString& name) {
        RunUntilIdle();
        QApplication::processEvents();
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (widget->grab().save(path)) {
            ++written;
        } else {
            error = QStringLiteral("cannot write %1").arg(path);
        }
    };

    auto* splash = new Init;
    bool started = false;
    QObject::connect(splash, &Init::finished, [&started] { started = true; });
    splash->Start();
    // Grabbed before any event runs: the splash's timer goes off at the first one.
    const QString splashPath = QDir(folder).filePath(QStringLiteral("splash.png"));
    if (splash->grab().save(splashPath)) {
        ++written;
    } else {
        error = QStringLiteral("cannot write %1").arg(splashPath);
    }
    while (!started) QApplication::processEvents(QEventLoop::WaitForMoreEvents);

    MainForm* menu = Shell().mainForm;
    save(menu, QStringLiteral("menu"));
    {
        // Scoped so the settings window is destroyed before the areas open.
        SettingsDialog settings(menu);
        settings.show();
        save(&settings, QStringLiteral("settings"));
    }

    // Four menu areas, 0 to 3; an area that opens no screen is skipped.
    for (int area = 0; area < 4; ++area) {
        menu->CmdButton_Click(area);
        RunUntilIdle();
        MainScreen* screen = menu->OpenScreen();
        if (!screen) continue;
        screen->RenderStates([&](const QString& state, QWidget* window) {
            // A state may name its own window, such as one over the screen; otherwise the screen
            // is grabbed, as "<screen name>-<state>.png".
            save(window ? window : screen, screen->objectName() + QLatin1Char('-') + state);
        });
        screen->ReturnToMenu();
        RunUntilIdle();
    }
    return error.isEmpty() ? written : -1;
}

}  // namespace digitrove
