/*
 * Checks conversions between civil dates and OLE day numbers, where 1899-12-30 is day 0. It also
 * checks weekdays, the formatting of whole and fractional values, which values count as dates, and
 * strict parsing of typed dates.
 */
#include <gtest/gtest.h>

#include <limits>

#include "OleDate.h"

using namespace digitrove;

namespace {

TEST(OleDate, KnownDays) {
    struct Case {
        CivilDate civil;
        double ole;
        int weekday;
    };
    // Both ends of the range are covered: 100-01-01 is day -657434 and 9999-12-31 is day 2958465.
    // Weekdays run from 0 on Sunday to 6 on Saturday, so 2000-01-01 gives 6.
    const Case cases[] = {
        {{1899, 12, 30}, 0.0, 6},      {{1899, 12, 29}, -1.0, 5},   {{1900, 1, 1}, 2.0, 1},
        {{2000, 1, 1}, 36526.0, 6},    {{2025, 1, 1}, 45658.0, 3},  {{2026, 12, 12}, 46368.0, 6},
        {{100, 1, 1}, -657434.0, 5},   {{9999, 12, 31}, 2958465.0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ole);
        EXPECT_EQ(OleDateFromCivil(c.civil), c.ole);
        EXPECT_EQ(CivilFromOleDate(c.ole), c.civil);
        EXPECT_EQ(Weekday(static_cast<std::int32_t>(c.ole)), c.weekday);
    }
}

TEST(OleDate, TimeOfDayAndValuesThatAreNotDates) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* text;
    };
    // A fraction is a time of day and is cut toward zero, so -0.5 formats as 1899/12/30 and not
    // the day before. A value one day past either end of the range, NaN, an infinity or 1e300
    // formats as empty text, and IsValidOleDate must agree.
    const Case cases[] = {
        {36526.75, "2000/01/01"}, {-1.25, "1899/12/29"}, {-0.5, "1899/12/30"},
        {2958465.99, "9999/12/31"}, {2958466.0, ""},     {-657435.0, ""},
        {std::numeric_limits<double>::quiet_NaN(), ""}, {inf, ""}, {-inf, ""}, {1e300, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatOleDate(c.value), c.text);
        EXPECT_EQ(IsValidOleDate(c.value), *c.text != '\0');
    }
    EXPECT_EQ(FormatOleDate(36526.0, '-'), "2000-01-01");
}

TEST(OleDate, ParsesOnlyRealDays) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // Only a year from 100 in four digits, two-digit months and days, one separator used twice and
    // no trailing text are read.
    const Case cases[] = {
        {"2000-01-01", 36526.0}, {"2000/01/01", 36526.0}, {"2024-02-29", 45351.0},
        {"2023-02-29", {}},      {"2024-13-01", {}},      {"2024-00-10", {}},
        {"2024-1-01", {}},       {"2024/01-01", {}},      {"abcd-ef-gh", {}},
        {"0099-12-31", {}},      {"", {}},                {"2024-01-01x", {}},
        {"+024-01-01", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDate(c.text), c.expected);
    }
}

}  // namespace
