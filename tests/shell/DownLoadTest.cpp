#include <gtest/gtest.h>

#include <QLabel>
#include <QLibrary>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QThread>
#include <QTimer>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <optional>

#include "Dialogs.h"
#include "DownLoad.h"
#include "LotteryFiles.h"
#include "NewsNotice.h"
#include "ShellRig.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// Runs `f` on the user-interface thread and waits for it: the library runs on
// a worker thread, and only that thread may look at or press the windows.
void OnGuiThread(const std::function<void()>& f) {
    if (QThread::currentThread() == qApp->thread()) {
        f();
    } else {
        QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
    }
}

// Presses a child button without waiting for what it starts (the download
// waits for this press to return).
void Press(QWidget* parent, const char* name) {
    QWidget* child = parent->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(child, nullptr) << name;
    QTest::mouseClick(child, Qt::LeftButton, {}, child->rect().center());
}

// A stand-in for the download library: it writes the four files into the
// current directory in reads of 500 bytes and reports each read. Like the
// library it runs on the thread that called it; what it does to the windows
// runs on the user-interface thread, after the reports posted before.
struct FakeLibrary {
    static inline TroveProgressFunc callback = nullptr;
    static inline std::map<std::string, std::string> served;
    static inline std::function<void(const std::string&, int)> onReport;
    static inline std::vector<int> bar;  // the bar's value after each report
    static inline QStringList labels;    // the file label after each report
    static inline std::vector<std::optional<std::string>> urls;  // TROVEDOWN_URL at each download

    static int16_t TROVEDOWN_CALL Regist(TroveProgressFunc f) {
        if (!f) return 0;
        callback = f;
        return 1;
    }
    static int16_t TROVEDOWN_CALL Download() {
        const char* url = std::getenv("TROVEDOWN_URL");
        urls.push_back(url ? std::optional<std::string>(url) : std::nullopt);
        for (const char* name : {"tousen.dat", "tousen4.dat", "tyusen.dat", "news.txt"}) {
            const std::string& body = served[name];
            std::ofstream out(name, std::ios::binary | std::ios::trunc);
            // The name as the library hands it: length in bytes, UTF-16 units,
            // zero; then units that are no part of it, which a reader that
            // took the length for a count of units would show.
            const auto length = static_cast<std::uint32_t>(std::strlen(name));
            std::vector<char16_t> wide(2 + 3 * length + 1, u'#');
            const std::uint32_t bytes = 2 * length;
            std::memcpy(wide.data(), &bytes, 4);
            for (std::size_t i = 0; i < length; ++i) wide[2 + i] = static_cast<char16_t>(name[i]);
            wide[2 + length] = 0;
            std::size_t done = 0;
            while (done < body.size()) {
                const std::size_t n = std::min<std::size_t>(500, body.size() - done);
                out.write(body.data() + done, static_cast<std::streamsize>(n));
                out.flush();
                done += n;
                if (onReport) OnGuiThread([&] { onReport(name, static_cast<int>(done)); });
                if (callback && callback(wide.data() + 2, static_cast<int32_t>(done), static_cast<int32_t>(body.size())) == 0) {
                    return 0;
                }
                OnGuiThread([] {
                    if (auto* screen = qobject_cast<DownLoad*>(QApplication::activeModalWidget())) {
                        bar.push_back(screen->PBar->value());
                        labels << screen->FileName->text();
                    }
                });
            }
        }
        return 1;
    }
};

class Download : public testing::Test {
protected:
    void SetUp() override {
        TroveDownLibrary() = {&FakeLibrary::Regist, &FakeLibrary::Download, true};
        FakeLibrary::served = {{"tousen.dat", std::string(1200, 'a')},
                               {"tousen4.dat", std::string(1100, 'b')},
                               {"tyusen.dat", std::string(800, 'c')},
                               {"news.txt", "12\r\nnew\r\n"}};
        FakeLibrary::onReport = nullptr;
        FakeLibrary::bar.clear();
        FakeLibrary::labels.clear();
        before = {{"Tousen.Dat", std::string(96, '3')}, {"Tousen4.Dat", std::string(64, '4')}, {"Tyusen.Dat", std::string(40, 'T')}};
        for (const auto& [name, bytes] : before) rig.temp.Write(name, {bytes.begin(), bytes.end()});
    }
    void TearDown() override { TroveDownLibrary() = {}; }
    std::string Read(const char* name) {
        const auto bytes = rig.temp.Read(DataFolder(rig.temp.Path()).Resolve(name).filename().string());
        return {bytes.begin(), bytes.end()};
    }
    bool Run() {
        DownLoad screen;
        screen.exec();
        return screen.Succeeded();
    }

