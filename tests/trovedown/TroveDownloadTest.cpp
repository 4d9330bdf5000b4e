// Downloads against the loopback test server, driven through the application
// object with a dial-up manager of the tests' own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TempFolder.h"
#include "TroveDown.h"
#include "TroveDownApp.h"
#include "TroveServer.h"

using namespace trovedown;
using Clock = std::chrono::steady_clock;

namespace {

// ---- What the progress callback saw -------------------------------------------------------

struct Report {
    std::string file;
    std::int32_t received;
    std::int32_t total;
    bool operator==(const Report&) const = default;
};

struct Recorder {
    std::vector<Report> reports;
    bool wellFormedNames = true;  // every name: prefix = its length in bytes, zero after it
    std::string abortFile;        // return 0 at the first report for this file
    CTroveDownApp* reenter = nullptr;
    std::vector<std::int16_t> reentryResults;
};
Recorder* recorder = nullptr;

std::string Narrow(TroveWStr name) {
    std::string text;
    for (std::uint32_t i = 0; i < TroveWStrLength(name); ++i) {
        text.push_back(static_cast<char>(TroveWStrChars(name)[i]));
    }
    return text;
}

std::int16_t Record(TroveWStr name, std::int32_t received, std::int32_t total) {
    const std::string file = Narrow(name);
    // The raw prefix against the code units up to the terminating zero.
    std::uint32_t prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<const unsigned char*>(name) - 4, 4);
    const std::u16string_view units(TroveWStrChars(name));
    recorder->wellFormedNames =
        recorder->wellFormedNames && !file.empty() && prefix == 2 * units.size() &&
        TroveWStrChars(name)[TroveWStrLength(name)] == 0 && file.find('\0') == std::string::npos;
    recorder->reports.push_back({file, received, total});
    if (recorder->reenter != nullptr) {
        recorder->reentryResults.push_back(
            recorder->reenter->DownloadTroveInetFile(SystemDialUpManager()));
    }
    return file == recorder->abortFile ? 0 : 1;
}

std::int16_t RecordOther(TroveWStr, std::int32_t, std::int32_t) {
    return 1;
}

std::vector<Report> ReportsFor(const std::vector<Report>& reports, const std::string& file) {
    std::vector<Report> picked;
    std::copy_if(reports.begin(), reports.end(), std::back_inserter(picked),
                 [&](const Report& r) { return r.file == file; });
    return picked;
}

// ---- A dial-up manager of the tests' own --------------------------------------------------

// Before the download the first list is up, after it the second; either
// enumeration or chosen hang-ups can be made to fail.
class FakeDialUp final : public IDialUpManager {
public:
    std::vector<DialUpConnection> upBefore, upAfter;
    bool failFirstEnumeration = false, failSecondEnumeration = false;
    std::set<std::uintptr_t> failingHangUps;

    int enumerations = 0;
    std::vector<std::size_t> rooms;
    std::vector<std::uintptr_t> hungUp;

    bool EnumerateConnections(std::size_t room,
                              std::vector<DialUpConnection>& connections) override {
        ++enumerations;
        rooms.push_back(room);
        const bool first = enumerations == 1;
        if (first ? failFirstEnumeration : failSecondEnumeration) return false;
        connections = first ? upBefore : upAfter;
        return connections.size() <= room;
    }
    bool HangUp(const DialUpConnection& connection) override {
        if (failingHangUps.count(connection.handle) != 0) return false;
        hungUp.push_back(connection.handle);
        return true;
    }
};

std::vector<std::uintptr_t> Handles(std::uintptr_t first, std::size_t count) {
    std::vector<std::uintptr_t> handles;
    for (std::size_t i = 0; i < count; ++i) handles.push_back(first + i);
    return handles;
}

std::vector<DialUpConnection> Connections(std::uintptr_t first, std::size_t count) {
    std::vector<DialUpConnection> list;
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back({first + i, "entry " + std::to_string(first + i)});
    }
    return list;
}

// ---- The fixture --------------------------------------------------------------------------

std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 31 + seed) % 251);
    return bytes;
}

