#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "DataFolder.h"
#include "FolderLock.h"
#include "GameKind.h"

namespace digitrove {

// The player's ticket book, a UTF-8 text file of its own in the data folder.
inline constexpr std::string_view kTicketBookFileName = "tickets.csv";
// The first line of the file: a mark, the format version and the next id.
inline constexpr std::string_view kTicketBookMark = "#digitrove-tickets";
inline constexpr int kTicketBookVersion = 1;
// The column names, in the order the file and an export write them.
inline constexpr std::string_view kTicketColumns = "id,game,first,last,number,type,count";

// Cost of one play on one draw, in yen.
inline constexpr std::int64_t kTicketPlayPrice = 200;
// The longest run of draws one ticket may cover: a run is bought for a few
// weeks ahead, and a longer one is almost surely a slip of the keyboard (a
// draw number typed with a digit too many) that would also swell every check.
inline constexpr int kMaxTicketRun = 1000;
// The most plays of one ticket on one draw, as the program's count field allows;
// a larger count is a slip of the keyboard, and it keeps every sum of yen far
// from overflowing.
inline constexpr int kMaxTicketCount = 9999;

enum class TicketType { Straight, Box, Set, Mini };

// "straight", "box", "set" or "mini".
std::string_view TicketTypeName(TicketType type);
std::optional<TicketType> ParseTicketType(std::string_view name);

struct Ticket {
    int id = 0;  // positive, never reused within a book
    GameKind game = kNumbers3;
    int firstDraw = 0;
    int lastDraw = 0;  // == firstDraw for a single draw
    int number = 0;
    TicketType type = TicketType::Straight;
    int count = 1;  // plays on each draw

    friend bool operator==(const Ticket&, const Ticket&) = default;
};

// Why a ticket cannot be in the book.
enum class TicketFault {
    None,
    Game,             // a game other than 3 or 4
    NumberRange,      // outside 0-999 (NUMBERS3) or 0-9999 (NUMBERS4)
    RepeatedDigit,    // box or set on a number of one repeated digit (777, 7777)
    MiniOnNumbers4,   // mini is a NUMBERS3 bet
    Count,            // fewer than one play or more than kMaxTicketCount
    FirstDraw,        // first draw below 1
    LastBeforeFirst,  // last draw before the first
    RunTooLong,       // more than kMaxTicketRun draws
    LastDraw,         // past the last draw a result record can hold
};

// The first fault of the ticket (its id is not looked at).
TicketFault CheckTicket(const Ticket& ticket);
// The fault in English, for the tool and the file's messages.
std::string DescribeTicketFault(TicketFault fault);

// The number padded to the game's width: "007", "0123".
std::string TicketNumberText(GameKind game, int number);

// A line of the file that could not be read; it is kept in the file as it is.
struct DamagedTicketLine {
    int line = 0;  // counted from 1
    std::string text;
    std::string reason;
};

struct TicketBook {
    std::vector<Ticket> tickets;  // file order
    int nextId = 1;
    std::vector<DamagedTicketLine> damaged;

    // Appends a ticket under the next id and returns that id.
    int Add(Ticket ticket);
    // Removes the ticket of that id; false when there is none.
    bool Remove(int id);
    const Ticket* Find(int id) const;
};

// Reads the book's text. An empty text is an empty book. A line that cannot be
// read (wrong field, bad ticket, an id used twice) goes into `damaged` with its
// line number; a missing or unreadable first line damages line 1 and the file
// reads as holding no ticket. Columns are found by their names in the second
// line; columns the reader does not know are ignored.
TicketBook ParseTicketBook(std::string_view text);
// The book's text: the mark line, the column names, one line per ticket.
std::string FormatTicketBook(const TicketBook& book);

// The tickets as CSV for other programs: the column names, then the tickets.
std::string ExportTicketsCsv(const std::vector<Ticket>& tickets);
// Reads an export (or the book file itself): the column names first (the id
// column may be left out; it is not used), then one ticket a line. The whole
// text is refused when any line is bad: `error` then says which line and why.
std::optional<std::vector<Ticket>> ParseTicketsCsv(std::string_view text, std::string& error);

// Why a read or a change of the book failed.
enum class TicketBookStatus {
    Ok,
    InUse,       // another writer holds the folder's lock
    Damaged,     // the file has damaged lines: no change is written over them
    Unreadable,  // the file cannot be read
    WriteFailed, // the new file could not be written
    Refused,     // the change itself refused (no such id, a bad ticket)
};

struct TicketBookResult {
    TicketBookStatus status = TicketBookStatus::Ok;
    std::error_code error;   // of Unreadable, WriteFailed or a lock failure
    int damagedLine = 0;     // first damaged line, for Damaged
    std::string detail;      // for Refused: what the change said
    explicit operator bool() const { return status != TicketBookStatus::Ok; }
};

// Loads the book of the folder (a missing file is an empty book).
TicketBookResult LoadTicketBook(const DataFolder& folder, TicketBook& book);

// Changes the book under the folder's lock: reads the file as it is under the
// lock, refuses while it has damaged lines (they would be lost or the next ids
// could clash with them: the player mends the file first), lets `change` work
// on it (an empty string from it means go on, any other text refuses the change
// and is handed back in `detail`), and writes the new text atomically. On any
// failure the file is unchanged. `book` holds the book as written.
TicketBookResult ChangeTicketBook(const DataFolder& folder, TicketBook& book,
                                  const std::function<std::string(TicketBook&)>& change,
                                  std::chrono::milliseconds lockWait = kFolderLockWait);

}  // namespace digitrove
