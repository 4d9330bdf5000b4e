/*
 * Tests the ticket book in four parts: how CheckTicket judges single tickets, the text that
 * FormatTicketBook writes and ParseTicketBook reads, how ChangeTicketBook refuses changes, and CSV
 * import through ParseTicketsCsv. Make builds tickets field by field. Text and WriteText read and
 * write the book file in a TempFolder under kTicketBookFileName, so the file tests can set up and
 * inspect what is on disk. A successful ChangeTicketBook result converts to false, which is why
 * its plain calls are wrapped in ASSERT_FALSE.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "FolderLock.h"
#include "TempFolder.h"
#include "TicketBook.h"

using namespace digitrove;

namespace {

// Count defaults to 1 and the id is left unset, so only the book's Add gives ids.
Ticket Make(GameKind game, int number, TicketType type, int first, int last, int count = 1) {
    Ticket t;
    t.game = game;
    t.number = number;
    t.type = type;
    t.firstDraw = first;
    t.lastDraw = last;
    t.count = count;
    return t;
}

std::string Text(const TempFolder& temp) {
    const auto bytes = temp.Read(std::string(kTicketBookFileName));
    return {bytes.begin(), bytes.end()};
}

void WriteText(const TempFolder& temp, const std::string& text) {
    temp.Write(std::string(kTicketBookFileName), {text.begin(), text.end()});
}

// Each case names the single fault CheckTicket reports when several could apply. A box or set is
// refused only when every digit is the same: 777 in NUMBERS3 is refused, but 777 in NUMBERS4 is
// not. Count runs from 1 to 9999, and a run may span at most 1000 draws, so 1 to 1001 is too long.
// 32767 to 32768 is a short run, yet 32768 is past the last accepted draw. In these cases only
// games 3 and 4 are accepted.
TEST(TicketBook, TicketsAreRefusedForTheirFirstFault) {
    using T = TicketType;
    const struct {
        Ticket ticket;
        TicketFault fault;
    } cases[] = {
        {Make(3, 123, T::Straight, 5, 5), TicketFault::None},
        {Make(3, 7, T::Box, 1, 1000), TicketFault::None},
        {Make(4, 9998, T::Set, 1, 1, 10), TicketFault::None},
        {Make(3, 777, T::Straight, 1, 1), TicketFault::None},
        {Make(3, 12, T::Mini, 1, 1), TicketFault::None},
        {Make(3, 1000, T::Straight, 1, 1), TicketFault::NumberRange},
        {Make(4, 10000, T::Straight, 1, 1), TicketFault::NumberRange},
        {Make(3, -1, T::Straight, 1, 1), TicketFault::NumberRange},
        {Make(3, 777, T::Box, 1, 1), TicketFault::RepeatedDigit},
        {Make(3, 0, T::Set, 1, 1), TicketFault::RepeatedDigit},
        {Make(4, 7777, T::Set, 1, 1), TicketFault::RepeatedDigit},
        {Make(4, 777, T::Box, 1, 1), TicketFault::None},  // 0777 has two digits
        {Make(4, 12, T::Mini, 1, 1), TicketFault::MiniOnNumbers4},
        {Make(3, 123, T::Straight, 1, 1, 0), TicketFault::Count},
        {Make(3, 123, T::Straight, 1, 1, 9999), TicketFault::None},
        {Make(3, 123, T::Straight, 1, 1, 10000), TicketFault::Count},
        {Make(3, 123, T::Straight, 0, 1), TicketFault::FirstDraw},
        {Make(3, 123, T::Straight, 5, 4), TicketFault::LastBeforeFirst},
        {Make(3, 123, T::Straight, 1, 1001), TicketFault::RunTooLong},
        {Make(3, 123, T::Straight, 32767, 32768), TicketFault::LastDraw},
        {Make(5, 123, T::Straight, 1, 1), TicketFault::Game},
    };
    // Game, number and type name are streamed so that a failing case can be identified.
    for (const auto& c : cases) {
        EXPECT_EQ(CheckTicket(c.ticket), c.fault)
            << c.ticket.game << ' ' << c.ticket.number << ' ' << TicketTypeName(c.ticket.type);
    }
}

// The file reads back to the same tickets and writes back byte for byte.
TEST(TicketBook, FileRoundTripIsByteEqual) {
    // Add gives ids 1, 2 and 3 in turn, and Remove(2) drops the set ticket by its id. The header
    // then reads version 1 and next id 4. Numbers are zero-padded to the game's width, so 7 in
    // game 3 is written as 007.
    TicketBook book;
    book.Add(Make(3, 7, TicketType::Box, 10, 14, 2));
    book.Add(Make(4, 123, TicketType::Set, 3, 3));
    book.Add(Make(3, 45, TicketType::Mini, 1, 1));
    book.Remove(2);
    const std::string text = FormatTicketBook(book);
    EXPECT_EQ(text,
              "#digitrove-tickets,1,4\nid,game,first,last,number,type,count\n"
              "1,3,10,14,007,box,2\n3,3,1,1,045,mini,1\n");
    // Parsing the written text must rebuild both the tickets and nextId, so that formatting again
    // gives the same bytes.
    const TicketBook back = ParseTicketBook(text);
    EXPECT_TRUE(back.damaged.empty());
    EXPECT_EQ(back.tickets, book.tickets);
    EXPECT_EQ(back.nextId, 4);  // the removed id 2 and the id 3 are not given again
    EXPECT_EQ(FormatTicketBook(back), text);
}

TEST(TicketBook, DamagedLinesAreReportedWithTheirNumbers) {
    const struct {
        std::string text;
        int line;  // first damaged line, 0 for none
        std::size_t tickets;
    } cases[] = {
        {"", 0, 0},
        {"#digitrove-tickets,1,1\n", 0, 0},
        {"#digitrove-tickets,2,9\nnote,count,type,number,last,first,game,id\nx,1,box,012,5,5,3,4\n", 0, 1},
        {"#digitrove-tickets,1,3\nid,game,first,last,number,type,count\n1,3,1,1,123,straight,1\n"
         "2,3,1,1,777,box,1\n",
         4, 1},
        {"#digitrove-tickets,1,3\nid,game,first,last,number,type,count\n1,3,1,1,123,straight,1\n"
         "1,4,1,1,1234,straight,1\n",
         4, 1},
        {"#digitrove-tickets,1,3\nid,game,first,last,number,type,count\n\n1,3,1,1,12a,straight,1\n", 4, 0},
        {"tickets\nid,game,first,last,number,type,count\n1,3,1,1,123,straight,1\n", 1, 0},
        {"#digitrove-tickets,1,3\nid,game,number\n1,3,123\n", 2, 0},
    };
    for (const auto& c : cases) {
        const TicketBook book = ParseTicketBook(c.text);
        // Only the first reported damaged line is compared.
        EXPECT_EQ(book.damaged.empty() ? 0 : book.damaged.front().line, c.line) << c.text;
        EXPECT_EQ(book.tickets.size(), c.tickets) << c.text;
    }
}

// While the file has a damaged line, no change is written (the line would be
// lost); the book still reads, and the file stays as it was.
TEST(TicketBook, AChangeIsRefusedWhileTheFileHasDamagedLines) {
    // The file holds one good ticket and a "broken" fourth line.
    const TempFolder temp;
    const DataFolder folder(temp.Path());
    const std::string text =
        "#digitrove-tickets,1,3\nid,game,first,last,number,type,count\n1,3,1,1,123,straight,1\nbroken\n";
    WriteText(temp, text);
    TicketBook book;
    const TicketBookResult result =
        ChangeTicketBook(folder, book, [](TicketBook& b) { b.Add(Make(3, 1, TicketType::Straight, 1, 1)); return std::string(); });
    // The book receives the one readable ticket, but not the ticket the change would add. The
    // bytes on disk stay untouched.
    EXPECT_EQ(result.status, TicketBookStatus::Damaged);
    EXPECT_EQ(result.damagedLine, 4);
    EXPECT_EQ(book.tickets.size(), 1u);
    EXPECT_EQ(Text(temp), text);
}

// Another writer holding the folder's lock: the change is refused and the file unchanged.
TEST(TicketBook, AChangeIsRefusedWhileAnotherWriterHoldsTheFolder) {
    const TempFolder temp;
    const DataFolder folder(temp.Path());
    TicketBook book;
    const auto add = [](TicketBook& b) { b.Add(Make(4, 1234, TicketType::Straight, 1, 1)); return std::string(); };
    ASSERT_FALSE(ChangeTicketBook(folder, book, add));
    const std::string before = Text(temp);
    {
        // A zero wait either takes the lock at once or fails, and Held() confirms that it was
        // taken.
        const FolderLock other(temp.Path(), std::chrono::milliseconds(0));
        ASSERT_TRUE(other.Held());
        // Because of the zero wait, the call reports InUse immediately instead of waiting for the
        // lock.
        const TicketBookResult result = ChangeTicketBook(folder, book, add, std::chrono::milliseconds(0));
        EXPECT_EQ(result.status, TicketBookStatus::InUse);
    }
    EXPECT_EQ(Text(temp), before);
    // Once `other` leaves scope the lock is free, so the same change goes through. The book then
    // holds two tickets, and a fresh load matches them.
    ASSERT_FALSE(ChangeTicketBook(folder, book, add));
    EXPECT_EQ(book.tickets.size(), 2u);
    TicketBook loaded;
    ASSERT_FALSE(LoadTicketBook(folder, loaded));
    EXPECT_EQ(loaded.tickets, book.tickets);
}

TEST(TicketBook, ImportTakesAnExportAndRefusesTheWholeFileOnABadLine) {
    const std::vector<Ticket> tickets = {Make(3, 7, TicketType::Box, 10, 14, 2), Make(4, 123, TicketType::Set, 3, 3)};
    const struct {
        std::string text;
        std::string error;  // empty: read
    } cases[] = {
        {ExportTicketsCsv(tickets), ""},
        {"\xEF\xBB\xBFgame,first,last,number,type,count\r\n3,10,14,7,box,2\r\n4,3,3,0123,set,1\r\n", ""},
        {"#digitrove-tickets,1,9\n" + ExportTicketsCsv(tickets), ""},
        {"game,first,last,number,type,count\n3,10,14,7,box,2\n4,3,3,0123,mini,1\n",
         "line 3: mini is a NUMBERS3 bet"},
        {"game,first,last,number,type\n", "line 1: the column count is missing"},
        {"", "line 1: the column names are missing"},
        {"game,first,last,number,type,count\n3,1,1,12345,box,1\n", "line 2: the number is not 3 digits or fewer"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto read = ParseTicketsCsv(c.text, error);
        EXPECT_EQ(error, c.error) << c.text;
        if (c.error.empty()) {
            ASSERT_TRUE(read) << c.text;
            ASSERT_EQ(read->size(), tickets.size());
            for (std::size_t i = 0; i < tickets.size(); ++i) {
                Ticket expected = tickets[i];
                expected.id = 0;  // ids come from the book that takes them
                EXPECT_EQ((*read)[i], expected);
            }
        } else {
            EXPECT_FALSE(read) << c.text;
        }
    }
}

}  // namespace
