/*
 * Checks CheckNumbers, which scores played numbers against a range of recorded draws. It reports
 * hits, draws with a result, winnings, cost and corrupt records. WithPrizes gives every draw a
 * different prize for each class, and PrizeOf mirrors the classes that can be paid. The expected
 * hits and totals are rebuilt draw by draw from a table of what each played number should earn.
 * The file also checks the prize names and captions, SplitNumberList's separators, and that
 * IsCorruptRecord draws are skipped but counted.
 */
#include <gtest/gtest.h>

#include "History.h"
#include "NumberCheck.h"

using namespace digitrove;

namespace {

// Winning numbers with prizes that tell the classes apart: straight 90000 + k,
// box 15000 + k, mini 9000 + k for draw k.
LotteryTables WithPrizes(const std::vector<int>& numbers) {
    // Draw k is stored at TousenTable[k - 1].
    LotteryTables tables = HistoryOf(numbers);
    for (int k = 1; k <= tables.TousenCount; ++k) {
        TousenRecord& r = tables.TousenTable[static_cast<std::size_t>(k) - 1];
        r.Straight = 90000 + k;
        r.Box = 15000 + k;
        // The set prizes also get values of their own, so paying one of them would match no
        // expected prize.
        r.SetStraight = 52000 + k;
        r.SetBox = 7500 + k;
        r.Mini = 9000 + k;
    }
    return tables;
}

// Lists the prize class the test expects a played number to receive, in the order used to index
// the prize names below.
enum class Paid { None, Straight, Box, Mini };

// Mirrors WithPrizes for the classes that can be paid; None gives 0.
std::int64_t PrizeOf(Paid paid, int draw) {
    switch (paid) {
        case Paid::Straight:
            return 90000 + draw;
        case Paid::Box:
            return 15000 + draw;
        case Paid::Mini:
            return 9000 + draw;
        case Paid::None:
            break;
    }
    return 0;
}

TEST(CheckNumbers, EachKindOfHitPaysOneClassAndTheTotalsAddUp) {
    struct Draw {
        int winning;
        Paid for123;  // what the number 123 is paid on this draw
        Paid for905;  // and 905
    };
    // A mini hit matches the last two digits: 923 and 23 for 123, and 5 (read as 005) for 905. A
    // box hit is the same digits in another order: 312 for 123 and 509 for 905.
    const Draw draws[] = {
        {123, Paid::Straight, Paid::None},  // straight, box and mini at once: the straight prize
                                            // only
        {312, Paid::Box, Paid::None},
        {923, Paid::Mini, Paid::None},
        {456, Paid::None, Paid::None},
        {-1, Paid::None, Paid::None},  // no result: no draw, no cost
        {23, Paid::Mini, Paid::None},
        {509, Paid::None, Paid::Box},
        {5, Paid::None, Paid::Mini},
        {905, Paid::None, Paid::Straight},
    };
    std::vector<int> numbers;
    for (const auto& d : draws) numbers.push_back(d.winning);
    const LotteryTables tables = WithPrizes(numbers);

    struct Range {
        int first, last;
    };
    // The range -5 to 100 clamps to draws 1 to 9. The range 5 to 5 holds only the draw with no
    // result, and 4 to 2 is empty.
    for (const Range range : {Range{-5, 100}, Range{2, 3}, Range{6, 9}, Range{5, 5}, Range{4, 2}}) {
        SCOPED_TRACE(testing::Message() << range.first << " to " << range.last);
        const CheckReport report =
            CheckNumbers(kNumbers3, tables, {123, 905}, range.first, range.last);

        std::vector<std::pair<int, int>> expectedHits;  // draw, played
        std::int64_t won = 0;
        int withResult = 0;
        // The expected loop clamps the range to 1 through the nine draws, as CheckNumbers is
        // expected to.
        for (int k = std::max(range.first, 1); k <= std::min<int>(range.last, std::size(draws));
             ++k) {
            const Draw& d = draws[k - 1];
            // Only draws with a result count toward draws and cost.
            withResult += d.winning >= 0;
            for (const auto& [played, paid] :
                 {std::pair{123, d.for123}, std::pair{905, d.for905}}) {
                if (paid == Paid::None) continue;
                expectedHits.emplace_back(k, played);
                won += PrizeOf(paid, k);
            }
        }
        // ASSERT stops here so that the loop below never reads past the hits. Hits are expected in
        // draw order, with 123 before 905 within a draw.
        ASSERT_EQ(report.hits.size(), expectedHits.size());
        for (std::size_t i = 0; i < expectedHits.size(); ++i) {
            const CheckHitRow& row = report.hits[i];
            const Draw& d = draws[row.draw - 1];
            EXPECT_EQ(row.draw, expectedHits[i].first);
            EXPECT_EQ(row.played, expectedHits[i].second);
            EXPECT_EQ(row.winning, d.winning);
            EXPECT_EQ(row.date, tables.TousenTable[static_cast<std::size_t>(row.draw) - 1].TDate);
            const Paid paid = row.played == 123 ? d.for123 : d.for905;
            EXPECT_EQ(row.prize, PrizeOf(paid, row.draw));
            // Indexed by Paid, so None maps to the empty name.
            const char* const names[] = {"", "straight", "box", "mini"};
            EXPECT_EQ(PaidPrizeName(row.paid), names[static_cast<int>(paid)]);
            EXPECT_EQ(row.straight, paid == Paid::Straight);
            if (paid == Paid::Box) {
                EXPECT_TRUE(row.box && !row.straight);
            }
            if (paid == Paid::Mini) {
                EXPECT_TRUE(row.mini && !row.box && !row.straight);
            }
        }
        EXPECT_EQ(report.draws, withResult);
        EXPECT_EQ(report.won, won);
        // Each draw with a result costs 200 for each of the two played numbers.
        EXPECT_EQ(report.cost, 200 * 2 * withResult);
    }

    // The straight hit also counts as box and mini, yet is paid once.
    const CheckReport first = CheckNumbers(kNumbers3, tables, {123}, 1, 1);
    ASSERT_EQ(first.hits.size(), 1u);
    // A straight hit also sets the box and mini flags, yet only the straight prize 90001 is won.
    EXPECT_TRUE(first.hits[0].straight && first.hits[0].box && first.hits[0].mini);
    EXPECT_EQ(first.won, 90001);
}

TEST(CheckNumbers, Numbers4AndTheNumbersThatCount) {
    // Draw 3's number 7 reads as 0007 in NUMBERS4.
    const LotteryTables tables = WithPrizes({1234, 4321, 7, 1122});
    // 1234: straight on draw 1, box on draw 2; 7000 boxes 0007; 2211 boxes 1122; no mini in
    // NUMBERS4.
    const CheckReport report = CheckNumbers(kNumbers4, tables, {1234, 7000, 2211, 234}, 1, 4);
    // 234 never hits, since 0234 is neither 1234 nor one of its orderings.
    ASSERT_EQ(report.hits.size(), 4u);
    const std::pair<int, std::int64_t> expected[] = {
        {1, 90001}, {2, 15002}, {3, 15003}, {4, 15004}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(report.hits[i].draw, expected[i].first);
        EXPECT_EQ(report.hits[i].prize, expected[i].second);
        EXPECT_FALSE(report.hits[i].mini);
    }
    EXPECT_EQ(report.won, 90001 + 15002 + 15003 + 15004);
    // Four played numbers over four draws at 200 each.
    EXPECT_EQ(report.cost, 200 * 4 * 4);

    // A number outside the game never hits and costs nothing; a repeated one is a second ticket.
    const CheckReport odd = CheckNumbers(kNumbers3, WithPrizes({47}), {1047, -1, 47, 47}, 1, 1);
    // 1047 and -1 are outside NUMBERS3, so only the two 47s play, and each wins the straight prize
    // of draw 1.
    EXPECT_EQ(odd.hits.size(), 2u);
    EXPECT_EQ(odd.won, 2 * 90001);
    EXPECT_EQ(odd.cost, 200 * 2);

    // The slot after the last record reads as number 0; it lies outside every range.
    const CheckReport past = CheckNumbers(kNumbers3, WithPrizes({47}), {0}, 1, 2);
    EXPECT_TRUE(past.hits.empty());
    // Only the one recorded draw counts, even though the range reaches draw 2.
    EXPECT_EQ(past.draws, 1);
}

TEST(CheckNumbers, PaidPrizeNamesInBothLanguages) {
    struct Case {
        PaidPrize paid;
        const char* name;
        const char* caption;
    };
    const Case cases[] = {{PaidPrize::Straight, "straight", "ストレート"},
                          {PaidPrize::Box, "box", "ボックス"},
                          {PaidPrize::Mini, "mini", "ミニ"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PaidPrizeName(c.paid), c.name);
        EXPECT_EQ(PaidPrizeCaption(c.paid), c.caption);
    }
}

// Items are separated by commas (ASCII, full-width or ideographic) or by blanks, including tabs,
// line breaks and the ideographic space. Full-width digits become ASCII. A comma with only blanks
// around it still leaves an empty item, while runs of blanks count as one separator. Other text,
// such as 12a;3 or kanji numerals, is kept as it is.
TEST(SplitNumberList, CommasOrBlanksBetweenTheNumbers) {
    struct Case {
        const char* text;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"", {}},
        {" \t ", {}},
        {"123", {"123"}},
        {"123,456", {"123", "456"}},
        {"123 456", {"123", "456"}},
        {"  123 ,\t456  ", {"123", "456"}},
        {"123\n456\r\n789", {"123", "456", "789"}},
        {"123、456，789", {"123", "456", "789"}},
        {"１２３　４５６", {"123", "456"}},
        {"123,,456", {"123", "", "456"}},
        {"123, ,456", {"123", "", "456"}},
        {"123,", {"123", ""}},
        {",123", {"", "123"}},
        {",", {"", ""}},
        {"12a;3 x", {"12a;3", "x"}},
        {"一二三", {"一二三"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitNumberList(c.text), c.items);
    }
}

}  // namespace

