/*
 * Tests the calendar-related commands of the command line against a temporary data folder. The
 * fixture writes Tyusen.Dat from a list of dates, and writes result files whose k-th record takes
 * the k-th calendar date. Run prepends --data-dir and --today, so each case sees a fixed day. The
 * tests cover next-draw after the calendar's end without writing any file, calendar --until with
 * an exceptions file, an import that dates the draws in between, and publish with its news file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CliCommands.h"
#include "CliRun.h"
#include "LotteryFiles.h"
#include "OleDate.h"
#include "TempFolder.h"
#include "TextEncoding.h"

using namespace digitrove;

namespace {

class CliCalendar : public testing::Test {
protected:
    TempFolder temp;
    DataFolder folder{temp.Path()};

    CliResult Run(const char* today, std::vector<std::string> args) const {
        // The fixed options go before the command's own arguments.
        args.insert(args.begin(), {"--data-dir", temp.Path().string(), "--today", today});
        return RunCli(args);
    }
    void WriteCalendar(const std::vector<std::string>& days) const {
        std::vector<double> dates;
        // Every date given here must parse, because the optional is dereferenced without a check.
        for (const auto& d : days) dates.push_back(*ParseDate(d));
        ASSERT_FALSE(ReplaceDataFile(folder, kTyusenFileName, PackTyusenFile(dates)));
    }
    void WriteResults(GameKind kind, int count) const {
        LotteryTables tables;
        tables.LoadCalendar(folder);
        std::vector<TousenRecord> records;
        // Record k uses draw k's calendar date and the number 100+k, so the calendar must hold at
        // least count dates.
        for (int k = 1; k <= count; ++k)
            records.push_back({static_cast<std::int16_t>(k), tables.TyusenDates[static_cast<std::size_t>(k - 1)],
                               static_cast<std::int16_t>(100 + k), 90000, 15000, 45000, 7500, 0});
        ASSERT_FALSE(ReplaceDataFile(folder, ResultFileName(kind), PackTousenFile(records)));
    }
};

TEST_F(CliCalendar, TheNextDrawIsNeverNoneAndReadingWritesNothing) {
    // The calendar ended last year: the rule goes on without touching the file.
    WriteCalendar({"2025-12-26", "2025-12-29", "2025-12-30"});
    WriteResults(kNumbers3, 3);
    WriteResults(kNumbers4, 3);
    const auto before = temp.Read("Tyusen.Dat");
    struct Case {
        const char* today;
        std::vector<std::string> args;
        std::string out;
    };
    // 2026-03-10 is a draw day, so that day's draw is next. 2026-03-14 is a Saturday, so the next
    // draw moves to Monday 2026-03-16.
    const Case cases[] = {
        {"2026-01-02", {"next-draw"}, "Next draw: 4 on 2026/01/05 (Mon)\n"},
        {"2026-03-10", {"next-draw"}, "Next draw: 50 on 2026/03/10 (Tue)\n"},
        {"2026-03-14", {"next-draw"}, "Next draw: 54 on 2026/03/16 (Mon)\n"},
        {"2026-03-10", {"predict", "--game", "4", "--json"}, "\"target\":50,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today);
        const CliResult r = Run(c.today, c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
    // Reading must leave Tyusen.Dat byte for byte unchanged and must create no exceptions file.
    EXPECT_EQ(temp.Read("Tyusen.Dat"), before);
    EXPECT_FALSE(folder.Contains(kCalendarExceptionsFileName));
}

TEST_F(CliCalendar, CalendarUntilExtendsTheFileByHand) {
    WriteCalendar({"2026-03-04", "2026-03-05"});
    std::ofstream(temp.Path() / "calendar-exceptions.txt") << "-2026-03-10\n-2026-03-13\nx\n";
    struct Case {
        const char* until;
        int status;
        const char* out;
        const char* err;
        int entries;
    };
    // The cases run in order against the same folder. Until 2026-03-12 adds 03-06, 03-09, 03-11
    // and 03-12, which are four dates for six entries in all. Later runs add nothing, and up to
    // 03-15 only the dropped 03-13 and a weekend remain.
    const Case cases[] = {
        {"2026-03-12", 0, "Added 4 dates to Tyusen.Dat; the calendar now ends on 2026-03-12 (draw 6).\n",
         "warning: calendar-exceptions.txt line 3: 'x' does not start with - (no draw) or + (extra draw); line "
         "skipped\n",
         6},
        {"2026-03-12", 0, "Nothing added: 2026-03-12 is not after the calendar's last date 2026-03-12 (draw 6).\n",
         "", 6},
        {"2026-03-01", 0, "Nothing added: 2026-03-01 is not after the calendar's last date 2026-03-12 (draw 6).\n",
         "", 6},
        {"2026-03-15", 0,
         "Nothing added: no draw day falls after the calendar's last date 2026-03-12 up to 2026-03-15.\n", "", 6},
        {"2026-02-30", 2, "", "--until needs a real date as YYYY-MM-DD, not '2026-02-30'", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.until);
        const CliResult r = Run("2026-03-01", {"calendar", "--until", c.until});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(CountTyusen(folder), c.entries);
    }
    // The first extension left the explaining file alone: it was there already.
    EXPECT_EQ(temp.Read("calendar-exceptions.txt").size(), 26u);

    TempFolder empty;
    std::ostringstream out, err;
    // A folder with no calendar makes calendar --until a data error.
    EXPECT_EQ(cli::Run({"--data-dir", empty.Path().string(), "calendar", "--until", "2026-03-12"}, out, err),
              cli::kExitDataError);
    EXPECT_NE(err.str().find("no draw calendar"), std::string::npos) << err.str();
}

TEST_F(CliCalendar, ImportOfAResultPastTheCalendarsEndDatesTheDrawsBetween) {
    WriteCalendar({"2026-03-04", "2026-03-05"});
    TempFolder text;
    text.Write("r.csv", {});
    std::ofstream(text.Path() / "r.csv") << "5,2026-03-10,123,90000,15000,45000,7500,9000\n";
    // The result is for draw 5 on 2026-03-10, while the calendar ends at draw 2. The import adds
    // three dates: draws 3 and 4 on the draw days between, then draw 5 itself.
    const CliResult r = Run("2026-03-20", {"import", "--game", "3", (text.Path() / "r.csv").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("calendar:     3 dates added"), std::string::npos) << r.out;
    LotteryTables tables;
    tables.LoadCalendar(folder);
    tables.LoadResults(folder, kNumbers3, TableSizing::FileSize);
    ASSERT_EQ(tables.TyusenCount, 5);
    EXPECT_EQ(FormatOleDate(tables.DrawDate(3)), "2026/03/06");
    EXPECT_EQ(FormatOleDate(tables.DrawDate(4)), "2026/03/09");
    ASSERT_EQ(tables.TousenCount, 5);
    EXPECT_EQ(tables.Record(5)->Number, 123);
    // Draw 4 gets a date but no result.
    EXPECT_FALSE(tables.Record(4)->IsRegistered());
}

TEST_F(CliCalendar, PublishWritesWhatAServerServes) {
    WriteCalendar({"2026-03-04", "2026-03-05", "2026-03-06"});
    WriteResults(kNumbers3, 2);
    WriteResults(kNumbers4, 1);
    const std::filesystem::path dir = temp.Path() / "served" / "data";
    struct Case {
        std::vector<std::string> extra;
        std::string news;
    };
    const Case cases[] = {
        {{}, "1\r\n2026/03/07 公開の当せん結果です。NUMBERS3 は第2回（2026/03/05）まで、"
             "NUMBERS4 は第1回（2026/03/04）まで。\r\n"},
        {{"--news", "club results\nsee you"}, "2\r\nclub results\r\nsee you\r\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"publish", dir.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliResult r = Run("2026-03-07", args);
        ASSERT_EQ(r.status, 0) << r.err;
        // Publish copies each data file unchanged under a lower-case name in the target folder.
        for (const auto& [mine, served] : {std::pair{"Tousen.Dat", "tousen.dat"}, std::pair{"Tousen4.Dat", "tousen4.dat"},
                                           std::pair{"Tyusen.Dat", "tyusen.dat"}}) {
            EXPECT_EQ(temp.Read(mine), temp.Read(std::string("served/data/") + served)) << served;
        }
        const auto bytes = temp.Read("served/data/news.txt");
        const std::string news(bytes.begin(), bytes.end());
        // Code page 932 on disk: the Japanese line is not its UTF-8 bytes.
        EXPECT_EQ(Cp932ToUtf8(news).value_or(""), c.news);
        EXPECT_EQ(news.find("公開"), std::string::npos);
    }
    // An old notice of the server's own numbering goes on from its serial.
    std::ofstream(dir / "news.txt", std::ios::trunc) << "41 old\r\ntext\r\n";
    EXPECT_NE(Run("2026-03-07", {"publish", dir.string(), "--news", "x"}).out.find("(serial 42)"), std::string::npos);

    struct Failure {
        std::vector<std::string> args;
        std::string message;
    };
    std::ofstream(temp.Path() / "a-file") << "x";
    // A target below a regular file cannot be created. News text holding a character that code
    // page 932 cannot encode is refused.
    const Failure failures[] = {
        {{"publish", (temp.Path() / "a-file" / "sub").string()}, "cannot publish into"},
        {{"publish", dir.string(), "--news", "\xE2\x98\x83"}, "code page 932 cannot hold"},
    };
    for (const Failure& f : failures) {
        const CliResult r = Run("2026-03-07", f.args);
        EXPECT_EQ(r.status, cli::kExitDataError);
        EXPECT_NE(r.err.find(f.message), std::string::npos) << r.err;
    }
    // Without the NUMBERS4 results file, publish fails as a data error.
    std::filesystem::remove(temp.Path() / "Tousen4.Dat");
    const CliResult missing = Run("2026-03-07", {"publish", dir.string()});
    EXPECT_EQ(missing.status, cli::kExitDataError);
    EXPECT_NE(missing.err.find("no NUMBERS4 results"), std::string::npos) << missing.err;
}

}  // namespace
