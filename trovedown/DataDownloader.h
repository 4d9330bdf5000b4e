#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "TroveDown.h"
#include "TroveSettings.h"

namespace trovedown {

// Why the last file fetched failed.
enum class FetchFailure {
    kNone,           // it succeeded
    kNotOpen,        // the downloader was not open
    kRequestFailed,  // no answer: the server could not be reached or the transfer broke
    kBadStatus,      // the answer was not a 2xx success; the local file was not touched
    kTooManyRedirects,  // more redirects than kMaxRedirects; the local file was not touched
    kCertificate,    // the server's certificate or host name did not pass the check
    kBadLength,      // Content-Length was not a decimal number of at most 2^31-1
    kShortBody,      // the body ended before the announced length
    kStalled,        // the server stayed silent longer than the stall limit
    kLocalFile,      // the local file could not be created or written
    kAborted,        // the progress callback returned 0
    kInternal,       // the library ran out of memory or met an unexpected error
};

std::string_view FetchFailureName(FetchFailure failure);

struct FileRequest;

// Fetches files of one data directory of one server over HTTP/1.0 (plain or
// TLS, following up to kMaxRedirects redirects) into the current directory.
// One downloader serves one download.
class CDataDownloader {
public:
    explicit CDataDownloader(std::chrono::milliseconds stallLimit = kDefaultStallLimit);
    ~CDataDownloader();
    CDataDownloader(const CDataDownloader&) = delete;
    CDataDownloader& operator=(const CDataDownloader&) = delete;

    void SetServer(std::string host, long port = kDefaultHttpPort, std::string scheme = "http");
    // The certificates to trust instead of the system's (none when empty).
    void SetCaFile(std::string path) { caFile_ = std::move(path); }
    void SetDataDirectory(std::string directory);
    // Reports of later fetches go to `callback` (none when null).
    void SetProgressCallback(TroveProgressFunc callback) { callback_ = callback; }

    // Makes the session (agent name, the system's proxy settings) and the
    // connection to the server. False when either cannot be made.
    bool Open();

    // Fetches data directory + `fileName` into the file `fileName` of the
    // current directory. True when the whole file was stored.
    bool FetchFile(std::string_view fileName);

    // Closes the connection, then the session.
    void Close();

    FetchFailure LastFailure() const { return lastFailure_; }

private:
    struct SessionDeleter {
        void operator()(CURL* session) const;
    };
    struct ConnectionDeleter {
        void operator()(CURLU* connection) const;
    };
    struct HeaderListDeleter {
        void operator()(curl_slist* list) const;
    };

    std::string host_;
    long port_ = kDefaultHttpPort;
    std::string scheme_ = "http";
    std::string caFile_;
    std::string directory_;
    std::unique_ptr<CURL, SessionDeleter> session_;
    std::unique_ptr<CURLU, ConnectionDeleter> connection_;
    std::unique_ptr<FileRequest> request_;
    // Takes curl's default Accept header away: requests go without extra headers.
    std::unique_ptr<curl_slist, HeaderListDeleter> headerEdits_;

    TroveProgressFunc callback_ = nullptr;
    std::chrono::milliseconds stallLimit_;
    FetchFailure lastFailure_ = FetchFailure::kNone;
};

}  // namespace trovedown
