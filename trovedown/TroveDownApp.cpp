/*
 * Runs one download and records how it ended. CTroveDownApp refuses a nested call and reads the
 * server, certificate file and stall limit from the environment. RunTroveDownload turns any
 * std::exception into a kInternal outcome. Download notes whether a dial-up connection was already
 * up, fetches the files in kTroveFiles order and stops at the first failure. After a full download
 * it hangs up the connections that appeared during it. A failed open or fetch returns before any
 * hang-up.
 */
#include "TroveDownApp.h"

#include <cstdlib>
#include <exception>
#include <vector>

namespace trovedown {

namespace {

DownloadOutcome Download(IDialUpManager& dialUp, TroveProgressFunc callback,
                         const ServerSettings& server, std::chrono::milliseconds stallLimit) {
    DownloadOutcome outcome;
    CDataDownloader downloader(stallLimit);
    downloader.SetProgressCallback(callback);

    // A dial-up connection that is already up is none of the download's business.
    std::vector<DialUpConnection> connections;
    // An enumeration that fails counts the same as an empty one, so in both cases the hang-up step
    // runs after a successful download.
    const bool upBefore =
        dialUp.EnumerateConnections(kDialUpRoom, connections) && !connections.empty();

    downloader.SetServer(server.host, server.port, server.scheme);
    downloader.SetCaFile(server.caFile);
    downloader.SetDataDirectory(server.dataDirectory);
    if (!downloader.Open()) {
        outcome.openFailed = true;
        return outcome;
    }
    for (const std::string_view file : kTroveFiles) {
        if (!downloader.FetchFile(file)) {
            outcome.failedFile = std::string(file);
            outcome.failure = downloader.LastFailure();
            return outcome;
        }
    }
    downloader.Close();

    // Every dial-up connection up now was made for the download: hang them all up.
    if (!upBefore) {
        // The vector still holds the first enumeration; clearing it keeps any stale entry from
        // being hung up if an implementation appends rather than replaces.
        connections.clear();
        if (!dialUp.EnumerateConnections(kDialUpRoom, connections)) {
            outcome.hangUpFailed = true;
            return outcome;
        }
        // Every connection is tried even after one fails, so hungUp counts all successful
        // hang-ups, while any single failure leaves result at 0.
        for (const auto& connection : connections) {
            if (dialUp.HangUp(connection)) {
                ++outcome.hungUp;
            } else {
                outcome.hangUpFailed = true;
            }
        }
        if (outcome.hangUpFailed) return outcome;
    }
    outcome.result = 1;
    return outcome;
}

}  // namespace

DownloadOutcome RunTroveDownload(IDialUpManager& dialUp, TroveProgressFunc callback,
                                 const ServerSettings& server,
                                 std::chrono::milliseconds stallLimit) {
    try {
        return Download(dialUp, callback, server, stallLimit);
    } catch (const std::exception&) {
        DownloadOutcome failed;
        failed.failure = FetchFailure::kInternal;
        return failed;
    }
}

std::int16_t CTroveDownApp::RegistCallbackFunc(TroveProgressFunc func) {
    if (func == nullptr) return 0;
    callback_ = func;
    return 1;
}

std::int16_t CTroveDownApp::DownloadTroveInetFile(IDialUpManager& dialUp) {
    if (downloading_) return 0;
    downloading_ = true;
    // The guard clears downloading_ on every return, and also when an exception leaves this
    // function, so the next call is not refused.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{downloading_};

    // The outcome is reset first, so an unusable URL does not leave the previous download's
    // details in LastOutcome.
    lastOutcome_ = DownloadOutcome{};
    // The environment is read afresh for every download.
    auto server = ServerFromOverride(std::getenv(kUrlVariable));
    if (!server) {
        lastOutcome_.badSettings = true;
        return 0;
    }
    if (const char* caFile = std::getenv(kCaFileVariable)) server->caFile = caFile;
    lastOutcome_ = RunTroveDownload(dialUp, callback_, *server,
                                    StallLimitFromValue(std::getenv(kStallVariable)));
    return lastOutcome_.result;
}

}  // namespace trovedown
