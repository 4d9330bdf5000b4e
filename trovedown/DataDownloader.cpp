/*
 * Fetches files one at a time over HTTP or HTTPS with libcurl and saves each to a local file under
 * the name it was asked for. CDataDownloader keeps the server and data directory given to
 * SetServer and SetDataDirectory, and Open turns them into one configured libcurl session and a
 * base URL; FetchFile needs a successful Open and reports kNotOpen otherwise. For each file, a
 * FileRequest is shared with three libcurl callbacks. OnHeadLine parses head lines and opens the
 * local file only after a final 2xx head with a usable length; OnBody gathers body pieces into
 * kReadSize reads, which are written and reported to the progress callback; the progress callback
 * ends a transfer that has been silent longer than the stall limit. FetchFile then writes the last
 * read, checks the length and records why a file failed, which FetchFailureName turns into text.
 */
#include "DataDownloader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "TroveWideString.h"

namespace trovedown {

using Clock = std::chrono::steady_clock;

namespace {

// libcurl's process-wide set-up, made at the first use and undone when the
// library is unloaded.
struct CurlGlobal {
    // Set up inside the first CurlReady call; a failed set-up is remembered, so the cleanup runs
    // only after a successful init.
    bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    CurlGlobal() = default;
    ~CurlGlobal() {
        if (ready) curl_global_cleanup();
    }
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;
};

// The function-local static is initialised once, on the first call, even when several threads call
// at the same time; every later call returns the same result.
bool CurlReady() {
    static const CurlGlobal global;
    return global.ready;
}

// Only ASCII letters are folded; strings of different length compare unequal because std::equal is
// given both ends.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Header lines arrive with their CR LF, which this removes along with any surrounding spaces and
// tabs.
std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string_view FetchFailureName(FetchFailure failure) {
    switch (failure) {
        case FetchFailure::kNone:
            return "none";
        case FetchFailure::kNotOpen:
            return "not open";
        case FetchFailure::kRequestFailed:
            return "request failed";
        case FetchFailure::kBadStatus:
            return "status not success";
        case FetchFailure::kTooManyRedirects:
            return "too many redirects";
        case FetchFailure::kCertificate:
            return "certificate refused";
        case FetchFailure::kBadLength:
            return "bad length";
        case FetchFailure::kShortBody:
            return "short body";
        case FetchFailure::kStalled:
            return "stalled";
        case FetchFailure::kLocalFile:
            return "local file";
        case FetchFailure::kAborted:
            return "aborted";
        case FetchFailure::kInternal:
            return "internal";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}

// The state of the file being fetched, shared with libcurl's callbacks.
struct FileRequest {
    std::string name;
    TroveProgressFunc callback = nullptr;
    std::chrono::milliseconds stallLimit{};
    // Set at FetchFile's start and by the header and body callbacks; the progress callback
    // measures silence from it.
    Clock::time_point lastActivity = Clock::now();

    // The answer's head, as far as it has arrived.
    int status = 0;
    std::optional<std::int32_t> announced;  // Content-Length
    // Any unusable Content-Length in the current head sets this, and a later valid one does not
    // clear it; only a new status line resets it.
    bool lengthUnusable = false;
    bool headComplete = false;

    // The local file, created once the head is known to be good.
    std::FILE* file = nullptr;
    // Bytes already written to the file; CompleteRead keeps this within int32 range.
    std::int32_t received = 0;
    std::array<char, kReadSize> pending{};  // the read being filled
    std::size_t pendingSize = 0;

    FetchFailure failure = FetchFailure::kNone;

    ~FileRequest() {
        if (file != nullptr) std::fclose(file);
    }

    // One status line or header line of the answer's head.
    bool OnHeadLine(std::string_view line);
    // A piece of the body: gathered into reads of kReadSize bytes.
    bool OnBody(const char* data, std::size_t size);
    // Writes the read gathered so far, then reports it when `report`.
    bool CompleteRead(bool report);
};

// For the status line "HTTP/1.1 200 OK", the text after the first space is "200 OK", and its first
// three characters give status 200; if they don't parse, status stays 0 and the head fails when it
// ends.
bool FileRequest::OnHeadLine(std::string_view line) {
    line = Trim(line);
    if (line.starts_with("HTTP/")) {
        // A new head begins (after an interim 1xx answer, another one follows).
        status = 0;
        announced.reset();
        lengthUnusable = false;
        const auto space = line.find(' ');
        if (space != std::string_view::npos) {
            const auto code = Trim(line.substr(space + 1)).substr(0, 3);
            std::from_chars(code.data(), code.data() + code.size(), status);
        }
        return true;
    }
    if (!line.empty()) {
        const auto colon = line.find(':');
        if (colon != std::string_view::npos &&
            EqualsIgnoringCase(Trim(line.substr(0, colon)), "content-length")) {
            // "1234" is announced; "12a" (the parse stops early), "-5", or anything above
            // 2147483647 marks the length unusable.
            const auto value = Trim(line.substr(colon + 1));
            std::int64_t length = -1;
            const auto [ptr, ec] =
                std::from_chars(value.data(), value.data() + value.size(), length);
            if (ec != std::errc() || ptr != value.data() + value.size() || length < 0 ||
                length > std::numeric_limits<std::int32_t>::max()) {
                lengthUnusable = true;
            } else {
                announced = static_cast<std::int32_t>(length);
            }
        }
        return true;
    }

    // The empty line that ends a head. An interim answer or a redirect is
    // followed by another head (libcurl follows a redirect and skips its body);
    // a redirect that is not followed brings its body, which fails the file.
    if (status >= 100 && status < 200) return true;
    // Returning true here lets libcurl go on and follow the redirect.
    if (status >= 300 && status < 400) return true;
    if (status < 200 || status >= 300) {
        failure = FetchFailure::kBadStatus;
        return false;
    }
    if (lengthUnusable) {
        failure = FetchFailure::kBadLength;
        return false;
    }
    // Only now is the old local file given up.
    file = std::fopen(name.c_str(), "w+b");
    if (file == nullptr) {
        failure = FetchFailure::kLocalFile;
        return false;
    }
    headComplete = true;
    return true;
}

// Body bytes are accepted only after a good head. A body after a 3xx head means the redirect was
// not followed; anything else arriving without a head counts as internal.
bool FileRequest::OnBody(const char* data, std::size_t size) {
    if (!headComplete || file == nullptr) {
        failure = status >= 300 && status < 400 ? FetchFailure::kBadStatus : FetchFailure::kInternal;
        return false;
    }
    while (size > 0) {
        // The pending buffer fills up to kReadSize and is written each time it is full. A piece
        // bigger than the room left is split, so every full read has exactly kReadSize bytes and
        // the remainder stays pending.
        const std::size_t take = std::min(kReadSize - pendingSize, size);
        std::memcpy(pending.data() + pendingSize, data, take);
        pendingSize += take;
        data += take;
        size -= take;
        if (pendingSize == kReadSize && !CompleteRead(true)) return false;
    }
    return true;
}

// The flush after each write puts the bytes into the file before they are reported. With report
// false, the bytes are written without calling back; FetchFile uses that for a failed file.
bool FileRequest::CompleteRead(bool report) {
    if (pendingSize == 0) return true;
    // The check subtracts from the limit so that received cannot overflow; for example, with
    // received at 2147483000, a pending read of 1000 bytes fails.
    if (pendingSize > std::size_t(std::numeric_limits<std::int32_t>::max() - received)) {
        failure = FetchFailure::kBadLength;  // a body without length beyond 2^31-1 bytes
        return false;
    }
    if (std::fwrite(pending.data(), 1, pendingSize, file) != pendingSize ||
        std::fflush(file) != 0) {
        failure = FetchFailure::kLocalFile;
        return false;
    }
    received += static_cast<std::int32_t>(pendingSize);
    pendingSize = 0;
    if (!report || callback == nullptr) return true;

    const TroveWideString fileName(Utf8ToUtf16(name));
    if (fileName.Get() == nullptr) {
        failure = FetchFailure::kInternal;
        return false;
    }
    // Without a Content-Length, the total handed over equals received. A return of 0 from the
    // callback stops the transfer.
    if (callback(fileName.Get(), received, announced.value_or(received)) == 0) {
        failure = FetchFailure::kAborted;
        return false;
    }
    return true;
}

namespace {

// libcurl's callbacks. A count other than the one handed in, or a non-zero
// progress result, makes libcurl abort the transfer.
std::size_t TroveOnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    // user is the FileRequest that FetchFile sets as HEADERDATA.
    auto& request = *static_cast<FileRequest*>(user);
    request.lastActivity = Clock::now();
    const std::size_t bytes = size * count;
    // Once a failure is set, returning 0 makes libcurl abort instead of delivering more.
    if (request.failure != FetchFailure::kNone) return 0;
    return request.OnHeadLine(std::string_view(data, bytes)) ? bytes : 0;
}

std::size_t TroveOnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<FileRequest*>(user);
    const std::size_t bytes = size * count;
    if (request.failure != FetchFailure::kNone) return 0;
    const bool goOn = request.OnBody(data, bytes);
    request.lastActivity = Clock::now();  // time spent in the callback is not silence
    return goOn ? bytes : 0;
}

// libcurl calls this regularly, also while no data arrives. A non-zero return aborts the transfer,
// and the stall is recorded first so that FetchFile's mapping keeps it.
int TroveOnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& request = *static_cast<FileRequest*>(user);
    if (Clock::now() - request.lastActivity > request.stallLimit) {
        request.failure = FetchFailure::kStalled;
        return 1;
    }
    return 0;
}

}  // namespace