// Corrupt records are never scored: each is left out and counted.
TEST(NumberCheckCorrupt, CorruptRecordsAreLeftOutAndCounted) {
    // Each case damages draw 2 in one way: a number outside the game, a negative number, a Kaisu
    // of another draw, or a negative box prize.
    struct Case {
        GameKind kind;
        int number;
        int kaisu;  // 0: the slot's own draw
        std::int32_t box;
    };
    const Case cases[] = {
        {kNumbers3, 10000, 0, 15002},  // scored as a box hit on 000 before
        {kNumbers3, 1000, 0, 15002},
        {kNumbers3, -2, 0, 15002},
        {kNumbers4, 10000, 0, 15002},
        {kNumbers3, 0, 7, 15002},       // Kaisu of another draw
        {kNumbers3, 0, 0, -19327352},   // a negative prize
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Draw 2 holds 000, so the played 0 would be a straight hit there if the record were
        // sound.
        LotteryTables tables = WithPrizes({123, 0, 456});
        TousenRecord& r = tables.TousenTable[1];
        r.Number = static_cast<std::int16_t>(c.number);
        // A kaisu of 0 leaves the record's own draw number in place.
        if (c.kaisu) r.Kaisu = static_cast<std::int16_t>(c.kaisu);
        r.Box = c.box;
        EXPECT_TRUE(IsCorruptRecord(c.kind, r, 2));
        const CheckReport report = CheckNumbers(c.kind, tables, {0}, 1, 3);
        EXPECT_TRUE(report.hits.empty());
        EXPECT_EQ(report.won, 0);
        // Only draws 1 and 3 count, and neither matches 0.
        EXPECT_EQ(report.draws, 2);
        EXPECT_EQ(report.corrupt, 1);
        EXPECT_EQ(report.firstCorrupt, 2);
    }
    // The untouched tables serve as the baseline: draw 2 is not corrupt, and 0 hits it once.
    const LotteryTables sound = WithPrizes({123, 0, 456});
    EXPECT_FALSE(IsCorruptRecord(kNumbers3, sound.TousenTable[1], 2));
    EXPECT_EQ(CheckNumbers(kNumbers3, sound, {0}, 1, 3).hits.size(), 1u);
}
