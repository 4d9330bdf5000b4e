#include <gtest/gtest.h>

#include "LotteryTables.h"
#include "ResultEntry.h"

using namespace digitrove;

namespace {

// A calendar of three draws and no results yet.
LotteryTables ThreeDraws() {
    LotteryTables tables;
    tables.TyusenDates = {46001.0, 46002.0, 46003.0, 0.0};
    tables.TyusenCount = 3;
    tables.TousenTable.assign(1, TousenRecord{});
    tables.TousenCount = 0;
    return tables;
}

TEST(ResultEntry, PrizeTextsReadTheirLeadingNumber) {
    struct Case {
        const char* prize;
        EntryProblem problem;
        std::int32_t box;  // the registered box prize when there is no problem
    };
    const Case cases[] = {
        // Typed texts (digits and full stops): the leading digits and at most
        // one decimal point, rounded with halves to even.
        {"55.", EntryProblem::None, 55},
        {"5.5.5", EntryProblem::None, 6},
        {"4.5.9", EntryProblem::None, 4},
        {"12..", EntryProblem::None, 12},
        {".", EntryProblem::None, 0},
        {"..7", EntryProblem::None, 0},
        {".6", EntryProblem::None, 1},
        {" 1500 ", EntryProblem::None, 1500},
        {"", EntryProblem::None, 0},
        // Pasted texts with other characters keep their message.
        {"abc", EntryProblem::PrizeNotANumber, 0},
        {"12,000", EntryProblem::PrizeNotANumber, 0},
        {"-5", EntryProblem::PrizeNotANumber, 0},
        {"1 2", EntryProblem::PrizeNotANumber, 0},
        {"3000000000", EntryProblem::PrizeTooLarge, 0},
    };
    const LotteryTables tables = ThreeDraws();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prize);
        EntryInput input;
        input.kind = kNumbers3;
        input.draw = 2;
        input.number = "123";
        input.prizes[1] = c.prize;
        TousenRecord record;
        EXPECT_EQ(CheckEntry(input, tables, record), c.problem);
        if (c.problem != EntryProblem::None) continue;
        EXPECT_EQ(record, (TousenRecord{2, 46002.0, 123, 0, c.box, 0, 0, 0}));
    }
}

TEST(ResultEntry, WinningNumberKeepsItsOwnChecks) {
    struct Case {
        const char* number;
        EntryProblem problem;
    };
    // The winning number is still refused with two full stops or a full stop alone.
    const Case cases[] = {
        {"1.2.3", EntryProblem::NotANumber},
        {".", EntryProblem::NotANumber},
        {"12.", EntryProblem::None},
        {"", EntryProblem::NoNumber},
    };
    const LotteryTables tables = ThreeDraws();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EntryInput input;
        input.draw = 1;
        input.number = c.number;
        TousenRecord record;
        EXPECT_EQ(CheckEntry(input, tables, record), c.problem);
    }
}

}  // namespace
