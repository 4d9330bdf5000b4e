/*
 * Checks that the command-line tool fails without changing anything when a data file it needs
 * cannot be read, and that output it cannot write becomes a failure status while earlier files
 * stay whole. Every test starts from a sample data folder made in SetUp. The unreadable-data test
 * swaps each data file in turn for a folder, a FIFO or an unreadable copy, runs one command in
 * this process through RunUnstuck, then puts the file back. The write tests run the built tool
 * through the shell with RunShell, sending standard output to /dev/full or capping file size with
 * ulimit so that writes fail part way.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "CliCommands.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// Reads the whole file as raw bytes; if the file cannot be opened the stream fails and the result
// is an empty string.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Result of one run: exit status, captured standard output and standard error, and whether the
// FIFO had to be unblocked.
struct Outcome {
    int status;
    std::string out;
    std::string err;
    bool waited;  // the run was stuck on a special file and had to be let go
};

// Runs the tool in this process. A run stuck opening `fifo` is let go after a
// generous wait by opening the FIFO's other end, so a test fails, not hangs.
Outcome RunUnstuck(const std::vector<std::string>& args, const std::filesystem::path& fifo) {
    std::ostringstream out, err;
    // The lambda captures out and err by reference, so they must outlive the task; run.get() below
    // waits for it before they go out of scope.
    auto run = std::async(std::launch::async, [&] { return cli::Run(args, out, err); });
    bool waited = false;
    // After 10 seconds, opening the FIFO for writing without blocking succeeds only while a reader
    // is stuck in open; that releases the reader, which then sees end of file. This is retried
    // every 50 ms until the run ends.
    if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        waited = true;
        while (run.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    }
    // get() also rethrows any exception that cli::Run threw on the worker thread.
    const int status = run.get();
    return {status, out.str(), err.str(), waited};
}

// Runs the real tool through the shell, standard error to a file.
Outcome RunShell(const std::string& shellCommand, const std::filesystem::path& errFile) {
    // std::system returns a wait status: WIFEXITED/WEXITSTATUS give the exit code, and a run ended
    // by a signal is reported as -1. Standard output is left to the caller's redirect, so out
    // stays empty.
    const int status = std::system((shellCommand + " 2>'" + errFile.string() + "'").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, ReadText(errFile), false};
}

// DIGITROVE_CLI_PATH is a build-time macro; wrapping it in single quotes keeps a path with spaces
// as one shell word.
std::string Cli() {
    return std::string("'") + DIGITROVE_CLI_PATH + "'";
}

class CliDataSafetyTest : public testing::Test {
protected:
    // Fixed --today and --seed make the sample data the same on every run, so each test sees the
    // same files and draws.
    void SetUp() override {
        std::ostringstream out, err;
        ASSERT_EQ(cli::Run({"--today", "2026-01-10", "sample-data", dir, "--seed", "3"}, out, err),
                  0)
            << err.str();
    }
    TempFolder temp;
    // Initialised after temp because members are built in declaration order; temp must exist
    // before its path is read.
    std::string dir = temp.Path().string();
};

TEST_F(CliDataSafetyTest, ADataFileThatCannotBeReadFailsEveryCommand) {
    // Three ways to make a data file unreadable, each paired with the reason text that the error
    // message must contain.
    enum class Blocker { Folder, Fifo, NoPermission };
    const struct {
        Blocker blocker;
        const char* reason;
    } blockers[] = {
        {Blocker::Folder, "is a directory"},
        {Blocker::Fifo, "not a regular file"},
        {Blocker::NoPermission, "permission denied"},
    };
    // Each command is paired with the data file it must read. The IMPORT, TICKETS and EXPORT words
    // are replaced with real paths when the arguments are built below.
    const struct {
        const char* file;
        std::vector<std::string> args;
    } commands[] = {
        {"Tousen.Dat", {"export", "--game", "3"}},
        {"Tousen.Dat", {"results", "--game", "3"}},
        {"Tousen.Dat", {"check", "--game", "3", "--numbers", "000"}},
        {"Tousen.Dat",
         {"stats", "--game", "3", "--kind", "digits", "--first", "1", "--last", "50"}},
        {"Tousen.Dat", {"predict", "--game", "3"}},
        {"Tousen.Dat", {"past", "--game", "3"}},
        {"Tousen.Dat", {"backtest", "--game", "3"}},
        {"Tousen.Dat", {"next-draw"}},
        {"Tyusen.Dat", {"next-draw"}},
        {"Tyusen.Dat", {"predict", "--game", "4"}},
        {"Tyusen.Dat", {"backtest", "--game", "4"}},
        {"Tousen4.Dat", {"import", "--game", "4", "IMPORT"}},
        {"Tyusen.Dat", {"import", "--game", "3", "IMPORT"}},
        {"tickets.csv", {"tickets", "list", "--json"}},
        {"tickets.csv", {"tickets", "check", "--json"}},
        {"tickets.csv", {"tickets", "export", "EXPORT"}},
        {"tickets.csv", {"tickets", "add", "--game", "3", "--number", "123", "--type", "box", "--draw", "9"}},
        {"tickets.csv", {"tickets", "remove", "1"}},
        {"tickets.csv", {"tickets", "import", "TICKETS"}},
    };
    // Import input holding one draw row, for the import commands.
    const auto csv = temp.Path() / "in.csv";
    std::ofstream(csv) << "9000,2026/12/01,123,90000,15000,50000,7500,9000\n";
    // Tickets input with a header row, for tickets import.
    const auto tickets = temp.Path() / "in-tickets.csv";
    std::ofstream(tickets) << "game,first,last,number,type,count\n4,9,9,1234,straight,1\n";
    {
        // Adds one ticket so that tickets.csv exists before the loop moves it aside.
        std::ostringstream out, err;
        ASSERT_EQ(cli::Run({"--data-dir", dir, "tickets", "add", "--game", "3", "--number", "7", "--type",
                            "straight", "--draw", "5"},
                           out, err),
                  0)
            << err.str();
    }

    for (const auto& blocker : blockers) {
        // Root ignores mode bits, so a file with mode 0 would still be readable and the case would
        // prove nothing.
        if (blocker.blocker == Blocker::NoPermission && ::geteuid() == 0)
            continue;  // root reads all
        for (const auto& command : commands) {
            std::string trace = std::string(blocker.reason) + ": " + command.file;
            for (const auto& a : command.args) trace += " " + a;
            SCOPED_TRACE(trace);
            const auto path = temp.Path() / command.file;
            // Contents saved here so the final check can confirm the real file came back
            // unchanged.
            const std::string kept = ReadText(path);
            const auto aside = temp.Path() / "aside";
            // The real file is renamed rather than deleted, so it can be put back once the blocker
            // is removed.
            std::filesystem::rename(path, aside);
            switch (blocker.blocker) {
                case Blocker::Folder:
                    std::filesystem::create_directory(path);
                    break;
                case Blocker::Fifo:
                    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
                    break;
                case Blocker::NoPermission:
                    // A copy with mode 0 exists and has content but cannot be opened for reading.
                    std::filesystem::copy_file(aside, path);
                    ::chmod(path.c_str(), 0);
                    break;
            }
            std::vector<std::string> args = {"--data-dir", dir, "--today", "2026-01-10"};
            for (const auto& a : command.args) {
                args.push_back(a == "IMPORT"    ? csv.string()
                               : a == "TICKETS" ? tickets.string()
                               : a == "EXPORT"  ? (temp.Path() / "out.csv").string()
                                                : a);
            }
            // A directory's modification time changes when an entry in it is created, renamed or
            // removed, so an equal time afterwards shows none of these happened.
            const auto before = std::filesystem::last_write_time(temp.Path());

            // The FIFO path is the one to unblock if the command tries to open it and hangs.
            const Outcome r = RunUnstuck(args, path);
            EXPECT_FALSE(r.waited) << "the command waited on a FIFO";
            EXPECT_EQ(r.status, cli::kExitDataError) << r.out.substr(0, 300);
            EXPECT_NE(r.err.find("cannot read " + path.string() + ": " + blocker.reason),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(r.out.find("1899/12/30"), std::string::npos);
            // Nothing was written: no file created, renamed or removed in the folder.
            EXPECT_EQ(std::filesystem::last_write_time(temp.Path()), before);

            // remove_all also deletes the directory made for the Folder case; then the saved file
            // goes back in its place.
            std::filesystem::remove_all(path);
            std::filesystem::rename(aside, path);
            ASSERT_EQ(ReadText(path), kept);
        }
    }
}

TEST_F(CliDataSafetyTest, OutputThatCannotBeWrittenIsAFailure) {
    // Quoted with single quotes so a data folder path with spaces stays one word for the shell.
    const std::string data = " --data-dir '" + dir + "' --today 2026-01-10 ";
    const char* const commands[] = {
        "--help",
        "--version",
        "export --game 3",
        "results --game 4",
        "predict --game 3",
        "stats --game 3 --kind pairs --first 1 --last 90",
        "check --game 3 --numbers 123",
        "past --game 4 --last 5",
        "next-draw",
    };
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        // /dev/full fails every write with ENOSPC, so even --help and --version must report the
        // write error and exit with 1 instead of 0.
        const Outcome full =
            RunShell(Cli() + data + command + " >/dev/full", temp.Path() / "err.txt");
        EXPECT_EQ(full.status, 1);
        EXPECT_NE(full.err.find("digitrove-cli: write error: No space left on device"),
                  std::string::npos)
            << full.err;
        // The same command to a good place succeeds quietly.
        const Outcome fine =
            RunShell(Cli() + data + command + " >/dev/null", temp.Path() / "err.txt");
        EXPECT_EQ(fine.status, 0) << fine.err;
    }
    // A failing command keeps its own status and message.
    const Outcome usage = RunShell(Cli() + " results --game 7 >/dev/full", temp.Path() / "err.txt");
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("--game must be 3 or 4"), std::string::npos) << usage.err;
}

TEST_F(CliDataSafetyTest, AnExportThatCannotBeWrittenLeavesTheOldFileWhole) {
    const auto target = temp.Path() / "export.csv";
    const std::string old =
        "draw,date,number,straight,box,set_straight,set_box,mini\n1,2000/01/01,1,1,1,1,1,1\n";
    std::ofstream(target) << old;
    // Files may grow to 2 blocks only, far less than the export: the write fails
    // part way, as on a full disk.
    const Outcome r = RunShell("trap '' XFSZ; ulimit -f 2; " + Cli() + " --data-dir '" + dir +
                                   "' export --game 3 '" + target.string() + "'",
                               temp.Path() / "err.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write " + target.string() + ": File too large"), std::string::npos)
        << r.err;
    // The old export must be left byte for byte as it was.
    EXPECT_EQ(ReadText(target), old);
    // No entry whose name contains .export.csv. may be left in the folder after the failed export.
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".export.csv."), std::string::npos)
            << "left behind: " << entry.path();
    }
    // And with room, the export replaces it.
    const Outcome fine = RunShell(
        Cli() + " --data-dir '" + dir + "' export --game 3 '" + target.string() + "' >/dev/null",
        temp.Path() / "err.txt");
    EXPECT_EQ(fine.status, 0) << fine.err;
    // More than 10000 bytes shows a whole export was written, far beyond the two-block cap used
    // above.
    EXPECT_GT(ReadText(target).size(), 10000u);
}

TEST_F(CliDataSafetyTest, AReportThatCannotBeWrittenLeavesTheOldOneWhole) {
    // The report file that backtest writes into the data folder, as the expected error message
    // below names it.
    const auto report = temp.Path() / "YOSO_RESULT.dat";
    const std::string old = "an earlier report\n";
    std::ofstream(report) << old;
    // Files may grow to one block only, far less than the report: the write
    // fails part way, as on a full disk or when the run is cut short.
    const Outcome r = RunShell("trap '' XFSZ; ulimit -f 1; " + Cli() + " --data-dir '" + dir +
                                   "' --today 2026-01-10 backtest --game 3 >/dev/null",
                               temp.Path() / "err.txt");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write the report " + report.string()), std::string::npos) << r.err;
    // The earlier report must survive the failed write unchanged.
    EXPECT_EQ(ReadText(report), old);
    const Outcome fine = RunShell(
        Cli() + " --data-dir '" + dir + "' --today 2026-01-10 backtest --game 3 >/dev/null",
        temp.Path() / "err.txt");
    EXPECT_EQ(fine.status, 0) << fine.err;
    // With no size cap the report is replaced by one larger than 1024 bytes, beyond the one-block
    // cap used above.
    EXPECT_GT(ReadText(report).size(), 1024u);
}

}  // namespace