std::vector<std::uint8_t> Text(const std::string& text) {
    return {text.begin(), text.end()};
}

const std::vector<std::string> kFiles = {"tousen.dat", "tousen4.dat", "tyusen.dat", "news.txt"};

class TroveDownload : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new TroveServer; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        recorder = &recorder_;
        server_->SetRules("{}");
        server_->ClearLog();
        Serve("tousen.dat", Pattern(1200, 1));
        Serve("tousen4.dat", Pattern(1000, 2));
        Serve("tyusen.dat", Pattern(730, 3));
        Serve("news.txt", Text("20240101\nNew results are in.\n"));

        env_.Set(kUrlVariable, server_->Url());
        env_.Set(kStallVariable, "1000");
        // Loopback stays direct whatever proxy the machine has.
        env_.Unset("http_proxy");
        env_.Unset("all_proxy");
        env_.Unset("ALL_PROXY");
        env_.Set("no_proxy", "127.0.0.1");

        for (const auto& file : kFiles) work_.Write(file, Old(file));
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(work_.Path());
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        recorder = nullptr;
    }

    void Serve(const std::string& file, const std::vector<std::uint8_t>& bytes) {
        served_[file] = bytes;
        server_->Serve(file, bytes);
    }
    static std::vector<std::uint8_t> Old(const std::string& file) { return Text("old " + file); }
    std::vector<std::uint8_t> Served(const std::string& file, std::size_t prefix = SIZE_MAX) {
        const auto& bytes = served_.at(file);
        return {bytes.begin(),
                bytes.begin() + static_cast<std::ptrdiff_t>(std::min(prefix, bytes.size()))};
    }
    std::vector<std::uint8_t> Local(const std::string& file) const { return work_.Read(file); }

    // A download with `Record` registered (unless told otherwise).
    std::int16_t Download(bool withCallback = true) {
        if (withCallback) {
            EXPECT_EQ(app_.RegistCallbackFunc(&Record), 1);
        }
        return app_.DownloadTroveInetFile(dialUp_);
    }

    std::vector<std::string> RequestLines() const {
        std::vector<std::string> lines;
        for (const auto& request : server_->Requests()) lines.push_back(request.front());
        return lines;
    }

    static TroveServer* server_;
    Recorder recorder_;
    ScopedEnvironment env_;
    TempFolder work_;
    std::filesystem::path previous_;
    std::map<std::string, std::vector<std::uint8_t>> served_;
    CTroveDownApp app_;
    FakeDialUp dialUp_;
};

TroveServer* TroveDownload::server_ = nullptr;

// ---- Tests --------------------------------------------------------------------------------

TEST_F(TroveDownload, FetchesTheFourFilesInOrderIntoTheCurrentDirectory) {
    ASSERT_EQ(Download(), 1);
    EXPECT_EQ(app_.LastOutcome().failure, FetchFailure::kNone);
    for (const auto& file : kFiles) EXPECT_EQ(Local(file), Served(file)) << file;

    // Nothing but the four files, all in the current directory.
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(work_.Path())) {
        present.insert(entry.path().filename().string());
    }
    EXPECT_EQ(present, std::set<std::string>(kFiles.begin(), kFiles.end()));

    std::vector<std::string> reported;
    for (const auto& r : recorder_.reports) {
        if (reported.empty() || reported.back() != r.file) reported.push_back(r.file);
    }
    EXPECT_EQ(reported, kFiles);
    EXPECT_TRUE(recorder_.wellFormedNames);
}

TEST_F(TroveDownload, RequestsAreHttp10GetsWithTheAgentAndNoExtraHeaders) {
    ASSERT_EQ(Download(), 1);
    const auto requests = server_->Requests();
    ASSERT_EQ(requests.size(), kFiles.size());
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
        SCOPED_TRACE(kFiles[i]);
        const auto& head = requests[i];
        EXPECT_EQ(head.front(), "GET /trovedata/" + kFiles[i] + " HTTP/1.0");
        const std::set<std::string> headers(head.begin() + 1, head.end());
        EXPECT_EQ(headers,
                  (std::set<std::string>{"Host: 127.0.0.1:" + std::to_string(server_->Port()),
                                         "User-Agent: DIGITROVE"}));
    }
}

