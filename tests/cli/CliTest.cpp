/*
 * Runs the tool's commands end to end, mostly in this process through RunCli and once as a real
 * child process, against data folders built per test. CliTest gives each test an empty temporary
 * folder. EngineCliTest and the standalone tests write result and calendar files through
 * PackTousenFile, PackTyusenFile and ReplaceDataFile, or raw bytes through RawDates and RawRecord.
 * Checks cover the exit statuses, exact standard output, notes and warnings on standard error, and
 * how the next draw and default prediction target are chosen. They also cover the rules for
 * importing over sample data.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "CliCommands.h"
#include "CliRun.h"
#include "LotteryFiles.h"
#include "RawBytes.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// Reads a file's bytes as they are, with no newline translation, so stored and expected text
// compare exactly.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The exact note a command writes to standard error for a folder of sample data. Tests compare it
// whole, so any change of wording must be made here too.
std::string SampleNote(const std::string& folder) {
    return "note: " + folder +
           " holds generated sample data (made-up results, not real ones); import real results with "
           "'digitrove-cli import --replace-sample' or 'digitrove-cli download --replace-sample'\n";
}

class CliTest : public testing::Test {
protected:
    // temp is declared before dir, so it is constructed first and dir can take its path. Swapping
    // the two members would read an unconstructed TempFolder.
    TempFolder temp;
    std::string dir = temp.Path().string();
};

TEST_F(CliTest, WrongUsageExitsWithTwoAndNamesTheFault) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Messages are matched as substrings, so each is a fragment of the full error. The
    // --game=value form, an impossible date such as 2026-02-30 and an empty --data-dir= all count
    // as usage faults.
    const Case cases[] = {
        {{}, "no command given"},
        {{"bogus"}, "unknown command 'bogus'"},
        {{"results"}, "needs --game 3 or --game 4"},
        {{"results", "--game", "5"}, "--game must be 3 or 4, not '5'"},
        {{"results", "--game=x"}, "--game must be 3 or 4, not 'x'"},
        {{"results", "--game"}, "option --game needs a value"},
        {{"next-draw", "--csv"}, "unknown option --csv for command 'next-draw'"},
        {{"next-draw", "extra"}, "unexpected argument 'extra'"},
        {{"--today", "2026-02-30", "next-draw"}, "--today needs a real date as YYYY-MM-DD, not '2026-02-30'"},
        {{"--today", "12/12/2026", "next-draw"}, "not '12/12/2026'"},
        {{"--data-dir=", "next-draw"}, "--data-dir needs a folder"},
        {{"sample-data", "--seed", "abc"}, "--seed needs a whole number, not 'abc'"},
        {{"sample-data", "--seed", "-3"}, "--seed must not be negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, cli::kExitUsage);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(CliTest, HelpAndVersion) {
    const CliResult help = RunCli({"--help"});
    EXPECT_EQ(help.status, 0);
    // Help must name the commands and global options and must mention that sample data are not
    // real ones. The version line is compared exactly.
    for (const char* word : {"next-draw", "results --game 3|4 [--csv]", "sample-data", "--data-dir",
                             "--today", "not real ones"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    const CliResult version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "digitrove-cli 1.43\n");
}

TEST_F(CliTest, DataThatCannotBeReadExitsWithOne) {
    // A one-byte regular file, used as a data folder and as the parent of a sample-data target, to
    // provoke the not-a-folder and cannot-write errors.
    temp.Write("a-file", {1});
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // dir exists but holds only a-file, so the calendar and result files are reported missing by
    // name.
    const Case cases[] = {
        {{"--data-dir", dir + "/missing", "next-draw"}, "data folder " + dir + "/missing does not exist"},
        {{"--data-dir", dir + "/a-file", "results", "--game", "3"}, "is not a folder"},
        {{"--data-dir", dir, "next-draw"}, "no draw calendar in " + dir + " (Tyusen.Dat is missing)"},
        {{"--data-dir", dir, "results", "--game", "4"}, "no NUMBERS4 results in " + dir + " (Tousen4.Dat is missing)"},
        {{"sample-data", dir + "/a-file/below"}, "cannot write sample data into " + dir + "/a-file/below"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, cli::kExitDataError);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(CliTest, NextDraw) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first expected line shows 46366 as 2026/12/10. The four entries are therefore the 10th,
    // a NaN for draw 2, the 12th and the 14th.
    temp.Write("Tyusen.Dat", RawDates({46366.0, nan, 46368.0, 46370.0}));
    struct Case {
        const char* today;
        const char* line;
    };
    // On the 11th, draw 2 has no date and is passed over, giving draw 3 on the 12th. A draw on
    // today's date counts as next. After the 14th the calendar has ended, and draw 5 is dated by
    // rule on the 15th.
    const Case cases[] = {
        {"2026-12-10", "Next draw: 1 on 2026/12/10 (Thu)\n"},
        {"2026-12-11", "Next draw: 3 on 2026/12/12 (Sat)\n"},
        {"2026-12-12", "Next draw: 3 on 2026/12/12 (Sat)\n"},
        {"2026-12-14", "Next draw: 4 on 2026/12/14 (Mon)\n"},
        {"2026-12-15", "Next draw: 5 on 2026/12/15 (Tue)\n"},  // past the end: by rule
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today);
        const CliResult r = RunCli({"--data-dir", dir, "--today", c.today, "next-draw"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.line);
        // Every run warns about the undated draw 2, whatever today is.
        EXPECT_NE(r.err.find("Tyusen.Dat: 1 entry without a valid date (first: draw 2)"), std::string::npos)
            << r.err;
    }
}

TEST_F(CliTest, ResultsReproduceFilesWrittenByAnotherProgram) {
    // The fixture holds a lower-case tousen.dat of 1100 records (every 7th not
    // registered, one prize at 2^31-1) and an 80-byte Tousen4.Dat.
    const std::filesystem::path fixture = std::filesystem::path(DIGITROVE_FIXTURES) / "independent";
    // Pairs of game and expected CSV file. The fixture's files are read exactly as found.
    for (const auto& [game, expected] : {std::pair{"3", "expected3.csv"}, std::pair{"4", "expected4.csv"}}) {
        SCOPED_TRACE(game);
        const CliResult r = RunCli({"--data-dir", fixture.string(), "results", "--game", game, "--csv"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, ReadText(fixture / expected));
        if (std::string(game) == "4") {
            // 80 bytes make two whole 32-byte records with 16 bytes left over.
            EXPECT_NE(r.err.find("Tousen4.Dat: 80 bytes is not a whole number of 32-byte records; read as 2 "
                                 "records, the trailing partial one ignored"),
                      std::string::npos)
                << r.err;
        }
    }
}

TEST_F(CliTest, ResultsPlainTableAndOddRecords) {
    const double inf = std::numeric_limits<double>::infinity();
    // Three raw records: a normal one, one with an infinite date and number -1, and one with a
    // negative prize. The odd values are shown, not refused, and the run still exits 0.
    temp.Write("Tousen.Dat", Concat({RawRecord(1, 36526.0, 7, {1234567, 0, 0, 0, 8900}),
                                     RawRecord(2, inf, -1, {0, 0, 0, 0, 0}),
                                     RawRecord(3, 36528.0, 999, {-5, 0, 0, 0, 0})}));
    const CliResult plain = RunCli({"--data-dir", dir, "results", "--game", "3"});
    EXPECT_EQ(plain.status, 0);
    // Plain rows pad the number to three digits (7 becomes 007) and group the prize with commas.
    // The negative prize prints as -5.
    EXPECT_NE(plain.out.find("     1  2000/01/01     007    1,234,567"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("     3  2000/01/03     999           -5"), std::string::npos) << plain.out;
    EXPECT_NE(plain.err.find("Tousen.Dat: 1 record without a valid date (first: draw 2)"), std::string::npos);

    // Options may stand before or after the command's name.
    const CliResult csv = RunCli({"--csv", "results", "--game", "3", "--data-dir", dir});
    // In CSV the undated record keeps its draw and prizes but leaves date and number blank, and
    // prizes have no comma grouping.
    EXPECT_EQ(csv.out, "draw,date,number,straight,box,set_straight,set_box,mini\n"
                       "1,2000/01/01,007,1234567,0,0,0,8900\n"
                       "2,,,0,0,0,0,0\n"
                       "3,2000/01/03,999,-5,0,0,0,0\n");

    // A zero-length file is not an error: the run prints the header alone, warns, and exits 0.
    temp.Write("Tousen4.Dat", {});
    const CliResult empty = RunCli({"--data-dir", dir, "results", "--game", "4", "--csv"});
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "draw,date,number,straight,box,set_straight,set_box,mini\n");
    EXPECT_NE(empty.err.find("Tousen4.Dat is empty"), std::string::npos);
}

TEST_F(CliTest, SampleDataThenNextDrawAndResults) {
    const std::string folder = dir + "/sample";
    // Sample data go into a subfolder that does not exist yet. The counts below rely on seed 3 and
    // today 2026-12-12.
    const CliResult made = RunCli({"--today", "2026-12-12", "sample-data", folder, "--seed", "3"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("not real ones"), std::string::npos);
    const auto before = ReadText(std::filesystem::path(folder) / "Tousen.Dat");

    // --if-empty leaves existing data alone, even from another seed.
    const CliResult again = RunCli({"--data-dir", folder, "sample-data", "--if-empty", "--seed", "4"});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("already holds data"), std::string::npos);
    EXPECT_EQ(ReadText(std::filesystem::path(folder) / "Tousen.Dat"), before);

    const CliResult next = RunCli({"--data-dir", folder, "--today", "2026-12-12", "next-draw"});
    // The last sample result is draw 8304 on Friday 2026/12/11, and the next draw is Monday the
    // 14th, so the sample calendar has no draw on the Saturday given as today. Standard error
    // carries only the sample note.
    EXPECT_EQ(next.out, "Next draw: 8305 on 2026/12/14 (Mon)\n");
    EXPECT_EQ(next.err, SampleNote(folder));
    const CliResult results = RunCli({"--data-dir", folder, "results", "--game", "4", "--csv"});
    // 8304 result lines plus the CSV header.
    EXPECT_EQ(std::count(results.out.begin(), results.out.end(), '\n'), 8304 + 1);
    EXPECT_NE(results.out.find("\n8304,2026/12/11,"), std::string::npos);
}

TEST_F(CliTest, RealProcessKeepsStreamsAndExitStatus) {
    struct Case {
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"--version", 0},
        {"--data-dir '" + dir + "' next-draw", 1},
        {"results --game 7", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // Standard error is discarded, so `out` is standard output alone. dir is single-quoted for
        // the shell.
        const std::string command = std::string(DIGITROVE_CLI_PATH) + " " + c.args + " 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        const int status = ::pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        // Success must print something and failure nothing, even across a real process boundary.
        EXPECT_EQ(out.empty(), c.status != 0) << out;  // errors go to stderr only
    }
}

}  // namespace

namespace {

// A small history written through the public file format: NUMBERS3 and NUMBERS4
// results for draws 1..n and a calendar that runs 5 draws further.
class EngineCliTest : public testing::Test {
protected:
    // Writes n results per game and a calendar of n+5 dates, with draw k on day serial 45000+k.
    // NUMBERS3 numbers are (k*379)%1000, so draws 1 to 3 are 379, 758 and 137; NUMBERS4 uses
    // (k*7919)%10000. Each call replaces all three files, so a test may call it again with another
    // n.
    void Write(int n) {
        std::vector<TousenRecord> three, four;
        std::vector<double> calendar;
        for (int k = 1; k <= n + 5; ++k) {
            calendar.push_back(45000.0 + k);
            // The last five calendar dates get no result, leaving future draws to predict.
            if (k > n) continue;
            three.push_back({static_cast<std::int16_t>(k), 45000.0 + k,
                             static_cast<std::int16_t>((k * 379) % 1000), 90000, 15000, 50000, 7500, 9000});
            four.push_back({static_cast<std::int16_t>(k), 45000.0 + k,
                            static_cast<std::int16_t>((k * 7919) % 10000), 900000, 37500, 470000, 18700, 0});
        }
        ASSERT_FALSE(ReplaceDataFile(DataFolder(temp.Path()), "Tyusen.Dat", PackTyusenFile(calendar)));
        ASSERT_FALSE(ReplaceDataFile(DataFolder(temp.Path()), "Tousen.Dat", PackTousenFile(three)));
        ASSERT_FALSE(ReplaceDataFile(DataFolder(temp.Path()), "Tousen4.Dat", PackTousenFile(four)));
    }
    CliResult Cli(std::vector<std::string> args) {
        // Every run is pointed at this test's folder, ahead of the test's own arguments.
        args.insert(args.begin(), {"--data-dir", temp.Path().string()});
        return RunCli(args);
    }

    TempFolder temp;
};

TEST_F(EngineCliTest, PredictPlainAndJson) {
    Write(120);
    // Draw 121 is dated 45121 = 2023/07/14: the next draw on that day.
    const CliResult plain = Cli({"--today", "2023-07-14", "predict", "--game", "3"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const CliResult json = Cli({"--today", "2023-07-14", "predict", "--game", "3", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    // The JSON must begin with game, method (straight when none is given), target and the numbers
    // list.
    EXPECT_EQ(json.out.rfind("{\"game\":3,\"method\":\"straight\",\"target\":121,\"numbers\":[", 0), 0u) << json.out;
    EXPECT_NE(json.out.find("],\"scores\":[["), std::string::npos);

    // The plain lines are the JSON numbers padded to three digits.
    const std::string numbers = json.out.substr(json.out.find("\"numbers\":[") + 11);
    std::istringstream list(numbers.substr(0, numbers.find(']')));
    std::string padded, item;
    while (std::getline(list, item, ',')) {
        char text[8];
        // Eight bytes hold the longest item: three digits, a newline and the terminator.
        std::snprintf(text, sizeof text, "%03d\n", std::stoi(item));
        padded += text;
    }
    EXPECT_EQ(plain.out, padded);
    // Ten proposals, one per line.
    EXPECT_EQ(std::count(plain.out.begin(), plain.out.end(), '\n'), 10);

    // NUMBERS4 has its one method; four-digit padding.
    const CliResult four = Cli({"predict", "--game", "4", "--target", "60"});
    ASSERT_EQ(four.status, 0);
    // 50 bytes is ten lines of four digits and a newline each.
    EXPECT_EQ(four.out.size(), 50u);
    const CliResult fourJson = Cli({"predict", "--game", "4", "--method", "straight", "--target", "60", "--json"});
    EXPECT_EQ(fourJson.out.rfind("{\"game\":4,\"method\":\"straight\",\"target\":60,", 0), 0u);
}

TEST_F(EngineCliTest, PredictAnyTargetOnShortHistories) {
    // Histories of none, one, seven and sixty results, with targets inside, just after and far
    // past the calendar, must succeed for every method and echo the target.
    for (const int n : {0, 1, 7, 60}) {
        Write(n);
        for (const char* target : {"1", "2", "50", "61", "500"}) {
            for (const char* method : {"straight", "box", "zorome"}) {
                SCOPED_TRACE(testing::Message() << n << " records, target " << target << ", " << method);
                const CliResult r = Cli({"predict", "--game", "3", "--method", method, "--target", target, "--json"});
                EXPECT_EQ(r.status, 0) << r.err;
                EXPECT_NE(r.out.find("\"target\":" + std::string(target) + ","), std::string::npos);
            }
        }
    }
    // No future draw in the calendar (ending in an entry that is no date, so the
    // rule cannot go on from it): the draw after the last result, said plainly.
    Write(10);
    std::vector<double> calendar;
    for (int k = 1; k <= 15; ++k) calendar.push_back(45000.0 + k);
    calendar.push_back(std::numeric_limits<double>::quiet_NaN());
    // Fifteen dates, then a NaN: no entry lies on or after 2030-01-01, and the undated last entry
    // cannot be extended by rule.
    ASSERT_FALSE(ReplaceDataFile(DataFolder(temp.Path()), "Tyusen.Dat", PackTyusenFile(calendar)));
    const CliResult r = Cli({"--today", "2030-01-01", "predict", "--game", "4", "--json"});
    EXPECT_EQ(r.status, 0);
    // With ten results, the target falls back to draw 11, the one after the last result, and the
    // note says why.
    EXPECT_NE(r.out.find("\"target\":11,"), std::string::npos);
    EXPECT_NE(r.err.find("the calendar has no draw on or after 2030/01/01; predicting draw 11"), std::string::npos);
}

TEST_F(EngineCliTest, StatsJsonAndPlain) {
    Write(30);
    struct Case {
        const char* kind;
        const char* prefix;
    };
    const Case cases[] = {{"digits", "{\"table\":[["}, {"zorome", "{\"table\":[["}, {"linkage", "{\"table\":[["},
                          {"pairs", "{\"counts\":["}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Ranges that reach below draw 1, run past the last result, or are reversed (9 to 3) must
        // still succeed, with output of the expected shape.
        for (const auto& range : {std::pair{"-5", "20"}, std::pair{"10", "99"}, std::pair{"9", "3"}}) {
            const CliResult json = Cli({"stats", "--game", "3", "--kind", c.kind, "--first", range.first,
                                        "--last", range.second, "--json"});
            EXPECT_EQ(json.status, 0) << json.err;
            EXPECT_EQ(json.out.rfind(c.prefix, 0), 0u) << json.out;
            const CliResult plain = Cli({"stats", "--game", "4", "--kind", c.kind, "--first", range.first,
                                         "--last", range.second});
            EXPECT_EQ(plain.status, 0);
            EXPECT_FALSE(plain.out.empty());
        }
    }
    // Draws 1..3 of NUMBERS3: 379, 758, 137.
    const CliResult digits = Cli({"stats", "--game", "3", "--kind", "digits", "--first", "-5", "--last", "3", "--json"});
    // For draws 379, 758 and 137, the first row counts each digit over all places (3 twice, 7
    // three times). The last three rows count the first, middle and last places, and the second
    // row stays zero here.
    EXPECT_EQ(digits.out,
              "{\"table\":[[0,1,0,2,0,1,0,3,1,1],[0,0,0,0,0,0,0,0,0,0],[0,1,0,1,0,0,0,1,0,0],"
              "[0,0,0,1,0,1,0,1,0,0],[0,0,0,0,0,0,0,1,1,1]]}\n");
    const CliResult pairs = Cli({"stats", "--game", "3", "--kind", "pairs", "--first", "1", "--last", "3"});
    // 3 and 7 occur together in both 379 and 137. No other pair occurs twice, so 3-7 ranks first
    // with count 2.
    EXPECT_NE(pairs.out.find("  1.  3-7  2\n"), std::string::npos) << pairs.out;
}

// The plain text of the pattern statistics, on eight draws counted by hand.
TEST(StatsText, RepeatedDigitsAndLinkageCounts) {
    TempFolder temp;
    const DataFolder folder(temp.Path());
    const std::pair<const char*, std::vector<int>> games[] = {
        {"Tousen.Dat", {123, 121, 555, 337, -1, 733, 908, 889}},
        {"Tousen4.Dat", {1122, 1212, 1211, 7777, 1234, -1, 4341, 2022}},
    };
    for (const auto& [name, numbers] : games) {
        std::vector<TousenRecord> records;
        // Draw i+1 is dated 45000+i with all prizes 1. The -1 numbers mark the unregistered draws
        // 5 and 6.
        for (std::size_t i = 0; i < numbers.size(); ++i)
            records.push_back({static_cast<std::int16_t>(i + 1), 45000.0 + static_cast<double>(i),
                               static_cast<std::int16_t>(numbers[i]), 1, 1, 1, 1, 0});
        ASSERT_FALSE(ReplaceDataFile(folder, name, PackTousenFile(records)));
    }
    // Formats the per-digit lines that end each report, for digits 0 to 9.
    auto digits = [](std::vector<int> counts) {
        std::string text;
        for (int d = 0; d <= 9; ++d) text += "  " + std::to_string(d) + ": " + std::to_string(counts[d]) + "\n";
        return text;
    };
    struct Case {
        const char* game;
        const char* kind;
        std::string expected;
    };
    // For the per-digit zorome counts, NUMBERS3 repeats 1 in 121, 3 in 337 and 733, 5 in 555 and 8
    // in 889. NUMBERS4 repeats 1 in 1122, 1212 and 1211; 2 in 1122, 1212 and 2022; 4 in 4341; and
    // 7 in 7777. Skipping NUMBERS4 draw 6 leaves five linkage pairs: 1-2, 2-3, 3-4, 4-5 and 7-8.
    const Case cases[] = {
        // 123 and 908 all different; 121, 337, 733, 889 a digit twice; 555 three times.
        {"3", "zorome",
         "Repeated digits in draws 1 to 8:\n  all digits different: 2\n  a digit twice:        4\n"
         "  a digit three times:  1\nDraws in which each digit occurs more than once:\n" +
             digits({0, 1, 0, 2, 0, 1, 0, 0, 1, 0})},
        // 1234 all different; 1122, 1212, 4341 twice; 1211, 2022 three times; 7777.
        {"4", "zorome",
         "Repeated digits in draws 1 to 8:\n  all digits different: 1\n  a digit twice:        3\n"
         "  a digit three times:  2\n  all four the same:    1\nDraws in which each digit occurs more than once:\n" +
             digits({0, 3, 3, 0, 1, 0, 0, 1, 0, 0})},
        // Pairs around the unregistered draw 5 are skipped: 123-121 (1, 2) and
        // 908-889 (8, 9) carry digits over; 121-555, 555-337, 733-908 do not.
        {"3", "linkage",
         "Linkage between consecutive draws 1 to 8:\n  pairs without a digit carried over: 3\n"
         "  pairs with a digit carried over:    2\nPairs in which each digit is carried over:\n" +
             digits({0, 1, 1, 0, 0, 0, 0, 0, 1, 1})},
        // 1122-1212 and 1212-1211 carry 1 and 2; 1211-7777, 7777-1234, 4341-2022 nothing.
        {"4", "linkage",
         "Linkage between consecutive draws 1 to 8:\n  pairs without a digit carried over: 3\n"
         "  pairs with a digit carried over:    2\nPairs in which each digit is carried over:\n" +
             digits({0, 2, 2, 0, 0, 0, 0, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.kind);
        const CliResult r = RunCli({"--data-dir", temp.Path().string(), "stats", "--game", c.game, "--kind", c.kind,
                                    "--first", "1", "--last", "8"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.expected);
    }
}

TEST_F(EngineCliTest, BacktestWritesItsReportAndSummary) {
    Write(260);
    // The calendar ends with draw 265, dated 45265 = 2023/12/05: the next draw.
    const CliResult r = Cli({"--today", "2023-12-05", "backtest", "--game", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Game 3 tests draws 200 to 264, 65 draws, of which 200 to 260 have results: 61.
    EXPECT_NE(r.out.find("NUMBERS3 back-test (box, repeated digit only): draws 200 to 264, 65 tested, 61 with a result."),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("ten random numbers"), std::string::npos);
    // Each rate with its 95% interval, then one sentence on what they mean, before the report's path.
    const std::string summary = r.out.substr(0, r.out.find("Report: "));
    for (const char* kind : {"  straight: ", "  box:      ", "  mini:     "}) {
        // The line from the rate's label up to its newline.
        const std::string rateLine = summary.substr(summary.find(kind), summary.find('\n', summary.find(kind)) - summary.find(kind));
        EXPECT_NE(rateLine.find("%, 95% interval "), std::string::npos) << rateLine;
    }
    EXPECT_NE(summary.find("past hits do not foresee future draws.\n"), std::string::npos) << summary;
    // Then the proposals of the last draws beside their results, by the method tested.
    EXPECT_NE(r.out.find("NUMBERS3 past predictions (box, repeated digit only): the last 50 draws, 211 to 260"),
              std::string::npos)
        << r.out;
    // Without --out, the game 3 report goes to YOSO_RESULT.dat in the data folder.
    EXPECT_TRUE(std::filesystem::exists(temp.Path() / "YOSO_RESULT.dat"));

    const std::string out = (temp.Path() / "elsewhere.dat").string();
    const CliResult four = Cli({"--today", "2023-12-05", "backtest", "--game", "4", "--out", out});
    ASSERT_EQ(four.status, 0);
    // Game 4 starts at draw 100: 165 draws tested up to 264, 161 of them with results.
    EXPECT_NE(four.out.find("draws 100 to 264, 165 tested, 161 with a result."), std::string::npos) << four.out;
    EXPECT_TRUE(std::filesystem::exists(out));
    // With --out, the default NUMBERS4 report file is not written.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "YOSO_RESULT4.dat"));

    // A report path inside a missing folder is a data error.
    const CliResult bad = Cli({"backtest", "--game", "3", "--out", (temp.Path() / "no" / "such.dat").string()});
    EXPECT_EQ(bad.status, cli::kExitDataError);
    EXPECT_NE(bad.err.find("cannot write the report"), std::string::npos);
}

// The folder is empty here. The usage faults must therefore exit 2 before any missing file could
// be reported, and data errors (status 1) appear only when the options are valid.
TEST_F(EngineCliTest, EngineCommandsRefuseWrongUsageAndMissingData) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"predict"}, 2, "needs --game 3 or --game 4"},
        {{"predict", "--game", "3", "--method", "lucky"}, 2, "--method must be straight, box or zorome, not 'lucky'"},
        {{"predict", "--game", "3", "--target", "0"}, 2, "--target must be a draw number from 1 up"},
        {{"predict", "--game", "3", "--target", "x"}, 2, "--target needs a whole number, not 'x'"},
        {{"stats", "--game", "3", "--first", "1", "--last", "2"}, 2, "needs --kind"},
        {{"stats", "--game", "3", "--kind", "odd", "--first", "1", "--last", "2"}, 2, "--kind must be digits, zorome, linkage or pairs"},
        {{"stats", "--game", "3", "--kind", "digits", "--first", "1"}, 2, "needs --first A and --last B"},
        {{"backtest", "--game", "9"}, 2, "--game must be 3 or 4"},
        {{"predict", "--game", "4", "--method", "box"}, 2, "--method box is a NUMBERS3 method; NUMBERS4 has one method"},
        {{"predict", "--game", "4", "--method", "zorome"}, 2, "--method zorome is a NUMBERS3 method"},
        {{"past", "--game", "4", "--method", "box"}, 2, "--method box is a NUMBERS3 method"},
        {{"backtest", "--game", "3", "--method", "box"}, 2, "unknown option --method for command 'backtest'"},
        {{"predict", "--game", "3"}, 1, "no NUMBERS3 results"},
        {{"stats", "--game", "4", "--kind", "pairs", "--first", "1", "--last", "2"}, 1, "no NUMBERS4 results"},
        {{"backtest", "--game", "3"}, 1, "no NUMBERS3 results"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(EngineCliTest, OptionsAreCheckedBeforeAnyWork) {
    Write(260);
    // Sorted names of the folder's entries, compared before and after each refused run.
    const auto listing = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = listing();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each case is valid apart from one bad option. The third would otherwise write r.dat, and the
    // zorome case pairs a four-digit game with a three-digit method.
    const Case cases[] = {
        {{"backtest", "--game", "3", "--last", "abc"}, "--last needs a whole number, not 'abc'"},
        {{"backtest", "--game", "4", "--last", "0"}, "--last must be a number of draws from 1 up"},
        {{"backtest", "--game", "3", "--last", "-2", "--out", (temp.Path() / "r.dat").string()},
         "--last must be a number of draws from 1 up"},
        {{"past", "--game", "3", "--last", "x"}, "--last needs a whole number, not 'x'"},
        {{"predict", "--game", "4", "--method", "zorome", "--target", "9"}, "NUMBERS4 has one method"},
        {{"check", "--game", "3", "--numbers", "123", "--last", "z"}, "--last needs a whole number"},
        {{"stats", "--game", "3", "--kind", "digits", "--first", "1", "--last", "q"}, "--last needs a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, cli::kExitUsage);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_EQ(listing(), before);  // no report, nothing else written
    }
}

// Without a target, `predict` proposes for the next draw, and passes over
// today's draw once the game's result for it is registered. `next-draw` does
// so once both games' results for it are registered.
TEST(DefaultTarget, TodaysDrawGivesWayOnceItsResultIsIn) {
    // Draws 1..6 on 2023/07/13 (Thu), 14, 15, then 17 (Mon), 18, 19: none on the 16th.
    const double dates[] = {45120.0, 45121.0, 45122.0, 45124.0, 45125.0, 45126.0};
    // Serial of draw 1, reused for the note case at the end.
    const double first = dates[0];
    struct Case {
        const char* name;
        int calendar;  // draws in the calendar
        int three;     // NUMBERS3 results for draws 1..three (-1: no file)
        int four;      // NUMBERS4 results for draws 1..four (-1: no file)
        const char* today;
        const char* nextDraw;  // the line of `next-draw`
        int target3;           // the target of `predict --game 3` (0: no results file)
        int target4;
    };
    // In "only NUMBERS3 has it", today 07-14 is draw 2. NUMBERS3 holds its result, so predict
    // --game 3 moves on to 3; NUMBERS4 does not, so it stays at 2, and next-draw needs both, so it
    // stays at 2 as well. In the last case the calendar stops at draw 3 on the 15th, and the rule
    // skips Sunday to Monday the 17th.
    const Case cases[] = {
        {"neither game has today's result", 6, 1, 1, "2023-07-14", "Next draw: 2 on 2023/07/14 (Fri)\n", 2, 2},
        {"both games have today's result", 6, 2, 2, "2023-07-14", "Next draw: 3 on 2023/07/15 (Sat)\n", 3, 3},
        {"only NUMBERS3 has it", 6, 2, 1, "2023-07-14", "Next draw: 2 on 2023/07/14 (Fri)\n", 3, 2},
        {"only NUMBERS4 has it", 6, 1, 2, "2023-07-14", "Next draw: 2 on 2023/07/14 (Fri)\n", 2, 3},
        {"no NUMBERS4 file", 6, 2, -1, "2023-07-14", "Next draw: 2 on 2023/07/14 (Fri)\n", 3, 0},
        {"no draw today: the next one stays, result or not", 6, 4, 4, "2023-07-16", "Next draw: 4 on 2023/07/17 (Mon)\n", 4, 4},
        {"today's draw is the calendar's last: the rule goes on", 3, 3, 3, "2023-07-15",
         "Next draw: 4 on 2023/07/17 (Mon)\n", 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const DataFolder folder(temp.Path());
        std::vector<double> calendar;
        // The calendar takes the first c.calendar of the six dates.
        for (int k = 1; k <= c.calendar; ++k) calendar.push_back(dates[k - 1]);
        ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(calendar)));
        for (const auto& [name, count] : {std::pair{"Tousen.Dat", c.three}, std::pair{"Tousen4.Dat", c.four}}) {
            // -1 leaves that game's results file out entirely.
            if (count < 0) continue;
            std::vector<TousenRecord> records;
            // Results for draws 1 to count carry the calendar's dates and numbers 101, 102 and so
            // on.
            for (int k = 1; k <= count; ++k)
                records.push_back({static_cast<std::int16_t>(k), dates[k - 1], static_cast<std::int16_t>(100 + k),
                                   90000, 15000, 50000, 7500, 0});
            ASSERT_FALSE(ReplaceDataFile(folder, name, PackTousenFile(records)));
        }
        const std::vector<std::string> base = {"--data-dir", temp.Path().string(), "--today", c.today};
        // Prepends the folder and today's date to each command.
        auto with = [&base](std::vector<std::string> args) {
            args.insert(args.begin(), base.begin(), base.end());
            return RunCli(args);
        };
        const CliResult next = with({"next-draw"});
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(next.out, c.nextDraw);
        for (const auto& [game, target] : {std::pair{"3", c.target3}, std::pair{"4", c.target4}}) {
            SCOPED_TRACE(game);
            const CliResult r = with({"predict", "--game", game, "--json"});
            // Target 0 marks a game with no results file, where predict must fail with a data
            // error.
            if (target == 0) {
                EXPECT_EQ(r.status, cli::kExitDataError);
                continue;
            }
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(r.out.find(",\"target\":" + std::to_string(target) + ","), std::string::npos) << r.out;
        }
    }
    // The note says why the target lies past the calendar.
    TempFolder temp;
    const DataFolder folder(temp.Path());
    // (The calendar ends in an entry that is no date: the rule cannot go on from it.)
    ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat",
                                 PackTyusenFile(std::vector<double>{first, first + 1,
                                                                    std::numeric_limits<double>::quiet_NaN()})));
    ASSERT_FALSE(ReplaceDataFile(folder, "Tousen.Dat",
                                 PackTousenFile(std::vector<TousenRecord>{{1, first, 123, 1, 1, 1, 1, 1},
                                                                          {2, first + 1, 456, 1, 1, 1, 1, 1}})));
    const CliResult r = RunCli({"--data-dir", temp.Path().string(), "--today", "2023-07-14", "predict", "--game", "3"});
    EXPECT_EQ(r.status, 0);
    // Standard error must hold this note and nothing else.
    EXPECT_EQ(r.err, "note: the calendar has no draw after today's draw 2, whose result is registered; "
                     "predicting draw 3, the one after the last result\n");
}

}  // namespace

namespace {

TEST_F(CliTest, CorruptRecordsAreWarnedAboutOnceByEveryCommandThatReadsThem) {
    // Sample data give a long history to damage.
    ASSERT_EQ(RunCli({"--data-dir", dir, "--today", "2026-12-12", "sample-data"}).status, 0);
    // Damage draw 250 of NUMBERS3: a winning number no draw can have.
    const DataFolder folder(temp.Path());
    LotteryTables tables;
    ASSERT_FALSE(tables.LoadResults(folder, kNumbers3, TableSizing::FileSize));
    // Copies just the TousenCount loaded records.
    std::vector<TousenRecord> records(tables.TousenTable.begin(), tables.TousenTable.begin() + tables.TousenCount);
    // Index 249 is draw 250.
    records[249].Number = 10000;
    ASSERT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(records)));
    // Six commands that read NUMBERS3 results. Each must still exit 0 and warn exactly once.
    const std::vector<std::vector<std::string>> commands = {
        {"results", "--game", "3"},   {"export", "--game", "3"}, {"predict", "--game", "3"},
        {"stats", "--game", "3", "--kind", "digits", "--first", "1", "--last", "300"}, {"past", "--game", "3"},   {"check", "--game", "3", "--numbers", "000"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.front());
        std::vector<std::string> args = {"--data-dir", dir, "--today", "2026-12-12"};
        args.insert(args.end(), command.begin(), command.end());
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string warning = "warning: Tousen.Dat: 1 corrupt record left out (first: draw 250;";
        ASSERT_NE(r.err.find(warning), std::string::npos) << r.err;
        // Searching again from just past the first match finds any second copy.
        EXPECT_EQ(r.err.find(warning, r.err.find(warning) + 1), std::string::npos) << "warned twice: " << r.err;
    }
    // The other game's file is sound: nothing to say.
    const CliResult sound = RunCli({"--data-dir", dir, "--today", "2026-12-12", "results", "--game", "4"});
    EXPECT_EQ(sound.err.find("corrupt"), std::string::npos) << sound.err;
}

// While the marker is there, every command that reads the folder says once
// that its data are made up; sample-data, which writes them, does not.
TEST_F(CliTest, EveryCommandThatReadsASampleFolderSaysSoOnce) {
    ASSERT_EQ(RunCli({"--data-dir", dir, "--today", "2026-12-12", "sample-data"}).status, 0);
    const std::string csv = dir + "/in.csv";
    // One importable NUMBERS3 line, so import has something to read.
    std::ofstream(csv) << "1,1994/10/07,123,90000,15000,52000,7500,9000\n";
    const std::vector<std::vector<std::string>> commands = {
        {"next-draw"},
        {"results", "--game", "3"},
        {"export", "--game", "4"},
        {"predict", "--game", "3"},
        {"stats", "--game", "4", "--kind", "pairs", "--first", "1", "--last", "50"},
        {"check", "--game", "3", "--numbers", "123"},
        {"past", "--game", "4", "--last", "3"},
        {"backtest", "--game", "4", "--last", "3", "--out", dir + "/report.txt"},
        {"import", "--game", "3", csv},
    };
    // Runs first with the marker file present, then with it removed. The note must appear exactly
    // when the marker exists.
    for (const bool marked : {true, false}) {
        if (!marked) std::filesystem::remove(temp.Path() / "SAMPLE-DATA.txt");
        for (const auto& command : commands) {
            SCOPED_TRACE(command.front() + (marked ? " (sample data)" : " (marker gone)"));
            std::vector<std::string> args = {"--data-dir", dir, "--today", "2026-12-12"};
            args.insert(args.end(), command.begin(), command.end());
            const CliResult r = RunCli(args);
            const std::string note = SampleNote(dir);
            // At most one copy of the note is allowed.
            const auto first = r.err.find(note);
            EXPECT_EQ(first != std::string::npos, marked) << r.err;
            if (first != std::string::npos) {
                EXPECT_EQ(r.err.find(note, first + 1), std::string::npos) << r.err;
            }
        }
    }
    // The marker is gone by now, and sample-data, the command that writes sample data, must print
    // no note.
    const CliResult sample = RunCli({"--data-dir", dir, "--today", "2026-12-12", "sample-data", "--force"});
    EXPECT_EQ(sample.status, 0) << sample.err;
    EXPECT_EQ(sample.err.find("note:"), std::string::npos) << sample.err;
}

// An import into a folder of sample data is refused unless --replace-sample
// is given; with it the samples go into Sample_Backup and the history starts
// from the imported results.
TEST_F(CliTest, ImportIntoSampleDataNeedsReplaceSample) {
    ASSERT_EQ(RunCli({"--data-dir", dir, "--today", "2026-12-12", "sample-data"}).status, 0);
    const std::string csv = dir + "/real.csv";
    // A header line, two results, and an unregistered draw 2 with a blank number and zero prizes.
    std::ofstream(csv) << "draw,date,number,straight,box,set_straight,set_box,mini\n"
                          "1,1994/10/07,417,98600,16400,57500,8200,5100\n"
                          "2,1994/10/10,,0,0,0,0,0\n"
                          "3,1994/10/11,808,101200,33700,67400,16800,0\n";
    const std::string bad = dir + "/nothing.csv";
    // Three fields only, so no line can be imported.
    std::ofstream(bad) << "1,1994/10/07,12\n";
    // Snapshots the four files of the sample folder, to show that refusals leave them byte for
    // byte.
    const std::vector<std::string> files = {"Tyusen.Dat", "Tousen.Dat", "Tousen4.Dat", "SAMPLE-DATA.txt"};
    std::vector<std::string> sample;
    for (const auto& name : files) sample.push_back(ReadText(temp.Path() / name));

    // Without --replace-sample, the import is a usage refusal (2). With the flag but an
    // unimportable file, it is a data error (1). Neither may touch the files or create
    // Sample_Backup.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } const refusals[] = {
        {{"import", "--game", "3", csv}, 2, "holds generated sample data; nothing written (add --replace-sample"},
        {{"import", "--game", "3", bad, "--replace-sample"}, 1, "holds no line that can be imported; nothing written"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.args[3]);
        std::vector<std::string> args = {"--data-dir", dir, "--today", "2026-12-12"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(ReadText(temp.Path() / files[i]), sample[i]) << files[i];
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "Sample_Backup"));
    }

    const CliResult r = RunCli({"--data-dir", dir, "--today", "2026-12-12", "import", "--game", "3", csv, "--replace-sample"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("The sample data are kept in " + dir + "/Sample_Backup.\n"), std::string::npos) << r.out;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Sample_Backup holds exact copies of all four sample files.
        EXPECT_EQ(ReadText(temp.Path() / "Sample_Backup" / files[i]), sample[i]) << files[i];
    }
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "SAMPLE-DATA.txt"));
    // The sample NUMBERS4 results are not left in the data folder.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "Tousen4.Dat"));
    // The imported CSV comes back byte for byte, including the blank draw 2.
    EXPECT_EQ(RunCli({"--data-dir", dir, "results", "--game", "3", "--csv"}).out,
              "draw,date,number,straight,box,set_straight,set_box,mini\n"
              "1,1994/10/07,417,98600,16400,57500,8200,5100\n"
              "2,1994/10/10,,0,0,0,0,0\n"
              "3,1994/10/11,808,101200,33700,67400,16800,0\n");
    // Real data now: nothing is said of samples any more.
    const CliResult next = RunCli({"--data-dir", dir, "--today", "1994-10-11", "next-draw"});
    // Today is draw 3's date and its NUMBERS3 result is registered. With no NUMBERS4 file,
    // next-draw still names draw 3, as in DefaultTarget's no-NUMBERS4-file case.
    EXPECT_EQ(next.out, "Next draw: 3 on 1994/10/11 (Tue)\n");
    EXPECT_EQ(next.err, "");
}

}  // namespace