    ShellRig rig;
    std::map<std::string, std::string> before;
};

TEST_F(Download, SuccessReplacesTheFilesAndKeepsTheBackup) {
    EXPECT_TRUE(Run());
    EXPECT_TRUE(rig.dialogs.notices.isEmpty());
    EXPECT_EQ(Read("Tousen.Dat"), std::string(1200, 'a'));
    EXPECT_EQ(Read("Tousen4.Dat"), std::string(1100, 'b'));
    EXPECT_EQ(Read("Tyusen.Dat"), std::string(800, 'c'));
    // One file each, under the library's spelling: nothing stands beside it.
    EXPECT_FALSE(std::filesystem::exists(rig.temp.Path() / "Tousen.Dat"));
    EXPECT_TRUE(std::filesystem::exists(rig.temp.Path() / "tousen.dat"));
    for (const auto& [name, bytes] : before) {
        const auto copy = rig.temp.Read(std::string("TroveData_Backup/") + name);
        EXPECT_EQ(std::string(copy.begin(), copy.end()), bytes) << name;
    }
    // The bar: 500 / 1200 ... 10000 at the end of each file, again from the start.
    const std::vector<int> expected = {4166, 8333, 10000, 4545, 9090, 10000, 6250, 10000, 10000};
    EXPECT_EQ(FakeLibrary::bar, expected);
    // The label names each file exactly, read through its length in bytes.
    QStringList labels;
    for (const char* file : {"tousen.dat", "tousen.dat", "tousen.dat", "tousen4.dat", "tousen4.dat", "tousen4.dat",
                             "tyusen.dat", "tyusen.dat", "news.txt"}) {
        labels << QString::fromLatin1(file) + QStringLiteral("をダウンロード中・・・");
    }
    EXPECT_EQ(FakeLibrary::labels, labels);
}

TEST_F(Download, StoppedDuringTheSecondFileRestoresAllThree) {
    FakeLibrary::onReport = [](const std::string& name, int) {
        if (name == "tousen4.dat") Press(QApplication::activeModalWidget(), "ReturnButton");
    };
    EXPECT_FALSE(Run());
    EXPECT_EQ(rig.dialogs.notices, QStringList{QStringLiteral("ダウンロードを中止しました。")});
    for (const auto& [name, bytes] : before) EXPECT_EQ(Read(name.c_str()), bytes) << name;
}

