#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "DataFolder.h"
#include "LotteryTables.h"
#include "OleDate.h"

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
    int reelFrameMs = 16;     // one frame of the slot machine's reels: about one per display refresh
    int figureTickMs = 100;   // the prediction figure's frames
    int thinkingTickMs = 1000;  // ... while it thinks
    int blinkMs = 500;        // the not-registered warning
    int dropTickMs = 100;     // one step of a dropping digit
};

// Milliseconds on a clock that only runs forward; tests put a clock of their own.
qint64 MonotonicMs();

// Today's date as an OLE date, read each time it is used, so that a program
// left open past midnight moves on with the calendar. Assigning a date fixes
// it (the --today option, tests); `clock` is where the local date comes from.
class TodaySource {
public:
    TodaySource() = default;
    TodaySource& operator=(double date) {
        fixed_ = date;
        return *this;
    }
    operator double() const { return fixed_ ? *fixed_ : clock(); }  // NOLINT: reads like the date it is
    std::function<double()> clock = &LocalToday;

private:
    std::optional<double> fixed_;
};

// What the program's windows share: the data, the outside effects and the
// scale of the fitted screen.
struct ShellContext {
    DataFolder folder;
    TodaySource today;
    LotteryTables tables;
    GameKind gameKind = kNumbers3;
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    ShellTiming timing;
    std::function<qint64()> clock = &MonotonicMs;
    SoundPlayer* sound = nullptr;
    Dialogs* dialogs = nullptr;
    Bitmap* bitmap = nullptr;
    QPointer<MainForm> mainForm;
    // Makes the main screen of a menu area; null while that screen does not exist.
    std::function<MainScreen*(int area)> screenFactory;
    bool ending = false;  // the menu closed: the program ends
    // The user's setting: false keeps every cue silent, with the timing of a
    // machine without a sound device.
    bool soundsOn = true;
    // Whether the user set TROVEDOWN_URL himself; noted once (UserSetDownloadUrl).
    std::optional<bool> userDownloadUrl;
    // Opens the import of results text for a game (the start-up offers it when
    // no download server is configured).
    std::function<void(QWidget* parent, GameKind kind)> importResults;
    // Runs the results printout for the results table (its print button).
    std::function<void(QWidget* parent)> runResultsPrint;
    // Runs the graph printout for the graph screen (its print button).
    std::function<void(QWidget* graphScreen)> runGraphPrint;
    // Prints ten proposed numbers for a target draw; the code is the NUMBERS3
    // method (1 to 3) or 4 for NUMBERS4.
    std::function<void(QWidget* parent, int target, int code, const std::array<int, 10>& numbers)> runPredictionPrint;
    // Prints a set of numbers of the generator under the lines of its filters.
    std::function<void(QWidget* parent, GameKind kind, const QStringList& filterLines, const std::vector<int>& numbers)>
        runNumberSetPrint;
    // Prints the page on view of the statistics window.
    std::function<void(QWidget* statsWindow)> runStatsPrint;
    // Asks for a file to read or to write (empty when cancelled); tests answer themselves.
    std::function<QString(QWidget* parent, const QString& title, const QString& filter)> chooseOpenFile;
    std::function<QString(QWidget* parent, const QString& title, const QString& filter)> chooseSaveFile;
    // Shows a folder in the desktop's file manager; tests record it instead.
    std::function<void(const QString& folder)> openFolder;
    // Tells the player how the recorded tickets did on the draws that got a
    // result since `before` (the results of each game as they were).
    std::function<void(QWidget* parent, const std::vector<std::pair<GameKind, LotteryTables>>& before)>
        tellTicketResults;
    // When set, printouts go to this PDF file instead of the default printer.
    QString printToPdf;
};

// The program's one context; set up by the program (or a test) before any window opens.
ShellContext& Shell();

// Tells the user, through the context's dialogs, of the first data file among
// `errors` that could not be read (which file, and why); true when there was
// one. The caller then changes nothing.
bool WarnIfUnreadable(QWidget* parent, std::initializer_list<DataFileError> errors);

// The clips of the program, through the context's player.
void PlaySoundAsync(int id);
// Starts the clip and returns at once; `done` runs from the event loop once
// the clip has played (at once on the next loop turn without a player).
void PlaySoundThen(int id, std::function<void()> done);
bool PlaySoundLoop(int id);

}  // namespace digitrove
