// The server settings, the stall limit, the length-prefixed file-name string
// and the dial-up manager of a system without one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DialUpManager.h"
#include "TroveDown.h"
#include "TroveSettings.h"
#include "TroveWideString.h"

using namespace trovedown;

namespace {

// Unset and empty values both give the built-in server. Only http or https, in any case, with a
// host, no user part and a port from 1 to 65535 is accepted. The path gains a trailing slash and
// loses its query and fragment. An explicit port overrides the scheme's default, so https on 80
// stays 80.
TEST(TroveSettings, TheServerIsBuiltInUnlessTheUrlVariableNamesAnHttpOrHttpsOne) {
    struct Case {
        const char* url;
        bool usable;
        ServerSettings expected;
    };
    const Case cases[] = {
        {nullptr, true, {"data.digitrove.example", 80, "/trovedata/"}},
        {"", true, {"data.digitrove.example", 80, "/trovedata/"}},
        {"http://127.0.0.1:8123/trovedata/", true, {"127.0.0.1", 8123, "/trovedata/"}},
        {"http://127.0.0.1:8123/trovedata", true, {"127.0.0.1", 8123, "/trovedata/"}},
        {"http://127.0.0.1:8123/a/b/", true, {"127.0.0.1", 8123, "/a/b/"}},
        {"HTTP://127.0.0.1/", true, {"127.0.0.1", 80, "/"}},
        {"http://127.0.0.1", true, {"127.0.0.1", 80, "/"}},
        {"http://127.0.0.1:8123/d/?x=1#y", true, {"127.0.0.1", 8123, "/d/"}},
        {"http://[::1]:8123/d/", true, {"[::1]", 8123, "/d/"}},
        {"https://127.0.0.1/trovedata/", true, {"127.0.0.1", 443, "/trovedata/", "https"}},
        {"HTTPS://127.0.0.1:8443/d", true, {"127.0.0.1", 8443, "/d/", "https"}},
        {"https://127.0.0.1:80/", true, {"127.0.0.1", 80, "/", "https"}},
        {"http://127.0.0.1:443/", true, {"127.0.0.1", 443, "/"}},
        {"https://user@127.0.0.1/", false, {}},
        {"https://", false, {}},
        {"httpss://127.0.0.1/", false, {}},
        {"ftp://127.0.0.1/trovedata/", false, {}},
        {"http://user@127.0.0.1/trovedata/", false, {}},
        {"http://127.0.0.1:99999/", false, {}},
        {"127.0.0.1/trovedata/", false, {}},
        {"http://:8123/trovedata/", false, {}},
        {"http://127.0.0.1:0/", false, {}},
        {"not a url", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url == nullptr ? "(unset)" : c.url);
        const auto server = ServerFromOverride(c.url);
        // ASSERT ends the test at the first mismatch, so *server is never read from an empty
        // optional.
        ASSERT_EQ(server.has_value(), c.usable);
        if (c.usable) {
            EXPECT_EQ(*server, c.expected);
        }
    }
}

// Only a whole, positive decimal count is taken. Unset, empty, zero, negative, fractional or
// suffixed text falls back to 30000.
TEST(TroveSettings, TheStallLimitIsAPositiveNumberOfMillisecondsElseThirtySeconds) {
    struct Case {
        const char* value;
        long long ms;
    };
    const Case cases[] = {
        {nullptr, 30000}, {"1000", 1000}, {"1", 1},       {"250", 250},  {"", 30000},
        {"0", 30000},     {"-5", 30000},  {"1.5", 30000}, {"1s", 30000}, {"abc", 30000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "(unset)" : c.value);
        EXPECT_EQ(StallLimitFromValue(c.value).count(), c.ms);
    }
}

// Each byte that starts no valid UTF-8 character becomes U+FFFD. The two-byte over-long form gives
// two, the cut-short sequence gives two and the encoded surrogate gives three. A character above
// U+FFFF becomes a surrogate pair, so its length is 2 and its prefix 4.
TEST(TroveWideString, CarriesItsLengthInBytesBeforeTheCharacters) {
    struct Case {
        const char* utf8;
        std::u16string expected;
    };
    const Case cases[] = {
        {"tousen.dat", u"tousen.dat"},
        {"news.txt", u"news.txt"},
        {"", u""},
        {"\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\xE3\x82\xB9", u"\u30CB\u30E5\u30FC\u30B9"},
        {"\xF0\x9D\x84\x9E", u"\U0001D11E"},  // one character, two code units
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // an over-long form is no character
        {"\xE3\x83", u"\uFFFD\uFFFD"},            // cut short
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate is no character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const TroveWideString text(Utf8ToUtf16(c.utf8));
        ASSERT_NE(text.Get(), nullptr);
        EXPECT_EQ(TroveWStrLength(text.Get()), c.expected.size());
        EXPECT_EQ(std::u16string(TroveWStrChars(text.Get()), TroveWStrLength(text.Get())),
                  c.expected);
        // A zero code unit follows the characters, so they can also be read as a terminated
        // string.
        EXPECT_EQ(TroveWStrChars(text.Get())[c.expected.size()], u'\0');

        // The prefix: a 32-bit count of bytes, two per code unit, in the 4
        // bytes just before the first unit.
        std::uint32_t prefix = 0;
        // memcpy reads the prefix without assuming alignment. It sits in the four bytes just
        // before the pointer Get returns, in host byte order.
        std::memcpy(&prefix, reinterpret_cast<const unsigned char*>(text.Get()) - 4, 4);
        EXPECT_EQ(prefix, 2 * c.expected.size());
        EXPECT_EQ(TroveWStrByteLength(text.Get()), 2 * c.expected.size());
    }
    // A null string reads as empty, with no characters.
    EXPECT_EQ(TroveWStrByteLength(nullptr), 0u);
    EXPECT_EQ(TroveWStrLength(nullptr), 0u);
    EXPECT_EQ(TroveWStrChars(nullptr), nullptr);
}

// The list is prefilled with a "stale" entry so the test shows that enumeration clears it and
// still reports success, while hanging up fails. The manager this platform provides is checked to
// behave the same way.
TEST(TroveDialUp, ASystemWithoutADialUpManagerHasNoConnection) {
    CNoDialUpManager manager;
    std::vector<DialUpConnection> connections = {{7, "stale"}};
    EXPECT_TRUE(manager.EnumerateConnections(kDialUpRoom, connections));
    EXPECT_TRUE(connections.empty());
    EXPECT_FALSE(manager.HangUp({7, "stale"}));

    connections = {{7, "stale"}};
    EXPECT_TRUE(SystemDialUpManager().EnumerateConnections(kDialUpRoom, connections));
    EXPECT_TRUE(connections.empty());
}

}  // namespace
