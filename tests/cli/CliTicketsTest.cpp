/*
 * Tests the tickets command of the tool end to end. Each test writes short NUMBERS3 and NUMBERS4
 * result histories into a temporary data folder, then runs the tool with that folder and the
 * tickets command put in front of each argument list. It checks the exit status, the printed
 * output and the tickets.csv book left in the folder. Steps within a test share that folder and
 * run in order, so later steps see the tickets, ids and removals left by earlier ones.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "CliRun.h"
#include "FolderLock.h"
#include "LotteryFiles.h"
#include "ShortHistory.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// NUMBERS3 draws 1-3: 123, 456, not registered; NUMBERS4 draws 1-2: 1234,
// 5678; dated 2023/03/16 on. Prizes: straight 90000, box 15000, set-straight
// 52000, set-box 7500, mini 4000 (NUMBERS3).
class TicketsCliTest : public testing::Test {
protected:
    // ASSERT inside this void helper only returns from the helper on failure, so the calling test
    // carries on after a failed write.
    void Write(const std::vector<int>& three, const std::vector<int>& four) {
        const ShortPrizes prizes{90000, 15000, 52000, 7500, 4000};
        ASSERT_FALSE(ReplaceDataFile(DataFolder(temp.Path()), "Tousen.Dat", PackShortHistory(three, prizes)));
        // The NUMBERS4 mini prize is 0 because mini is refused as a NUMBERS4 bet.
        ASSERT_FALSE(ReplaceDataFile(DataFolder(temp.Path()), "Tousen4.Dat",
                                     PackShortHistory(four, {90000, 15000, 52000, 7500, 0})));
    }

    CliResult Cli(std::vector<std::string> args) {
        // Puts "--data-dir <temp> tickets" ahead of the caller's arguments, so each case lists
        // only the tickets subcommand and its options.
        args.insert(args.begin(), {"--data-dir", temp.Path().string(), "tickets"});
        return RunCli(args);
    }

    // Returns the raw bytes of the book as a string, so tests can compare it byte for byte before
    // and after a command.
    std::string Book() const {
        const auto bytes = temp.Read("tickets.csv");
        return {bytes.begin(), bytes.end()};
    }

    TempFolder temp;
};

// Four adds that yield ids 1 to 4 in this order: a draw range, one draw with count 2, a set bet
// and a straight bet over a range.
const std::vector<std::vector<std::string>> kAdds = {
    {"add", "--game", "3", "--number", "321", "--type", "box", "--first", "1", "--last", "3"},
    {"add", "--game", "3", "--number", "23", "--type", "mini", "--draw", "1", "--count", "2"},
    {"add", "--game", "4", "--number", "8765", "--type", "set", "--draw", "2"},
    {"add", "--game", "4", "--number", "1234", "--type", "straight", "--first", "2", "--last", "3"},
};

// In the first case, spent 1200 covers only draws that have results: ticket 1 draws 1 and 2,
// ticket 2 twice, and tickets 3 and 4 once each, for 6 units of 200. Won is 15000 + 2*4000 + 7500
// = 30500, and the balance is 30500 - 1200 = 29300.
TEST_F(TicketsCliTest, CheckGivesEachTicketOnEachDrawAndTheTotals) {
    // The expected report for a book with no tickets: empty lists and zero totals.
    const std::string none = "{\"tickets\":[],\"spent\":0,\"won\":0,\"balance\":0,\"months\":[]}\n";
    const std::string lines =
        "{\"id\":1,\"game\":3,\"draw\":1,\"date\":\"2023/03/16\",\"number\":\"321\",\"type\":\"box\",\"count\":1,"
        "\"won\":15000},"
        "{\"id\":1,\"game\":3,\"draw\":2,\"date\":\"2023/03/17\",\"number\":\"321\",\"type\":\"box\",\"count\":1,"
        "\"won\":0},"
        "{\"id\":1,\"game\":3,\"draw\":3,\"date\":\"2023/03/18\",\"number\":\"321\",\"type\":\"box\",\"count\":1,"
        "\"won\":null},"
        "{\"id\":2,\"game\":3,\"draw\":1,\"date\":\"2023/03/16\",\"number\":\"023\",\"type\":\"mini\",\"count\":2,"
        "\"won\":8000},"
        "{\"id\":3,\"game\":4,\"draw\":2,\"date\":\"2023/03/17\",\"number\":\"8765\",\"type\":\"set\",\"count\":1,"
        "\"won\":7500},";
    // A draw with a date but no result (-1) gives "won":null. A draw past the end of the history
    // also has a null date. In both cases the draw is not charged.
    const struct {
        std::vector<int> three, four;
        std::string json;
    } cases[] = {
        // Both games: draw 3 of NUMBERS3 and of NUMBERS4 still pending.
        {{123, 456, -1},
         {1234, 5678},
         "{\"tickets\":[" + lines +
             "{\"id\":4,\"game\":4,\"draw\":2,\"date\":\"2023/03/17\",\"number\":\"1234\",\"type\":\"straight\","
             "\"count\":1,\"won\":0},"
             "{\"id\":4,\"game\":4,\"draw\":3,\"date\":null,\"number\":\"1234\",\"type\":\"straight\",\"count\":1,"
             "\"won\":null}],"
             "\"spent\":1200,\"won\":30500,\"balance\":29300,"
             "\"months\":[{\"month\":\"2023/03\",\"spent\":1200,\"won\":30500,\"balance\":29300}]}\n"},
        // Empty histories: every draw pending, nothing spent.
        {{},
         {},
         "{\"tickets\":["
         "{\"id\":1,\"game\":3,\"draw\":1,\"date\":null,\"number\":\"321\",\"type\":\"box\",\"count\":1,\"won\":null},"
         "{\"id\":1,\"game\":3,\"draw\":2,\"date\":null,\"number\":\"321\",\"type\":\"box\",\"count\":1,\"won\":null},"
         "{\"id\":1,\"game\":3,\"draw\":3,\"date\":null,\"number\":\"321\",\"type\":\"box\",\"count\":1,\"won\":null},"
         "{\"id\":2,\"game\":3,\"draw\":1,\"date\":null,\"number\":\"023\",\"type\":\"mini\",\"count\":2,\"won\":null},"
         "{\"id\":3,\"game\":4,\"draw\":2,\"date\":null,\"number\":\"8765\",\"type\":\"set\",\"count\":1,\"won\":null},"
         "{\"id\":4,\"game\":4,\"draw\":2,\"date\":null,\"number\":\"1234\",\"type\":\"straight\",\"count\":1,"
         "\"won\":null},"
         "{\"id\":4,\"game\":4,\"draw\":3,\"date\":null,\"number\":\"1234\",\"type\":\"straight\",\"count\":1,"
         "\"won\":null}],\"spent\":0,\"won\":0,\"balance\":0,\"months\":[]}\n"},
    };
    for (const auto& c : cases) {
        Write(c.three, c.four);
        // Deletes the book so that each case starts from no tickets, and ids restart at 1.
        std::filesystem::remove(temp.Path() / "tickets.csv");
        // A missing book must give the empty report, not an error.
        EXPECT_EQ(Cli({"check", "--json"}).out, none);
        for (std::size_t i = 0; i < kAdds.size(); ++i) {
            const CliResult added = Cli(kAdds[i]);
            EXPECT_EQ(added.status, 0) << added.err;
            // Each add prints only the new ticket's id, which follows kAdds order.
            EXPECT_EQ(added.out, std::to_string(i + 1) + "\n");
        }
        const CliResult r = Cli({"check", "--json"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.json);
    }
}

// The steps share one book: ticket 2 is removed first, so the export holds tickets 1, 3 and 4.
TEST_F(TicketsCliTest, ListRemoveExportAndImport) {
    Write({123}, {1234});
    for (const auto& add : kAdds) ASSERT_EQ(Cli(add).status, 0);
    // Import numbers the tickets from 5 even though id 2 is free, and "next" stays 8 after 6 and 7
    // are removed. Ids are never handed out again.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out;
    } steps[] = {
        {{"remove", "2"}, 0, "Removed ticket 2.\n"},
        {{"remove", "2"}, 1, ""},
        {{"export", (temp.Path() / "out.csv").string()}, 0, "Wrote 3 tickets to " + (temp.Path() / "out.csv").string() + ".\n"},
        {{"import", (temp.Path() / "out.csv").string()}, 0, "Imported 3 tickets (ids 5 to 7).\n"},
        {{"remove", "7"}, 0, "Removed ticket 7.\n"},
        {{"remove", "6"}, 0, "Removed ticket 6.\n"},
        {{"list", "--json"},
         0,
         "{\"tickets\":[{\"id\":1,\"game\":3,\"first\":1,\"last\":3,\"number\":\"321\",\"type\":\"box\",\"count\":1},"
         "{\"id\":3,\"game\":4,\"first\":2,\"last\":2,\"number\":\"8765\",\"type\":\"set\",\"count\":1},"
         "{\"id\":4,\"game\":4,\"first\":2,\"last\":3,\"number\":\"1234\",\"type\":\"straight\",\"count\":1},"
         "{\"id\":5,\"game\":3,\"first\":1,\"last\":3,\"number\":\"321\",\"type\":\"box\",\"count\":1}],"
         "\"next\":8}\n"},
    };
    // The steps run in this order, and each one depends on the book that the earlier steps left.
    for (const auto& s : steps) {
        const CliResult r = Cli(s.args);
        // Prints the subcommand name so a failing step can be told apart from the others.
        EXPECT_EQ(r.status, s.status) << s.args.front() << ": " << r.err;
        EXPECT_EQ(r.out, s.out) << s.args.front();
    }
}

// Refusals write nothing: wrong usage (2), a bad import file, a damaged book
// or a folder another writer holds (1).
TEST_F(TicketsCliTest, RefusalsLeaveTheBookAsItWas) {
    Write({123}, {1234});
    ASSERT_EQ(Cli(kAdds[0]).status, 0);
    temp.Write("bad.csv", {'g', 'a', 'm', 'e', ',', 'f', 'i', 'r', 's', 't', ',', 'l', 'a', 's', 't', ',', 'n', 'u',
                           'm', 'b', 'e', 'r', ',', 't', 'y', 'p', 'e', ',', 'c', 'o', 'u', 'n', 't', '\n', '4', ',',
                           '1', ',', '1', ',', '1', '2', ',', 'm', 'i', 'n', 'i', ',', '1', '\n'});
    const std::string bad = (temp.Path() / "bad.csv").string();
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;  // a part of the message
    } cases[] = {
        {{"add", "--game", "3", "--number", "777", "--type", "set", "--draw", "1"}, 2, "one repeated digit"},
        {{"add", "--game", "4", "--number", "12", "--type", "mini", "--draw", "1"}, 2, "mini is a NUMBERS3 bet"},
        {{"add", "--game", "3", "--number", "1000", "--type", "box", "--draw", "1"}, 2, "not a NUMBERS3 number"},
        {{"add", "--game", "3", "--number", "12", "--type", "box", "--draw", "1", "--count", "0"}, 2, "not 1 to 9999"},
        {{"add", "--game", "3", "--number", "12", "--type", "box", "--draw", "1", "--count", "10000"}, 2, "not 1 to 9999"},
        {{"add", "--game", "3", "--number", "12", "--type", "box", "--draw", "0"}, 2, "first draw is below 1"},
        {{"add", "--game", "3", "--number", "12", "--type", "box", "--first", "5", "--last", "4"}, 2, "before the first"},
        {{"add", "--game", "3", "--number", "12", "--type", "box", "--first", "1", "--last", "1001"}, 2, "at most 1000"},
        {{"add", "--game", "3", "--number", "12", "--type", "box", "--draw", "1", "--first", "1", "--last", "2"}, 2, "either --draw"},
        {{"add", "--game", "3", "--number", "12", "--type", "pair", "--draw", "1"}, 2, "--type must be"},
        {{"remove", "x"}, 2, "ticket id"},
        {{"frobnicate"}, 2, "not 'frobnicate'"},
        {{"import", bad}, 1, "line 2: mini is a NUMBERS3 bet; nothing imported"},
    };
    // Taken after one good add, so every refusal below is compared with a non-empty book.
    const std::string before = Book();
    for (const auto& c : cases) {
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.front() << ' ' << r.err;
        // Only a fragment of the message is required, so wording around it can change.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(Book(), before);
    }
    {
        // A zero wait takes the lock at once or not at once; Held() confirms this test holds it
        // before the tool runs.
        const FolderLock other(temp.Path(), std::chrono::milliseconds(0));
        ASSERT_TRUE(other.Held());
        // The add must give up with status 1 and not wait for the lock.
        const CliResult r = Cli(kAdds[1]);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("in use by another program"), std::string::npos) << r.err;
        // The block ends here, so the lock is released before the damaged-book check.
        EXPECT_EQ(Book(), before);
    }
    // Appends a row whose number is not digits.
    const std::string damaged = before + "1,3,1,1,abc,box,1\n";
    temp.Write("tickets.csv", {damaged.begin(), damaged.end()});
    const CliResult r = Cli(kAdds[1]);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
    EXPECT_EQ(Book(), damaged);
    // Listing the damaged book still succeeds.
    EXPECT_EQ(Cli({"list", "--json"}).status, 0);
}

}  // namespace
