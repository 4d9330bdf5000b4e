/*
 * Tests CSV import and export of draw results and the text decoding behind them. The CsvImport
 * fixture writes a six-date calendar to Tyusen.Dat and a Tousen.Dat holding draw 1 as 111 and draw
 * 2 as not registered, then loads both into LotteryTables. PlanImport compares CSV text against
 * those tables without touching disk and returns an ImportPlan of merged records, calendar,
 * counters and reported problems. ApplyImport then writes such a plan, backing up each file it
 * replaces under Import_Backup. Round-trip tests feed ExportCsv output back through PlanImport and
 * ApplyImport and compare bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CsvHistory.h"
#include "LotteryFiles.h"
#include "OleDate.h"
#include "RawBytes.h"
#include "SampleHistory.h"
#include "CsvFixtures.h"
#include "TempFolder.h"
#include "TextEncoding.h"

using namespace digitrove;

namespace {

// Removing every carriage return gives the same text with LF-only line ends, which must plan the
// same as CRLF text.
std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// Raw file bytes, for comparing backups with the files they were taken from.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads a folder's calendar and one game's results, sized by TableSizing::FileSize; the result is
// the current state that PlanImport merges into.
LotteryTables Load(const DataFolder& folder, GameKind kind) {
    LotteryTables tables;
    tables.LoadCalendar(folder);
    tables.LoadResults(folder, kind, TableSizing::FileSize);
    return tables;
}

// Builds a record in the field order the tests use: draw, date, winning number, then the straight,
// box, set straight, set box and mini prizes; draw and number are narrowed to 16 bits.
TousenRecord Result(int draw, const char* date, int number, std::int32_t straight, std::int32_t box,
                    std::int32_t setStraight, std::int32_t setBox, std::int32_t mini) {
    return {static_cast<std::int16_t>(draw),
            Day(date),
            static_cast<std::int16_t>(number),
            straight,
            box,
            setStraight,
            setBox,
            mini};
}

// The NUMBERS3 folder the fixtures are imported into: a calendar of draws 1 to
// 6, draw 1 registered as 111 and draw 2 not registered.
const char* const kCalendar[] = {"2024-01-04", "2024-01-05", "2024-01-09",
                                 "2024-01-10", "2024-01-11", "2024-01-12"};
// Matches the draw-1 record that WriteExistingState stores, so a plan that keeps draw 1 must
// return exactly this.
const TousenRecord kDraw1 = Result(1, "2024-01-04", 111, 99000, 0, 49500, 0, 9900);

// Each RawDates call packs one date, so the concatenation is the six-entry calendar; draw 2 is
// stored with number -1 and zero prizes, which the plans below report as NotRegisteredRecord(2,
// ...).
void WriteExistingState(const TempFolder& temp) {
    std::vector<std::uint8_t> calendar;
    for (const char* date : kCalendar) calendar = Concat({calendar, RawDates({Day(date)})});
    temp.Write("Tyusen.Dat", calendar);
    temp.Write("Tousen.Dat",
               Concat({RawRecord(1, Day("2024-01-04"), 111, {99000, 0, 49500, 0, 9900}),
                       RawRecord(2, Day("2024-01-05"), -1, {0, 0, 0, 0, 0})}));
}

// Compares every counter, record and calendar entry and each problem's line and reason, so two
// inputs that should read alike must give identical plans.
void ExpectSamePlan(const ImportPlan& a, const ImportPlan& b) {
    EXPECT_EQ(a.records, b.records);
    EXPECT_EQ(a.calendar, b.calendar);
    EXPECT_EQ(a.added, b.added);
    EXPECT_EQ(a.overwritten, b.overwritten);
    EXPECT_EQ(a.kept, b.kept);
    EXPECT_EQ(a.gapsFilled, b.gapsFilled);
    EXPECT_EQ(a.calendarAdded, b.calendarAdded);
    ASSERT_EQ(a.problems.size(), b.problems.size());
    for (std::size_t i = 0; i < a.problems.size(); ++i) {
        EXPECT_EQ(a.problems[i].line, b.problems[i].line);
        EXPECT_EQ(a.problems[i].reason, b.problems[i].reason);
    }
}

// Every test gets its own TempFolder and may write into it freely; SetUp asserts the six calendar
// dates and two records, so a broken load stops the test early.
class CsvImport : public testing::Test {
protected:
    void SetUp() override {
        WriteExistingState(temp);
        current = Load(folder, kNumbers3);
        ASSERT_EQ(current.TyusenCount, 6);
        ASSERT_EQ(current.TousenCount, 2);
    }

    TempFolder temp;
    // Declared after temp because members are built in declaration order, and folder needs temp's
    // path.
    DataFolder folder{temp.Path()};
    LotteryTables current;
};

// The fixture's lines, what becomes of each draw and why the others are rejected.
TEST_F(CsvImport, Numbers3FixtureKeepsAddsFillsGapsAndReportsEveryRejectedLine) {
    const ImportPlan plan = PlanImport(kNumbers3, Fixture("numbers3-utf8.csv"), current, false);

    const std::vector<TousenRecord> expected = {
        kDraw1,                                     // line 3: registered, kept
        NotRegisteredRecord(2, Day("2024-01-05")),  // line 5 is out of order: as it was
        NotRegisteredRecord(3, Day("2024-01-09")),  // gap before draw 4 (line 4 rejected)
        Result(4, "2024-01-10", 86, 90100, 15100, 52600, 7600,
               9100),                               // line 6: ISO date, grouped prize
        NotRegisteredRecord(5, Day("2024-01-11")),  // gap before draw 6 (lines 8, 9 rejected)
        NotRegisteredRecord(6, Day("2024-01-12")),  // line 10: listed without a result
        Result(7, "2024-01-15", 705, 88800, 14800, 51800, 7400,
               8800),  // line 11: extends the calendar
        NotRegisteredRecord(8, kNoDrawDate),  // draws 8 to 10 before line 15's draw 11:
        NotRegisteredRecord(9, kNoDrawDate),  // no date (lines 12 to 14 rejected)
        NotRegisteredRecord(10, kNoDrawDate),
        Result(11, "2024-01-19", 450, 90000, 15000, 52700, 7500, 9000),  // line 15
    };
    EXPECT_EQ(plan.records, expected);
    std::vector<double> calendar;
    for (const char* date : kCalendar) calendar.push_back(Day(date));
    calendar.push_back(Day("2024-01-15"));
    // Draws 8 to 10 have no date from any source, so the calendar holds kNoDrawDate in their
    // places and draw 11 stays at index 10.
    calendar.insert(calendar.end(), 3, kNoDrawDate);
    calendar.push_back(Day("2024-01-19"));
    EXPECT_EQ(plan.calendar, calendar);
    // Worked counts: draws 4, 7 and 11 are added and draw 1 is kept. Draws 3, 5, 6, 8, 9 and 10
    // become new not-registered records, the six filled gaps. The dates of draws 7 and 11 are the
    // two new calendar entries; the placeholders for draws 8 to 10 are not counted.
    EXPECT_EQ(plan.added, 3);
    EXPECT_EQ(plan.overwritten, 0);
    EXPECT_EQ(plan.kept, 1);
    EXPECT_EQ(plan.gapsFilled, 6);
    EXPECT_EQ(plan.calendarAdded, 2);

    // Problems come in line order, one per rejected line, each with the exact text a user sees.
    const ImportProblem problems[] = {
        {4, "date 2024/01/10 differs from the calendar's date of draw 3, 2024/01/09"},
        {5, "draw 2 is out of order: it follows draw 3 (line 4)"},
        {8, "straight prize 'abc' is not a whole number of yen"},
        {9, "draw 5 appears again (first on line 8)"},
        {12, "no date for draw 8: the line has none and the calendar ends before it"},
        {13, "winning number '12' must have 3 digits"},
        {14, "'2024/02/30' is not a date (yyyy/mm/dd or yyyy-mm-dd)"},
        {16, "straight prize 2147483648 does not fit in 32 bits (at most 2147483647)"},
        {17, "8 columns expected, found 7"},
    };
    ASSERT_EQ(plan.problems.size(), std::size(problems));
    for (std::size_t i = 0; i < std::size(problems); ++i) {
        EXPECT_EQ(plan.problems[i].line, problems[i].line);
        EXPECT_EQ(plan.problems[i].reason, problems[i].reason);
    }
}

TEST_F(CsvImport, OverwriteReplacesOnlyResultsThatDiffer) {
    const std::string text = Fixture("numbers3-utf8.csv");
    const ImportPlan keep = PlanImport(kNumbers3, text, current, false);
    const ImportPlan overwrite = PlanImport(kNumbers3, text, current, true);
    // With overwrite, draw 1 takes the fixture's line-3 result and counts as overwritten instead
    // of kept; every other record equals the keep plan's.
    EXPECT_EQ(overwrite.records[0], Result(1, "2024-01-04", 123, 90000, 15000, 52500, 7500, 9000));
    EXPECT_EQ(overwrite.overwritten, 1);
    EXPECT_EQ(overwrite.kept, 0);
    EXPECT_EQ(overwrite.added, keep.added);
    EXPECT_EQ(std::vector(overwrite.records.begin() + 1, overwrite.records.end()),
              std::vector(keep.records.begin() + 1, keep.records.end()));

    // The same result again is kept, overwrite or not; an empty number never clears one.
    for (const bool over : {false, true}) {
        // A line equal to the stored result counts as kept even with overwrite, so reimporting the
        // same data changes nothing.
        const ImportPlan same =
            PlanImport(kNumbers3, "1,2024/01/04,111,99000,0,49500,0,9900\n", current, over);
        EXPECT_EQ(same.kept, 1);
        EXPECT_EQ(same.overwritten, 0);
        EXPECT_EQ(same.records[0], kDraw1);
        // With an empty number and zero prizes, the stored result stays, with overwrite too.
        const ImportPlan empty = PlanImport(kNumbers3, "1,2024/01/04,,0,0,0,0,0\n", current, over);
        EXPECT_EQ(empty.kept, 1);
        EXPECT_EQ(empty.records[0], kDraw1);
    }
}

TEST_F(CsvImport, CodePage932AndLineEndsReadTheSame) {
    const std::string utf8 = Fixture("numbers3-utf8.csv");
    const std::string cp932 = Fixture("numbers3-cp932.csv");
    // The code page 932 fixture is the UTF-8 one without its byte-order mark.
    ASSERT_FALSE(IsValidUtf8(cp932));
    ASSERT_EQ(utf8.substr(0, 3), "\xEF\xBB\xBF");
    ASSERT_EQ(Cp932ToUtf8(cp932), utf8.substr(3));

    const ImportPlan reference = PlanImport(kNumbers3, utf8, current, false);
    // Code page 932, LF-only line ends in both encodings, and UTF-8 without its byte-order mark
    // must all give the reference plan.
    for (const std::string& text :
         {cp932, WithoutCarriageReturns(utf8), WithoutCarriageReturns(cp932), utf8.substr(3)}) {
        ExpectSamePlan(PlanImport(kNumbers3, text, current, false), reference);
    }
}

TEST(CsvImportNumbers4, EnglishHeaderSevenOrEightColumnsIntoAnEmptyFolder) {
    // Into empty tables, so every accepted draw is added and every date is a new calendar entry;
    // NUMBERS4 lines take seven or eight columns, and the records' mini prize is 0.
    const ImportPlan plan =
        PlanImport(kNumbers4, Fixture("numbers4-english.csv"), LotteryTables{}, false);
    const std::vector<TousenRecord> expected = {
        Result(1, "2024-01-04", 47, 900000, 37500, 470000, 18700, 0),
        Result(2, "2024-01-05", 1234, 900000, 37500, 470000, 18700, 0),
        Result(3, "2024-01-09", 5678, 900000, 37500, 470000, 18700, 0),
        Result(4, "2024-01-10", 4321, 1011200, 37500, 470000, 18700, 0),  // full-width digits
    };
    EXPECT_EQ(plan.records, expected);
    EXPECT_EQ(plan.calendar, (std::vector{Day("2024-01-04"), Day("2024-01-05"), Day("2024-01-09"),
                                          Day("2024-01-10")}));
    EXPECT_EQ(plan.added, 4);
    EXPECT_EQ(plan.calendarAdded, 4);
    // Nothing existed, so nothing can be kept, overwritten or gap-filled.
    EXPECT_EQ(plan.kept + plan.overwritten + plan.gapsFilled, 0);
    ASSERT_EQ(plan.problems.size(), 3u);
    EXPECT_EQ(plan.problems[0].line, 6);
    EXPECT_EQ(plan.problems[0].reason, "NUMBERS4 has no mini prize (found '500')");
    EXPECT_EQ(plan.problems[1].line, 7);
    EXPECT_EQ(plan.problems[1].reason, "winning number '123' must have 4 digits");
    EXPECT_EQ(plan.problems[2].line, 8);
    EXPECT_EQ(plan.problems[2].reason, "7 or 8 columns expected, found 6");
}

TEST_F(CsvImport, EachRuleOnOneLine) {
    struct Case {
        std::string text;
        std::string reason;  // empty: accepted
    };
    // The tail shared by most cases: winning number 047 and five prizes, without a line end.
    const std::string ok = ",047,1,2,3,4,5";
    // Each case is a small file. A rejected case is judged by its last problem, so a line for draw
    // 3 can come before the line under test.
    const Case cases[] = {
        {"x" + std::string(",2024/01/09") + ok, "neither a draw nor a known header"},
        {"3,2024/01/09" + ok + "\n7x,2024/01/15" + ok, "draw number '7x' is not a whole number"},
        {"3,2024/01/09" + ok + "\n0,2024/01/15" + ok, "draw number 0 is outside 1 to 32767"},
        {"3,2024/01/09" + ok + "\n40000,2024/01/15" + ok,
         "draw number 40000 is outside 1 to 32767"},
        {"3,2024/01/09,,0,15000,0,0,0", "prizes without a winning number"},
        {"3,2024/01/09,047,-5,0,0,0,0", "straight prize '-5' is not a whole number of yen"},
        {"3,2024/01/09,047,1,12.5,0,0,0", "box prize '12.5' is not a whole number of yen"},
        {"3,2024/01/09,047,1,2,\"1,00\",0,0",
         "set straight prize '1,00' is not a whole number of yen"},
        {"3,2024/01/09,0470,1,2,3,4,5", "winning number '0470' must have 3 digits"},
        {"3,2024/01/09,4x7,1,2,3,4,5", "winning number '4x7' must have 3 digits"},
        {"3,09/01/2024" + ok, "'09/01/2024' is not a date (yyyy/mm/dd or yyyy-mm-dd)"},
        {"3,2024/01-09" + ok, "'2024/01-09' is not a date (yyyy/mm/dd or yyyy-mm-dd)"},
        {"7,2024/01/12" + ok,
         "date 2024/01/12 is not after the calendar's last date, 2024/01/12 (draw 6)"},
        {"3,\"2024/01/09" + ok, "a quoted field is not closed"},
        {"3,2024/01/09,\x81\x20\x34\x37" + ok.substr(4), "neither UTF-8 nor code page 932 text"},
        // Accepted forms.
        {"3,2024/01/09" + ok, ""},
        {"2,2024/01/05" + ok, ""},                       // into the file's not-registered slot
        {"3,,047,1,2,3,4,5", ""},                        // the calendar's date
        {"3,2024/1/9 0:00:00" + ok, ""},                 // a time of day
        {"  3 , 2024/01/09 , 047 ,1,2,3,4,5\r\n", ""},   // blanks around fields
        {"\"3\",\"2024/01/09\",\"047\",1,2,3,4,5", ""},  // quoted fields
        {"3,2024/01/09,047,\"2,147,483,647\",,,,", ""},  // grouped, empty prizes
        {"\n,,,,,,,\n3,2024/01/09" + ok + ",,,\n\n",
         ""},                       // blank lines, empty fields after the eighth
        {"7,2024/01/15" + ok, ""},  // the draw after the calendar's last
    };
    // Accepted cases must add one record with number 47 whose date equals the calendar entry for
    // its draw. For example, '3,,047' takes kCalendar[2], 2024/01/09, and '2,2024/01/05' filling
    // the stored not-registered draw 2 also counts as added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ImportPlan plan = PlanImport(kNumbers3, c.text, current, false);
        if (c.reason.empty()) {
            EXPECT_TRUE(plan.problems.empty()) << plan.problems.front().reason;
            EXPECT_TRUE(plan.HasUsableLine());
            EXPECT_EQ(plan.added, 1);
            const auto& record = plan.records.back();
            EXPECT_EQ(record.Number, 47);
            EXPECT_EQ(record.TDate, plan.calendar[static_cast<std::size_t>(record.Kaisu) - 1]);
        } else {
            ASSERT_FALSE(plan.problems.empty());
            EXPECT_EQ(plan.problems.back().reason, c.reason);
        }
    }
}

// Each header is followed by one seven-column NUMBERS4 line and must be accepted without a
// problem. The variants differ in case, blanks, half- and full-width characters, separators inside
// captions and a line break inside a quoted caption.
TEST(CsvImportHeaders, EnglishAndJapaneseCaptionsInTheirVariants) {
    const char* const headers[] = {
        "draw,date,number,straight,box,set_straight,set_box,mini",
        "Draw, Date, Number, Straight, Box, Set Straight, Set Box, Mini",
        "回数,抽選年月日,当選数字,ｽﾄﾚｰﾄ,ﾎﾞｯｸｽ,ｾｯﾄ ｽﾄﾚｰﾄ,ｾｯﾄ ﾎﾞｯｸｽ,ﾐﾆ",
        "回数,\"抽選    "
        "年月日\",当選数字,ストレート,ボックス,セット　ストレート,セットボックス,ミニ",
        "回数,\"抽選\r\n年月日\",当選数字,ｽﾄﾚｰﾄ,ﾎﾞｯｸｽ,ｾｯﾄ  ｽﾄﾚｰﾄ,ｾｯﾄ  ﾎﾞｯｸｽ,ﾐﾆ",
        "回数,抽選日,当選番号,ストレート,ボックス,セット・ストレート,セット・ボックス",
    };
    for (const char* header : headers) {
        SCOPED_TRACE(header);
        const ImportPlan plan =
            PlanImport(kNumbers4, std::string(header) + "\n1,2024/01/04,0047,1,2,3,4\n",
                       LotteryTables{}, false);
        EXPECT_TRUE(plan.problems.empty()) << plan.problems.front().reason;
        EXPECT_EQ(plan.added, 1);
    }
    // A header that does not name the winning number's column.
    const ImportPlan wrong = PlanImport(
        kNumbers4,
        "回数,抽選年月日,番号,ｽﾄﾚｰﾄ,ﾎﾞｯｸｽ,ｾｯﾄ ｽﾄﾚｰﾄ,ｾｯﾄ ﾎﾞｯｸｽ\n1,2024/01/04,0047,1,2,3,4\n",
        LotteryTables{}, false);
    ASSERT_EQ(wrong.problems.size(), 1u);
    EXPECT_EQ(wrong.problems[0].line, 1);
    EXPECT_EQ(wrong.added, 1);
}

TEST_F(CsvImport, NoUsableLineMeansNothingToWrite) {
    // Empty text, blank lines, a header alone, and only rejected lines all leave no usable line.
    const std::string_view texts[] = {"", "\r\n\r\n",
                                      "draw,date,number,straight,box,set_straight,set_box,mini\n",
                                      "1,2024/01/04,12,1,2,3,4,5\n2,2024/02/30,047,1,2,3,4,5\n"};
    const auto calendarBefore = temp.Read("Tyusen.Dat");
    const auto resultsBefore = temp.Read("Tousen.Dat");
    for (const auto text : texts) {
        SCOPED_TRACE(text);
        const ImportPlan plan = PlanImport(kNumbers3, text, current, true);
        EXPECT_FALSE(plan.HasUsableLine());
        EXPECT_TRUE(plan.records.empty());
        EXPECT_TRUE(plan.calendar.empty());
        EXPECT_EQ(plan.added + plan.overwritten + plan.kept + plan.gapsFilled + plan.calendarAdded,
                  0);
        // ApplyImport refuses such a plan with invalid_argument instead of writing empty files.
        EXPECT_EQ(ApplyImport(folder, kNumbers3, plan),
                  std::make_error_code(std::errc::invalid_argument));
    }
    EXPECT_EQ(temp.Read("Tyusen.Dat"), calendarBefore);
    EXPECT_EQ(temp.Read("Tousen.Dat"), resultsBefore);
    // No backup folder either: the refused plans wrote nothing at all.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "Import_Backup"));
}

TEST_F(CsvImport, ApplyWritesThePlanAndBacksUpTheFilesItReplaces) {
    const auto calendarBefore = temp.Read("Tyusen.Dat");
    const auto resultsBefore = temp.Read("Tousen.Dat");
    const ImportPlan plan = PlanImport(kNumbers3, Fixture("numbers3-cp932.csv"), current, false);
    ASSERT_FALSE(ApplyImport(folder, kNumbers3, plan));

    const LotteryTables after = Load(folder, kNumbers3);
    EXPECT_EQ(std::vector(after.TousenTable.begin(), after.TousenTable.begin() + after.TousenCount),
              plan.records);
    EXPECT_EQ(std::vector(after.TyusenDates.begin(), after.TyusenDates.begin() + after.TyusenCount),
              plan.calendar);
    EXPECT_EQ(temp.Read("Tousen.Dat"), PackTousenFile(plan.records));

    const auto backup = temp.Path() / "Import_Backup";
    // Backups are named after the game and the file, joined by an underscore, and hold the bytes
    // the files had before the import.
    EXPECT_EQ(ImportBackupName(kNumbers3, kTousen3FileName), "NUMBERS3_Tousen.Dat");
    EXPECT_EQ(Bytes(backup / "NUMBERS3_Tousen.Dat"), resultsBefore);
    EXPECT_EQ(Bytes(backup / "NUMBERS3_Tyusen.Dat"), calendarBefore);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    // Only the backup folder and the two data files remain, so no staging file is left.
    EXPECT_EQ(names, (std::vector<std::string>{"Import_Backup", "Tousen.Dat", "Tyusen.Dat"}));

    // NUMBERS4 into the same folder: its result file did not exist, so only the
    // calendar has a backup, next to the NUMBERS3 ones.
    const ImportPlan four =
        PlanImport(kNumbers4, "7,2024/01/15,1234,1,2,3,4\n", Load(folder, kNumbers4), false);
    ASSERT_EQ(four.gapsFilled, 6);
    ASSERT_FALSE(ApplyImport(folder, kNumbers4, four));
    // The NUMBERS4 import replaces the calendar the NUMBERS3 import wrote, so its backup holds
    // that plan's calendar; the earlier NUMBERS3 backup is left as it was.
    EXPECT_EQ(Bytes(backup / "NUMBERS4_Tyusen.Dat"), PackTyusenFile(plan.calendar));
    EXPECT_FALSE(std::filesystem::exists(backup / "NUMBERS4_Tousen4.Dat"));
    EXPECT_EQ(Bytes(backup / "NUMBERS3_Tousen.Dat"), resultsBefore);
    // Draw 7 sits at index 6; its seven-column line leaves the mini prize 0.
    EXPECT_EQ(Load(folder, kNumbers4).TousenTable[6], Result(7, "2024-01-15", 1234, 1, 2, 3, 4, 0));
}

TEST_F(CsvImport, NothingIsWrittenWhenAFileCannotBeReplaced) {
    // Each pass blocks one data file with a directory of the same name in a fresh folder, so
    // ApplyImport fails with is_a_directory.
    for (const char* blocked : {"Tousen.Dat", "Tyusen.Dat"}) {
        SCOPED_TRACE(blocked);
        TempFolder other;
        WriteExistingState(other);
        std::filesystem::remove(other.Path() / blocked);
        std::filesystem::create_directory(other.Path() / blocked);
        const DataFolder otherFolder(other.Path());
        // The file that is not blocked, whose bytes must survive the failed apply.
        const auto before = std::string(blocked) == "Tousen.Dat" ? other.Read("Tyusen.Dat")
                                                                 : other.Read("Tousen.Dat");

        const ImportPlan plan = PlanImport(kNumbers3, Fixture("numbers3-utf8.csv"),
                                           Load(otherFolder, kNumbers3), false);
        ASSERT_TRUE(plan.HasUsableLine());
        EXPECT_EQ(ApplyImport(otherFolder, kNumbers3, plan),
                  std::make_error_code(std::errc::is_a_directory));

        EXPECT_EQ(std::string(blocked) == "Tousen.Dat" ? other.Read("Tyusen.Dat")
                                                       : other.Read("Tousen.Dat"),
                  before);
        // The directory stays empty and the other file unchanged, so a failure on either file
        // writes neither.
        EXPECT_TRUE(std::filesystem::is_empty(other.Path() / blocked));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(other.Path()), {}),
                  2);  // no backup, no staged file
    }
}

// A history whose records carry their calendar dates, with results missing in
// the middle and at the end.
SampleHistory RoundTripHistory() {
    // Three hundred sample draws with the calendar sized to 310 entries. Draws 1, 11 and 150 lose
    // their results but keep their dates, and draws 301 to 303 are appended without results, so
    // the calendar runs past the last record.
    SampleHistory history = MakeSampleHistory(SampleOptionsForDraws(300, 5));
    history.calendar.resize(310);
    for (const int draw : {1, 11, 150}) {
        history.numbers3[draw - 1] =
            NotRegisteredRecord(static_cast<std::int16_t>(draw), history.calendar[draw - 1]);
        history.numbers4[draw - 1] =
            NotRegisteredRecord(static_cast<std::int16_t>(draw), history.calendar[draw - 1]);
    }
    for (int draw = 301; draw <= 303; ++draw) {
        history.numbers3.push_back(
            NotRegisteredRecord(static_cast<std::int16_t>(draw), history.calendar[draw - 1]));
        history.numbers4.push_back(
            NotRegisteredRecord(static_cast<std::int16_t>(draw), history.calendar[draw - 1]));
    }
    return history;
}

TEST(CsvRoundTrip, ExportImportIntoAnEmptyFolderExportsTheSameBytes) {
    TempFolder source, target;
    ASSERT_FALSE(WriteSampleHistory(DataFolder(source.Path()), RoundTripHistory()));
    for (const GameKind kind : {kNumbers3, kNumbers4}) {
        SCOPED_TRACE(kind);
        const std::string name(ResultFileName(kind));
        const std::string exported = ExportCsv(kind, Load(DataFolder(source.Path()), kind));
        // rfind at position 0 is a starts-with check: the header, then draw 1 exported with its
        // date, an empty number and zero prizes.
        ASSERT_EQ(exported.rfind(std::string(kCsvHeader) + "\n1,1994/10/07,,0,0,0,0,0\n", 0), 0u);

        const ImportPlan plan =
            PlanImport(kind, exported, Load(DataFolder(target.Path()), kind), false);
        EXPECT_TRUE(plan.problems.empty());
        ASSERT_FALSE(ApplyImport(DataFolder(target.Path()), kind, plan));
        // Nothing to back up in the empty folder; then the calendar the first import wrote.
        EXPECT_EQ(std::filesystem::exists(target.Path() / "Import_Backup"), kind == kNumbers4);
        EXPECT_EQ(ExportCsv(kind, Load(DataFolder(target.Path()), kind)), exported);
        // The imported result file is byte-identical to the source one.
        EXPECT_EQ(target.Read(name), source.Read(name));
    }
    // The calendar up to the last record.
    const auto calendar = source.Read("Tyusen.Dat");
    // At eight bytes per entry, the target calendar holds only the 303 dates up to the last
    // record, not the source's trailing dates.
    EXPECT_EQ(target.Read("Tyusen.Dat"), std::vector(calendar.begin(), calendar.begin() + 303 * 8));
}

TEST(CsvRoundTrip, ImportingAnExportIntoItsOwnFolderChangesNothing) {
    TempFolder temp;
    const DataFolder folder(temp.Path());
    const SampleHistory history = RoundTripHistory();
    ASSERT_FALSE(WriteSampleHistory(folder, history));
    const auto calendar = temp.Read("Tyusen.Dat");
    for (const GameKind kind : {kNumbers3, kNumbers4}) {
        const std::string name(ResultFileName(kind));
        const auto results = temp.Read(name);
        for (const bool overwrite : {false, true}) {
            SCOPED_TRACE(testing::Message() << kind << (overwrite ? " overwrite" : ""));
            const LotteryTables tables = Load(folder, kind);
            const ImportPlan plan = PlanImport(kind, ExportCsv(kind, tables), tables, overwrite);
            EXPECT_TRUE(plan.problems.empty());
            // The 297 registered draws are kept; the six not-registered lines, for draws 1, 11,
            // 150 and 301 to 303, count in none of the counters.
            EXPECT_EQ(plan.kept, 300 - 3);
            EXPECT_EQ(plan.added + plan.overwritten + plan.gapsFilled + plan.calendarAdded, 0);
            ASSERT_FALSE(ApplyImport(folder, kind, plan));
            // The files are unchanged byte for byte, with overwrite as well.
            EXPECT_EQ(temp.Read(name), results);
            EXPECT_EQ(temp.Read("Tyusen.Dat"), calendar);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "Import_Backup"));  // nothing was replaced
}

TEST(CsvExport, SameTextAsTheRecordsSay) {
    LotteryTables tables;
    // Draw 2 has an infinite date and number -1, draw 3 has a negative prize, and the fourth
    // record lies past TousenCount.
    tables.TousenTable = {Result(1, "2024-01-04", 7, 1234567, 0, 0, 0, 8900),
                          {2, std::numeric_limits<double>::infinity(), -1, 0, 0, 0, 0, 0},
                          Result(3, "2024-01-09", 999, -5, 0, 0, 0, 0),
                          TousenRecord{}};
    tables.TousenCount = 3;
    // Only the first three records appear. Draw 2 gets empty date and number fields, the negative
    // prize is written as is, and number 7 is padded to three digits.
    EXPECT_EQ(ExportCsv(kNumbers3, tables),
              std::string(kCsvHeader) +
                  "\n1,2024/01/04,007,1234567,0,0,0,8900\n2,,,0,0,0,0,0\n"
                  "3,2024/01/09,999,-5,0,0,0,0\n");
    // NUMBERS4 pads the same number to four digits.
    EXPECT_EQ(ExportCsv(kNumbers4, tables).substr(kCsvHeader.size() + 1, 29),
              "1,2024/01/04,0007,1234567,0,0");
    // With no records, the output is the header line alone.
    EXPECT_EQ(ExportCsv(kNumbers3, LotteryTables{}), std::string(kCsvHeader) + "\n");
}

TEST(TextEncoding, Utf8ValidityAndCodePage932) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    // The rejected byte strings are forms that strict UTF-8 forbids, a sequence cut short, and the
    // code page 932 bytes decoded below.
    const Case cases[] = {
        {"", true},
        {"abc", true},
        {"回数", true},
        {"\xEF\xBD\xBD", true},
        {"\xC0\xAF", false},
        {"\xE0\x80\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xE5\x9B", false},
        {"\x89\xF1", false},
        {"\xBD\xC4\xDA\xB0\xC4", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;

    EXPECT_EQ(Cp932ToUtf8("\x89\xf1\x90\x94"), "回数");
    EXPECT_EQ(Cp932ToUtf8("\xbd\xc4\xda\xb0\xc4"), "ｽﾄﾚｰﾄ");
    EXPECT_EQ(Cp932ToUtf8("abc,123"), "abc,123");
    // Bytes that do not form a code page 932 character give no result rather than a partial
    // string.
    EXPECT_EQ(Cp932ToUtf8("\x81\x20"), std::nullopt);
    EXPECT_EQ(Cp932ToUtf8("\x89"), std::nullopt);  // cut off in a character

    // And back: what code page 932 holds returns as it was; what it cannot hold
    // (an emoji) or text that is not UTF-8 gives nothing.
    for (const char* text : {"回数", "ｽﾄﾚｰﾄ", "第6401回 ９０，０００円\r\n", ""})
        EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(text).value_or("?")), text) << text;
    EXPECT_EQ(Utf8ToCp932("\xF0\x9F\x8E\xB2"), std::nullopt);
    EXPECT_EQ(Utf8ToCp932("\xC0\xAF"), std::nullopt);
}

}  // namespace

// Hostile files: a huge line, a flood of bad lines, control characters and long
// fields in the reasons, UTF-16 text, an impossible time of day.
TEST_F(CsvImport, HostileInputStaysBoundedAndShowsItselfEscaped) {
    // Each case puts one bad line before this good draw 3 line, so every case also shows that
    // reading goes on after the bad line.
    const std::string ok = ",047,1,2,3,4,5\n";
    const std::string good = "3,2024/01/09" + ok;
    struct Case {
        std::string text;
        int line;            // of the first rejected line
        const char* reason;  // its reason
    };
    const Case cases[] = {
        {std::string(10'000'000, ',') + "\n" + good, 1, "longer than 1024 bytes"},
        {std::string(1025, '9') + "\r\n" + good, 1, "longer than 1024 bytes"},
        {"3,\"2024/01/09\n" + std::string(600, ' ') + "\n" + std::string(600, ' ') + "\n" + good, 1,
         "a quoted field is not closed"},
        {"1,\x1B[2J\x07\xC2\x9B" "X,047,1,2,3,4,5\n" + good, 1,
         "'\\x1B[2J\\x07\\u009BX' is not a date (yyyy/mm/dd or yyyy-mm-dd)"},
        {"1,2024/01/04,1" + std::string(500, '2') + ",1,2,3,4,5\n" + good, 1,
         "winning number '122222222222222222222222...' must have 3 digits"},
        {"1" + std::string(900, '0') + "1,2024/01/04,047,1,2,3,4,5\n" + good, 1,
         "draw number 100000000000000000000000... is outside 1 to 32767"},
        {"1,2024/01/04 25:99,047,1,2,3,4,5\n" + good, 1,
         "'2024/01/04 25:99' is not a date (yyyy/mm/dd or yyyy-mm-dd)"},
        {"1,2024/01/04 23:60:00,047,1,2,3,4,5\n" + good, 1,
         "'2024/01/04 23:60:00' is not a date (yyyy/mm/dd or yyyy-mm-dd)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const ImportPlan plan = PlanImport(kNumbers3, c.text, current, false);
        ASSERT_EQ(plan.problems.size(), 1u);
        EXPECT_EQ(plan.rejected, 1);
        EXPECT_EQ(plan.problems[0].line, c.line);
        EXPECT_EQ(plan.problems[0].reason, c.reason);
        EXPECT_EQ(plan.added, 1);  // the good line after it
        EXPECT_EQ(plan.records.back().Number, 47);
    }

    // Only the first rejected lines are listed; all are counted.
    std::string flood;
    for (int i = 0; i < 5000; ++i) flood += "x,2024/01/09" + ok;
    const ImportPlan many = PlanImport(kNumbers3, flood + good, current, false);
    // The list stops at kListedProblems and holds the first rejected lines, while rejected counts
    // all 5000.
    EXPECT_EQ(many.problems.size(), kListedProblems);
    EXPECT_EQ(many.rejected, 5000);
    EXPECT_EQ(many.problems.back().line, static_cast<int>(kListedProblems));
    EXPECT_EQ(many.added, 1);

    // UTF-16 text, with or without a byte-order mark, is refused as a whole.
    const std::string utf16le("\xFF\xFE" "3\0,\0" "2\0", 8), bare("3\0,\0" "2\0", 6),
        utf16be("\xFE\xFF\0" "3\0,", 6);
    for (const std::string& text : {utf16le, bare, utf16be}) {
        const ImportPlan plan = PlanImport(kNumbers3, text + good, current, false);
        EXPECT_EQ(plan.refused, "UTF-16 text; save it as UTF-8 or code page 932");
        EXPECT_FALSE(plan.HasUsableLine());
        EXPECT_TRUE(plan.problems.empty());
    }
}
