/*
 * Checks that concurrent runs of the tool on one data folder lose no data and leave no staging
 * files. The first two tests start the built tool as separate processes with posix_spawn, sending
 * standard output to /dev/null and standard error to a file. They wait for both processes, then
 * read the folder back through LotteryTables or LoadTicketBook and compare it with what each
 * process reported. The third test holds a FolderLock in the test process and runs writing
 * commands in-process through cli::Run. Each command must give up with the data-error status and
 * leave the files as they were.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "CsvHistory.h"
#include "FolderLock.h"
#include "LotteryFiles.h"
#include "LotteryTables.h"
#include "SampleHistory.h"
#include "TempFolder.h"
#include "TicketBook.h"

// posix_spawn is handed the test's own environment through this POSIX global.
extern char** environ;

using namespace digitrove;

namespace {

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The NUMBERS3 lines of draws first..last of `history`, as export writes them.
std::string CsvOfDraws(const SampleHistory& history, int first, int last) {
    // Draw numbers are 1-based. For first 101 and last 4000 the copy takes elements 100 through
    // 3999 of numbers3, 3900 records, and TousenCount is set to the same 3900 for the export.
    LotteryTables tables;
    tables.TousenTable.assign(history.numbers3.begin() + first - 1, history.numbers3.begin() + last);
    tables.TousenCount = last - first + 1;
    return ExportCsv(kNumbers3, tables);
}

// Starts the tool with its standard error into `errFile`.
pid_t StartCli(const std::vector<std::string>& args, const std::filesystem::path& errFile) {
    // posix_spawn does no PATH search, so argv[0] must be the tool's full path. It also serves as
    // the program name.
    std::vector<std::string> all{DIGITROVE_CLI_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers point into `all`, which must outlive the posix_spawn call below.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Standard error is truncated on each start, so each file holds only that process's messages.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn yields -1, which callers reject with ASSERT_GT(pid, 0).
    return rc == 0 ? pid : -1;
}

int ExitStatus(pid_t pid) {
    int status = 0;
    // -1 covers both a failed wait and a process ended by a signal, so it can never be mistaken
    // for exit status 0 or 1.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool IsInUseMessage(const std::string& err) { return err.find("is in use by another program") != std::string::npos; }

// Two imports into one folder at the same time, again and again: each either
// writes all its draws or says that the folder is in use and writes none; no
// draw is ever lost while its import reports success, and no staging file stays.
TEST(FolderLockCli, TwoImportsAtOnceGiveBothOrAClearRefusal) {
    const TempFolder temp;
    const auto full = MakeSampleHistory(SampleOptionsForDraws(8000, 3));
    ASSERT_EQ(full.numbers3.size(), 8000u);
    const std::filesystem::path data = temp.Path() / "data";
    std::filesystem::create_directory(data);
    const DataFolder folder(data);
    const std::filesystem::path parts[2] = {temp.Path() / "a.csv", temp.Path() / "b.csv"};
    // The two ranges are disjoint and start after draw 100, which each round preloads, so both
    // imports extend the same starting history.
    const int ranges[2][2] = {{101, 4000}, {4001, 8000}};
    for (int i = 0; i < 2; ++i) {
        std::ofstream(parts[i], std::ios::binary) << CsvOfDraws(full, ranges[i][0], ranges[i][1]);
    }

    constexpr int kRounds = 12;
    int bothWritten = 0, refusals = 0;
    for (int round = 0; round < kRounds; ++round) {
        // A 100-draw history on the whole calendar.
        ASSERT_FALSE(ReplaceDataFile(folder, kTyusenFileName, PackTyusenFile(full.calendar)));
        ASSERT_FALSE(ReplaceDataFile(
            folder, kTousen3FileName,
            PackTousenFile(std::span<const TousenRecord>(full.numbers3).first(100))));

        pid_t pids[2];
        std::filesystem::path errs[2];
        for (int i = 0; i < 2; ++i) {
            errs[i] = temp.Path() / ("err" + std::to_string(i));
            pids[i] = StartCli({"--data-dir", data.string(), "--today", "2040-12-31", "import", "--game", "3",
                                parts[i].string()},
                               errs[i]);
            ASSERT_GT(pids[i], 0);
        }
        int status[2];
        // Both processes are started before either is waited for, so their imports overlap in
        // time.
        for (int i = 0; i < 2; ++i) status[i] = ExitStatus(pids[i]);

        LotteryTables tables;
        tables.LoadResults(folder, kNumbers3, TableSizing::FileSize);
        for (int i = 0; i < 2; ++i) {
            const std::string err = ReadText(errs[i]);
            int present = 0;
            for (int k = ranges[i][0]; k <= ranges[i][1]; ++k) {
                // Draws beyond the loaded count are counted as absent instead of being read.
                const TousenRecord* r = k <= tables.TousenCount ? tables.Record(k) : nullptr;
                if (r && *r == full.numbers3[static_cast<std::size_t>(k - 1)]) ++present;
            }
            const int wanted = ranges[i][1] - ranges[i][0] + 1;
            // A reported success must mean that every draw of that import is present with exactly
            // the generated record. Any failure must be exit 1 with the in-use message.
            if (status[i] == 0) {
                EXPECT_EQ(present, wanted) << "round " << round << ", import " << i << " said it succeeded: " << err;
            } else {
                EXPECT_EQ(status[i], 1) << "round " << round << ": " << err;
                EXPECT_TRUE(IsInUseMessage(err)) << "round " << round << ": " << err;
                ++refusals;
            }
        }
        if (status[0] == 0 && status[1] == 0) ++bothWritten;
        // No entry may still carry a staging name once both processes have exited, whether they
        // succeeded or were refused.
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            EXPECT_FALSE(IsStagingName(entry.path().filename().string())) << entry.path();
        }
        // The first 100 draws are never touched.
        for (int k = 1; k <= 100; ++k) {
            ASSERT_NE(tables.Record(k), nullptr);
            EXPECT_EQ(*tables.Record(k), full.numbers3[static_cast<std::size_t>(k - 1)]) << k;
        }
    }
    // Each import waits for the other: both writes land (a refusal would need one
    // import to take longer than the whole wait).
    EXPECT_EQ(bothWritten + refusals, kRounds) << bothWritten << " rounds with both, " << refusals << " refusals";
}

// Two tools adding tickets to one book at the same time, fifty each, one after
// another: every ticket is in the book once, under ids never given twice.
TEST(FolderLockCli, TwoTicketWritersAtOnceKeepEveryTicket) {
    const TempFolder temp;
    constexpr int kEach = 50;
    const char* const numbers[2] = {"111", "222"};
    pid_t pids[2];
    std::filesystem::path errs[2];
    for (int i = 0; i < 2; ++i) {
        errs[i] = temp.Path() / ("err" + std::to_string(i));
        // Each shell loop runs the tool once for each draw from 1 to 50, adding a straight ticket
        // for its own number. It exits 1 on the first failed add, so exit 0 means all fifty adds
        // succeeded.
        const std::string loop = "i=1; while [ $i -le " + std::to_string(kEach) + " ]; do \"$0\" --data-dir \"$1\" " +
                                 "tickets add --game 3 --number " + numbers[i] +
                                 " --type straight --draw $i || exit 1; i=$((i+1)); done";
        // With sh -c, the words after the script become $0 and $1: the tool's path and the data
        // folder.
        std::vector<std::string> args{"/bin/sh", "-c", loop, DIGITROVE_CLI_PATH, temp.Path().string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errs[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(posix_spawn(&pids[i], argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    for (int i = 0; i < 2; ++i) EXPECT_EQ(ExitStatus(pids[i]), 0) << ReadText(errs[i]);

    TicketBook book;
    // As with ReplaceDataFile, a false result means the load worked.
    ASSERT_FALSE(LoadTicketBook(DataFolder(temp.Path()), book));
    EXPECT_TRUE(book.damaged.empty());
    ASSERT_EQ(book.tickets.size(), 2u * kEach);
    std::set<int> ids;
    // Numbers 111 and 222 over draws 1 to 50 give 100 distinct pairs. A lost ticket shows up as a
    // smaller set, and a doubled one as a larger book.
    std::set<std::pair<int, int>> tickets;  // number, draw
    for (const Ticket& t : book.tickets) {
        ids.insert(t.id);
        tickets.insert({t.number, t.firstDraw});
    }
    EXPECT_EQ(ids.size(), 2u * kEach);
    EXPECT_EQ(tickets.size(), 2u * kEach);
    // One hundred ids handed out means the next one is 101.
    EXPECT_EQ(book.nextId, 2 * kEach + 1);
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
        EXPECT_FALSE(IsStagingName(entry.path().filename().string())) << entry.path();
    }
}

// A writer that finds the folder locked past the wait changes nothing and says so.
TEST(FolderLockCli, WritersRefuseWhileAnotherHoldsTheFolder) {
    const TempFolder temp;
    const DataFolder folder(temp.Path());
    const auto history = MakeSampleHistory(SampleOptionsForDraws(300, 5));
    ASSERT_FALSE(WriteSampleHistory(folder, history));
    std::filesystem::remove(temp.Path() / "SAMPLE-DATA.txt");  // real results: the import needs no flag
    // Fifty new draws after the 300 the folder holds.
    const std::string csv = (temp.Path() / "in.csv").string();
    std::ofstream(csv, std::ios::binary) << CsvOfDraws(MakeSampleHistory(SampleOptionsForDraws(350, 5)), 301, 350);
    const auto before = temp.Read("Tousen.Dat");

    // The lock is taken in this very process, and the in-process commands below must still find
    // the folder in use.
    const FolderLock held(temp.Path());
    ASSERT_TRUE(held.Held());
    struct Case {
        std::vector<std::string> args;
    } const cases[] = {
        {{"import", "--game", "3", csv}},
        {{"sample-data", "--seed", "9"}},
        {{"backtest", "--game", "4"}},
    };
    // Three writers are tried: import would change Tousen.Dat, sample-data would write sample
    // files, and backtest --game 4 would write YOSO_RESULT4.dat. After each refusal, the file
    // checks below must still hold.
    for (const Case& c : cases) {
        std::vector<std::string> args{"--data-dir", temp.Path().string(), "--today", "2001-06-01"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        const int status = cli::Run(args, out, err);
        EXPECT_EQ(status, cli::kExitDataError) << c.args[0];
        EXPECT_NE(err.str().find("is in use by another program"), std::string::npos) << c.args[0] << ": " << err.str();
        EXPECT_EQ(temp.Read("Tousen.Dat"), before) << c.args[0];
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "YOSO_RESULT4.dat")) << c.args[0];
    }
}

}  // namespace
