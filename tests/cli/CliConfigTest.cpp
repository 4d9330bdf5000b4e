// config get/set on the per-user settings file, and download's refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "CliCommands.h"
#include "CliRun.h"
#include "DataFolder.h"
#include "TempFolder.h"
#include "TroveServer.h"

using namespace digitrove;

namespace {

// Each test gets a fresh temporary folder as XDG_CONFIG_HOME, so config set writes its settings
// file there and not in the user's own settings. TROVEDOWN_URL is cleared so a value inherited
// from the shell cannot change which server download picks.
class CliConfig : public testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
        ::unsetenv("TROVEDOWN_URL");
    }
    // Only XDG_CONFIG_HOME is undone here; the tests that set TROVEDOWN_URL unset it themselves.
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }
    // Reads the settings file as raw bytes. While the file does not exist the stream fails to open
    // and yields no characters, so the result is an empty string, which the first steps below
    // expect.
    std::string FileText() const {
        std::ifstream in(temp.Path() / "digitrove" / "digitrove.conf", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    TempFolder temp;
};

// The steps share one settings file and run in order, so each expectation depends on the earlier
// ones. Before any set, server prints an empty line, sounds prints true and no file exists. Keys
// go under a [General] section with server before sounds, a value holding '=' is stored quoted but
// printed without quotes, and setting server to an empty string removes its line.
TEST_F(CliConfig, SetThenGetEachKey) {
    const struct {
        std::vector<std::string> set;  // config set KEY VALUE
        const char* key;
        const char* got;   // what config get KEY prints
        const char* file;  // the settings file afterwards
    } steps[] = {
        {{}, "server", "\n", ""},
        {{}, "sounds", "true\n", ""},
        {{"server", "https://results.example.org:8443/n/"},
         "server",
         "https://results.example.org:8443/n/\n",
         "[General]\nserver=https://results.example.org:8443/n/\n"},
        {{"sounds", "false"},
         "sounds",
         "false\n",
         "[General]\nserver=https://results.example.org:8443/n/\nsounds=false\n"},
        {{"server", "http://127.0.0.1:8000/a=b"},
         "server",
         "http://127.0.0.1:8000/a=b\n",
         "[General]\nserver=\"http://127.0.0.1:8000/a=b\"\nsounds=false\n"},
        {{"server", ""}, "server", "\n", "[General]\nsounds=false\n"},
        {{"sounds", "true"}, "sounds", "true\n", "[General]\nsounds=true\n"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key + std::string(" ") + step.got);
        // Steps with no set only read, which checks the defaults while no file has been written
        // yet.
        if (!step.set.empty()) {
            const auto set = RunCli({"config", "set", step.set[0], step.set[1]});
            ASSERT_EQ(set.status, 0) << set.err;
            // A successful set prints nothing on stdout.
            EXPECT_EQ(set.out, "");
        }
        const auto got = RunCli({"config", "get", step.key});
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(got.out, step.got);
        // The whole file is compared, which pins the section header, the key order and the
        // quoting.
        EXPECT_EQ(FileText(), step.file);
    }
}

// One valid server is written first so the file exists. Each wrong call must then exit with status
// 2, name the problem on stderr and leave the file byte for byte as it was.
TEST_F(CliConfig, WrongUsageChangesNothing) {
    ASSERT_EQ(RunCli({"config", "set", "server", "http://127.0.0.1:8000/"}).status, 0);
    const std::string before = FileText();
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"config"}, "config needs 'get KEY' or 'set KEY VALUE'"},
        {{"config", "list"}, "config needs 'get KEY' or 'set KEY VALUE'"},
        {{"config", "get"}, "config get needs a key"},
        {{"config", "set", "server"}, "config set needs a key and a value"},
        {{"config", "get", "colour"}, "unknown setting 'colour' (settings: server, sounds)"},
        {{"config", "set", "colour", "red"}, "unknown setting 'colour'"},
        {{"config", "set", "sounds", "yes"}, "sounds must be true or false, not 'yes'"},
        {{"config", "set", "server", "ftp://h/"}, "must begin with http:// or https://"},
        {{"config", "set", "server", "http://h:99999/"},
         "the port must be a number from 1 to 65535"},
        {{"config", "set", "server", "http://user@h/"}, "user name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto result = RunCli(c.args);
        EXPECT_EQ(result.status, 2);
        // Only a piece of stderr is required, so the message may carry more text around it.
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(FileText(), before);
    }
}