// Escape and the window's close during a download stop it as the return button
// does: the screen stays until the download has ended and the files are back.
TEST_F(Download, EscapeOrCloseDuringADownloadStopsItAndRestores) {
    const struct {
        const char* how;
        std::function<void(QWidget*)> act;
    } cases[] = {
        {"Escape", [](QWidget* screen) { QTest::keyClick(screen, Qt::Key_Escape); }},
        {"close", [](QWidget* screen) { screen->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        rig.dialogs.notices.clear();
        bool acted = false, shownAfterwards = false;
        int reportsAfterwards = 0;
        FakeLibrary::onReport = [&](const std::string& name, int) {
            QWidget* screen = QApplication::activeModalWidget();
            if (acted) {
                ++reportsAfterwards;
            } else if (name == "tousen4.dat" && qobject_cast<DownLoad*>(screen)) {
                c.act(screen);
                acted = true;
                shownAfterwards = screen->isVisible() && QApplication::activeModalWidget() == screen;
            }
        };
        EXPECT_FALSE(Run());
        EXPECT_TRUE(acted);
        EXPECT_TRUE(shownAfterwards);
        EXPECT_EQ(reportsAfterwards, 0);  // stopped at the report that followed
        EXPECT_EQ(rig.dialogs.notices, QStringList{QStringLiteral("ダウンロードを中止しました。")});
        for (const auto& [name, bytes] : before) EXPECT_EQ(Read(name.c_str()), bytes) << name;
    }
}

// A restore gives back the files as they were before this attempt: a file that
// was missing then is missing afterwards, whatever an older attempt left behind.
TEST_F(Download, AFailedDownloadLeavesAMissingFileMissing) {
    std::filesystem::create_directory(rig.temp.Path() / "TroveData_Backup");
    rig.temp.Write("TroveData_Backup/Tousen4.Dat", std::vector<std::uint8_t>(32, 'S'));
    std::filesystem::remove(rig.temp.Path() / "Tousen4.Dat");
    before.erase("Tousen4.Dat");
    FakeLibrary::onReport = [](const std::string& name, int) {
        if (name == "tyusen.dat") Press(QApplication::activeModalWidget(), "ReturnButton");
    };
    EXPECT_FALSE(Run());
    EXPECT_EQ(rig.dialogs.notices, QStringList{QStringLiteral("ダウンロードを中止しました。")});
    EXPECT_FALSE(DataFolder(rig.temp.Path()).Contains("Tousen4.Dat"));
    for (const auto& [name, bytes] : before) EXPECT_EQ(Read(name.c_str()), bytes) << name;
    // The backup folder, too, holds what was there before this attempt.
    EXPECT_FALSE(std::filesystem::exists(rig.temp.Path() / "TroveData_Backup" / "Tousen4.Dat"));
}

TEST_F(Download, AMissingLibraryIsAFailedDownload) {
    TroveDownLibrary() = {nullptr, nullptr, true};
    std::filesystem::remove_all(rig.temp.Path() / "TroveData_Backup");
    EXPECT_FALSE(Run());
    EXPECT_EQ(rig.dialogs.notices.size(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(rig.temp.Path() / "TroveData_Backup"));  // a first run creates it
    for (const auto& [name, bytes] : before) EXPECT_EQ(Read(name.c_str()), bytes) << name;
}

TEST_F(Download, StartUpYesDownloadsThenShowsTheNews) {
    // A calendar with a past draw and no results: the question comes.
    ASSERT_FALSE(ReplaceDataFile(DataFolder(rig.temp.Path()), "Tyusen.Dat", PackTyusenFile(std::vector<double>{40000.0, 47000.0})));
    std::filesystem::remove(rig.temp.Path() / "Tousen.Dat");
    std::filesystem::remove(rig.temp.Path() / "Tousen4.Dat");
    rig.dialogs.answers = {true};
    rig.ConfigureServer();
    FakeLibrary::served["tyusen.dat"] = std::string(8, '\0');
    QString news;
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [&news, poll] {
        if (auto* window = qobject_cast<News*>(QApplication::activeModalWidget())) {
            news = window->Text1->toPlainText();
            window->ReturnButton_Click();
            poll->stop();
        }
    });
    poll->start(1);
    rig.StartUp();
    delete poll;
    EXPECT_EQ(rig.dialogs.questions.size(), 1);
    EXPECT_EQ(news, QStringLiteral("new"));
    EXPECT_EQ(ReadNewsSerial(DataFolder(rig.temp.Path())), 12);
}

// With no draw today or later (a first run on an empty folder, a calendar that
// ran out) the start-up offers the download as well, and Yes runs it.
TEST_F(Download, StartUpWithoutADrawAheadOffersTheDownload) {
    const struct {
        const char* name;
        std::vector<double> calendar;  // empty: no calendar file
        bool results;                  // keep the result files
    } cases[] = {
        {"EmptyFolder", {}, false},
        {"CalendarEndedBeforeToday", {46300.0, 46302.0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellRig fresh;  // a folder of its own for each case
        const DataFolder folder(fresh.temp.Path());
        if (!c.calendar.empty()) {
            ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(c.calendar)));
        }
        if (c.results) {
            // Both draws of the calendar registered: nothing is missing but the future.
            const std::vector<TousenRecord> records = {{1, 46300.0, 123, 1, 1, 1, 1, 1}, {2, 46302.0, 456, 1, 1, 1, 1, 1}};
            ASSERT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(records)));
            ASSERT_FALSE(ReplaceDataFile(folder, "Tousen4.Dat", PackTousenFile(records)));
        }
        fresh.dialogs.answers = {true};
        fresh.ConfigureServer();
        FakeLibrary::served["news.txt"] = "0\r\n";  // no notice to close
        fresh.StartUp();
        EXPECT_EQ(fresh.dialogs.questions, QStringList{QStringLiteral("最新データをダウンロードしますか？")});
        EXPECT_EQ(fresh.dialogs.beeps, 1);
        const auto tousen = fresh.temp.Read(folder.Resolve("Tousen.Dat").filename().string());
        EXPECT_EQ(std::string(tousen.begin(), tousen.end()), FakeLibrary::served["tousen.dat"]);
    }
}

