/*
 * Exercises the `generate` command through the ShortHistoryCli fixture, whose short data folder
 * each test writes first with WriteShort or Write. The tests compare exact standard output for the
 * number filters, in the JSON form built by Json and in the plain form. They also check that the
 * proposals source gives the same set as `predict`, show which runs need a results file at all,
 * and confirm that bad options exit with status 2.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ShortHistoryCli.h"

using namespace digitrove;

namespace {

// A data folder with short histories of both games (draw 3 not registered),
// empty result files, or none at all.
class GenerateCliTest : public ShortHistoryCli {
protected:
    // Pins --today in `leading` for every test of this fixture, so expected outputs do not change
    // with the calendar day the suite runs on.
    GenerateCliTest() { leading = {"--today", "2023-03-22"}; }
};

// Builds the exact text `generate --json` is expected to print. For {"000","001"} the loop yields
// {"numbers":["000","001"],"count":2} and a newline; an empty list gives {"numbers":[],"count":0}.
std::string Json(const std::vector<std::string>& numbers) {
    std::string text = "{\"numbers\":[";
    // Only the first number goes without a leading comma, and each is quoted as given, so leading
    // zeros stay.
    for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? ",\"" : "\"") + numbers[i] + "\"";
    return text + "],\"count\":" + std::to_string(numbers.size()) + "}\n";
}

TEST_F(GenerateCliTest, EveryNumberFiltered) {
    WriteShort();
    // Three digits summing to at most 1 are 000 and a single 1 in each place. OOO with HHH leaves
    // only 5, 7 and 9 per place, and every number holding two 7s repeats a digit, so --no-repeat
    // empties it. In ?LL? the middle places must be low, so with a sum of at most 9 the 9 sits at
    // an end. --not-last 5 also drops 123 and 321, so both are among the last five results. Plain
    // output puts ten numbers on a line and says "1 number" in the singular.
    ExpectOutputs({
        {{"generate", "--game", "3", "--sum", "0-1", "--json"}, Json({"000", "001", "010", "100"})},
        {{"generate", "--game", "3", "--sum", "27", "--json"}, Json({"999"})},
        {{"generate", "--game", "4", "--sum", "1-1", "--orders", "--json"}, Json({"0001", "0010", "0100", "1000"})},
        {{"generate", "--game", "3", "--odd-even", "OOO", "--high-low", "HHH", "--contains", "77", "--json"},
         Json({"577", "757", "775", "777", "779", "797", "977"})},
        {{"generate", "--game", "3", "--odd-even", "OOO", "--high-low", "HHH", "--contains", "77", "--no-repeat",
          "--json"},
         Json({})},
        {{"generate", "--game", "4", "--contains", "9", "--sum", "0-9", "--high-low", "?LL?", "--json"},
         Json({"0009", "9000"})},
        // The last two registered NUMBERS3 results are 213 and 555; draw 3 has none.
        {{"generate", "--game", "3", "--contains", "123", "--not-last", "2", "--json"},
         Json({"123", "132", "231", "312", "321"})},
        {{"generate", "--game", "3", "--contains", "123", "--not-last", "5", "--json"}, Json({"132", "231", "312"})},
        {{"generate", "--game", "4", "--sum", "36", "--not-last", "1", "--json"}, Json({})},
        {{"generate", "--game", "4", "--sum", "36", "--not-last", "0", "--json"}, Json({"9999"})},
        {{"generate", "--game", "3", "--sum", "0-1"}, "000 001 010 100\n4 numbers\n"},
        {{"generate", "--game", "3", "--sum", "0-3"},
         "000 001 002 003 010 011 012 020 021 030\n100 101 102 110 111 120 200 201 210 300\n20 numbers\n"},
        {{"generate", "--game", "4", "--sum", "36"}, "9999\n1 number\n"},
        {{"generate", "--game", "3", "--sum", "0", "--odd-even", "O??"}, "0 numbers\n"},
    });
}

// Empty result files mean an empty history, so --not-last excludes nothing, even at 32767, the
// largest count that WrongUsage leaves accepted.
TEST_F(GenerateCliTest, EmptyAndMissingHistories) {
    Write({}, {});
    ExpectOutputs({
        {{"generate", "--game", "3", "--sum", "27", "--not-last", "5", "--json"}, Json({"999"})},
        {{"generate", "--game", "4", "--sum", "0", "--not-last", "32767", "--json"}, Json({"0000"})},
    });
    // Without the NUMBERS3 results file, only runs that look at past results must fail.
    std::filesystem::remove(temp.Path() / "Tousen.Dat");
    // Every number needs no data file; the last winning numbers do.
    ExpectOutputs({{{"generate", "--game", "3", "--sum", "27", "--json"}, Json({"999"})}});
    // Status 1 is the data-error exit, distinct from the usage exit 2 in WrongUsage. Nothing may
    // reach standard output, and the error must name the missing file.
    const CliResult r = Cli({"generate", "--game", "3", "--sum", "27", "--not-last", "5", "--json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Tousen.Dat"), std::string::npos) << r.err;
}

// The proposals source is the set `predict` gives for the next draw, by the
// same method (default straight), ascending and each once.
TEST_F(GenerateCliTest, ProposalsAsPredictGivesThem) {
    WriteShort();
    struct ProposalCase {
        std::vector<std::string> predict;
        std::vector<std::string> generate;
        std::set<std::string> lastTwo;  // the last two registered winning numbers
    };
    // The NUMBERS3 cases share the last two results 213 and 555, and the NUMBERS4 case uses 9999
    // and 0123. The zorome case puts --method before --from to show that option order does not
    // matter.
    const ProposalCase cases[] = {
        {{"predict", "--game", "3"}, {"generate", "--game", "3", "--from", "proposals"}, {"213", "555"}},
        {{"predict", "--game", "3", "--method", "box"},
         {"generate", "--game", "3", "--from", "proposals", "--method", "box"},
         {"213", "555"}},
        {{"predict", "--game", "3", "--method", "zorome"},
         {"generate", "--game", "3", "--method", "zorome", "--from", "proposals"},
         {"213", "555"}},
        {{"predict", "--game", "4"}, {"generate", "--game", "4", "--from", "proposals"}, {"9999", "0123"}},
    };
    for (const ProposalCase& c : cases) {
        std::string line;
        for (const auto& a : c.generate) line += a + " ";
        SCOPED_TRACE(line);
        const CliResult predicted = Cli(c.predict);
        ASSERT_EQ(predicted.status, 0) << predicted.err;
        std::set<std::string> proposals;
        std::istringstream lines(predicted.out);
        // Each line of predict's output is one number. The std::set sorts them and drops repeats,
        // giving the order and uniqueness that generate must reproduce.
        for (std::string number; std::getline(lines, number);) proposals.insert(number);
        ASSERT_FALSE(proposals.empty());
        std::vector<std::string> args = c.generate;
        args.push_back("--json");
        const CliResult r = Cli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, Json({proposals.begin(), proposals.end()}));
        EXPECT_EQ(r.err, predicted.err);  // the same note on the target draw
        // Narrowed like any source.
        args.insert(args.end(), {"--not-last", "2"});
        // The expected narrowed list is the proposals minus whichever of the last two results
        // appear among them, still in ascending order.
        std::vector<std::string> left;
        for (const std::string& n : proposals) {
            if (!c.lastTwo.count(n)) left.push_back(n);
        }
        EXPECT_EQ(Cli(args).out, Json(left));
    }
}

TEST_F(GenerateCliTest, WrongUsage) {
    WriteShort();
    // Each case breaks one rule. The game must be given and be 3 or 4, `some` is no source, and
    // box is refused for --game 4. A sum range must be ascending, whole, non-negative and within
    // 0-27 or 0-36. Patterns need one upper-case letter of the right kind per digit. --contains
    // may not be longer than the game's digits or hold a non-digit. --not-last is a count from 0
    // to 32767.
    const std::vector<std::vector<std::string>> cases = {
        {"generate"},
        {"generate", "--game", "5"},
        {"generate", "--game", "3", "--from", "some"},
        {"generate", "--game", "4", "--from", "proposals", "--method", "box"},
        {"generate", "--game", "3", "--method", "best"},
        {"generate", "--game", "3", "--sum", "5-3"},
        {"generate", "--game", "3", "--sum", "0-28"},
        {"generate", "--game", "4", "--sum", "0-37"},
        {"generate", "--game", "3", "--sum", "-1-3"},
        {"generate", "--game", "3", "--sum", "a-b"},
        {"generate", "--game", "3", "--sum", "3-"},
        {"generate", "--game", "3", "--odd-even", "OE"},
        {"generate", "--game", "4", "--odd-even", "OEOEO"},
        {"generate", "--game", "3", "--odd-even", "OHE"},
        {"generate", "--game", "3", "--high-low", "hhh"},
        {"generate", "--game", "4", "--high-low", "HLH"},
        {"generate", "--game", "3", "--contains", "1234"},
        {"generate", "--game", "4", "--contains", "12x"},
        {"generate", "--game", "3", "--not-last", "-1"},
        {"generate", "--game", "3", "--not-last", "many"},
        {"generate", "--game", "3", "--not-last", "32768"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        const CliResult r = Cli(args);
        // Usage errors must exit 2, print nothing on standard output and explain themselves on
        // standard error.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(r.err.empty());
    }
}

}  // namespace