TEST_F(TroveDownload, ReportsEachReadOfAtMost500BytesWithTheTotal) {
    struct Case {
        std::size_t size;
        const char* rule;  // how the server sends tousen.dat
        std::vector<std::int32_t> received;
        bool announced;  // total = the announced length, else the bytes so far
    };
    const Case cases[] = {
        {1200, "{}", {500, 1000, 1200}, true},
        {1200, R"({"piece": 7})", {500, 1000, 1200}, true},
        {1200, R"({"piece": 333, "pause_ms": 5})", {500, 1000, 1200}, true},
        {1000, "{}", {500, 1000}, true},
        {501, R"({"piece": 1})", {500, 501}, true},
        {500, "{}", {500}, true},
        {499, "{}", {499}, true},
        {1, "{}", {1}, true},
        {0, "{}", {}, true},
        {20000, "{}", {}, true},  // forty reads of 500
        {1200, R"({"no_length": true})", {500, 1000, 1200}, false},
        {1200, R"({"no_length": true, "piece": 450, "pause_ms": 5})", {500, 1000, 1200}, false},
        {0, R"({"no_length": true})", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.rule);
        Serve("tousen.dat", Pattern(c.size, 9));
        server_->SetRules(std::string(R"({"tousen.dat": )") + c.rule + "}");
        recorder_.reports.clear();

        ASSERT_EQ(Download(), 1);
        EXPECT_EQ(Local("tousen.dat"), Served("tousen.dat"));
        auto expected = c.received;
        if (c.size == 20000) {
            for (std::int32_t n = 500; n <= 20000; n += 500) expected.push_back(n);
        }
        const auto reports = ReportsFor(recorder_.reports, "tousen.dat");
        ASSERT_EQ(reports.size(), expected.size());
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].received, expected[i]);
            EXPECT_EQ(reports[i].total,
                      c.announced ? static_cast<std::int32_t>(c.size) : expected[i]);
        }
    }
}

TEST_F(TroveDownload, AbortAtTheFirstReportOfTheSecondFileKeepsWhatTheFirstReadBrought) {
    Serve("tousen4.dat", Pattern(1200, 4));
    recorder_.abortFile = "tousen4.dat";

    EXPECT_EQ(Download(), 0);
    EXPECT_EQ(Local("tousen.dat"), Served("tousen.dat"));
    EXPECT_EQ(Local("tousen4.dat"), Served("tousen4.dat", 500));
    EXPECT_EQ(Local("tyusen.dat"), Old("tyusen.dat"));
    EXPECT_EQ(Local("news.txt"), Old("news.txt"));

    ASSERT_FALSE(recorder_.reports.empty());
    EXPECT_EQ(recorder_.reports.back(), (Report{"tousen4.dat", 500, 1200}));
    EXPECT_EQ(ReportsFor(recorder_.reports, "tousen4.dat").size(), 1u);
    EXPECT_EQ(app_.LastOutcome().failedFile, "tousen4.dat");
    EXPECT_EQ(app_.LastOutcome().failure, FetchFailure::kAborted);
    EXPECT_EQ(RequestLines().size(), 2u);
    EXPECT_TRUE(dialUp_.hungUp.empty());
}

TEST_F(TroveDownload, WithoutACallbackTheDownloadRunsToItsEnd) {
    ASSERT_EQ(app_.Callback(), nullptr);
    recorder_.abortFile = "tousen.dat";  // would stop at once, were it called
    EXPECT_EQ(Download(false), 1);
    EXPECT_TRUE(recorder_.reports.empty());
    for (const auto& file : kFiles) EXPECT_EQ(Local(file), Served(file)) << file;
}

