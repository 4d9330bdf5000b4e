/*
 * Checks the find and stats commands end to end against a short, hand-written history, comparing
 * exact JSON and plain-text output. Each test first writes its history through the ShortHistoryCli
 * fixture: WriteShort for the six-draw history listed in the comments below, and Write({}, {}) for
 * empty histories. ExpectOutputs then runs each argument list and compares its standard output,
 * while Cli returns status, output and errors for the refusal checks. The expected values can be
 * traced by hand from the listed draws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShortHistoryCli.h"

using namespace digitrove;

namespace {

using FindStatsCliTest = ShortHistoryCli;

// Builds one JSON hit; the date is 2023/03/(15 + draw), so draw 1 gives 2023/03/16, the same dates
// the plain output shows.
std::string Hit(int draw, const char* number, const char* match) {
    return "{\"draw\":" + std::to_string(draw) + ",\"date\":\"2023/03/" + std::to_string(15 + draw) +
           "\",\"number\":\"" + number + "\",\"match\":\"" + match + "\"}";
}

// Straight 123 matches draws 1 and 4. With --box, 321 (draw 2) and 213 (draw 6) also match as box.
// "last" is the latest hit's draw, or null when there is none. A --first of -5 gives the same hits
// as starting at draw 1, and a range starting past draw 6 is empty. For game 4, 123 matches 0123
// because shorter numbers take leading zeros, while 9 in any order (0009) matches nothing.
TEST_F(FindStatsCliTest, FindJson) {
    WriteShort();
    ExpectOutputs({
        {{"find", "--game", "3", "--number", "123", "--json"},
         "{\"hits\":[" + Hit(1, "123", "straight") + "," + Hit(4, "123", "straight") + "],\"last\":4}\n"},
        {{"find", "--game", "3", "--number", "123", "--box", "--json"},
         "{\"hits\":[" + Hit(1, "123", "straight") + "," + Hit(2, "321", "box") + "," + Hit(4, "123", "straight") +
             "," + Hit(6, "213", "box") + "],\"last\":6}\n"},
        {{"find", "--game", "3", "--number", "321", "--box", "--first", "-5", "--last", "3", "--json"},
         "{\"hits\":[" + Hit(1, "123", "box") + "," + Hit(2, "321", "straight") + "],\"last\":2}\n"},
        {{"find", "--game", "3", "--number", "555", "--first", "5", "--last", "99", "--json"},
         "{\"hits\":[" + Hit(5, "555", "straight") + "],\"last\":5}\n"},
        {{"find", "--game", "3", "--number", "123", "--first", "7", "--last", "99", "--json"},
         "{\"hits\":[],\"last\":null}\n"},
        {{"find", "--game", "4", "--number", "0123", "--box", "--json"},
         "{\"hits\":[" + Hit(1, "0123", "straight") + "," + Hit(2, "3210", "box") + "," + Hit(4, "1230", "box") +
             "," + Hit(5, "0123", "straight") + "],\"last\":5}\n"},
        {{"find", "--game", "4", "--number", "123", "--json"},
         "{\"hits\":[" + Hit(1, "0123", "straight") + "," + Hit(5, "0123", "straight") + "],\"last\":5}\n"},
        {{"find", "--game", "4", "--number", "9", "--box", "--json"}, "{\"hits\":[],\"last\":null}\n"},
    });
}

// Each hit line has the draw right-aligned to six places, then date, number and match kind. The
// summary gives the distance from the last hit to the last draw: for 321, last in draw 2, 6 - 2 =
// 4 draws ago, and "the last draw" when the distance is 0. Number 7 is shown padded as 007.
TEST_F(FindStatsCliTest, FindPlain) {
    WriteShort();
    ExpectOutputs({
        {{"find", "--game", "3", "--number", "213", "--box"},
         "     1  2023/03/16  123  box\n     2  2023/03/17  321  box\n     4  2023/03/19  123  box\n"
         "     6  2023/03/21  213  straight\n"
         "213 in any order came 4 times in draws 1 to 6; last in draw 6, the last draw.\n"},
        {{"find", "--game", "4", "--number", "0123", "--last", "5"},
         "     1  2023/03/16  0123  straight\n     5  2023/03/20  0123  straight\n"
         "0123 came 2 times in draws 1 to 5; last in draw 5, the last draw.\n"},
        {{"find", "--game", "3", "--number", "321"},
         "     2  2023/03/17  321  straight\n321 came 1 time in draws 1 to 6; last in draw 2, 4 draws ago.\n"},
        {{"find", "--game", "3", "--number", "7"}, "007 did not come in draws 1 to 6.\n"},
    });
}

// Digits at chosen places, the others free (* or ?): every draw that has them
// there matches, whatever its other digits.
TEST_F(FindStatsCliTest, FindPair) {
    WriteShort();
    // NUMBERS3 draws 1..6: 123, 321, -, 123, 555, 213. NUMBERS4: 0123, 3210, -, 1230, 0123, 9999.
    ExpectOutputs({
        {{"find", "--game", "3", "--number", "1*3", "--json"},
         "{\"hits\":[" + Hit(1, "123", "pair") + "," + Hit(4, "123", "pair") + "],\"last\":4}\n"},
        {{"find", "--game", "3", "--number", "*2?", "--json"},
         "{\"hits\":[" + Hit(1, "123", "pair") + "," + Hit(2, "321", "pair") + "," + Hit(4, "123", "pair") +
             "],\"last\":4}\n"},
        {{"find", "--game", "3", "--number", "??3", "--json"},
         "{\"hits\":[" + Hit(1, "123", "pair") + "," + Hit(4, "123", "pair") + "," + Hit(6, "213", "pair") +
             "],\"last\":6}\n"},
        {{"find", "--game", "3", "--number", "5**", "--first", "-5", "--last", "99", "--json"},
         "{\"hits\":[" + Hit(5, "555", "pair") + "],\"last\":5}\n"},
        {{"find", "--game", "3", "--number", "??3", "--first", "2", "--last", "5", "--json"},
         "{\"hits\":[" + Hit(4, "123", "pair") + "],\"last\":4}\n"},
        {{"find", "--game", "3", "--number", "9*?", "--json"}, "{\"hits\":[],\"last\":null}\n"},
        {{"find", "--game", "4", "--number", "*1*3", "--json"},
         "{\"hits\":[" + Hit(1, "0123", "pair") + "," + Hit(5, "0123", "pair") + "],\"last\":5}\n"},
        {{"find", "--game", "4", "--number", "1*3*", "--json"},
         "{\"hits\":[" + Hit(4, "1230", "pair") + "],\"last\":4}\n"},
        {{"find", "--game", "4", "--number", "??1?", "--json"},
         "{\"hits\":[" + Hit(2, "3210", "pair") + "],\"last\":2}\n"},
        {{"find", "--game", "4", "--number", "***9", "--last", "5", "--json"}, "{\"hits\":[],\"last\":null}\n"},
        {{"find", "--game", "4", "--number", "*1*3", "--first", "7", "--json"}, "{\"hits\":[],\"last\":null}\n"},
        {{"find", "--game", "3", "--number", "1*3"},
         "     1  2023/03/16  123  pair\n     4  2023/03/19  123  pair\n"
         "1*3 came 2 times in draws 1 to 6; last in draw 4, 2 draws ago.\n"},
        {{"find", "--game", "4", "--number", "?8??"}, "*8** did not come in draws 1 to 6.\n"},
    });
    // With empty histories, a pattern search still answers with no hits and a null last.
    Write({}, {});
    ExpectOutputs({{{"find", "--game", "4", "--number", "0***", "--json"}, "{\"hits\":[],\"last\":null}\n"}});
}

// With no draws, every digit at every place shows -1 (never came); the sums count has 28 slots,
// all 0, for NUMBERS3 sums 0 to 27; the pattern maps are empty; and each place has chi-square 0
// and p 1.
TEST_F(FindStatsCliTest, EmptyHistories) {
    Write({}, {});
    ExpectOutputs({
        {{"find", "--game", "3", "--number", "123", "--box", "--json"}, "{\"hits\":[],\"last\":null}\n"},
        {{"find", "--game", "4", "--number", "1234", "--first", "-3", "--last", "9", "--json"},
         "{\"hits\":[],\"last\":null}\n"},
        {{"stats", "--game", "3", "--kind", "overdue", "--json"},
         "{\"since\":[[-1,-1,-1,-1,-1,-1,-1,-1,-1,-1],[-1,-1,-1,-1,-1,-1,-1,-1,-1,-1],"
         "[-1,-1,-1,-1,-1,-1,-1,-1,-1,-1]]}\n"},
        {{"stats", "--game", "3", "--kind", "sums", "--json"},
         "{\"counts\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}\n"},
        {{"stats", "--game", "4", "--kind", "patterns", "--json"}, "{\"odd_even\":{},\"high_low\":{}}\n"},
        {{"stats", "--game", "4", "--kind", "uniformity", "--json"}, "{\"chi2\":[0,0,0,0],\"p\":[1,1,1,1]}\n"},
    });
}

// "since" counts in draw numbers from the latest draw in range that has a result. Over draws 1..6,
// hundreds digit 3 last came in draw 2, giving 6 - 2 = 4, even though draw 3 is missing. Over
// -5..3 the reference is draw 2, so digit 3 there is 0 and digit 1 is 1. Draws 3..3 hold no
// result, so every entry is -1. Sums: 123, 321, 123 and 213 sum to 6, four times, and 555 sums to
// 15. Patterns: 123 and 321 are OEO, 555 is OOO and HHH, 213 is EOO.
TEST_F(FindStatsCliTest, StatsJson) {
    WriteShort();
    // NUMBERS3 draws 1..6: 123, 321, -, 123, 555, 213. NUMBERS4: 0123, 3210, -, 1230, 0123, 9999.
    ExpectOutputs({
        {{"stats", "--game", "3", "--kind", "overdue", "--json"},
         "{\"since\":[[-1,2,0,4,-1,1,-1,-1,-1,-1],[-1,0,2,-1,-1,1,-1,-1,-1,-1],[-1,4,-1,0,-1,1,-1,-1,-1,-1]]}\n"},
        {{"stats", "--game", "3", "--kind", "overdue", "--first", "-5", "--last", "3", "--json"},
         "{\"since\":[[-1,1,-1,0,-1,-1,-1,-1,-1,-1],[-1,-1,0,-1,-1,-1,-1,-1,-1,-1],[-1,0,-1,1,-1,-1,-1,-1,-1,-1]]}\n"},
        {{"stats", "--game", "3", "--kind", "overdue", "--first", "3", "--last", "3", "--json"},
         "{\"since\":[[-1,-1,-1,-1,-1,-1,-1,-1,-1,-1],[-1,-1,-1,-1,-1,-1,-1,-1,-1,-1],"
         "[-1,-1,-1,-1,-1,-1,-1,-1,-1,-1]]}\n"},
        {{"stats", "--game", "4", "--kind", "overdue", "--last", "99", "--json"},
         "{\"since\":[[1,2,-1,4,-1,-1,-1,-1,-1,0],[-1,1,2,-1,-1,-1,-1,-1,-1,0],[-1,4,1,2,-1,-1,-1,-1,-1,0],"
         "[2,-1,-1,1,-1,-1,-1,-1,-1,0]]}\n"},
        {{"stats", "--game", "3", "--kind", "sums", "--json"},
         "{\"counts\":[0,0,0,0,0,0,4,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0]}\n"},
        {{"stats", "--game", "4", "--kind", "sums", "--first", "2", "--json"},
         "{\"counts\":[0,0,0,0,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1]}\n"},
        {{"stats", "--game", "3", "--kind", "patterns", "--json"},
         "{\"odd_even\":{\"EOO\":1,\"OEO\":3,\"OOO\":1},\"high_low\":{\"HHH\":1,\"LLL\":4}}\n"},
        {{"stats", "--game", "4", "--kind", "patterns", "--json"},
         "{\"odd_even\":{\"EOEO\":2,\"OEOE\":2,\"OOOO\":1},\"high_low\":{\"HHHH\":1,\"LLLL\":4}}\n"},
        // One draw, 555: (1 - 0.1)^2 / 0.1 + 9 * 0.1 = 9 at each place; Q(4.5, 4.5).
        {{"stats", "--game", "3", "--kind", "uniformity", "--first", "5", "--last", "5", "--json"},
         "{\"chi2\":[9,9,9],\"p\":[0.437274,0.437274,0.437274]}\n"},
    });
}

// The plain overdue table shows the same numbers as the JSON, with - for a digit that never came
// at that place. The patterns report for draws 5 to 6 covers 0123 (EOEO, LLLL) and 9999 (OOOO,
// HHHH).
TEST_F(FindStatsCliTest, StatsPlain) {
    WriteShort();
    ExpectOutputs({
        {{"stats", "--game", "3", "--kind", "overdue"},
         "Draws since each digit last came at each place, draws 1 to 6 (- not at all):\n"
         "               0     1     2     3     4     5     6     7     8     9\n"
         "hundreds       -     2     0     4     -     1     -     -     -     -\n"
         "tens           -     0     2     -     -     1     -     -     -     -\n"
         "ones           -     4     -     0     -     1     -     -     -     -\n"},
        {{"stats", "--game", "4", "--kind", "patterns", "--first", "5"},
         "Odd (O) and even (E) digits by place, from the highest, draws 5 to 6:\n  EOEO: 1\n  OOOO: 1\n"
         "High (H, 5-9) and low (L, 0-4) digits by place:\n  HHHH: 1\n  LLLL: 1\n"},
        {{"stats", "--game", "3", "--kind", "uniformity", "--first", "5", "--last", "5"},
         "Chi-square test of each place's digits against equal chances, draws 5 to 5 (1 draws, 9 degrees of "
         "freedom):\n"
         "  hundreds   chi2          9  p 0.437274\n  tens       chi2          9  p 0.437274\n"
         "  ones       chi2          9  p 0.437274\n"
         "A p below 0.05 at a place says its digits are unlikely to come from fair draws of equal chances;\n"
         "one such place in twenty is expected by chance alone.\n"},
    });
}

// Each bad argument list must exit with status 2 and print nothing on standard output. The message
// is matched as a substring, so some cases give only part of it.
TEST_F(FindStatsCliTest, WrongUsageAndMissingData) {
    WriteShort();
    struct Refusal {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Cases cover a missing --number, out-of-range, non-digit, negative and empty numbers, a bad
    // --game, a non-numeric --last, --box together with free places, patterns with no fixed digit
    // or the wrong number of places, and an unknown stats kind.
    const Refusal cases[] = {
        {{"find", "--game", "3"}, 2, "command 'find' needs --number N"},
        {{"find", "--game", "3", "--number", "1234"}, 2, "--number: '1234' is not a NUMBERS3 number (0 to 999)"},
        {{"find", "--game", "4", "--number", "12a"}, 2, "--number: '12a' is not a NUMBERS4 number (0 to 9999)"},
        {{"find", "--game", "4", "--number", "-12"}, 2, "is not a NUMBERS4 number"},
        {{"find", "--game", "4", "--number", ""}, 2, "is not a NUMBERS4 number"},
        {{"find", "--game", "5", "--number", "123"}, 2, "--game must be 3 or 4"},
        {{"find", "--number", "123"}, 2, "needs --game 3 or --game 4"},
        {{"find", "--game", "3", "--number", "123", "--last", "x"}, 2, "--last needs a whole number"},
        {{"find", "--game", "3", "--number", "1*3", "--box"}, 2, "--box cannot be used with free places"},
        {{"find", "--game", "4", "--number", "****"}, 2, "--number: '****' needs at least one digit at a fixed place"},
        {{"find", "--game", "3", "--number", "?*?"}, 2, "needs at least one digit at a fixed place"},
        {{"find", "--game", "4", "--number", "1*3"}, 2,
         "--number: '1*3' needs 4 places for NUMBERS4, each a digit or * (or ?) for a free place"},
        {{"find", "--game", "3", "--number", "1*3*"}, 2, "needs 3 places for NUMBERS3"},
        {{"find", "--game", "3", "--number", "1x*"}, 2, "needs 3 places for NUMBERS3"},
        {{"stats", "--game", "3", "--kind", "odd"}, 2, "--kind must be digits, zorome, linkage or pairs, or overdue, sums, patterns or uniformity, not 'odd'"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.message);
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // With the NUMBERS4 history file removed, each stats kind must fail with status 1 and say
    // there are no NUMBERS4 results.
    std::filesystem::remove(temp.Path() / "Tousen4.Dat");
    for (const char* kind : {"overdue", "sums", "patterns", "uniformity"}) {
        const CliResult r = Cli({"stats", "--game", "4", "--kind", kind, "--json"});
        EXPECT_EQ(r.status, 1) << kind;
        EXPECT_NE(r.err.find("no NUMBERS4 results"), std::string::npos) << r.err;
    }
    // find on the missing history fails the same way, with status 1.
    const CliResult r = Cli({"find", "--game", "4", "--number", "1"});
    EXPECT_EQ(r.status, 1);
}

}  // namespace