// A download into a folder of sample data asks first, as the import window
// does: No downloads nothing; Yes downloads, then moves the samples and their
// marker into Sample_Backup (an earlier one replaced); a download that does
// not succeed leaves the samples, the marker and Sample_Backup as they were.
TEST_F(Download, IntoSampleDataAsksFirstAndLosesNothing) {
    const struct {
        const char* name;
        bool yes;   // the answer to the question
        bool stop;  // the user stops the download during the second file
    } cases[] = {{"No", false, false}, {"Yes", true, false}, {"YesThenStopped", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellRig fresh;  // a folder of its own for each case
        const auto read = [&fresh](const std::string& name) {
            const auto path = DataFolder(fresh.temp.Path()).Resolve(name);
            const auto bytes = fresh.temp.Read(std::filesystem::relative(path, fresh.temp.Path()).string());
            return std::string(bytes.begin(), bytes.end());
        };
        for (const auto& [name, bytes] : before) fresh.temp.Write(name, {bytes.begin(), bytes.end()});
        fresh.temp.Write("SAMPLE-DATA.txt", {'S'});
        std::filesystem::create_directory(fresh.temp.Path() / "Sample_Backup");
        fresh.temp.Write("Sample_Backup/older.txt", {'o'});
        fresh.dialogs.answers = {c.yes};
        FakeLibrary::urls.clear();
        FakeLibrary::onReport = [&c](const std::string& name, int) {
            if (c.stop && name == "tousen4.dat") Press(QApplication::activeModalWidget(), "ReturnButton");
        };
        const bool succeeded = c.yes && !c.stop;
        EXPECT_EQ(Run(), succeeded);
        EXPECT_EQ(fresh.dialogs.questions, QStringList{SampleQuestion()});
        EXPECT_EQ(FakeLibrary::urls.size(), c.yes ? 1u : 0u);  // the library runs after Yes only
        const DataFolder folder(fresh.temp.Path());
        EXPECT_EQ(folder.Contains("SAMPLE-DATA.txt"), !succeeded);
        EXPECT_EQ(std::filesystem::exists(fresh.temp.Path() / "Sample_Backup" / "older.txt"), !succeeded);
        EXPECT_EQ(std::filesystem::exists(fresh.temp.Path() / "Sample_Backup" / "SAMPLE-DATA.txt"), succeeded);
        for (const auto& [name, bytes] : before) {
            if (succeeded) {
                EXPECT_EQ(read("Sample_Backup/" + name), bytes) << name;
            } else {
                EXPECT_EQ(read(name), bytes) << name;
                EXPECT_FALSE(std::filesystem::exists(fresh.temp.Path() / "Sample_Backup" / name)) << name;
            }
        }
        if (succeeded) {
            EXPECT_EQ(read("Tousen.Dat"), FakeLibrary::served["tousen.dat"]);
        }
    }
}

// The start-up's download into a folder of sample data: both questions, and
// the menu's sample badge gone once the samples have moved aside.
TEST_F(Download, StartUpIntoSampleDataAsksAndHidesTheBadge) {
    ASSERT_FALSE(ReplaceDataFile(DataFolder(rig.temp.Path()), "Tyusen.Dat", PackTyusenFile(std::vector<double>{40000.0, 47000.0})));
    std::filesystem::remove(rig.temp.Path() / "Tousen.Dat");
    std::filesystem::remove(rig.temp.Path() / "Tousen4.Dat");
    rig.temp.Write("SAMPLE-DATA.txt", {'S'});
    rig.dialogs.answers = {true, true};
    rig.ConfigureServer();
    FakeLibrary::served["tyusen.dat"] = std::string(8, '\0');
    FakeLibrary::served["news.txt"] = "0\r\n";  // no notice to close
    MainForm* menu = rig.StartUp();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(rig.dialogs.questions, (QStringList{DownloadQuestion(), SampleQuestion()}));
    EXPECT_FALSE(DataFolder(rig.temp.Path()).Contains("SAMPLE-DATA.txt"));
    EXPECT_TRUE(std::filesystem::exists(rig.temp.Path() / "Sample_Backup" / "Tyusen.Dat"));
    auto* badge = menu->findChild<QWidget*>(QStringLiteral("SampleBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
}

// The library learns the configured server through TROVEDOWN_URL, set right
// before each download; a TROVEDOWN_URL the user set before the start wins.
TEST_F(Download, TheServerReachesTheLibraryThroughTheEnvironment) {
    using Url = std::optional<std::string>;
    const struct {
        const char* name;
        Url user;                            // TROVEDOWN_URL at start-up
        std::vector<const char*> settings;   // the configured server before each download ("" none)
        std::vector<Url> seen;               // what the library reads at each download
    } cases[] = {
        {"Configured", std::nullopt, {"http://127.0.0.1:8123/trovedata/"}, {"http://127.0.0.1:8123/trovedata/"}},
        {"ChangedBetweenDownloads", std::nullopt, {"http://a.example/d/", "https://b.example/"},
         {"http://a.example/d/", "https://b.example/"}},
        {"ClearedBetweenDownloads", std::nullopt, {"http://a.example/d/", ""}, {"http://a.example/d/", std::nullopt}},
        {"UserSetWins", "http://user.example/x/", {"http://127.0.0.1:8123/trovedata/"}, {"http://user.example/x/"}},
        {"UserSetWithoutSetting", "http://user.example/x/", {""}, {"http://user.example/x/"}},
        {"Neither", std::nullopt, {""}, {std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLibrary::urls.clear();
        Shell().userDownloadUrl.reset();  // a new start
        if (c.user) {
            ::setenv("TROVEDOWN_URL", c.user->c_str(), 1);
        } else {
            ::unsetenv("TROVEDOWN_URL");
        }
        for (const char* server : c.settings) {
            rig.ConfigureServer(QString::fromUtf8(server));
            EXPECT_TRUE(Run());
        }
        EXPECT_EQ(FakeLibrary::urls, c.seen);
    }
}

}  // namespace

#include "TroveServer.h"

namespace {

// The real library, bound by its file name beside the program, against a
// server on 127.0.0.1.
TEST_F(Download, ThroughTheRealLibraryFromALoopbackServer) {
    TroveDownLibrary() = {};  // bind for real
    TroveServer server;
    const std::string tousen(1200, 'x'), tousen4(700, 'y'), tyusen(16, '\0'), news = "5\r\nhello\r\n";
    server.Serve("tousen.dat", {tousen.begin(), tousen.end()});
    server.Serve("tousen4.dat", {tousen4.begin(), tousen4.end()});
    server.Serve("tyusen.dat", {tyusen.begin(), tyusen.end()});
    server.Serve("news.txt", {news.begin(), news.end()});
    ::setenv("TROVEDOWN_URL", server.Url().c_str(), 1);
    EXPECT_TRUE(Run()) << rig.dialogs.notices.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Read("Tousen.Dat"), tousen);
    EXPECT_EQ(Read("Tousen4.Dat"), tousen4);
    EXPECT_EQ(Read("Tyusen.Dat"), tyusen);
    std::int32_t serial = 0;
    QString text;
    ReadNewsText(DataFolder(rig.temp.Path()), serial, text);
    EXPECT_EQ(serial, 5);
    EXPECT_EQ(text, QStringLiteral("hello"));

    // A file the server does not have: the old data comes back from the backup.
    const std::string downloaded = Read("Tousen.Dat");
    server.Withdraw("tyusen.dat");
    EXPECT_FALSE(Run());
    EXPECT_EQ(rig.dialogs.notices, QStringList{QStringLiteral("ダウンロードを中止しました。")});
    EXPECT_EQ(Read("Tousen.Dat"), downloaded);
    EXPECT_EQ(Read("Tyusen.Dat"), tyusen);
    ::unsetenv("TROVEDOWN_URL");
}

// Runs the headless tool; its exit status (-1 when it did not run).
int RunTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(DIGITROVE_CLI_PATH), arguments);
    if (!tool.waitForFinished(60000)) return -1;
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        ADD_FAILURE() << tool.readAllStandardError().toStdString();
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Python's own static file server on 127.0.0.1, serving a folder, stopped with
// the object.
struct StaticServer {
    explicit StaticServer(const std::filesystem::path& folder) {
        process.start(QStringLiteral(TROVE_PYTHON),
                      {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                       QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                       QString::fromStdString(folder.string())});
        process.waitForReadyRead(30000);
        const QString line = QString::fromUtf8(process.readLine());
        const auto match = QRegularExpression(QStringLiteral("port (\\d+)")).match(line);
        if (match.hasMatch()) url = QStringLiteral("http://127.0.0.1:%1/").arg(match.captured(1)).toStdString();
    }
    ~StaticServer() {
        process.terminate();
        process.waitForFinished(5000);
    }
    QProcess process;
    std::string url;
};

// Results text imported with the tool, published with the tool, served by a
// static web server and downloaded through this screen with the real library:
// the data files are the published ones, byte for byte.
TEST_F(Download, APublishedFolderThroughTheRealLibrary) {
    TroveDownLibrary() = {};  // bind for real
    const std::filesystem::path source = rig.temp.Path() / "source", served = rig.temp.Path() / "served";
    const struct {
        const char* file;
        const char* text;
    } results[] = {
        {"n3.txt",
         "回別\t抽せん日\t曜日\t当せん番号\tストレート 口数\tストレート 当せん金額\tボックス 当せん金額\t"
         "セット（ストレート） 当せん金額\tセット（ボックス） 当せん金額\tミニ 当せん金額\n"
         "第6401回\t2026年12月7日\t月\t482\t95口\t91,200円\t15,200円\t53,200円\t7,600円\t9,100円\n"
         "第6402回\t2026年12月8日\t火\t007\t120口\t88,400円\t該当なし\t44,200円\t該当なし\t8,800円\n"
         "第6403回\t2026年12月9日\t水\t915\t77口\t102,300円\t17,000円\t59,600円\t8,500円\t10,200円\n"},
        {"n4.txt",
         "回別,抽せん日,当せん番号,ストレート,ボックス,セット（ストレート）,セット（ボックス）\n"
         "第6401回,2026/12/7,3360,\"1,023,400円\",\"85,200円\",\"554,300円\",\"42,600円\"\n"
         "第6402回,2026/12/8,9071,\"987,100円\",\"41,100円\",\"514,100円\",\"20,500円\"\n"
         "第6403回,2026/12/9,1254,\"1,110,200円\",\"46,200円\",\"578,200円\",\"23,100円\"\n"},
    };
    for (const auto& r : results) {
        const std::filesystem::path file = rig.temp.Path() / r.file;
        std::ofstream(file, std::ios::binary) << r.text;
        ASSERT_EQ(RunTool({QStringLiteral("--today"), QStringLiteral("2026-12-11"), QStringLiteral("--data-dir"),
                           QString::fromStdString(source.string()), QStringLiteral("import"),
                           QString::fromStdString(file.string())}),
                  0);
    }
    ASSERT_EQ(RunTool({QStringLiteral("--data-dir"), QString::fromStdString(source.string()), QStringLiteral("publish"),
                       QString::fromStdString(served.string()), QStringLiteral("--news"), QStringLiteral("club results")}),
              0);
    StaticServer server(served);
    ASSERT_FALSE(server.url.empty());
    ScopedEnvironment environment;
    environment.Set("TROVEDOWN_URL", server.url);

    EXPECT_TRUE(Run()) << rig.dialogs.notices.join(QStringLiteral(" | ")).toStdString();
    const auto bytes = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const auto& [data, published] : {std::pair{"Tousen.Dat", "tousen.dat"}, std::pair{"Tousen4.Dat", "tousen4.dat"},
                                          std::pair{"Tyusen.Dat", "tyusen.dat"}}) {
        SCOPED_TRACE(data);
        EXPECT_EQ(Read(data), bytes(served / published));
        EXPECT_EQ(Read(data), bytes(source / data));
    }
    // 6403 records of which the last three are registered, and the notice.
    EXPECT_EQ(Read("Tousen4.Dat").size(), 6403u * 32u);
    std::int32_t serial = 0;
    QString text;
    ReadNewsText(DataFolder(rig.temp.Path()), serial, text);
    EXPECT_EQ(serial, 1);
    EXPECT_EQ(text, QStringLiteral("club results"));
}

}  // namespace

namespace {

// A loopback server whose second file stops after its first read, and a
// library that gives up after 1.5 s of silence.
struct StallingServer {
    StallingServer() {
        const std::string tousen(1200, 'x'), tousen4(3000, 'y'), tyusen(16, '\0'), news = "5\r\nhello\r\n";
        server.Serve("tousen.dat", {tousen.begin(), tousen.end()});
        server.Serve("tousen4.dat", {tousen4.begin(), tousen4.end()});
        server.Serve("tyusen.dat", {tyusen.begin(), tyusen.end()});
        server.Serve("news.txt", {news.begin(), news.end()});
        server.SetRules(R"({"tousen4.dat": {"stall_after": 500}})");
        environment.Set("TROVEDOWN_URL", server.Url());
        environment.Set("TROVEDOWN_STALL_MS", "1500");
    }
    TroveServer server;
    ScopedEnvironment environment;
};

bool FetchingSecondFile(const DownLoad& screen) {
    return screen.FileName->text().startsWith(QStringLiteral("tousen4.dat"));
}

// While the library waits for a silent server the window stays live: timers
// fire, and its close arms the stop; the download ends, the files come back,
// and the screen closes.
TEST_F(Download, TheWindowStaysLiveWhileTheLibraryWaits) {
    TroveDownLibrary() = {};  // bind for real
    StallingServer stalling;
    DownLoad screen;
    bool closed = false;
    int ticksAfterClose = 0;
    QTimer clock;
    clock.setInterval(20);
    QObject::connect(&clock, &QTimer::timeout, [&] {
        if (closed) {
            ++ticksAfterClose;
        } else if (FetchingSecondFile(screen)) {
            screen.close();
            closed = true;
        }
    });
    clock.start();
    screen.exec();
    EXPECT_TRUE(closed);
    EXPECT_GE(ticksAfterClose, 10);  // about 1.5 s of silence at 20 ms a tick
    EXPECT_FALSE(screen.isVisible());
    EXPECT_FALSE(screen.Succeeded());
    EXPECT_EQ(rig.dialogs.notices, QStringList{QStringLiteral("ダウンロードを中止しました。")});
    for (const auto& [name, bytes] : before) EXPECT_EQ(Read(name.c_str()), bytes) << name;
    EXPECT_EQ(BusyCount(), 0);
}

// A screen deleted in the middle of a download: the download ends on its own
// and the files are put back all the same.
TEST_F(Download, AScreenDeletedDuringADownloadStillRestoresTheFiles) {
    TroveDownLibrary() = {};
    StallingServer stalling;
    auto* screen = new DownLoad;
    screen->show();
    EXPECT_TRUE(QTest::qWaitFor([screen] { return FetchingSecondFile(*screen); }, 10000));
    EXPECT_EQ(BusyCount(), 1);
    delete screen;
    EXPECT_TRUE(QTest::qWaitFor([] { return BusyCount() == 0; }, 10000));
    EXPECT_TRUE(rig.dialogs.notices.isEmpty());  // no screen left to tell
    for (const auto& [name, bytes] : before) EXPECT_EQ(Read(name.c_str()), bytes) << name;
}


// The program finds the library beside itself (a build tree) and, installed,
// in the library folder of its tree (bin/../lib), with no search path set.
TEST(TroveDownLookup, BesideTheProgramOrInTheInstalledLibraryFolder) {
    struct Layout {
        const char* what;
        std::filesystem::path programFolder;  // relative to a scratch folder
        std::filesystem::path library;        // where the copy of the library goes
    };
    const std::filesystem::path libdir = std::filesystem::path("tree/bin") / DIGITROVE_LIBDIR_FROM_BINDIR;
    const std::string soname = "libTroveDown.so." + std::to_string(TROVEDOWN_SOVERSION);
    const Layout layouts[] = {
        {"build tree", "build/bin", "build/bin/libTroveDown.so"},
        {"installed", "tree/bin", (libdir / soname).lexically_normal()},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        TempFolder scratch;
        std::filesystem::create_directories(scratch.Path() / layout.programFolder);
        std::filesystem::create_directories((scratch.Path() / layout.library).parent_path());
        std::filesystem::copy_file(TROVEDOWN_LIBRARY, scratch.Path() / layout.library);

        QLibrary library;
        ASSERT_TRUE(LoadTroveDown(library, scratch.Path() / layout.programFolder)) << library.errorString().toStdString();
        // The file the exports come from is the copy in this layout.
        Dl_info info{};
        ASSERT_NE(::dladdr(reinterpret_cast<void*>(library.resolve("RegistCallbackFunc")), &info), 0);
        EXPECT_EQ(std::filesystem::canonical(info.dli_fname), std::filesystem::canonical(scratch.Path() / layout.library));
        library.unload();
    }
}

}  // namespace