TEST_F(TroveDownload, RegisteringNullKeepsTheEarlierCallback) {
    EXPECT_EQ(app_.RegistCallbackFunc(nullptr), 0);
    EXPECT_EQ(app_.Callback(), nullptr);
    EXPECT_EQ(app_.RegistCallbackFunc(&RecordOther), 1);
    EXPECT_EQ(app_.RegistCallbackFunc(&Record), 1);
    EXPECT_EQ(app_.Callback(), &Record);
    EXPECT_EQ(app_.RegistCallbackFunc(nullptr), 0);
    EXPECT_EQ(app_.Callback(), &Record);

    EXPECT_EQ(Download(false), 1);
    EXPECT_EQ(
        ReportsFor(recorder_.reports, "tousen.dat"),
        (std::vector<Report>{
            {"tousen.dat", 500, 1200}, {"tousen.dat", 1000, 1200}, {"tousen.dat", 1200, 1200}}));
    // It keeps serving later downloads.
    recorder_.reports.clear();
    EXPECT_EQ(Download(false), 1);
    EXPECT_EQ(ReportsFor(recorder_.reports, "tousen.dat").size(), 3u);
}

// A file that fails stops the download: the files before it stay replaced,
// the later ones untouched; a bad status leaves its own file untouched too.
TEST_F(TroveDownload, AFailedFileStopsTheDownload) {
    enum Expect { kOld, kNew, kPrefix };
    struct Case {
        const char* name;
        const char* rules;
        const char* failedFile;
        FetchFailure failure;
        Expect state[4];
        std::size_t prefix;  // for kPrefix
        bool stalls;
    };
    const Case cases[] = {
        {"404",
         R"({"tyusen.dat": {"status": 404}})",
         "tyusen.dat",
         FetchFailure::kBadStatus,
         {kNew, kNew, kOld, kOld},
         0,
         false},
        {"500 first",
         R"({"tousen.dat": {"status": 500}})",
         "tousen.dat",
         FetchFailure::kBadStatus,
         {kOld, kOld, kOld, kOld},
         0,
         false},
        {"redirect to a closed port",
         R"({"news.txt": {"status": 301}})",
         "news.txt",
         FetchFailure::kRequestFailed,
         {kNew, kNew, kNew, kOld},
         0,
         false},
        {"short body",
         R"({"tousen4.dat": {"short": 300}})",
         "tousen4.dat",
         FetchFailure::kShortBody,
         {kNew, kPrefix, kOld, kOld},
         700,
         false},
        {"stall in body",
         R"({"tyusen.dat": {"stall_after": 300}})",
         "tyusen.dat",
         FetchFailure::kStalled,
         {kNew, kNew, kPrefix, kOld},
         300,
         true},
        {"stall before answer",
         R"({"tousen.dat": {"stall_before": true}})",
         "tousen.dat",
         FetchFailure::kStalled,
         {kOld, kOld, kOld, kOld},
         0,
         true},
        {"length not a number",
         R"({"tousen4.dat": {"length": "12x"}})",
         "tousen4.dat",
         FetchFailure::kBadLength,
         {kNew, kOld, kOld, kOld},
         0,
         false},
        {"length beyond 32 bits",
         R"({"tousen4.dat": {"length": "2147483648"}})",
         "tousen4.dat",
         FetchFailure::kBadLength,
         {kNew, kOld, kOld, kOld},
         0,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& file : kFiles) work_.Write(file, Old(file));
        server_->SetRules(c.rules);
        recorder_.reports.clear();
        // A failure other than a stall must not wait for the stall limit: a
        // minute here, far above the generous bound below.
        env_.Set(kStallVariable, c.stalls ? "1000" : "60000");

        const auto start = Clock::now();
        EXPECT_EQ(Download(), 0);
        const auto elapsed = Clock::now() - start;
        EXPECT_EQ(app_.LastOutcome().failedFile, c.failedFile);
        EXPECT_EQ(app_.LastOutcome().failure, c.failure)
            << FetchFailureName(app_.LastOutcome().failure);
        for (std::size_t i = 0; i < kFiles.size(); ++i) {
            SCOPED_TRACE(kFiles[i]);
            switch (c.state[i]) {
                case kOld:
                    EXPECT_EQ(Local(kFiles[i]), Old(kFiles[i]));
                    break;
                case kNew:
                    EXPECT_EQ(Local(kFiles[i]), Served(kFiles[i]));
                    break;
                case kPrefix:
                    EXPECT_EQ(Local(kFiles[i]), Served(kFiles[i], c.prefix));
                    break;
            }
        }
        // The stall limit is 1 s here: a silent server costs at least that. The
        // upper bound leaves room for a loaded machine while staying far below
        // the one-minute limit of the other cases.
        if (c.stalls) {
            EXPECT_GE(elapsed, std::chrono::milliseconds(1000));
        }
        EXPECT_LT(elapsed, std::chrono::seconds(20));
        EXPECT_EQ(dialUp_.hungUp.size(), 0u);
    }
}

