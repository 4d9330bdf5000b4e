// The per-user settings file: where it is, the server address check, and the
// INI text read and rewritten as QSettings does (QSettings itself is checked
// against it in the shell tests).
#include <gtest/gtest.h>

#include "SettingsFile.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// An empty or null config home falls back to .config under the home folder, with
// digitrove/digitrove.conf below it.
TEST(SettingsFile, LivesUnderTheXdgConfigHome) {
    EXPECT_EQ(SettingsFilePath("/x/cfg", "/home/u"), "/x/cfg/digitrove/digitrove.conf");
    EXPECT_EQ(SettingsFilePath("", "/home/u"), "/home/u/.config/digitrove/digitrove.conf");
    EXPECT_EQ(SettingsFilePath(nullptr, "/home/u"), "/home/u/.config/digitrove/digitrove.conf");
}

// Accepted addresses use http or https in any case, have a host, and have no user part, query or
// fragment. A port must be digits from 1 to 65535, spaces are refused anywhere, and a bracketed
// host must be closed and well formed.
TEST(SettingsFile, AServerAddressIsAnHttpOrHttpsUrlWithAHost) {
    const struct {
        const char* address;
        bool usable;
    } cases[] = {
        {"http://127.0.0.1:8000/", true},
        {"https://results.example.org/numbers/", true},
        {"HTTPS://results.example.org", true},
        {"http://[::1]:8080/data", true},
        {"http://host/a%20b/c=d;e", true},
        {"http://host:65535", true},
        {"ftp://host/", false},
        {"host/", false},
        {"http://", false},
        {"http:///path", false},
        {"http://user@host/", false},
        {"http://host:0/", false},
        {"http://host:65536/", false},
        {"http://host:80x/", false},
        {"http://host:/", false},
        {"http://ho st/", false},
        {"http://host/a b", false},
        {"http://host/?q=1", false},
        {"http://host/#top", false},
        {"http://[::1/", false},
        {"http://[zz]/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        std::string why;
        EXPECT_EQ(IsServerAddress(c.address, why), c.usable);
        // A reason is given exactly when the address is refused.
        EXPECT_EQ(why.empty(), c.usable);
    }
}

// Plain strings pass unchanged, and # is kept. Commas, semicolons, equals signs or edge spaces put
// the value in quotes. Quotes and backslashes get a backslash, a leading @ is doubled, and a tab
// becomes \t.
TEST(SettingsFile, ValuesAreWrittenAsQSettingsWritesAPlainString) {
    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"http://a.b:8080/x/", "http://a.b:8080/x/"},
        {"true", "true"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"a;b", "\"a;b\""},
        {"http://h/a=b", "\"http://h/a=b\""},
        {" lead", "\" lead\""},
        {"trail ", "\"trail \""},
        {"q\"x", "q\\\"x"},
        {"b\\s", "b\\\\s"},
        {"@at", "@@at"},
        {"tab\tx", "tab\\tx"},
        {"x#y", "x#y"},
        {"\xC3\xBC", "\xC3\xBC"},
        {"\x01"
         "1",
         "\\x1\\x31"},
    };
    // Each written form must read back to its value. A control character becomes a hex escape, and
    // the digit after it is hex-escaped too, so it cannot be read as part of that escape.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EscapeSettingsValue(c.value), c.written);
        EXPECT_EQ(UnescapeSettingsValue(c.written), c.value);
    }
    // What is no plain string reads as none.
    for (const char* text : {"a,b", "@Variant(\\0\\0\\0\\x7f)", "@ByteArray(x)"}) {
        // An unquoted comma reads as a list, and the @Variant and @ByteArray forms as other types,
        // so none of them yields a string.
        SCOPED_TRACE(text);
        EXPECT_EQ(UnescapeSettingsValue(text), std::nullopt);
    }
    // Unquoted values are trimmed and lose a trailing semicolon comment.
    EXPECT_EQ(UnescapeSettingsValue("  padded  "), "padded");
    EXPECT_EQ(UnescapeSettingsValue("value ; a comment"), "value");
}

// Set replaces the key in General in place and drops its duplicates. A missing key is added at the
// end of General before its blank line, and a new General section goes first when there is none.
// Other lines are kept, section names match in any case, and CR LF ends come out as LF.
TEST(SettingsFile, SetChangesItsKeyAndKeepsEveryOtherLine) {
    const struct {
        const char* name;
        const char* before;
        const char* key;
        std::optional<std::string> value;
        const char* after;
    } cases[] = {
        {"new file", "", "server", "http://h/", "[General]\nserver=http://h/\n"},
        {"replaced in place", "[General]\nserver=http://old/\nsounds=false\n", "server",
         "http://h/", "[General]\nserver=http://h/\nsounds=false\n"},
        {"added to General", "[General]\nsounds=false\n\n[Window]\ngeometry=1\n", "server",
         "http://h/", "[General]\nsounds=false\nserver=http://h/\n\n[Window]\ngeometry=1\n"},
        {"General made first", "; mine\n[Window]\nserver=elsewhere\n", "server", "http://h/",
         "[General]\nserver=http://h/\n\n; mine\n[Window]\nserver=elsewhere\n"},
        {"removed", "[General]\nserver=http://old/\nsounds=true\n", "server", std::nullopt,
         "[General]\nsounds=true\n"},
        {"duplicates go", "[general]\r\nserver=a\r\nserver=b\r\n", "server", "c",
         "[general]\nserver=c\n"},
        {"removed when absent", "[Window]\nx=1\n", "server", std::nullopt, "[Window]\nx=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFile settings(c.before);
        settings.Set(c.key, c.value);
        EXPECT_EQ(settings.Text(), c.after);
        // Get must then return what was set, and nothing after a removal.
        EXPECT_EQ(settings.Get(c.key), c.value);
    }
}

// Only keys under General count, so a server key elsewhere reads as none. Sounds are off only for
// false in any case or 0, and on when missing.
TEST(SettingsFile, GetReadsGeneralOnlyAndSoundsDefaultToOn) {
    const struct {
        const char* text;
        std::optional<std::string> server;
        bool sounds;
    } cases[] = {
        {"", std::nullopt, true},
        {"[Window]\nserver=x\nsounds=false\n", std::nullopt, true},
        {"[General]\nserver = \"http://h/a=b\" \nsounds=false\n", "http://h/a=b", false},
        {"[General]\nsounds=FALSE\n", std::nullopt, false},
        {"[General]\nsounds=0\n", std::nullopt, false},
        {"[General]\nsounds=true\n", std::nullopt, true},
        {"[General]\nsounds=1\n", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SettingsFile settings(c.text);
        EXPECT_EQ(settings.Get(kServerSettingKey), c.server);
        EXPECT_EQ(SoundsOn(settings), c.sounds);
    }
}

// Loading a missing file gives empty settings rather than an error, and saving creates the missing
// folders.
TEST(SettingsFile, SavesAtomicallyMakingItsFolderAndLoadsAMissingFileAsEmpty) {
    TempFolder temp;
    const auto path = temp.Path() / "cfg" / "digitrove" / "digitrove.conf";
    std::error_code error;
    auto settings = SettingsFile::Load(path, error);
    ASSERT_TRUE(settings.has_value()) << error.message();
    EXPECT_EQ(settings->Text(), "");
    settings->Set(kSoundsSettingKey, "false");
    ASSERT_FALSE(settings->Save(path));
    const auto again = SettingsFile::Load(path, error);
    ASSERT_TRUE(again.has_value());
    // The key lands in a new General section.
    EXPECT_EQ(again->Text(), "[General]\nsounds=false\n");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(path.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary file left behind
}

}  // namespace
