// The desktop program: splash, main menu and the main screens.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Dialogs.h"
#include "Init.h"
#include "OleDate.h"
#include "GraphForm.h"
#include "TicketBookWindow.h"
#include "GraphPrint.h"
#include "NumberSetPrint.h"
#include "StatsPrint.h"
#include "StatsWindow.h"
#include "PrintYosoSheet.h"
#include "QuietSeams.h"
#include "ResultPrint.h"
#include "ScreenFactory.h"
#include "Screenshots.h"
#include "ShellContext.h"
#include "SoundPlayer.h"
#include "HistoryTools.h"
#include "UserSettings.h"

namespace {

// The text printed by --help; the options it lists are the ones the loop in main accepts, so the
// two must be kept in step.
const char kUsage[] = R"(Usage: digitrove [--data-dir DIR] [--today YYYY-MM-DD] [--print-pdf FILE] [--screenshot DIR]

Digitrove: results, statistics and proposed numbers for NUMBERS3 and NUMBERS4.

  --data-dir DIR       folder of the data files (default:
                       $XDG_DATA_HOME/digitrove, i.e. ~/.local/share/digitrove;
                       the program's folder when it already holds data files)
  --today YYYY-MM-DD   the date that stands for today (default: the local date)
  --print-pdf FILE     printouts go to this PDF file instead of the default printer
  --screenshot DIR     render every window to PNG files in DIR, without a display
  --help, --version
)";

// Any non-empty one of these variables counts as a display, including QT_QPA_PLATFORM, since a
// chosen platform such as offscreen can run without DISPLAY or WAYLAND_DISPLAY.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace digitrove;
    std::string dataDir, today, screenshots, printPdf;
    // Options are read strictly in pairs or alone; a repeated option overwrites the earlier value,
    // so the last one wins.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and steps i past it, so the value is never
        // parsed as an option; a missing value exits at once with status 2, the same status as an
        // unknown option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "digitrove: option %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            out = argv[++i];
        };
        if (arg == "--data-dir") {
            value(dataDir);
        } else if (arg == "--today") {
            value(today);
        } else if (arg == "--print-pdf") {
            value(printPdf);
        } else if (arg == "--screenshot") {
            value(screenshots);
        } else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::puts("digitrove 1.43");
            return 0;
        } else {
            std::fprintf(stderr, "digitrove: unknown option %s\nTry 'digitrove --help'.\n", arg.c_str());
            return 2;
        }
    }

    // The folder is checked before Qt starts, so a bad path fails fast. The error_code form of
    // status() does not throw: a missing path yields a status of type not_found, which exists()
    // reports as false.
    if (!dataDir.empty()) {
        std::error_code ec;
        const auto status = std::filesystem::status(dataDir, ec);
        if (!std::filesystem::exists(status)) {
            std::fprintf(stderr, "digitrove: data folder %s does not exist\n", dataDir.c_str());
            return 1;
        }
        if (!std::filesystem::is_directory(status)) {
            std::fprintf(stderr, "digitrove: data folder %s is not a folder\n", dataDir.c_str());
            return 1;
        }
    }

    ShellContext& shell = Shell();
    // Before the program sets TROVEDOWN_URL itself: a value the user set wins over the settings.
    UserSetDownloadUrl();
    // Without --today the local date is read wherever it is needed.
    if (!today.empty()) {
        // A date that does not parse ends the program with status 2 rather than falling back to
        // the local date.
        const auto date = ParseDate(today);
        if (!date) {
            std::fprintf(stderr, "digitrove: --today needs a real date as YYYY-MM-DD, not '%s'\n", today.c_str());
            return 2;
        }
        shell.today = *date;
    }
    if (!screenshots.empty()) {
        // This must happen before the QApplication is constructed, because Qt picks its platform
        // plugin then; the offscreen platform lets screenshots render without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!HasDisplay()) {
        std::fputs("digitrove: there is no graphical display here (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                   "Run it on a desktop, render its windows with --screenshot DIR, or use the headless\n"
                   "tool: digitrove-cli next-draw, digitrove-cli results --game 3 (see digitrove-cli --help).\n",
                   stderr);
        return 1;
    }

    // The application has to exist before any font or picture is drawn, so everything from here on
    // depends on this line.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Digitrove"));
    // Qt's own dialogs in Japanese like every text of the program, on any desktop.
    LoadQtJapanese(&app);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(14);
    QApplication::setFont(font);

    // With no --data-dir, the default folder is derived from the program's own folder.
    shell.folder = DataFolder(dataDir.empty() ? DefaultDataFolder(ProgramFolder()) : std::filesystem::path(dataDir));
    shell.screenFactory = &MakeMainScreen;
    shell.printToPdf = QString::fromStdString(printPdf);
    shell.runResultsPrint = [](QWidget* parent) { RunResultsPrint(parent); };
    shell.importResults = [](QWidget* parent, GameKind kind) { ImportHistory(parent, kind); };
    shell.tellTicketResults = [](QWidget* parent, const ResultsBefore& before) { TellTicketResults(parent, before); };
    // qobject_cast yields null for any other widget, so a print request from a screen that is not
    // a GraphForm does nothing; the stats hook below works the same way with StatsWindow.
    shell.runGraphPrint = [](QWidget* screen) {
        if (auto* graphs = qobject_cast<GraphForm*>(screen)) RunGraphPrint(graphs);
    };
    shell.runPredictionPrint = [](QWidget* parent, int target, int code, const std::array<int, 10>& numbers) {
        PrintYosoSheet(parent, target, code, numbers);
    };
    shell.runNumberSetPrint = [](QWidget* parent, GameKind kind, const QStringList& lines, const std::vector<int>& numbers) {
        PrintNumberSet(parent, kind, lines, numbers);
    };
    shell.runStatsPrint = [](QWidget* window) {
        if (auto* stats = qobject_cast<StatsWindow*>(window)) PrintStatsWindow(*stats);
    };

    // Screenshot mode swaps in a silent player and dialogs that answer every question No, and
    // zeroes the curtain and splash delays. It then renders and returns without entering the event
    // loop; the shell points at these locals only until main returns.
    if (!screenshots.empty()) {
        QuietSoundPlayer quiet;
        PresetDialogs answers;  // every question answered No
        shell.sound = &quiet;
        shell.dialogs = &answers;
        shell.timing.curtainStepMs = 0;
        shell.timing.splashDelayMs = 0;
        QString error;
        const int written = RenderScreenshots(QString::fromStdString(screenshots), error);
        // A negative count means the render failed and the reason is in error.
        if (written < 0) {
            std::fprintf(stderr, "digitrove: %s\n", error.toUtf8().constData());
            return 1;
        }
        std::printf("Wrote %d screenshots into %s\n", written, screenshots.c_str());
        return 0;
    }

    // These live in main's frame for the whole event loop, which is what the shell's pointers to
    // them rely on.
    QtSoundPlayer player;
    QtDialogs dialogs;
    shell.sound = &player;
    shell.dialogs = &dialogs;
    auto* splash = new Init;
    // Nothing is shown until Start runs; exec then drives every window, and its return value
    // becomes the exit status.
    splash->Start();
    return QApplication::exec();
}