TEST_F(TroveDownload, ALocalFileThatCannotBeWrittenFailsTheDownload) {
    std::filesystem::remove(work_.Path() / "tyusen.dat");
    std::filesystem::create_directory(work_.Path() / "tyusen.dat");
    EXPECT_EQ(Download(), 0);
    EXPECT_EQ(app_.LastOutcome().failedFile, "tyusen.dat");
    EXPECT_EQ(app_.LastOutcome().failure, FetchFailure::kLocalFile);
    EXPECT_EQ(Local("tousen.dat"), Served("tousen.dat"));
    EXPECT_EQ(Local("tousen4.dat"), Served("tousen4.dat"));
    EXPECT_TRUE(std::filesystem::is_directory(work_.Path() / "tyusen.dat"));
    EXPECT_EQ(Local("news.txt"), Old("news.txt"));
}

TEST_F(TroveDownload, AClosedPortFailsAtOnceTouchingNothing) {
    env_.Set(kUrlVariable,
             "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/trovedata/");
    env_.Set(kStallVariable, "60000");
    const auto start = Clock::now();
    EXPECT_EQ(Download(), 0);
    // At once: far below the one-minute stall limit, with room for a loaded machine.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(app_.LastOutcome().failedFile, "tousen.dat");
    EXPECT_EQ(app_.LastOutcome().failure, FetchFailure::kRequestFailed);
    for (const auto& file : kFiles) EXPECT_EQ(Local(file), Old(file)) << file;
    EXPECT_TRUE(recorder_.reports.empty());
}

