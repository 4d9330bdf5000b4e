/*
 * Exercises the reading of results text pasted from web pages and spreadsheets. This covers single
 * values such as Western or era dates, draw numbers and prize amounts, column captions, and
 * guessing the game from the width of the winning numbers. It also covers header handling and
 * whole imports planned with PlanImport and written with ApplyImport. Plans are built against
 * existing tables, either empty or holding a calendar, and report records, calendar days, counters
 * and problems per line. A round trip checks that an exported history re-imports to the same file
 * bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CsvHistory.h"
#include "LotteryFiles.h"
#include "OleDate.h"
#include "ResultsText.h"
#include "CsvFixtures.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// Loads the calendar and then one game's results from the folder, sizing the results table by the
// file.
LotteryTables Load(const DataFolder& folder, GameKind kind) {
    LotteryTables tables;
    tables.LoadCalendar(folder);
    tables.LoadResults(folder, kind, TableSizing::FileSize);
    return tables;
}

// Builds an expected record in field order: draw, draw date, winning number, then the straight,
// box, set straight, set box and mini prizes. The draw and the number are narrowed to 16 bits.
TousenRecord Result(int draw, const char* date, int number, std::int32_t straight, std::int32_t box,
                    std::int32_t setStraight, std::int32_t setBox, std::int32_t mini) {
    return {static_cast<std::int16_t>(draw), Day(date), static_cast<std::int16_t>(number), straight, box,
            setStraight, setBox, mini};
}

TEST(ResultsTextValues, DatesErasDrawNumbersAndPrizesAsPeopleWriteThem) {
    struct DateCase {
        const char* text;
        const char* date;  // empty: not a date
        const char* why = "";
    };
    // Dates may use a slash, hyphen or full stop, and one- or two-digit months and days. They may
    // also use Japanese year, month and day marks with a weekday, full-width digits, a midnight
    // time, or Reiwa or Heisei era names or their initials in either case, including the
    // first-year form. Only a date outside its era's span sets the reason; other refused texts
    // leave it empty.
    const DateCase dates[] = {
        {"2026/12/18", "2026-12-18"},
        {"2026-12-18", "2026-12-18"},
        {"2026.12.18", "2026-12-18"},
        {"2026/1/5", "2026-01-05"},
        {"2026年12月18日", "2026-12-18"},
        {"2026年1月5日(月)", "2026-01-05"},
        {"２０２６年１２月１８日", "2026-12-18"},
        {"2026/12/18 0:00:00", "2026-12-18"},
        {"令和8年12月18日", "2026-12-18"},
        {"令和元年5月1日", "2019-05-01"},
        {"R8.12.18", "2026-12-18"},
        {"r8.12.18", "2026-12-18"},
        {"R8/12/18", "2026-12-18"},
        {"Ｒ８．１２．１８", "2026-12-18"},
        {"平成6年10月7日", "1994-10-07"},
        {"H6.10.7", "1994-10-07"},
        {"h31.4.30", "2019-04-30"},
        {"平成元年1月8日", "1989-01-08"},
        {"H31.5.1", "", "Heisei runs from 1989/01/08 to 2019/04/30"},
        {"平成元年1月7日", "", "Heisei runs from 1989/01/08 to 2019/04/30"},
        {"令和元年4月30日", "", "Reiwa runs from 2019/05/01 on"},
        {"2026/02/30", ""},
        {"2026/12-18", ""},
        {"18/12/2026", ""},
        {"2026年12月18", ""},
        {"R.12.18", ""},
        {"S60.1.1", ""},
        {"2026/12/18 25:00", ""},
        {"", ""},
    };
    for (const auto& c : dates) {
        SCOPED_TRACE(c.text);
        std::string why;
        const auto date = ReadDateText(c.text, &why);
        if (*c.date) {
            EXPECT_EQ(date, Day(c.date));
        } else {
            // The streamed message is evaluated only when the expectation fails, so the optional
            // is dereferenced only when it unexpectedly holds a date.
            EXPECT_FALSE(date.has_value()) << FormatOleDate(*date);
        }
        EXPECT_EQ(why, c.why);
    }

    struct NumberCase {
        const char* text;
        std::optional<std::int64_t> value;
    };
    // Draw numbers may carry draw marks before and after, spaces or full-width digits. Unlike
    // prizes, they refuse thousands separators and trailing text.
    const NumberCase draws[] = {
        {"8309", 8309}, {"第8309回", 8309}, {"8309回", 8309}, {"第 8309 回", 8309},
        {"８３０９", 8309}, {"第８３０９回", 8309}, {"8,309", std::nullopt},
        {"第8309", 8309}, {"回", std::nullopt}, {"8309x", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : draws) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadDrawText(c.text), c.value);
    }
    // Prizes accept separators in groups of three, a yen mark before or a yen word after, and
    // full-width forms; the words for none and the dash forms read 0. A broken group such as
    // 90,00, a sign, a fraction, a bare currency word or another currency is refused.
    const NumberCase prizes[] = {
        {"90000", 90000},          {"90,000", 90000},         {"90,000円", 90000},
        {"90,000 円", 90000},      {"９０，０００円", 90000}, {"¥90,000", 90000},
        {"￥90,000", 90000},       {"1,093,200円", 1093200},  {"該当なし", 0},
        {"なし", 0},               {"-", 0},                  {"ー", 0},
        {"－", 0},                 {"９０，０００", 90000},   {"90,00", std::nullopt},
        {"-5", std::nullopt},      {"12.5", std::nullopt},    {"円", std::nullopt},
        {"90000ドル", std::nullopt},
    };
    for (const auto& c : prizes) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadPrizeText(c.text), c.value);
    }
}

TEST(ResultsTextCaptions, JapaneseAndEnglishCaptionsAndTheAmountOfAPrize) {
    using C = ResultColumn;
    struct Case {
        const char* caption;
        ResultColumn column;
        bool amount;
    };
    // A caption names a column and whether it holds an amount of money. Captions for winner
    // counts, weekdays, a bare set caption or notes map to no column, so those columns are passed
    // over.
    const Case cases[] = {
        {"回号", C::Draw, false},           {"回別", C::Draw, false},
        {"回", C::Draw, false},             {"回数", C::Draw, false},
        {"Draw No", C::Draw, false},        {"round", C::Draw, false},
        {"抽せん日", C::Date, false},       {"抽選日", C::Date, false},
        {"日付", C::Date, false},           {"抽選年月日", C::Date, false},
        {"DATE", C::Date, false},           {"当せん番号", C::Number, false},
        {"当選番号", C::Number, false},     {"当せん数字", C::Number, false},
        {"Winning_Number", C::Number, false}, {"ストレート", C::Straight, false},
        {"ｽﾄﾚｰﾄ", C::Straight, false},      {"ボックス", C::Box, false},
        {"セット(ストレート)", C::SetStraight, false}, {"セット（ストレート）", C::SetStraight, false},
        {"ｾｯﾄ ｽﾄﾚｰﾄ", C::SetStraight, false}, {"set-straight", C::SetStraight, false},
        {"セット（ボックス）", C::SetBox, false}, {"set_box", C::SetBox, false},
        {"ミニ", C::Mini, false},           {"Mini", C::Mini, false},
        {"ストレート 当せん金額", C::Straight, true}, {"ストレート金額", C::Straight, true},
        {"ボックス(円)", C::Box, true},     {"セット（ボックス） 当せん金額", C::SetBox, true},
        {"straight prize", C::Straight, true}, {"Box payout", C::Box, true},
        {"ストレート 口数", C::None, false}, {"ミニ口数", C::None, false},
        {"straight winners", C::None, false}, {"曜日", C::None, false},
        {"セット", C::None, false},         {"備考", C::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const CaptionMeaning meaning = ReadCaption(c.caption);
        EXPECT_EQ(meaning.column, c.column);
        EXPECT_EQ(meaning.amount, c.amount);
    }
}

// Each fixture imported into an empty folder, record by record: the history
// begins at draw 6401, the draws before it have neither a result nor a date.
TEST(ResultsTextFixtures, ResultsPagesAndSpreadsheetsImportRecordByRecord) {
    struct Case {
        const char* fixture;
        GameKind kind;
        std::vector<TousenRecord> records;  // draws 6401 on
        std::vector<ImportProblem> problems;
    };
    const Case cases[] = {
        {"numbers4-results-page.tsv",  // tabs, UTF-8, winner counts and weekdays passed over
         kNumbers4,
         {Result(6401, "2024-12-02", 472, 1093200, 45500, 569300, 22700, 0),
          Result(6402, "2024-12-03", 9138, 812400, 33800, 423100, 16900, 0),
          Result(6403, "2024-12-04", 7777, 1210000, 0, 0, 0, 0),
          NotRegisteredRecord(6404, kNoDrawDate),
          Result(6405, "2024-12-06", 3058, 978600, 40700, 509600, 20300, 0)},
         {{5, "winning number '12a4' must have 4 digits"}}},
        {"numbers3-japanese-cp932.csv",  // code page 932, CR LF, era dates, the date first
         kNumbers3,
         {Result(6401, "2024-12-02", 47, 92400, 15400, 53900, 7700, 9200),
          Result(6402, "2024-12-03", 559, 91800, 30600, 61200, 15300, 9100),
          Result(6403, "2024-12-04", 333, 88000, 0, 0, 0, 8800),
          NotRegisteredRecord(6404, kNoDrawDate),
          Result(6405, "2024-12-06", 980, 101500, 16900, 59200, 8400, 0)},
         {{5, "'H31.5.7' is not a date of its era: Heisei runs from 1989/01/08 to 2019/04/30"}}},
        {"numbers3-cr.csv",  // CR line ends, English captions in another order, a note column
         kNumbers3,
         {Result(6401, "2024-12-02", 512, 93100, 15500, 54300, 7700, 9300),
          Result(6402, "2024-12-03", 860, 89400, 14900, 52100, 7400, 8900)},
         {{4, "a quoted field is not closed"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string text = Fixture(c.fixture);
        EXPECT_EQ(InferGameKind(text), c.kind);
        // Planned against empty tables, so every draw before the file's first one, 6401, must come
        // back as an unregistered record without a date.
        const ImportPlan plan = PlanImport(c.kind, text, LotteryTables{}, false);
        ASSERT_EQ(plan.records.size(), 6400 + c.records.size());
        for (int draw = 1; draw <= 6400; ++draw) {
            ASSERT_EQ(plan.records[static_cast<std::size_t>(draw) - 1],
                      NotRegisteredRecord(static_cast<std::int16_t>(draw), kNoDrawDate))
                << draw;
        }
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(plan.records[6400 + i], c.records[i]) << c.records[i].Kaisu;
            EXPECT_EQ(plan.calendar[6400 + i], c.records[i].TDate);
        }
        EXPECT_EQ(plan.calendar.size(), plan.records.size());
        const int registered = static_cast<int>(
            std::count_if(c.records.begin(), c.records.end(), [](const TousenRecord& r) { return r.IsRegistered(); }));
        EXPECT_EQ(plan.added, registered);
        EXPECT_EQ(plan.recognised, registered);
        EXPECT_EQ(plan.calendarAdded, registered);
        // Every record that is not registered counts as a filled gap; for the first fixture this
        // is 6400 + 5 - 4 = 6401.
        EXPECT_EQ(plan.gapsFilled, 6400 + static_cast<int>(c.records.size()) - registered);
        ASSERT_EQ(plan.problems.size(), c.problems.size());
        for (std::size_t i = 0; i < c.problems.size(); ++i) {
            EXPECT_EQ(plan.problems[i].line, c.problems[i].line);
            EXPECT_EQ(plan.problems[i].reason, c.problems[i].reason);
        }
    }
}

TEST(ResultsTextGame, TheWinningNumbersTellTheGame) {
    struct Case {
        std::string text;
        std::optional<GameKind> kind;
    };
    // The game follows the digit count of the winning numbers, three or four, leading zeros
    // included. A mix of both, five digits, or no winning number at all gives no game.
    const Case cases[] = {
        {"1,2024/01/04,047,1,2,3,4,5\n2,2024/01/05,123,1,2,3,4,5\n", kNumbers3},
        {"1,2024/01/04,0047,1,2,3,4\n", kNumbers4},
        {"回号\t当せん番号\n第1回\t1234\n第2回\t\n", kNumbers4},  // a draw without a result says nothing
        {"当せん番号,回号\n１２３,1\n", kNumbers3},
        {"1,2024/01/04,047,1,2,3,4,5\n2,2024/01/05,0047,1,2,3,4\n", std::nullopt},  // both
        {"draw,date,number\n", std::nullopt},                                       // no draw
        {"1,2024/01/04,12345,1,2,3,4,5\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(InferGameKind(c.text), c.kind);
    }
}

TEST(ResultsTextHeaders, AHeaderNamesItsColumnsAndItsLinesKeepToThem) {
    struct Case {
        std::string text;
        TousenRecord record;  // of draw 1 (Kaisu 0: nothing imported)
        std::string reason;   // of the last rejected line; empty: none
    };
    const TousenRecord none{};
    // Each text is one header or data layout, planned against a calendar that dates draw 1, so a
    // record read without a date takes the calendar's 2024-01-04. An expected draw of 0 stands for
    // a plan with no usable line.
    const Case cases[] = {
        // Only the draw and the number: the prizes read 0, the date is the calendar's.
        {"回号,当せん番号\n1,047\n", Result(1, "2024-01-04", 47, 0, 0, 0, 0, 0), ""},
        // A page that gives both winners and amounts: the amount is the prize.
        {"回,当選番号,ストレート,ストレート金額,ボックス口数,ボックス\n1,047,3口,90000,9,15000\n",
         Result(1, "2024-01-04", 47, 90000, 15000, 0, 0, 0), ""},
        // A title line above the header is refused; the header still counts.
        {"ナンバーズ3 当せん番号一覧\n回,当選番号\n1,047\n", Result(1, "2024-01-04", 47, 0, 0, 0, 0, 0),
         "neither a draw nor a known header"},
        // A header repeated between the draws is passed over.
        {"回,当選番号\n回,当選番号\n1,047\n", Result(1, "2024-01-04", 47, 0, 0, 0, 0, 0), ""},
        {"回,当選番号,曜日\n1\n", none, "2 to 3 columns expected as the header has them, found 1"},
        {"回,当選番号\n1,047,5\n", none, "2 columns expected as the header has them, found 3"},
        // Without a number column the header is not one; the line is read in the fixed order.
        {"回,日付\n1,2024/01/04,047,1,2,3,4,5\n", Result(1, "2024-01-04", 47, 1, 2, 3, 4, 5),
         "neither a draw nor a known header"},
    };
    LotteryTables current;
    current.TyusenDates = {Day("2024-01-04"), 0.0};
    current.TyusenCount = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ImportPlan plan = PlanImport(kNumbers3, c.text, current, false);
        if (c.record.Kaisu == 0) {
            EXPECT_FALSE(plan.HasUsableLine());
        } else {
            ASSERT_EQ(plan.records.size(), 1u);
            EXPECT_EQ(plan.records[0], c.record);
        }
        EXPECT_EQ(plan.problems.empty() ? std::string() : plan.problems.back().reason, c.reason);
    }
}

TEST(ResultsTextRoundTrip, AHistoryBegunLaterExportsImportsAndExportsTheSameBytes) {
    TempFolder source, target;
    const DataFolder from(source.Path()), to(target.Path());
    // The fixture starts at draw 6401, so applying it writes a history whose first 6400 draws are
    // empty.
    const ImportPlan first = PlanImport(kNumbers4, Fixture("numbers4-results-page.tsv"), LotteryTables{}, false);
    ASSERT_FALSE(ApplyImport(from, kNumbers4, first));
    const std::string exported = ExportCsv(kNumbers4, Load(from, kNumbers4));
    // The export must begin with the header and then draw 1 with an empty date and zero prizes, so
    // the empty draws are written rather than skipped.
    ASSERT_EQ(exported.rfind(std::string(kCsvHeader) + "\n1,,,0,0,0,0,0\n", 0), 0u);

    // Re-importing the export into the second, still empty folder must raise no problems, even for
    // the empty draws.
    const ImportPlan again = PlanImport(kNumbers4, exported, Load(to, kNumbers4), false);
    EXPECT_TRUE(again.problems.empty());
    ASSERT_FALSE(ApplyImport(to, kNumbers4, again));
    EXPECT_EQ(ExportCsv(kNumbers4, Load(to, kNumbers4)), exported);
    // Matching file bytes in both folders shows that the results and the calendar are written the
    // same way through either path.
    EXPECT_EQ(target.Read("Tousen4.Dat"), source.Read("Tousen4.Dat"));
    EXPECT_EQ(target.Read("Tyusen.Dat"), source.Read("Tyusen.Dat"));
}

}  // namespace
