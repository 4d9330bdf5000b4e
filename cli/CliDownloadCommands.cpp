// The settings file and the download of the data files through TroveDown.
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <ostream>
#include <string>

#include "CliCommands.h"
#include "DownloadBackup.h"
#include "SampleHistory.h"
#include "SettingsFile.h"
#include "TroveDown.h"

namespace digitrove::cli {
namespace {

// Names the variable read for the server address and also set, at the download, to hand the
// address to the library.
constexpr const char* kUrlVariable = "TROVEDOWN_URL";
// FailedFile takes this as the order the files come in.
constexpr std::array<std::string_view, 4> kServedFiles = {"tousen.dat", "tousen4.dat", "tyusen.dat",
                                                          "news.txt"};

// Load signals failure with an empty result and sets `error`, which becomes a DataError naming the
// path.
SettingsFile LoadSettings(const std::filesystem::path& path) {
    std::error_code error;
    auto settings = SettingsFile::Load(path, error);
    if (!settings)
        throw DataError("cannot read the settings file " + path.string() + ": " + error.message());
    return *settings;
}

// ---- What the download reports ----------------------------------------------------------

struct DownloadState {
    std::ostream* err = nullptr;
    bool terminal = false;  // a bar redrawn in place, else a line per file
    std::string file;       // the file of the last report
    // Byte counts of the last report for `file`; FailedFile compares them to find an unfinished
    // file.
    std::int32_t received = 0, total = 0;
    bool lineOpen = false;  // a bar without its line end yet
};
// ShowProgress is handed over as a bare function pointer, so it and FailedFile share this state.
// DownloadCommand resets it before each download.
DownloadState state;
// Written by the signal handler and read by ShowProgress and DownloadCommand, so it is a volatile
// sig_atomic_t.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag; the download stops when ShowProgress next returns.
extern "C" void RequestStop(int) {
    stopRequested = 1;
}

// Ends an open bar with a line break, so that later output starts on its own line. It does nothing
// when no bar is open.
void EndBarLine() {
    if (state.lineOpen) *state.err << '\n' << std::flush;
    state.lineOpen = false;
}

// Called by the library for each progress report. The name is copied as ASCII, with '?' for any
// other unit. The return value is 0 once a stop was requested and 1 otherwise.
extern "C" std::int16_t TROVEDOWN_CALL ShowProgress(TroveWStr name, std::int32_t received,
                                                    std::int32_t total) {
    std::string file;
    for (std::uint32_t i = 0; i < TroveWStrLength(name); ++i) {
        const char16_t unit = TroveWStrChars(name)[i];
        file.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    // A report for a new file first closes the previous file's bar.
    if (file != state.file) EndBarLine();
    state.file = file;
    state.received = received;
    state.total = total;
    // Also true when total is zero or negative.
    const bool complete = received >= total;
    if (state.terminal) {
        constexpr int kWidth = 30;
        // Products are taken in long long so that received times 100 cannot overflow an int32. For
        // example, 1500 of 6000 bytes gives 1500 * 30 / 6000 = 7 filled cells and 25 percent. A
        // total of zero or less shows a full bar at 100 percent.
        const int filled = total > 0
                               ? static_cast<int>(static_cast<long long>(received) * kWidth / total)
                               : kWidth;
        const int percent =
            total > 0 ? static_cast<int>(static_cast<long long>(received) * 100 / total) : 100;
        *state.err << '\r' << file << std::string(file.size() < 12 ? 12 - file.size() : 0, ' ')
                   << " [" << std::string(static_cast<std::size_t>(filled), '#')
                   << std::string(static_cast<std::size_t>(kWidth - filled), '-') << "] " << percent
                   << "% " << received << '/' << total << " bytes" << std::flush;
        state.lineOpen = true;
    } else if (complete) {
        *state.err << file << ": " << received << " bytes\n" << std::flush;
    }
    return stopRequested ? 0 : 1;
}

// The file the download stopped at: the one of the last report when it was
// not complete, else the next one (the first when none was reported).
std::string_view FailedFile() {
    // If the last report was complete, the failure lies in the next file. For example, a complete
    // tousen4.dat points to tyusen.dat. A complete last file, news.txt, is returned itself.
    if (state.file.empty()) return kServedFiles.front();
    if (state.received < state.total) return state.file;
    for (std::size_t i = 0; i + 1 < kServedFiles.size(); ++i) {
        if (kServedFiles[i] == state.file) return kServedFiles[i + 1];
    }
    return state.file;
}

// Catches Ctrl-C and a termination while it lives: the download stops at its
// next report and the files are put back.
class StopOnSignals {
public:
    StopOnSignals() {
        // Cleared so that a stop from an earlier download does not end this one at its first
        // report.
        stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = &RequestStop;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &oldInt_);
        ::sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~StopOnSignals() {
        ::sigaction(SIGINT, &oldInt_, nullptr);
        ::sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// Runs `work` with the current directory at `folder`, then goes back.
class InFolder {
public:
    // current_path throws if the folder cannot be entered, and then no object exists to go back.
    explicit InFolder(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() {
        std::error_code ec;
        // Uses the error_code overload, so going back cannot throw from the destructor.
        std::filesystem::current_path(previous_, ec);
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace

int ConfigCommand(const CliContext& c) {
    const auto& args = c.args.Positionals();
    if (args.empty() || (args[0] != "get" && args[0] != "set")) {
        throw UsageError("config needs 'get KEY' or 'set KEY VALUE'");
    }
    const bool set = args[0] == "set";
    // get takes exactly a key and set exactly a key and a value.
    if (args.size() != (set ? 3u : 2u)) {
        throw UsageError(set ? "config set needs a key and a value" : "config get needs a key");
    }
    const std::string& key = args[1];
    if (key != kServerSettingKey && key != kSoundsSettingKey) {
        throw UsageError("unknown setting '" + key + "' (settings: server, sounds)");
    }
    const std::filesystem::path path = UserSettingsFilePath();

    if (!set) {
        const SettingsFile settings = LoadSettings(path);
        if (key == kSoundsSettingKey) {
            // Prints what SoundsOn makes of the file, so an unset key still prints true or false.
            c.out << (SoundsOn(settings) ? "true" : "false") << '\n';
        } else {
            // An unset server prints an empty line.
            c.out << settings.Get(kServerSettingKey).value_or("") << '\n';
        }
        return kExitOk;
    }

    const std::string& value = args[2];
    std::optional<std::string> stored = value;
    if (key == kSoundsSettingKey) {
        if (value != "true" && value != "false")
            throw UsageError("sounds must be true or false, not '" + value + "'");
    } else if (value.empty()) {
        // An empty value clears the server: Set receives an empty optional.
        stored.reset();  // no server configured
    } else if (std::string why; !IsServerAddress(value, why)) {
        throw UsageError("'" + value + "' is not a download server's address: " + why);
    }
    // The value is checked before the file is read or written, so a refused value leaves the file
    // untouched.
    SettingsFile settings = LoadSettings(path);
    settings.Set(key, stored);
    if (const auto error = settings.Save(path)) {
        throw DataError("cannot write the settings file " + path.string() + ": " + error.message());
    }
    return kExitOk;
}

int DownloadCommand(const CliContext& c) {
    // The address: TROVEDOWN_URL when set, else the settings file's.
    std::string address;
    std::string from;
    // A variable that is set but empty counts as unset, and the settings file is used instead.
    if (const char* url = std::getenv(kUrlVariable); url != nullptr && *url != '\0') {
        address = url;
        from = std::string(kUrlVariable);
    } else {
        address = LoadSettings(UserSettingsFilePath()).Get(kServerSettingKey).value_or("");
        from = "the setting 'server'";
        if (address.empty()) {
            throw DataError(
                "no download server configured; set one with: digitrove-cli config set server URL");
        }
    }
    // An address from the variable is checked like one from the settings file.
    if (std::string why; !IsServerAddress(address, why)) {
        throw DataError(from + " ('" + address + "') is not a download server's address: " + why);
    }

    // Only the default folder is created. A folder given explicitly must already exist, and
    // RequireReadableFolder reports it if not.
    if (!c.dataDirGiven) {
        std::error_code ec;
        std::filesystem::create_directories(c.folder.Root(), ec);
    }
    RequireReadableFolder(c.folder);
    // Sample data goes into Sample_Backup only once every file has come, so a
    // failed download leaves it, its marker and Sample_Backup as they were.
    const bool replaceSample = SampleDataToReplace(c);
    const std::string root = c.folder.Root().string();
    const FolderLock lock = LockDataFolder(c.folder, "cannot write into data folder " + root);
    DownloadBackup backup;
    // The backup is made under the lock and before any transfer; if it fails, nothing is
    // downloaded.
    if (const auto error = BackUpBeforeDownload(c.folder, backup)) {
        throw DataError("cannot back the data files up into " +
                        std::string(kDownloadBackupFolderName) + ": " + error.message() +
                        "; nothing downloaded");
    }

    state = DownloadState{};
    state.err = &c.err;
    // The bar is redrawn in place only when the error stream is the real stderr on a terminal. Any
    // other stream gets one line per finished file.
    state.terminal = &c.err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    std::int16_t result = 0;
    {
        // The signal handlers, the changed environment and the changed current directory last only
        // for this block. EndBarLine runs inside it, before the handlers are restored.
        const StopOnSignals signals;
        // The library reads the address at each download; it is handed over here.
        ::setenv(kUrlVariable, address.c_str(), 1);
        const InFolder inFolder(c.folder.Root());
        RegistCallbackFunc(&ShowProgress);
        // A result of 0 means the download failed or was stopped.
        result = DownloadTroveInetFile();
        EndBarLine();
    }
    if (result == 0) {
        // The files are put back first. A stop is then told apart from a failure, which names the
        // file FailedFile infers.
        RestoreAfterFailedDownload(c.folder, backup);
        if (stopRequested) throw DataError("download stopped; the data files are as they were");
        throw DataError(
            "download from " + address + " failed at " + std::string(FailedFile()) +
            " (the server could not be reached, did not have the file, its certificate was "
            "refused or the transfer broke off); the data files are as they were");
    }
    const std::string samples = (c.folder.Root() / std::string(kSampleBackupFolder)).string();
    // The sample data is set aside only after every file has come. If that fails, the downloaded
    // files are also rolled back.
    if (replaceSample) {
        if (const auto error = SetSampleDataAsideAfterDownload(c.folder, backup)) {
            RestoreAfterFailedDownload(c.folder, backup);
            throw DataError("cannot move the sample data into " + samples + ": " + error.message() +
                            "; the data files are as they were");
        }
    }
    c.out << "downloaded the results and the calendar from " << address << " into " << root << '\n';
    if (replaceSample) c.out << "The sample data are kept in " << samples << ".\n";
    return kExitOk;
}

}  // namespace digitrove::cli