TEST_F(TroveDownload, AnUnusableServerUrlFailsWithoutARequest) {
    const std::string port = std::to_string(server_->Port());
    for (const std::string& url :
         {"ftp://127.0.0.1:" + port + "/trovedata/",
          "http://user:secret@127.0.0.1:" + port + "/trovedata/",
          std::string("127.0.0.1 trovedata")}) {
        SCOPED_TRACE(url);
        env_.Set(kUrlVariable, url);
        EXPECT_EQ(Download(), 0);
        EXPECT_TRUE(app_.LastOutcome().badSettings);
    }
    for (const auto& file : kFiles) EXPECT_EQ(Local(file), Old(file)) << file;
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(TroveDownload, TheBuiltInServerIsReachedThroughTheEnvironmentProxy) {
    env_.Unset(kUrlVariable);
    env_.Set("http_proxy", "http://127.0.0.1:" + std::to_string(server_->Port()));
    ASSERT_EQ(Download(), 1);
    std::vector<std::string> expected;
    for (const auto& file : kFiles) {
        expected.push_back("GET http://data.digitrove.example/trovedata/" + file + " HTTP/1.0");
    }
    EXPECT_EQ(RequestLines(), expected);
    for (const auto& file : kFiles) EXPECT_EQ(Local(file), Served(file)) << file;
}

TEST_F(TroveDownload, ADownloadStartedFromInsideTheCallbackIsRefused) {
    recorder_.reenter = &app_;
    EXPECT_EQ(Download(), 1);
    ASSERT_FALSE(recorder_.reentryResults.empty());
    EXPECT_EQ(recorder_.reentryResults.size(), recorder_.reports.size());
    for (const auto result : recorder_.reentryResults) EXPECT_EQ(result, 0);
    EXPECT_EQ(RequestLines().size(), kFiles.size());
}

// A dial-up connection that was up before the download is left alone; without
// one, every connection up after a successful download is hung up.
TEST_F(TroveDownload, DialUpConnectionsAreHungUpOnlyWhenTheDownloadDialledThem) {
    struct Case {
        const char* name;
        std::size_t before, after;  // connections up before and after the download
        bool failFirst, failSecond;
        std::set<std::uintptr_t> failingHangUps;
        const char* rules;  // the server's rules
        std::int16_t result;
        std::vector<std::uintptr_t> hungUp;
        int enumerations;
    };
    const Case cases[] = {
        {"dialled one", 0, 1, false, false, {}, "{}", 1, {100}, 2},
        {"dialled two", 0, 2, false, false, {}, "{}", 1, {100, 101}, 2},
        {"dialled twenty", 0, 20, false, false, {}, "{}", 1, Handles(100, 20), 2},
        {"none at all", 0, 0, false, false, {}, "{}", 1, {}, 2},
        {"one already up", 1, 1, false, false, {}, "{}", 1, {}, 1},
        {"already up, more after", 1, 3, false, false, {}, "{}", 1, {}, 1},
        {"first enumeration fails", 1, 1, true, false, {}, "{}", 1, {100}, 2},
        {"second enumeration fails", 0, 1, false, true, {}, "{}", 0, {}, 2},
        {"more than twenty after", 0, 21, false, false, {}, "{}", 0, {}, 2},
        {"a hang-up fails", 0, 3, false, false, {101}, "{}", 0, {100, 102}, 2},
        {"download fails", 0, 1, false, false, {}, R"({"news.txt": {"status": 404}})", 0, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_->SetRules(c.rules);
        dialUp_ = FakeDialUp{};
        dialUp_.upBefore = Connections(100, c.before);
        dialUp_.upAfter = Connections(100, c.after);
        dialUp_.failFirstEnumeration = c.failFirst;
        dialUp_.failSecondEnumeration = c.failSecond;
        dialUp_.failingHangUps = c.failingHangUps;

        EXPECT_EQ(Download(), c.result);
        EXPECT_EQ(dialUp_.hungUp, c.hungUp);
        EXPECT_EQ(dialUp_.enumerations, c.enumerations);
        for (const auto room : dialUp_.rooms) EXPECT_EQ(room, 20u);
        EXPECT_EQ(app_.LastOutcome().hangUpFailed, c.result == 0 && c.rules == std::string("{}"));
    }
}

// Redirects are followed up to five times for a file; a sixth fails it, its
// local file untouched.
TEST_F(TroveDownload, FollowsUpToFiveRedirectsAFile) {
    struct Case {
        int redirects;
        std::int16_t result;
        FetchFailure failure;
    };
    const Case cases[] = {
        {1, 1, FetchFailure::kNone},
        {5, 1, FetchFailure::kNone},
        {6, 0, FetchFailure::kTooManyRedirects},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirects);
        for (const auto& file : kFiles) work_.Write(file, Old(file));
        server_->SetRules(R"({"tousen4.dat": {"redirects": )" + std::to_string(c.redirects) + "}}");
        server_->ClearLog();

        EXPECT_EQ(Download(), c.result);
        EXPECT_EQ(app_.LastOutcome().failure, c.failure) << FetchFailureName(app_.LastOutcome().failure);
        EXPECT_EQ(Local("tousen.dat"), Served("tousen.dat"));
        EXPECT_EQ(Local("tousen4.dat"), c.result == 1 ? Served("tousen4.dat") : Old("tousen4.dat"));
        EXPECT_EQ(Local("news.txt"), c.result == 1 ? Served("news.txt") : Old("news.txt"));
        // The chain as the server saw it: each hop one more "/hop" deep.
        std::vector<std::string> expected = {"GET /trovedata/tousen.dat HTTP/1.0"};
        std::string prefix;
        for (int hop = 0; hop <= std::min(c.redirects, 5); ++hop, prefix += "/hop") {
            expected.push_back("GET " + prefix + "/trovedata/tousen4.dat HTTP/1.0");
        }
        const auto lines = RequestLines();
        ASSERT_GE(lines.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(expected.size())),
                  expected);
    }
}

