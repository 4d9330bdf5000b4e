#pragma once

#include <QPointer>
#include <QString>
#include <functional>

#include "DataFolder.h"
#include "LotteryTables.h"

class QWidget;

namespace digitrove {

class Bitmap;
class Dialogs;
class MainForm;
class MainScreen;
class SoundPlayer;

// The window title of the menu, of every main screen and of the program's own
// message boxes.
QString AppTitle();

// How long the program's timers wait; tests shorten them.
struct ShellTiming {
    int curtainStepMs = 100;  // one step of a window opening or closing
    int splashDelayMs = 1;    // the splash paints before loading starts
    int reelFrameMs = 4;      // one frame of the slot machine's reels
};

// What the program's windows share: the data, the outside effects and the
// scale of the fitted screen.
struct ShellContext {
    DataFolder folder;
    double today = 0;
    LotteryTables tables;
    GameKind gameKind = kNumbers3;
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    ShellTiming timing;
    SoundPlayer* sound = nullptr;
    Dialogs* dialogs = nullptr;
    Bitmap* bitmap = nullptr;
    QPointer<MainForm> mainForm;
    // Makes the main screen of a menu area; null while that screen does not exist.
    std::function<MainScreen*(int area)> screenFactory;
    bool ending = false;  // the menu closed: the program ends
    // Runs the results printout for the results table (its print button).
    std::function<void(QWidget* parent)> runResultsPrint;
    // When set, printouts go to this PDF file instead of the default printer.
    QString printToPdf;
};

// The program's one context; set up by the program (or a test) before any window opens.
ShellContext& Shell();

// The clips of the program, through the context's player.
void PlaySoundAsync(int id);
void PlaySoundSync(int id);
bool PlaySoundLoop(int id);

}  // namespace digitrove
