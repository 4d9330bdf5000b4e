#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "DataDownloader.h"
#include "DialUpManager.h"
#include "TroveDown.h"
#include "TroveSettings.h"

namespace trovedown {

// How a download ended, for diagnosis: `result` is what the export returns.
struct DownloadOutcome {
    std::int16_t result = 0;
    std::string failedFile;  // the file that failed, if one did
    FetchFailure failure = FetchFailure::kNone;
    bool badSettings = false;   // TROVEDOWN_URL was unusable
    bool openFailed = false;    // the session or connection could not be made
    bool hangUpFailed = false;  // the enumeration or a hang-up after the download failed
    std::size_t hungUp = 0;     // dial-up connections hung up
};

// One download of the four files through `dialUp`, reporting to `callback`
// (none when null).
DownloadOutcome RunTroveDownload(IDialUpManager& dialUp, TroveProgressFunc callback,
                                 const ServerSettings& server,
                                 std::chrono::milliseconds stallLimit);

// The library's application object: holds the registered progress callback.
// The library keeps one per process; it lives as long as the library is loaded.
class CTroveDownApp {
public:
    // Stores `func` and returns 1; returns 0 for null, keeping the earlier callback.
    std::int16_t RegistCallbackFunc(TroveProgressFunc func);
    TroveProgressFunc Callback() const { return callback_; }

    // Downloads with the server and stall limit the environment gives (see
    // TroveDown.h); 1 on success, 0 otherwise. A call made while a download of
    // this object runs (from inside its callback) returns 0 at once.
    std::int16_t DownloadTroveInetFile(IDialUpManager& dialUp);

    // How the last download of this object ended.
    const DownloadOutcome& LastOutcome() const { return lastOutcome_; }

private:
    TroveProgressFunc callback_ = nullptr;
    bool downloading_ = false;
    DownloadOutcome lastOutcome_;
};

}  // namespace trovedown
