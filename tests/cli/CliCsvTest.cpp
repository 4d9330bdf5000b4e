/*
 * Runs the command-line program in process through cli::Run for import, export, check, past and
 * sample-data, each test on its own temporary data folder. The fixture puts --data-dir in front of
 * every call and captures the exit status, stdout and stderr. WriteFourDraws packs a small known
 * calendar and NUMBERS3 results file with the library's own writers. Several tests build their
 * expected output by calling the same library functions on the same data (PlanImportOnCalendar,
 * RunPastPredictions, HitRateInterval), so what is checked is the CLI's wording and numbers.
 * Refused or failed runs are judged by comparing file bytes before and after.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "CliCommands.h"
#include "CsvHistory.h"
#include "DrawCalendar.h"
#include "HitChance.h"
#include "LotteryFiles.h"
#include "OleDate.h"
#include "PastPredictions.h"
#include "RawBytes.h"
#include "StatsEngine.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// Exit status and the text written to each stream by one cli::Run call.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The whole file as bytes in a string; a file that cannot be opened gives an empty string.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// DIGITROVE_FIXTURES is a macro naming the fixtures root at compile time; the CSV fixtures sit in
// its csv subfolder.
std::string FixturePath(const char* name) {
    return (std::filesystem::path(DIGITROVE_FIXTURES) / "csv" / name).string();
}

class CsvCli : public testing::Test {
protected:
    // "--data-dir DIR" is inserted in front, so callers may still place other global options such
    // as --today before the command name. The streams are string streams, so output can be
    // compared exactly.
    Outcome Cli(std::vector<std::string> args, const std::filesystem::path& dir) {
        args.insert(args.begin(), {"--data-dir", dir.string()});
        std::ostringstream out, err;
        const int status = cli::Run(args, out, err);
        return {status, out.str(), err.str()};
    }
    // Uses this test's temporary folder as the data folder.
    Outcome Cli(std::vector<std::string> args) { return Cli(std::move(args), temp.Path()); }

    // Draws 1..4 on 2024/01/04, 05, 09, 10 with 123, 312, 923, 456 and prizes
    // that tell the draws apart; the calendar runs two draws further.
    void WriteFourDraws() {
        // Six calendar dates but four results: draws 5 and 6 stand in the calendar with no result,
        // which the import tests rely on.
        const double dates[] = {*ParseDate("2024-01-04"), *ParseDate("2024-01-05"),
                                *ParseDate("2024-01-09"), *ParseDate("2024-01-10"),
                                *ParseDate("2024-01-11"), *ParseDate("2024-01-12")};
        const int numbers[] = {123, 312, 923, 456};
        std::vector<TousenRecord> records;
        for (int k = 1; k <= 4; ++k) {
            // After draw, date and number come the five prizes in the CSV's order (straight, box,
            // set straight, set box, mini), each raised by k; so draw 2's box prize is 15,002 and
            // draw 3's mini prize 9,003, as the check test prints.
            records.push_back({static_cast<std::int16_t>(k), dates[k - 1],
                               static_cast<std::int16_t>(numbers[k - 1]), 90000 + k, 15000 + k,
                               52000 + k, 7500 + k, 9000 + k});
        }
        // ReplaceDataFile is expected to report no error; any error ends the test here.
        ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(dates)));
        ASSERT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(records)));
    }

    // temp must stay declared before folder: members are built in declaration order and folder is
    // built from temp.Path().
    TempFolder temp;
    DataFolder folder{temp.Path()};
};

// Status 2 marks wrong arguments, status 1 data that is missing or unreadable; in every case
// stdout must stay empty.
TEST_F(CsvCli, WrongUsageAndMissingData) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"import", "--game", "3"}, 2, "command 'import' needs the FILE to read"},
        // Winning numbers of 4 digits and one of 3: the game cannot be told.
        {{"import", FixturePath("numbers4-english.csv")}, 2, "; give --game 3 or --game 4"},
        {{"import", "--game", "3", "a.csv", "b.csv"}, 2, "unexpected argument 'b.csv'"},
        {{"import", "--game", "3", "a.csv", "--json"},
         2,
         "unknown option --json for command 'import'"},
        {{"export", "--game", "4", "a.csv", "b.csv"}, 2, "unexpected argument 'b.csv'"},
        {{"check", "--game", "3"}, 2, "command 'check' needs --numbers N[,N...]"},
        {{"check", "--game", "3", "--numbers", "1000"},
         2,
         "--numbers: '1000' is not a NUMBERS3 number (0 to 999)"},
        {{"check", "--game", "4", "--numbers", "12,,3"},
         2,
         "--numbers: '' is not a NUMBERS4 number (0 to 9999)"},
        {{"check", "--game", "3", "--numbers", "1x"}, 2, "'1x' is not a NUMBERS3 number"},
        {{"check", "--game", "3", "--numbers", "1", "--first", "a"},
         2,
         "--first needs a whole number, not 'a'"},
        {{"past", "--game", "3", "--last", "0"}, 2, "--last must be a number of draws from 1 up"},
        {{"past", "--game", "3", "--method", "lucky"},
         2,
         "--method must be straight, box or zorome, not 'lucky'"},
        {{"import", "--game", "3", (temp.Path() / "missing.csv").string()}, 1, "cannot read"},
        {{"import", "--game", "3", temp.Path().string()}, 1, "it is a folder"},
        {{"export", "--game", "3"}, 1, "no NUMBERS3 results in"},
        {{"check", "--game", "4", "--numbers", "1234"}, 1, "no NUMBERS4 results in"},
        {{"past", "--game", "3"}, 1, "(Tousen.Dat is missing)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome r = Cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // The help text must carry the synopsis of each of these commands.
    const Outcome help = Cli({"--help"});
    for (const char* usage :
         {"import [--game 3|4] FILE [--overwrite] [--dry-run]", "export --game 3|4 [FILE]",
          "check --game 3|4 --numbers N[,N...] [--first A] [--last B] [--json]",
          "past --game 3|4 [--method straight|box|zorome] [--last N] [--json]"}) {
        EXPECT_NE(help.out.find(usage), std::string::npos) << usage;
    }
}

TEST_F(CsvCli, ExportIsTheResultsTextAndImportsBackUnchanged) {
    const std::filesystem::path source = temp.Path() / "source", copy = temp.Path() / "copy";
    // Generates both games' data into "source" with a fixed day and seed.
    ASSERT_EQ(Cli({"--today", "2024-06-01", "sample-data", source.string(), "--seed", "9"}).status,
              0);
    // Stands for a folder of real results: an import into it needs no --replace-sample.
    std::filesystem::remove(source / "SAMPLE-DATA.txt");
    for (const char* game : {"3", "4"}) {
        SCOPED_TRACE(game);
        // export without a FILE must print exactly what results --csv prints.
        const Outcome results = Cli({"results", "--game", game, "--csv"}, source);
        const Outcome exported = Cli({"export", "--game", game}, source);
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(exported.out, results.out);

        const std::string file = (temp.Path() / (std::string("export") + game + ".csv")).string();
        const Outcome written = Cli({"export", "--game", game, file}, source);
        EXPECT_EQ(written.status, 0);
        // The CSV has one header line, so the records are the newlines minus one.
        const auto records = std::count(results.out.begin(), results.out.end(), '\n') - 1;
        EXPECT_EQ(written.out, "Wrote " + std::to_string(records) + " records of NUMBERS" + game +
                                   " results to " + file + ".\n");
        EXPECT_EQ(ReadText(file), results.out);

        // Into a folder that does not exist yet, and back out.
        const Outcome imported = Cli({"import", "--game", game, file}, copy);
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_TRUE(imported.err.empty()) << imported.err;
        EXPECT_NE(imported.out.find("  added:        " + std::to_string(records) + "\n"),
                  std::string::npos)
            << imported.out;
        // Nothing to back up at first; the calendar before the second game's import.
        const bool calendarWasThere = std::string(game) == "4";
        // Both games share the Tyusen.Dat calendar: game 3's import creates the folder and has
        // nothing to back up, while game 4's import finds the calendar game 3 wrote and keeps it
        // under a name with the game as prefix.
        EXPECT_EQ(imported.out.find("kept in " + (copy / "Import_Backup").string() +
                                    ": NUMBERS4_Tyusen.Dat.\n") != std::string::npos,
                  calendarWasThere);
        EXPECT_EQ(std::filesystem::exists(copy / "Import_Backup"), calendarWasThere);
        // Round trip: exporting from the copy gives the source's text.
        EXPECT_EQ(Cli({"export", "--game", game}, copy).out, results.out);

        // Into its own folder: nothing changes.
        const std::string name = std::string(game) == "3" ? "Tousen.Dat" : "Tousen4.Dat";
        const std::string before = ReadText(source / name);
        // Re-importing a folder's own export, even with --overwrite, counts every record as kept
        // and leaves the results file's bytes alone.
        const Outcome again = Cli({"import", "--game", game, file, "--overwrite"}, source);
        EXPECT_EQ(again.status, 0);
        EXPECT_NE(again.out.find("  kept:         " + std::to_string(records) + "\n"),
                  std::string::npos);
        EXPECT_NE(again.out.find("Nothing changed.\n"), std::string::npos);
        EXPECT_EQ(ReadText(source / name), before);
    }
    // As neither game's import changed source, no backup folder was made there.
    EXPECT_FALSE(std::filesystem::exists(source / "Import_Backup"));
}

TEST_F(CsvCli, ImportPrintsTheCountsAndEveryRejectedLine) {
    // Draw 2's number is -1, which marks a draw with no result.
    temp.Write("Tyusen.Dat", RawDates({*ParseDate("2024-01-04"), *ParseDate("2024-01-05"),
                                       *ParseDate("2024-01-09"), *ParseDate("2024-01-10"),
                                       *ParseDate("2024-01-11"), *ParseDate("2024-01-12")}));
    temp.Write("Tousen.Dat",
               Concat({RawRecord(1, *ParseDate("2024-01-04"), 111, {99000, 0, 49500, 0, 9900}),
                       RawRecord(2, *ParseDate("2024-01-05"), -1, {0, 0, 0, 0, 0})}));
    const auto original = temp.Read("Tousen.Dat");
    LotteryTables tables;
    tables.LoadCalendar(folder);
    tables.LoadResults(folder, kNumbers3, TableSizing::FileSize);
    // Lines past the calendar's end (draws 7 and 8 on 2024/01/15 and 16, draw 11 on
    // the 19th) are dated by the calendar's rule, Monday to Friday.
    const double today = *ParseDate("2024-02-01");
    // The expected plan comes from the library on the same tables and the same today, so stderr
    // must list exactly the plan's problems in order, each as "line N: reason".
    const ImportPlan plan = PlanImportOnCalendar(tables, today, {}, [](const LotteryTables& current) {
        return PlanImport(kNumbers3, ReadText(FixturePath("numbers3-cp932.csv")), current, false);
    });

    const Outcome r = Cli({"--today", "2024-02-01", "import", "--game", "3", FixturePath("numbers3-cp932.csv")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Imported " + FixturePath("numbers3-cp932.csv") +
                         " into the NUMBERS3 results in " + temp.Path().string() +
                         ":\n"
                         "  added:        4\n"
                         "  overwritten:  0\n"
                         "  kept:         1\n"
                         "  gaps filled:  5\n"
                         "  calendar:     5 dates added\n"
                         "  rejected:     8 lines\n"
                         "The files as they were are kept in " +
                         (temp.Path() / "Import_Backup").string() +
                         ": NUMBERS3_Tousen.Dat, NUMBERS3_Tyusen.Dat.\n");
    std::string expectedErr;
    for (const auto& p : plan.problems)
        expectedErr += "line " + std::to_string(p.line) + ": " + p.reason + "\n";
    EXPECT_EQ(r.err, expectedErr);
    EXPECT_EQ(
        r.err.rfind(
            "line 4: date 2024/01/10 differs from the calendar's date of draw 3, 2024/01/09\n", 0),
        0u);
    // The results file must hold exactly the plan's records packed, and the old file must be kept
    // under Import_Backup with the game prefix.
    EXPECT_EQ(temp.Read("Tousen.Dat"), PackTousenFile(plan.records));
    EXPECT_EQ(ReadText(temp.Path() / "Import_Backup" / "NUMBERS3_Tousen.Dat"),
              std::string(original.begin(), original.end()));

    // With --overwrite, the UTF-8 fixture changes one registered draw and keeps the four others
    // that the first import left in place.
    const Outcome overwrite =
        Cli({"import", "--game", "3", FixturePath("numbers3-utf8.csv"), "--overwrite"});
    EXPECT_EQ(overwrite.status, 0);
    EXPECT_NE(overwrite.out.find(
                  "  added:        0\n  overwritten:  1\n  kept:         4\n  gaps filled:  0\n"),
              std::string::npos)
        << overwrite.out;
}

TEST_F(CsvCli, ImportThatCannotBeWrittenWritesNothing) {
    WriteFourDraws();
    const std::string csv = (temp.Path() / "new.csv").string();
    std::ofstream(csv) << "5,2024/01/11,047,1,2,3,4,5\n";
    const auto calendar = temp.Read("Tyusen.Dat");

    // A folder takes the results file's place, so reading it fails; the calendar must not change
    // and no backup may appear.
    std::filesystem::rename(temp.Path() / "Tousen.Dat", temp.Path() / "kept.dat");
    std::filesystem::create_directory(temp.Path() / "Tousen.Dat");
    const Outcome blocked = Cli({"import", "--game", "3", csv});
    EXPECT_EQ(blocked.status, cli::kExitDataError);
    // A folder in the result file's place is found when the file is read.
    EXPECT_NE(blocked.err.find("cannot read " + (temp.Path() / "Tousen.Dat").string() + ": is a directory"),
              std::string::npos)
        << blocked.err;
    EXPECT_EQ(temp.Read("Tyusen.Dat"), calendar);
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "Import_Backup"));

    std::ofstream(csv)
        << "draw,date,number,straight,box,set_straight,set_box,mini\n5,2024/01/11,47,1,2,3,4,5\n";
    const TempFolder empty;
    const Outcome unusable = Cli({"import", "--game", "3", csv}, empty.Path());
    EXPECT_EQ(unusable.status, cli::kExitDataError);
    EXPECT_EQ(unusable.err, "line 2: winning number '47' must have 3 digits\ndigitrove-cli: " +
                                csv + " holds no line that can be imported; nothing written\n");
    EXPECT_TRUE(std::filesystem::is_empty(empty.Path()));
}

TEST_F(CsvCli, CheckListsEveryHitThenWinningsAgainstCost) {
    WriteFourDraws();
    // Played 123 against four draws: 123 is a straight, 312 has the same digits (box), and 923
    // shares only the last two digits (mini). Won 90,001 + 15,002 + 9,003 = 114,006; cost 200 × 1
    // × 4 = 800; balance +113,206.
    const Outcome text = Cli({"check", "--game", "3", "--numbers", "123"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(
        text.out,
        "NUMBERS3: 123 against draws 1 to 4 (4 with a result)\n"
        "  Draw  Date        Winning  Played  Hit             Prize\n"
        "     1  2024/01/04  123      123     straight       90,001\n"
        "     2  2024/01/05  312      123     box            15,002\n"
        "     3  2024/01/09  923      123     mini            9,003\n"
        "3 hits: 1 straight, 1 box, 1 mini.\n"
        "Won 114,006 yen; cost 800 yen (200 yen x 1 number x 4 draws); balance +113,206 yen.\n");

    // --last 99 is cut back to the last draw, 4, so draws 2 to 4 count: cost 200 × 2 numbers × 3
    // draws = 1,200, won 15,002 + 9,003 = 24,005; 7 hits nothing.
    const Outcome json = Cli(
        {"check", "--game", "3", "--numbers", "123,7", "--first", "2", "--last", "99", "--json"});
    EXPECT_EQ(json.out,
              "{\"game\":3,\"numbers\":[123,7],\"first\":2,\"last\":4,\"draws\":3,\"won\":24005,"
              "\"cost\":1200,\"hits\":["
              "{\"draw\":2,\"date\":\"2024-01-05\",\"winning\":312,\"played\":123,\"kind\":\"box\","
              "\"prize\":15002},"
              "{\"draw\":3,\"date\":\"2024-01-09\",\"winning\":923,\"played\":123,\"kind\":"
              "\"mini\",\"prize\":9003}]}\n");

    // Only draw 4 (456) is checked: no hits, cost 200 × 2 × 1 = 400, balance -400.
    const Outcome none = Cli({"check", "--game", "3", "--numbers", "007,008", "--first", "4"});
    EXPECT_EQ(none.out,
              "NUMBERS3: 007, 008 against draws 4 to 4 (1 with a result)\n"
              "No hits.\n"
              "Won 0 yen; cost 400 yen (200 yen x 2 numbers x 1 draw); balance -400 yen.\n");
    // A range with no draw prints the range the results cover; numbers are shown padded to the
    // game's three digits.
    const Outcome outside = Cli({"check", "--game", "3", "--numbers", "7", "--first", "9"});
    EXPECT_EQ(outside.out.substr(0, outside.out.find('\n')),
              "NUMBERS3: 007 against no draw (the results run from draw 1 to 4)");
}

TEST_F(CsvCli, PastShowsEachDrawAndTheRatesBesideChance) {
    std::vector<TousenRecord> records;
    // Draw k's number is (k × 379) mod 1000; for draw 120 that is 45,480 mod 1000 = 480, which the
    // JSON row below expects.
    for (int k = 1; k <= 120; ++k) {
        records.push_back({static_cast<std::int16_t>(k), 45000.0 + k,
                           static_cast<std::int16_t>((k * 379) % 1000), 90000, 15000, 50000, 7500,
                           9000});
    }
    ASSERT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(records)));
    LotteryTables tables;
    tables.LoadResults(folder, kNumbers3, TableSizing::FileSize);
    StatsEngine stats(tables);
    PredictionEngine engine(tables, stats);
    // The library's own report on the same data supplies the hit counts the CLI must print.
    const PastPredictionReport report =
        RunPastPredictions(engine, tables, kNumbers3, kMethodBox, 10);

    const Outcome json = Cli({"past", "--game", "3", "--method", "box", "--last", "10", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(
        json.out.rfind("{\"game\":3,\"method\":\"box\",\"first\":111,\"last\":120,\"tested\":10,"
                       "\"withResult\":10,\"straightDraws\":" +
                           std::to_string(report.straightDraws) +
                           ",\"boxDraws\":" + std::to_string(report.boxDraws) +
                           ",\"miniDraws\":" + std::to_string(report.miniDraws) + ",",
                       0),
        0u)
        << json.out;
    std::string numbers;
    // The last row's proposals joined by commas without spaces, as the JSON writes them.
    for (const int n : report.rows.back().numbers)
        numbers += (numbers.empty() ? "" : ",") + std::to_string(n);
    EXPECT_NE(json.out.find("{\"draw\":120,\"winning\":480,\"numbers\":[" + numbers + "]"),
              std::string::npos);

    const Outcome text = Cli({"past", "--game", "3", "--method", "box", "--last", "10"});
    EXPECT_EQ(
        text.out.rfind(
            "NUMBERS3 past predictions (box, no repeated digit): the last 10 draws, 111 to 120, "
            "10 with a result.\n  Draw  Win  Proposed",
            0),
        0u)
        << text.out;
    // The rows, three rates and the sentence on what they mean.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 2 + 10 + 3 + 1);
    EXPECT_NE(text.out.find("past hits do not foresee future draws.\n"), std::string::npos) << text.out;
    // The intervals in JSON: [low,high] fractions of the draws with a result.
    for (const auto& [key, hits] : {std::pair{"intervalStraight", report.straightDraws},
                                    std::pair{"intervalBox", report.boxDraws}, std::pair{"intervalMini", report.miniDraws}}) {
        const RateInterval interval = *HitRateInterval(hits, 10);
        char expected[96];
        std::snprintf(expected, sizeof expected, "\"%s\":[%.6f,%.6f]", key, interval.low, interval.high);
        EXPECT_NE(json.out.find(expected), std::string::npos) << expected << "\n" << json.out;
    }
    EXPECT_NE(text.out.find("\n  box:      " + std::to_string(report.boxDraws) + " draw"),
              std::string::npos);

    // The default of 50 draws; NUMBERS4 has no mini line.
    std::vector<TousenRecord> four = records;
    // A copy of the records with no mini prize serves as NUMBERS4 data; with the default of 50
    // draws the range is 71 to 120.
    for (auto& r : four) r.Mini = 0;
    ASSERT_FALSE(ReplaceDataFile(folder, "Tousen4.Dat", PackTousenFile(four)));
    const Outcome fourText = Cli({"past", "--game", "4"});
    EXPECT_NE(
        fourText.out.find("NUMBERS4 past predictions (straight): the last 50 draws, 71 to 120,"),
        std::string::npos);
    EXPECT_EQ(fourText.out.find("  mini:"), std::string::npos);
    const Outcome fourJson = Cli({"past", "--game", "4", "--json"});
    // NUMBERS4 prints no mini line, and its JSON gives intervalMini as null.
    EXPECT_NE(fourJson.out.find("\"intervalMini\":null,\"rows\""), std::string::npos) << fourJson.out;
}

TEST_F(CsvCli, ImportRefusesResultsOfDrawsAfterToday) {
    WriteFourDraws();  // the calendar holds draws 5 and 6 on 2024/01/11 and 12, without results
    const std::string csv = (temp.Path() / "ahead.csv").string();
    std::ofstream(csv) << "5,2024/01/11,047,1,2,3,4,5\n"
                          "6,,123,1,2,3,4,5\n"
                          "7,2024/01/15,,0,0,0,0,0\n";  // a date ahead without a result is fine
    const auto results = temp.Read("Tousen.Dat");

    const Outcome early = Cli({"--today", "2024-01-10", "import", "--game", "3", csv});
    EXPECT_EQ(early.status, 0) << early.err;
    EXPECT_EQ(early.err,
              "line 1: draw 5 on 2024/01/11 lies after today, 2024/01/10: its result cannot be "
              "known yet\n"
              "line 2: draw 6 on 2024/01/12 lies after today, 2024/01/10: its result cannot be "
              "known yet\n");
    EXPECT_NE(early.out.find("  added:        0\n"), std::string::npos) << early.out;
    EXPECT_NE(early.out.find("  calendar:     1 date added\n"), std::string::npos) << early.out;
    LotteryTables tables;
    tables.LoadResults(folder, kNumbers3, TableSizing::FileSize);
    // The table reaches draw 7 through the new calendar date, though none of draws 5 to 7 has a
    // result.
    ASSERT_EQ(tables.TousenCount, 7);
    for (const int draw : {5, 6, 7}) EXPECT_FALSE(tables.Record(draw)->IsRegistered()) << draw;

    // A day later the first line is today's result; the second is still ahead.
    const Outcome next = Cli({"--today", "2024-01-11", "import", "--game", "3", csv});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.err,
              "line 2: draw 6 on 2024/01/12 lies after today, 2024/01/11: its result cannot be "
              "known yet\n");
    // Reloaded after the second import: draw 5 now holds 47 and draw 6 is still without a result.
    tables.LoadResults(folder, kNumbers3, TableSizing::FileSize);
    EXPECT_EQ(tables.Record(5)->Number, 47);
    EXPECT_FALSE(tables.Record(6)->IsRegistered());

    // Nothing but results ahead: nothing written.
    std::ofstream(csv) << "6,2024/01/12,555,1,2,3,4,5\n";
    const auto before = temp.Read("Tousen.Dat");
    const Outcome none = Cli({"--today", "2024-01-11", "import", "--game", "3", csv});
    // A file of nothing but results ahead has no importable line: data-error status and the file
    // unchanged. results differs from before, which shows the earlier import did write draw 5.
    EXPECT_EQ(none.status, cli::kExitDataError);
    EXPECT_EQ(none.err.rfind("line 1: draw 6 on 2024/01/12 lies after today, 2024/01/11", 0), 0u)
        << none.err;
    EXPECT_EQ(temp.Read("Tousen.Dat"), before);
    EXPECT_NE(results, before);
}

TEST_F(CsvCli, CheckReadsNumbersSeparatedByCommasOrBlanks) {
    WriteFourDraws();
    const Outcome reference = Cli({"check", "--game", "3", "--numbers", "123,456"});
    ASSERT_EQ(reference.status, 0) << reference.err;
    EXPECT_EQ(reference.out.substr(0, reference.out.find('\n')),
              "NUMBERS3: 123, 456 against draws 1 to 4 (4 with a result)");
    // Each list must give output identical to "123,456": blanks, tabs and the full-width
    // characters noted are all accepted as separators or digits.
    for (const char* list : {"123 456", "123, 456", " 123\t456 ", "123 ,  456",
                             "123\xE3\x80\x81" "456",           // 、
                             "123\xEF\xBC\x8C" "456",           // ，
                             "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xE3\x80\x80" "456"}) {  // full-width 123, ideographic space
        SCOPED_TRACE(list);
        const Outcome r = Cli({"check", "--game", "3", "--numbers", list});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, reference.out);
    }
    struct Case {
        const char* list;
        const char* message;
    };
    // An empty item between or around separators is refused; a semicolon is no separator, so the
    // whole item is refused; blanks alone mean no number at all.
    const Case wrong[] = {
        {"123,", "--numbers: '' is not a NUMBERS3 number"},
        {",123", "--numbers: '' is not a NUMBERS3 number"},
        {"123, ,456", "--numbers: '' is not a NUMBERS3 number"},
        {"123;456", "--numbers: '123;456' is not a NUMBERS3 number"},
        {"  ", "--numbers: no number given"},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.list);
        const Outcome r = Cli({"check", "--game", "3", "--numbers", c.list});
        EXPECT_EQ(r.status, cli::kExitUsage);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// The printed rates are the draws with a hit out of the draws with a result,
// and the chance of ten random numbers out of the same draws.
TEST_F(CsvCli, PastRatesAreOutOfTheDrawsWithAResult) {
    std::vector<TousenRecord> records;
    for (int k = 1; k <= 60; ++k) {
        records.push_back({static_cast<std::int16_t>(k), 45000.0 + k,
                           static_cast<std::int16_t>((k * 379) % 1000), 90000, 15000, 50000, 7500,
                           9000});
    }
    // Rewrites the results file from records and reruns the library's straight predictions over
    // the last 12 draws.
    auto report = [&] {
        EXPECT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(records)));
        LotteryTables tables;
        tables.LoadResults(folder, kNumbers3, TableSizing::FileSize);
        StatsEngine stats(tables);
        PredictionEngine engine(tables, stats);
        return RunPastPredictions(engine, tables, kNumbers3, kMethodStraight, 12);
    };
    // Draw 52 is won by its own first proposal (a hit of every kind); draw 55
    // has no result.
    records[51].Number = static_cast<std::int16_t>(report().rows[3].numbers[0]);  // rows from draw 49
    // Removing draw 55's result leaves 12 draws tested and 11 with a result.
    records[54].Number = -1;
    const PastPredictionReport r = report();
    ASSERT_EQ(r.rows.front().draw, 49);
    ASSERT_EQ(r.tested, 12);
    ASSERT_EQ(r.withResult, 11);
    ASSERT_GE(r.straightDraws, 1);

    // Builds one expected rate line out of 11 draws with a result: one hit prints as 9.09%, beside
    // the interval and the chance of ten random numbers.
    auto line = [](const char* kind, int hits, double chance) {
        char text[200];
        const RateInterval interval = *HitRateInterval(hits, 11);
        std::snprintf(text, sizeof text,
                      "  %s %d draw%s (%.2f%%, 95%% interval %.2f%%-%.2f%%); ten random numbers: %.1f draws (%.2f%%)\n",
                      kind, hits, hits == 1 ? "" : "s", hits * 100.0 / 11, 100 * interval.low, 100 * interval.high,
                      chance, chance * 100.0 / 11);
        return std::string(text);
    };
    const Outcome text = Cli({"past", "--game", "3", "--last", "12"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find(line("straight:", r.straightDraws, r.chanceStraight) +
                            line("box:     ", r.boxDraws, r.chanceBox) +
                            line("mini:    ", r.miniDraws, r.chanceMini)),
              std::string::npos)
        << text.out;
}

}  // namespace

// A file of many bad lines lists the first hundred and counts the rest; a UTF-16
// file is refused with one message and nothing written.
TEST_F(CsvCli, ImportListsTheFirstHundredRejectedLinesAndRefusesUtf16) {
    WriteFourDraws();
    const auto before = temp.Read("Tousen.Dat");
    // One header line, then 250 lines whose draw field is not a whole number, then one good line
    // for draw 5.
    std::string text = std::string(kCsvHeader) + "\n";
    for (int i = 0; i < 250; ++i) text += "\x1B]0;x\x07,2024/01/11,047,1,2,3,4,5\n";
    text += "5,2024/01/11,047,1,2,3,4,5\n";
    temp.Write("many.csv", std::vector<std::uint8_t>(text.begin(), text.end()));
    const Outcome r = Cli({"import", "--game", "3", (temp.Path() / "many.csv").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expectedErr;
    for (int line = 2; line <= 101; ++line)
        expectedErr += "line " + std::to_string(line) +
                       ": draw number '\\x1B]0;x\\x07' is not a whole number\n";
    expectedErr += "... and 150 more lines rejected\n";
    EXPECT_EQ(r.err, expectedErr);
    EXPECT_NE(r.out.find("  added:        1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  rejected:     250 lines\n"), std::string::npos) << r.out;

    // Rewrites the four-draw files, so the bytes read into before apply again.
    WriteFourDraws();
    // The length 10 is given so the embedded zero bytes are kept; a C string would stop at the
    // first of them.
    const std::string utf16("\xFF\xFE" "5\0,\0" "2\0" "0\0", 10);
    temp.Write("utf16.csv", std::vector<std::uint8_t>(utf16.begin(), utf16.end()));
    const std::string path = (temp.Path() / "utf16.csv").string();
    const Outcome refused = Cli({"import", "--game", "3", path});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "digitrove-cli: " + path +
                               " is UTF-16 text; save it as UTF-8 or code page 932; nothing written\n");
    EXPECT_EQ(temp.Read("Tousen.Dat"), before);
}

// An import that brings nothing new leaves the files alone; one that rewrites a
// file holding more than a load reads says what else changed.
TEST_F(CsvCli, ImportTellsWhatTheRewriteChangedBeyondItsLines) {
    const double draw5 = *ParseDate("2024-01-11");
    // Records are 32 bytes; the cases end the file with 20 bytes of a draw 5 record, 16 bytes of
    // 0x7F, or enough records that one lies past draw 32767. The two partial cases show that a
    // short tail is either completed with zeros or dropped, depending on its bytes.
    const auto tail = RawRecord(5, draw5, -1, {0, 0, 0, 0, 0});
    std::vector<std::uint8_t> pastTheLimit;
    for (int k = 5; k <= 32768; ++k) {
        const auto record = RawRecord(static_cast<std::int16_t>(k), 0, -1, {0, 0, 0, 0, 0});
        pastTheLimit.insert(pastTheLimit.end(), record.begin(), record.end());
    }
    struct Case {
        std::vector<std::uint8_t> extra;  // after the four records
        const char* change;
    };
    const Case cases[] = {
        {std::vector<std::uint8_t>(tail.begin(), tail.begin() + 20),
         "Also changed: Tousen.Dat: the partial record at its end (20 of 32 bytes) completed "
         "with zeros.\n"},
        {std::vector<std::uint8_t>(16, 0x7F),
         "Also changed: Tousen.Dat: the partial record at its end (16 of 32 bytes) dropped.\n"},
        {pastTheLimit, "Also changed: Tousen.Dat: 1 record past draw 32767 dropped.\n"},
    };
    const std::string kept = "1,2024/01/04,123,90001,15001,52001,7501,9001\n";
    const std::string added = "5,2024/01/11,047,1,2,3,4,5\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        WriteFourDraws();
        temp.Write("Tousen.Dat", Concat({temp.Read("Tousen.Dat"), c.extra}));
        const auto before = temp.Read("Tousen.Dat");
        temp.Write("kept.csv", std::vector<std::uint8_t>(kept.begin(), kept.end()));
        temp.Write("added.csv", std::vector<std::uint8_t>(added.begin(), added.end()));

        // An import that only keeps a line writes nothing, so the odd tail stays and no "Also
        // changed" note is printed.
        const Outcome same = Cli({"import", "--game", "3", (temp.Path() / "kept.csv").string()});
        ASSERT_EQ(same.status, 0) << same.err;
        EXPECT_NE(same.out.find("  kept:         1\n"), std::string::npos) << same.out;
        // 17 is the length of "Nothing changed.\n", so this must be the last line.
        EXPECT_EQ(same.out.substr(same.out.size() - 17), "Nothing changed.\n");
        EXPECT_EQ(same.out.find("Also changed"), std::string::npos) << same.out;
        EXPECT_EQ(temp.Read("Tousen.Dat"), before);

        // Adding draw 5 forces a rewrite, which must report what it did to the tail.
        const Outcome more = Cli({"import", "--game", "3", (temp.Path() / "added.csv").string()});
        ASSERT_EQ(more.status, 0) << more.err;
        EXPECT_NE(more.out.find(c.change), std::string::npos) << more.out;
        EXPECT_EQ(more.out.find("Nothing changed."), std::string::npos) << more.out;
    }
}

// sample-data refuses a folder that holds data; --force replaces it and keeps
// the old files in Import_Backup.
TEST_F(CsvCli, SampleDataKeepsRealDataUnlessForced) {
    WriteFourDraws();
    const auto results = temp.Read("Tousen.Dat");
    const auto calendar = temp.Read("Tyusen.Dat");
    // A folder that already holds data is refused, status 1, and nothing is moved.
    const Outcome refused = Cli({"--today", "2024-06-01", "sample-data"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("already holds data; nothing written"), std::string::npos)
        << refused.err;
    EXPECT_EQ(temp.Read("Tousen.Dat"), results);
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "Import_Backup"));

    // With --force the files are replaced and the old ones kept: the results under the NUMBERS3
    // prefix and the shared calendar under both game prefixes. No NUMBERS4 results existed, so no
    // backup of Tousen4.Dat is made.
    const Outcome forced = Cli({"--today", "2024-06-01", "sample-data", "--force"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(temp.Read("Tousen.Dat"), results);
    EXPECT_EQ(temp.Read("Import_Backup/NUMBERS3_Tousen.Dat"), results);
    EXPECT_EQ(temp.Read("Import_Backup/NUMBERS3_Tyusen.Dat"), calendar);
    EXPECT_EQ(temp.Read("Import_Backup/NUMBERS4_Tyusen.Dat"), calendar);
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "Import_Backup" / "NUMBERS4_Tousen4.Dat"));
}

namespace {

// Every file under a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& root) {
    // Keys are full paths and folders are recorded as "(folder)", so even a new empty folder
    // counts as a change.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        files[entry.path().string()] = entry.is_regular_file() ? ReadText(entry.path()) : "(folder)";
    return files;
}

TEST_F(CsvCli, DryRunPreviewsTheImportAndWritesNothing) {
    WriteFourDraws();
    const auto before = FolderBytes(temp.Path());
    const std::filesystem::path absent = temp.Path() / "absent";
    struct Case {
        std::vector<std::string> args;
        std::filesystem::path dir;
        std::vector<std::string> shown;  // on stdout, in this order
    };
    const Case cases[] = {
        // Draws 1 and 4 differ from the folder's: they would change. Draw 8, whose
        // line has no date, takes the calendar rule's date.
        {{"--today", "2024-02-01", "import", "--dry-run", "--overwrite", FixturePath("numbers3-utf8.csv")},
         temp.Path(),
         {"Dry run: importing " + FixturePath("numbers3-utf8.csv") + " into the NUMBERS3 results in ",
          "  recognised:   6 lines\n", "  overwritten:  2\n",
          "Registered results that would change:\n  draw 1 (2024/01/04): 123 -> 123, prizes changed\n",
          "  draw 4 (2024/01/10): 456 -> 086\n", "Nothing written.\n"}},
        // The game told by 4-digit numbers; a folder that does not exist is not made.
        {{"import", "--dry-run", FixturePath("numbers4-results-page.tsv")},
         absent,
         {"into the NUMBERS4 results in " + absent.string(), "  recognised:   4 lines\n",
          "  added:        4\n", "  gaps filled:  6401\n", "  calendar:     4 dates added\n",
          "Nothing written.\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Outcome r = Cli(c.args, c.dir);
        EXPECT_EQ(r.status, 0) << r.err;
        // Each piece must be found after the previous one, which checks the order; once one is
        // missing, at becomes npos and the later searches fail too.
        std::size_t at = 0;
        for (const std::string& text : c.shown) {
            at = r.out.find(text, at);
            EXPECT_NE(at, std::string::npos) << text << "\n" << r.out;
        }
        // absent lies inside temp, so comparing temp's tree also shows whether the dry run made
        // that folder.
        EXPECT_EQ(FolderBytes(temp.Path()), before);
    }
    EXPECT_FALSE(std::filesystem::exists(absent));
}

}  // namespace