// TROVEDOWN_URL is read at every download, not once for the process.
TEST_F(TroveDownload, EachDownloadReadsTheServerAddressAfresh) {
    for (const std::string directory : {"/first/", "/second/"}) {
        SCOPED_TRACE(directory);
        env_.Set(kUrlVariable, server_->Url(directory));
        server_->ClearLog();
        EXPECT_EQ(Download(), 1);
        const auto lines = RequestLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "GET " + directory + "tousen.dat HTTP/1.0");
    }
}

// A certificate of the test's own, for 127.0.0.1 or for another name.
struct SelfSigned {
    explicit SelfSigned(const std::string& subjectAltName) {
        const std::string command = std::string(TROVE_OPENSSL) +
                                    " req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                                    " -subj /CN=trove-test -addext subjectAltName=" +
                                    subjectAltName + " -keyout '" + Key() + "' -out '" + Certificate() +
                                    "' >/dev/null 2>&1";
        made = std::system(command.c_str()) == 0;
    }
    std::string Certificate() const { return (folder.Path() / "cert.pem").string(); }
    std::string Key() const { return (folder.Path() / "key.pem").string(); }
    TempFolder folder;
    bool made = false;
};

// Over https the certificate and the host name are checked: a certificate the
// system does not trust fails the first file and touches nothing; trusted
// through TROVEDOWN_CA_FILE it passes, unless it names another host. A
// redirect from http to https is followed to the same checks.
TEST_F(TroveDownload, HttpsChecksTheCertificateAndTheHostName) {
    const SelfSigned forLoopback("IP:127.0.0.1"), forAnother("DNS:another.example");
    ASSERT_TRUE(forLoopback.made && forAnother.made) << "openssl could not make a certificate";
    const TroveServer loopbackTls(forLoopback.Certificate(), forLoopback.Key());
    const TroveServer anotherTls(forAnother.Certificate(), forAnother.Key());
    for (const auto* tls : {&loopbackTls, &anotherTls}) {
        for (const auto& file : kFiles) tls->Serve(file, Served(file));
    }
    struct Case {
        const char* name;
        const TroveServer* server;   // the https server
        const SelfSigned* trusted;   // given as TROVEDOWN_CA_FILE, if any
        bool throughHttp;            // reached through a redirect of the http server
        std::int16_t result;
    };
    const Case cases[] = {
        {"system certificates only", &loopbackTls, nullptr, false, 0},
        {"trusted", &loopbackTls, &forLoopback, false, 1},
        {"trusted, another host's name", &anotherTls, &forAnother, false, 0},
        {"trusted, the other certificate", &loopbackTls, &forAnother, false, 0},
        {"http to https, system certificates only", &loopbackTls, nullptr, true, 0},
        {"http to https, trusted", &loopbackTls, &forLoopback, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& file : kFiles) work_.Write(file, Old(file));
        server_->SetRules("{}");
        if (c.throughHttp) {
            env_.Set(kUrlVariable, server_->Url());
            server_->SetRules(R"({"tousen.dat": {"location": ")" + c.server->Url() + R"("}})");
        } else {
            env_.Set(kUrlVariable, c.server->Url());
        }
        if (c.trusted != nullptr) {
            env_.Set(kCaFileVariable, c.trusted->Certificate());
        } else {
            env_.Unset(kCaFileVariable);
        }
        EXPECT_EQ(Download(), c.result);
        if (c.result == 1) {
            for (const auto& file : kFiles) EXPECT_EQ(Local(file), Served(file)) << file;
        } else {
            EXPECT_EQ(app_.LastOutcome().failedFile, "tousen.dat");
            EXPECT_EQ(app_.LastOutcome().failure, FetchFailure::kCertificate)
                << FetchFailureName(app_.LastOutcome().failure);
            for (const auto& file : kFiles) EXPECT_EQ(Local(file), Old(file)) << file;
        }
    }
}

}  // namespace
