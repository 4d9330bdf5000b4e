/*
 * Turns environment text into download settings. ServerFromOverride parses the override with
 * libcurl's URL API and accepts only http or https with a host and no user or password. It then
 * derives the port from the scheme or an explicit number and makes the path begin and end with
 * "/". StallLimitFromValue accepts only a whole positive decimal. Part copies libcurl-owned text
 * into a std::string and frees it at once.
 */
#include "TroveSettings.h"

#include <curl/curl.h>

#include <charconv>
#include <cstring>
#include <memory>

namespace trovedown {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// One part of a parsed URL; nothing when the URL has no such part.
std::optional<std::string> Part(CURLU* url, CURLUPart what, unsigned int flags = 0) {
    char* raw = nullptr;
    // A part the URL lacks, such as a port that was not given, makes curl_url_get fail; that comes
    // back as nullopt, which is what lets callers fall back to defaults.
    if (curl_url_get(url, what, &raw, flags) != CURLUE_OK || raw == nullptr) return std::nullopt;
    const CurlText text(raw);
    return std::string(text.get());
}

}  // namespace

std::optional<ServerSettings> ServerFromOverride(const char* urlOverride) {
    if (urlOverride == nullptr || *urlOverride == '\0') {
        return ServerSettings{std::string(kBuiltInHost), kDefaultHttpPort,
                              std::string(kBuiltInDataDirectory)};
    }
    const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, urlOverride, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    const auto scheme = Part(url.get(), CURLUPART_SCHEME);
    const auto host = Part(url.get(), CURLUPART_HOST);
    // libcurl gives the scheme in lower case.
    if (!scheme || (*scheme != "http" && *scheme != "https") || !host || host->empty()) {
        return std::nullopt;
    }
    if (Part(url.get(), CURLUPART_USER) || Part(url.get(), CURLUPART_PASSWORD)) {
        return std::nullopt;
    }

    ServerSettings server;
    server.host = *host;
    server.scheme = *scheme;
    server.port = *scheme == "https" ? kDefaultHttpsPort : kDefaultHttpPort;
    if (const auto port = Part(url.get(), CURLUPART_PORT)) {
        long value = 0;
        const auto* end = port->data() + port->size();
        const auto [ptr, ec] = std::from_chars(port->data(), end, value);
        // A check of ptr against end rejects trailing text; only 1 to 65535 is kept.
        if (ec != std::errc() || ptr != end || value <= 0 || value > 65535) return std::nullopt;
        server.port = value;
    }
    // For a path of "/data" the result is "/data/", and a URL without a path gives "/".
    server.dataDirectory = Part(url.get(), CURLUPART_PATH).value_or("/");
    if (server.dataDirectory.empty() || server.dataDirectory.front() != '/') {
        server.dataDirectory = "/" + server.dataDirectory;
    }
    if (server.dataDirectory.back() != '/') server.dataDirectory.push_back('/');
    return server;
}

std::chrono::milliseconds StallLimitFromValue(const char* value) {
    if (value == nullptr) return kDefaultStallLimit;
    const char* end = value + std::strlen(value);
    long long ms = 0;
    const auto [ptr, ec] = std::from_chars(value, end, ms);
    // Values such as "", "0", "-5" or "30s" all fall back to the 30000 ms default.
    if (ec != std::errc() || ptr != end || ms <= 0) return kDefaultStallLimit;
    return std::chrono::milliseconds(ms);
}

}  // namespace trovedown