// Download must refuse with status 1 before touching this folder. The case order matters: the
// server set in the second case stays in the settings file, so the nothing-configured case has to
// run first. In the second case a valid setting does not rescue a bad TROVEDOWN_URL; the variable
// is refused rather than passed over.
TEST_F(CliConfig, DownloadWithoutAUsableServerTouchesNothing) {
    TempFolder data;
    data.Write("Tousen.Dat", {1, 2, 3});
    const struct {
        const char* name;
        const char* url;      // TROVEDOWN_URL, or none
        const char* setting;  // config set server, or none
        const char* message;
    } cases[] = {
        {"nothing configured", nullptr, nullptr,
         "no download server configured; set one with: digitrove-cli config set server URL"},
        {"a bad variable", "gopher://127.0.0.1/", "http://127.0.0.1:1/",
         "TROVEDOWN_URL ('gopher://127.0.0.1/') is not a download server's address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The variable is unset right after the run, so it cannot leak into the next case or test.
        if (c.url) ::setenv("TROVEDOWN_URL", c.url, 1);
        if (c.setting) {
            ASSERT_EQ(RunCli({"config", "set", "server", c.setting}).status, 0);
        }
        const auto result = RunCli({"--data-dir", data.Path().string(), "download"});
        ::unsetenv("TROVEDOWN_URL");
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // The unchanged bytes and the absent TroveData_Backup together show nothing was written or
        // moved aside.
        EXPECT_EQ(data.Read("Tousen.Dat"), (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_FALSE(std::filesystem::exists(data.Path() / "TroveData_Backup"));
    }
}

// Every file under the folder by its path there, but the download's own
// backup and the lock: what a refused or failed download must not change.
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    // The iterator is driven by hand because disable_recursion_pending must be called on the
    // iterator itself to keep TroveData_Backup's contents out.
    for (auto it = std::filesystem::recursive_directory_iterator(root); it != decltype(it)(); ++it) {
        // Keys are relative to root, so the same file has the same key in a snapshot taken before
        // and after; the test below matches them by the prefix "Sample_Backup/".
        const std::string name = std::filesystem::relative(it->path(), root).string();
        if (name == "TroveData_Backup") {
            it.disable_recursion_pending();
        } else if (it->is_regular_file() && name != ".digitrove.lock") {
            std::ifstream in(it->path(), std::ios::binary);
            files[name] = {std::istreambuf_iterator<char>(in), {}};
        }
    }
    return files;
}

// The names whose bytes differ between two such maps (or that only one has),
// so that a failure names the files rather than printing them.
std::string Differences(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    // Names are joined with a trailing space each, and an empty string means the maps agree. For a
    // = {x:1, y:2} and b = {y:3, z:4}: x is missing from b, y differs and z is missing from a,
    // giving "x y z ".
    std::string names;
    for (const auto& [name, bytes] : a)
        if (!b.contains(name) || b.at(name) != bytes) names += name + ' ';
    for (const auto& [name, bytes] : b)
        if (!a.contains(name)) names += name + ' ';
    return names;
}

// A download into a folder of sample data from a server on 127.0.0.1: refused
// without --replace-sample; with it the samples and their marker go into
// Sample_Backup (an earlier one replaced) once every file has come, and a
// failed download leaves the folder, Sample_Backup too, as it was.
TEST_F(CliConfig, DownloadIntoSampleDataNeedsReplaceSample) {
    // The bytes the test server hands out, under lower-case names; the check below finds them
    // through folder.Resolve rather than by a plain path.
    const std::map<std::string, std::string> served = {{"tousen.dat", std::string(1200, 'x')},
                                                       {"tousen4.dat", std::string(700, 'y')},
                                                       {"tyusen.dat", std::string(16, '\0')},
                                                       {"news.txt", "5\r\nreal\r\n"}};
    TroveServer server;
    ScopedEnvironment environment;
    environment.Set("TROVEDOWN_URL", server.Url());
    environment.Unset("http_proxy");
    environment.Unset("all_proxy");
    environment.Set("no_proxy", "127.0.0.1");
    const struct {
        const char* name;
        bool replaceSample;
        bool withdrawn;  // the server lacks tyusen.dat
        int status;
        const char* message;
    } cases[] = {
        {"without --replace-sample", false, false, 2,
         "holds generated sample data; nothing written (add --replace-sample"},
        {"a file the server lacks", true, true, 1, "failed at tyusen.dat"},
        {"with --replace-sample", true, false, 0, "The sample data are kept in "},
    };
    // Each case starts from a fresh folder of generated sample data with an older file already in
    // Sample_Backup, so its replacement or survival can be checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        const std::string dir = data.Path().string();
        // sample-data writes the data files and the SAMPLE-DATA.txt marker that the success case
        // expects to find moved into Sample_Backup.
        ASSERT_EQ(RunCli({"--data-dir", dir, "--today", "2026-12-12", "sample-data"}).status, 0);
        std::filesystem::create_directory(data.Path() / "Sample_Backup");
        data.Write("Sample_Backup/older.txt", {'o'});
        // The snapshot is taken after Sample_Backup/older.txt exists, so a failed run must leave
        // that file too.
        const auto before = FolderFiles(data.Path());
        for (const auto& [name, bytes] : served) server.Serve(name, {bytes.begin(), bytes.end()});
        // Withdrawn after everything is served, so only tyusen.dat is missing and the download
        // fails partway through.
        if (c.withdrawn) server.Withdraw("tyusen.dat");
        // Cleared so that Requests holds only what this run asked for.
        server.ClearLog();

        std::vector<std::string> args = {"--data-dir", dir, "download"};
        if (c.replaceSample) args.push_back("--replace-sample");
        const auto result = RunCli(args);
        EXPECT_EQ(result.status, c.status) << result.err;
        // The success message is looked for on stdout, refusals and failures on stderr.
        EXPECT_NE((c.status == 0 ? result.out : result.err).find(c.message), std::string::npos)
            << result.out << result.err;
        if (c.status != 0) {
            EXPECT_EQ(Differences(FolderFiles(data.Path()), before), "");
            if (!c.replaceSample) {
                // Without --replace-sample the refusal comes before any request reaches the
                // server.
                EXPECT_TRUE(server.Requests().empty());
            }
            continue;
        }
        // On success the marker is gone and each served file's bytes are in the folder.
        const DataFolder folder(data.Path());
        EXPECT_FALSE(folder.Contains("SAMPLE-DATA.txt"));
        for (const auto& [name, bytes] : served) {
            std::ifstream in(folder.Resolve(name), std::ios::binary);
            EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == bytes) << name;
        }
        std::map<std::string, std::string> kept;
        // The expected backup is the marker and the three sample files from the snapshot, now
        // under Sample_Backup. Since Differences compares both ways, older.txt showing up in the
        // backup would fail the check, so the earlier backup must have been replaced.
        for (const char* name : {"SAMPLE-DATA.txt", "Tousen.Dat", "Tousen4.Dat", "Tyusen.Dat"})
            kept["Sample_Backup/" + std::string(name)] = before.at(name);
        std::map<std::string, std::string> backup;
        for (const auto& [name, bytes] : FolderFiles(data.Path()))
            if (name.rfind("Sample_Backup/", 0) == 0) backup[name] = bytes;
        EXPECT_EQ(Differences(backup, kept), "");
    }
}

}  // namespace