void CDataDownloader::SessionDeleter::operator()(CURL* session) const {
    curl_easy_cleanup(session);
}
void CDataDownloader::ConnectionDeleter::operator()(CURLU* connection) const {
    curl_url_cleanup(connection);
}
void CDataDownloader::HeaderListDeleter::operator()(curl_slist* list) const {
    curl_slist_free_all(list);
}

// stallLimit serves both as the connect time-out and as the longest silence the progress callback
// allows.
CDataDownloader::CDataDownloader(std::chrono::milliseconds stallLimit) : stallLimit_(stallLimit) {}

CDataDownloader::~CDataDownloader() {
    Close();
}

// Only Open reads these, so a change takes effect at the next Open.
void CDataDownloader::SetServer(std::string host, long port, std::string scheme) {
    host_ = std::move(host);
    port_ = port;
    scheme_ = std::move(scheme);
}

void CDataDownloader::SetDataDirectory(std::string directory) {
    directory_ = std::move(directory);
}

// Closing first drops any earlier session, so Open can be called again. On any failed step
// everything is released, and FetchFile answers kNotOpen until a later Open succeeds.
bool CDataDownloader::Open() {
    Close();
    if (!CurlReady()) return false;

    // The session: agent name, HTTP/1.0, the system's proxy settings (libcurl
    // takes http_proxy, no_proxy and the like from the environment when no
    // proxy of its own is set), redirects among http and https followed, and
    // libcurl's certificate and host-name checks against the system's
    // certificates (or the given ones).
    session_.reset(curl_easy_init());
    // An "Accept:" entry with nothing after the colon makes libcurl leave out its default Accept
    // header. The session points at this list, so the list must outlive it.
    headerEdits_.reset(curl_slist_append(nullptr, "Accept:"));
    if (!session_ || !headerEdits_) {
        Close();
        return false;
    }
    const std::string agent(kAgentName);
    CURL* s = session_.get();
    // Clamps the limit to long, the type libcurl takes for this option.
    const long connectMs = static_cast<long>(std::min<std::chrono::milliseconds::rep>(
        stallLimit_.count(), std::numeric_limits<long>::max()));
    // NOSIGNAL keeps libcurl from using signals for its time-outs. NOPROGRESS must be 0, or
    // TroveOnProgress is never called. The chain stops at the first option that fails.
    const bool configured =
        curl_easy_setopt(s, CURLOPT_USERAGENT, agent.c_str()) == CURLE_OK &&
        curl_easy_setopt(s, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0)) == CURLE_OK &&
        curl_easy_setopt(s, CURLOPT_HTTPHEADER, headerEdits_.get()) == CURLE_OK &&
        curl_easy_setopt(s, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(s, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(s, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(s, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
        curl_easy_setopt(s, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        curl_easy_setopt(s, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
        (caFile_.empty() || curl_easy_setopt(s, CURLOPT_CAINFO, caFile_.c_str()) == CURLE_OK) &&
        curl_easy_setopt(s, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(s, CURLOPT_CONNECTTIMEOUT_MS, connectMs) == CURLE_OK &&
        curl_easy_setopt(s, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
        curl_easy_setopt(s, CURLOPT_HEADERFUNCTION, &TroveOnHeader) == CURLE_OK &&
        curl_easy_setopt(s, CURLOPT_WRITEFUNCTION, &TroveOnBody) == CURLE_OK &&
        curl_easy_setopt(s, CURLOPT_XFERINFOFUNCTION, &TroveOnProgress) == CURLE_OK;

    // The connection: scheme, host and port of the server.
    connection_.reset(curl_url());
    const std::string port = std::to_string(port_);
    // The port goes into the URL only when it differs from the scheme's default; https on 443, for
    // example, leaves it out. Any scheme other than http or https fails the check below.
    const long defaultPort = scheme_ == "https" ? kDefaultHttpsPort : kDefaultHttpPort;
    const bool connected =
        connection_ && !host_.empty() && (scheme_ == "http" || scheme_ == "https") &&
        curl_url_set(connection_.get(), CURLUPART_SCHEME, scheme_.c_str(), 0) == CURLUE_OK &&
        curl_url_set(connection_.get(), CURLUPART_HOST, host_.c_str(), 0) == CURLUE_OK &&
        (port_ == defaultPort ||
         curl_url_set(connection_.get(), CURLUPART_PORT, port.c_str(), 0) == CURLUE_OK);
    if (!configured || !connected) {
        Close();
        return false;
    }
    return true;
}

// One file per call: a fresh FileRequest is handed to all three callbacks, curl_easy_perform runs
// the transfer, and afterwards the cause of any failure is settled and stored in lastFailure_.
bool CDataDownloader::FetchFile(std::string_view fileName) {
    if (!session_ || !connection_) {
        lastFailure_ = FetchFailure::kNotOpen;
        return false;
    }
    // Held in a member so that the callbacks' pointer stays valid for the whole transfer.
    request_ = std::make_unique<FileRequest>();
    FileRequest& request = *request_;
    request.name = std::string(fileName);
    request.callback = callback_;
    request.stallLimit = stallLimit_;

    // No separator is inserted, so directory_ has to carry its own trailing slash.
    const std::string path = directory_ + request.name;
    // Each file gets its own copy of the base URL, which keeps connection_ free of any file's
    // path.
    const std::unique_ptr<CURLU, ConnectionDeleter> url(curl_url_dup(connection_.get()));
    CURL* s = session_.get();
    bool ok = url && curl_url_set(url.get(), CURLUPART_PATH, path.c_str(), 0) == CURLUE_OK &&
              curl_easy_setopt(s, CURLOPT_CURLU, url.get()) == CURLE_OK &&
              curl_easy_setopt(s, CURLOPT_HEADERDATA, &request) == CURLE_OK &&
              curl_easy_setopt(s, CURLOPT_WRITEDATA, &request) == CURLE_OK &&
              curl_easy_setopt(s, CURLOPT_XFERINFODATA, &request) == CURLE_OK;
    if (!ok) request.failure = FetchFailure::kInternal;

    if (ok) {
        request.lastActivity = Clock::now();
        const CURLcode code = curl_easy_perform(s);
        // headComplete is set only by a 2xx head with a local file open, so a transfer that ended
        // without such a head fails. An empty body passes and leaves an empty file.
        ok = code == CURLE_OK && request.failure == FetchFailure::kNone && request.headComplete &&
             request.CompleteRead(true);  // the last, shorter read
        // Any difference from the announced length fails the file, even when libcurl reported
        // success.
        if (ok && request.announced && request.received != *request.announced) {
            request.failure = FetchFailure::kShortBody;
            ok = false;
        }
        // Only when the callbacks set no failure is it derived from libcurl's code. CURLE_OK with
        // a 3xx status means the last head was a redirect that was not followed.
        if (!ok && request.failure == FetchFailure::kNone) {
            request.failure =
                code == CURLE_PARTIAL_FILE                                ? FetchFailure::kShortBody
                : code == CURLE_OPERATION_TIMEDOUT                        ? FetchFailure::kStalled
                : code == CURLE_TOO_MANY_REDIRECTS                        ? FetchFailure::kTooManyRedirects
                : code == CURLE_PEER_FAILED_VERIFICATION                  ? FetchFailure::kCertificate
                : code == CURLE_OK && request.status >= 300 && request.status < 400 ? FetchFailure::kBadStatus
                                                                          : FetchFailure::kRequestFailed;
        }
        // A failed file keeps every byte that arrived (an aborted one has none pending).
        if (!ok && request.file != nullptr && request.failure != FetchFailure::kLocalFile) {
            // CompleteRead may set a failure of its own, so the first cause is saved and put back.
            const FetchFailure why = request.failure;
            request.CompleteRead(false);
            request.failure = why;
        }
    }
    // The session keeps a pointer to url, which is freed when this function returns, so the
    // session's reference is cleared first.
    curl_easy_setopt(s, CURLOPT_CURLU, static_cast<CURLU*>(nullptr));

    if (request.file != nullptr) {
        const bool closed = std::fclose(request.file) == 0;
        request.file = nullptr;
        // A close error fails only a file that was otherwise good; a failed file keeps its first
        // cause.
        if (ok && !closed) {
            request.failure = FetchFailure::kLocalFile;
            ok = false;
        }
    }
    lastFailure_ = request.failure;
    request_.reset();
    return ok;
}

// The request goes first, and session_ is freed before the header list it points to.
void CDataDownloader::Close() {
    request_.reset();
    connection_.reset();
    session_.reset();
    headerEdits_.reset();
}

}  // namespace trovedown
