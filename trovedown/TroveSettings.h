#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace trovedown {

// The built-in data server: HTTP on its default port, no user name or password.
inline constexpr std::string_view kBuiltInHost = "data.digitrove.example";
inline constexpr long kDefaultHttpPort = 80;
inline constexpr long kDefaultHttpsPort = 443;
// The data directory on that server; it begins and ends with "/".
inline constexpr std::string_view kBuiltInDataDirectory = "/trovedata/";

// Sent as User-Agent with every request.
inline constexpr std::string_view kAgentName = "DIGITROVE";

// The files of one download, in the order they are fetched.
inline constexpr std::array<std::string_view, 4> kTroveFiles = {"tousen.dat", "tousen4.dat",
                                                                "tyusen.dat", "news.txt"};

// The most bytes handed on per read (and so per progress report).
inline constexpr std::size_t kReadSize = 500;

// The most redirects followed for one file; one more fails it.
inline constexpr long kMaxRedirects = 5;

// How long a server may stay silent before the file fails.
inline constexpr std::chrono::milliseconds kDefaultStallLimit{30000};

// Environment variables that override the built-in values.
inline constexpr const char* kUrlVariable = "TROVEDOWN_URL";
inline constexpr const char* kStallVariable = "TROVEDOWN_STALL_MS";
inline constexpr const char* kCaFileVariable = "TROVEDOWN_CA_FILE";

struct ServerSettings {
    std::string host;  // host name or address ("[...]" for IPv6)
    long port = kDefaultHttpPort;
    std::string dataDirectory;  // begins and ends with "/"
    std::string scheme = "http";  // "http" or "https"
    std::string caFile = {};      // certificates to trust instead of the system's, if any

    bool operator==(const ServerSettings&) const = default;
};

// The server to use: the built-in one when `urlOverride` is null or empty;
// otherwise the "http://HOST[:PORT][/DIR]" or "https://..." it gives (the
// directory gains a trailing "/"; query and fragment are ignored). Nothing when
// the override is not such a URL (another scheme, no host, a user name, not a
// URL at all).
std::optional<ServerSettings> ServerFromOverride(const char* urlOverride);

// The stall limit: `value` as a positive number of milliseconds, else the default.
std::chrono::milliseconds StallLimitFromValue(const char* value);

}  // namespace trovedown
