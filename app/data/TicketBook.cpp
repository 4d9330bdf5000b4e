/*
 * Reads, checks and writes lottery tickets, both as the ticket book kept in a data folder and as
 * plain CSV for import and export. Text is split into lines and comma fields, a header line maps
 * named columns to positions, and ReadTicket turns each line into a Ticket that CheckTicket must
 * accept. ParseTicketBook keeps going past bad lines and lists them as damaged, while
 * ParseTicketsCsv stops at the first. ChangeTicketBook holds the folder lock while it reloads the
 * book, applies the caller's change to that fresh copy and writes it atomically, so a book with
 * damaged lines is never rewritten.
 */
#include "TicketBook.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>

#include "AtomicWrite.h"
#include "LotteryFiles.h"

namespace digitrove {
namespace {

constexpr int kLastRecordDraw = 32767;  // draw numbers are 16-bit in the result records

// A trailing '\r' is dropped as well, so a file with CRLF line endings reads the same as one with
// LF endings.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The result always has at least one field. "a,,b" gives a, an empty field and b, and an empty
// line gives one empty field.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto comma = line.find(',');
        fields.push_back(Trim(line.substr(0, comma)));
        if (comma == std::string_view::npos) return fields;
        line.remove_prefix(comma + 1);
    }
}

// A final newline adds no empty last line, so "a\nb\n" gives two lines. "a\n\nb" keeps its blank
// middle line, which keeps the reported line numbers matching the file.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// At most nine digits keeps the value inside int, since 999999999 is the largest possible. No sign
// or space is accepted, and an empty field gives nothing.
std::optional<int> WholeNumber(std::string_view s, std::size_t maxDigits = 9) {
    if (s.empty() || s.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The known columns, in file order.
constexpr std::array<std::string_view, 7> kColumnNames = {"id", "game", "first", "last",
                                                         "number", "type", "count"};
enum Column { kId, kGame, kFirst, kLast, kNumber, kType, kCount };

// Where each known column stands in a line (-1: absent).
using ColumnMap = std::array<int, kColumnNames.size()>;

// Names may come in any order. Unknown names are skipped, and only the first of a repeated name
// counts. For the header "game,id,first", id maps to 1 and game maps to 0.
ColumnMap MapColumns(std::string_view header) {
    ColumnMap map;
    map.fill(-1);
    const auto names = SplitFields(header);
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t k = 0; k < kColumnNames.size(); ++k) {
            if (names[i] == kColumnNames[k] && map[k] < 0) map[k] = static_cast<int>(i);
        }
    }
    return map;
}

// The first known column the header lacks (the id column only when `needId`).
std::optional<std::string_view> MissingColumn(const ColumnMap& map, bool needId) {
    // Columns are checked in file order, so the name reported is the earliest one missing.
    for (std::size_t k = 0; k < kColumnNames.size(); ++k) {
        if (map[k] < 0 && (needId || k != kId)) return kColumnNames[k];
    }
    return std::nullopt;
}

// Reads one ticket line; an empty optional with `reason` set when it cannot.
std::optional<Ticket> ReadTicket(std::string_view line, const ColumnMap& map, bool withId,
                                 std::string& reason) {
    const auto fields = SplitFields(line);
    // A column absent from the header, or past the end of a short line, reads as an empty field,
    // and every check below rejects an empty field.
    const auto field = [&](Column c) -> std::string_view {
        const int at = map[c];
        return at >= 0 && static_cast<std::size_t>(at) < fields.size() ? fields[static_cast<std::size_t>(at)]
                                                                        : std::string_view{};
    };
    Ticket t;
    // The game is read first, as a single digit, because its digit count sets how long the number
    // field may be.
    const auto game = WholeNumber(field(kGame), 1);
    if (!game || (*game != 3 && *game != 4)) {
        reason = "the game is not 3 or 4";
        return std::nullopt;
    }
    t.game = static_cast<GameKind>(*game);
    if (withId) {
        const auto id = WholeNumber(field(kId));
        if (!id || *id < 1) {
            reason = "the id is not a positive whole number";
            return std::nullopt;
        }
        t.id = *id;
    }
    const auto first = WholeNumber(field(kFirst));
    const auto last = WholeNumber(field(kLast));
    if (!first || !last) {
        reason = "a draw is not a whole number";
        return std::nullopt;
    }
    t.firstDraw = *first;
    t.lastDraw = *last;
    // Leading zeros are allowed within the width. For a three-digit game, "007" gives 7 but "0007"
    // is rejected as too long.
    const auto number = WholeNumber(field(kNumber), static_cast<std::size_t>(DigitCount(t.game)));
    if (!number) {
        reason = "the number is not " + std::to_string(DigitCount(t.game)) + " digits or fewer";
        return std::nullopt;
    }
    t.number = *number;
    const auto type = ParseTicketType(field(kType));
    if (!type) {
        reason = "the type is not straight, box, set or mini";
        return std::nullopt;
    }
    t.type = *type;
    const auto count = WholeNumber(field(kCount));
    if (!count) {
        reason = "the count is not a whole number";
        return std::nullopt;
    }
    t.count = *count;
    // The lines above check field syntax only. CheckTicket then applies the value rules, and its
    // first fault becomes the reason.
    if (const TicketFault fault = CheckTicket(t); fault != TicketFault::None) {
        reason = DescribeTicketFault(fault);
        return std::nullopt;
    }
    return t;
}

std::string TicketLine(const Ticket& t) {
    return std::to_string(t.id) + ',' + std::to_string(t.game) + ',' + std::to_string(t.firstDraw) + ',' +
           std::to_string(t.lastDraw) + ',' + TicketNumberText(t.game, t.number) + ',' +
           std::string(TicketTypeName(t.type)) + ',' + std::to_string(t.count) + '\n';
}

// The test runs on the padded text. In a three-digit game, 0 becomes "000" and counts as repeated,
// while 7 becomes "007" and does not.
bool OneRepeatedDigit(GameKind game, int number) {
    const std::string text = TicketNumberText(game, number);
    return std::all_of(text.begin(), text.end(), [&](char c) { return c == text.front(); });
}

}  // namespace

std::string_view TicketTypeName(TicketType type) {
    switch (type) {
        case TicketType::Straight:
            return "straight";
        case TicketType::Box:
            return "box";
        case TicketType::Set:
            return "set";
        case TicketType::Mini:
            break;
    }
    return "mini";
}

// Matching is exact and case-sensitive, so "Box" is not a type.
std::optional<TicketType> ParseTicketType(std::string_view name) {
    for (const TicketType t : {TicketType::Straight, TicketType::Box, TicketType::Set, TicketType::Mini}) {
        if (name == TicketTypeName(t)) return t;
    }
    return std::nullopt;
}

// The rules are tried in this order and the first failing one is returned. A ticket with count 0
// and first draw 0 reports Count, not FirstDraw.
TicketFault CheckTicket(const Ticket& t) {
    if (t.game != kNumbers3 && t.game != kNumbers4) return TicketFault::Game;
    const int highest = IsNumbers3(t.game) ? 999 : 9999;
    if (t.number < 0 || t.number > highest) return TicketFault::NumberRange;
    if (t.type == TicketType::Mini && !IsNumbers3(t.game)) return TicketFault::MiniOnNumbers4;
    if ((t.type == TicketType::Box || t.type == TicketType::Set) && OneRepeatedDigit(t.game, t.number))
        return TicketFault::RepeatedDigit;
    if (t.count < 1 || t.count > kMaxTicketCount) return TicketFault::Count;
    if (t.firstDraw < 1) return TicketFault::FirstDraw;
    if (t.lastDraw < t.firstDraw) return TicketFault::LastBeforeFirst;
    if (t.lastDraw > kLastRecordDraw) return TicketFault::LastDraw;
    // The run counts both ends, so draws 100 to 109 are 10 draws.
    if (t.lastDraw - t.firstDraw + 1 > kMaxTicketRun) return TicketFault::RunTooLong;
    return TicketFault::None;
}

std::string DescribeTicketFault(TicketFault fault) {
    switch (fault) {
        case TicketFault::None:
            return {};
        case TicketFault::Game:
            return "the game is not 3 or 4";
        case TicketFault::NumberRange:
            return "the number is outside the game's range (0 to 999 or 0 to 9999)";
        case TicketFault::RepeatedDigit:
            return "a number of one repeated digit cannot be bought as box or set";
        case TicketFault::MiniOnNumbers4:
            return "mini is a NUMBERS3 bet";
        case TicketFault::Count:
            return "the count of plays is not 1 to " + std::to_string(kMaxTicketCount);
        case TicketFault::FirstDraw:
            return "the first draw is below 1";
        case TicketFault::LastBeforeFirst:
            return "the last draw comes before the first";
        case TicketFault::RunTooLong:
            return "a run covers at most " + std::to_string(kMaxTicketRun) +
                   " draws (a longer one is most likely a mistyped draw number)";
        case TicketFault::LastDraw:
            return "the last draw is past draw " + std::to_string(kLastRecordDraw);
    }
    return {};
}

// A negative number prints as zero. A shorter number is zero-padded to the game's width and a
// longer one is left whole, so 42 in a three-digit game gives "042".
std::string TicketNumberText(GameKind game, int number) {
    std::string text = std::to_string(number < 0 ? 0 : number);
    const auto width = static_cast<std::size_t>(DigitCount(game));
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

// Any id the ticket already carries is replaced with nextId, which then moves on, so this book
// never hands out the same id twice.
int TicketBook::Add(Ticket ticket) {
    ticket.id = nextId++;
    tickets.push_back(ticket);
    return ticket.id;
}

// Removes only the first ticket with that id, and returns false when none matches.
bool TicketBook::Remove(int id) {
    const auto it = std::find_if(tickets.begin(), tickets.end(), [id](const Ticket& t) { return t.id == id; });
    if (it == tickets.end()) return false;
    tickets.erase(it);
    return true;
}

// Points at the stored ticket itself, not a copy, or is null when the id is absent.
const Ticket* TicketBook::Find(int id) const {
    const auto it = std::find_if(tickets.begin(), tickets.end(), [id](const Ticket& t) { return t.id == id; });
    return it == tickets.end() ? nullptr : &*it;
}

TicketBook ParseTicketBook(std::string_view text) {
    TicketBook book;
    const auto lines = SplitLines(text);
    if (lines.empty()) return book;
    const auto mark = SplitFields(lines[0]);
    // The first line holds the mark, the version and the next id. A line with fewer than three
    // fields reads as version 0 and fails below.
    const int version = mark.size() >= 3 ? WholeNumber(mark[1]).value_or(0) : 0;
    const int next = mark.size() >= 3 ? WholeNumber(mark[2]).value_or(0) : 0;
    // SplitFields always yields at least one field, so mark[0] exists even when the first line is
    // empty. The version only has to be positive; it is not compared with the current version.
    if (mark[0] != kTicketBookMark || version < 1 || next < 1) {
        book.damaged.push_back({1, std::string(lines[0]), "not the first line of a ticket book"});
        return book;
    }
    book.nextId = next;
    if (lines.size() < 2) return book;
    const ColumnMap map = MapColumns(lines[1]);
    // Without every column no line can be read. So the header line, naming the missing column, and
    // each non-blank line after it are listed as damaged.
    if (const auto missing = MissingColumn(map, true)) {
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (i > 1 && Trim(lines[i]).empty()) continue;
            book.damaged.push_back({static_cast<int>(i) + 1, std::string(lines[i]),
                                    i == 1 ? "the column " + std::string(*missing) + " is missing"
                                           : "the columns cannot be read"});
        }
        return book;
    }
    std::set<int> ids;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (Trim(lines[i]).empty()) continue;
        std::string reason;
        const auto ticket = ReadTicket(lines[i], map, true, reason);
        // The first ticket with a given id is kept, and any later ticket with the same id is
        // listed as damaged.
        if (ticket && !ids.insert(ticket->id).second) reason = "the id " + std::to_string(ticket->id) + " is used twice";
        if (!reason.empty()) {
            book.damaged.push_back({static_cast<int>(i) + 1, std::string(lines[i]), reason});
            continue;
        }
        book.tickets.push_back(*ticket);
        // For example, a mark line saying next is 3, with a ticket of id 7, ends with nextId 8.
        book.nextId = std::max(book.nextId, ticket->id + 1);  // an id is never given twice
    }
    return book;
}

std::string FormatTicketBook(const TicketBook& book) {
    // Only good tickets are written and damaged lines are left out, which is why ChangeTicketBook
    // never saves a damaged book.
    std::string text = std::string(kTicketBookMark) + ',' + std::to_string(kTicketBookVersion) + ',' +
                       std::to_string(book.nextId) + '\n' + std::string(kTicketColumns) + '\n';
    for (const Ticket& t : book.tickets) text += TicketLine(t);
    return text;
}

std::string ExportTicketsCsv(const std::vector<Ticket>& tickets) {
    // Uses the same column line and ticket lines as the book but without the mark line, so
    // ParseTicketsCsv can read either form.
    std::string text = std::string(kTicketColumns) + '\n';
    for (const Ticket& t : tickets) text += TicketLine(t);
    return text;
}

std::optional<std::vector<Ticket>> ParseTicketsCsv(std::string_view text, std::string& error) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
    auto lines = SplitLines(text);
    std::size_t header = 0;
    // A ticket book's mark line is skipped, so a copied book file imports just as an exported CSV
    // does.
    if (!lines.empty() && lines[0].substr(0, kTicketBookMark.size()) == kTicketBookMark) header = 1;
    if (lines.size() <= header || Trim(lines[header]).empty()) {
        error = "line " + std::to_string(header + 1) + ": the column names are missing";
        return std::nullopt;
    }
    const ColumnMap map = MapColumns(lines[header]);
    if (const auto missing = MissingColumn(map, false)) {
        error = "line " + std::to_string(header + 1) + ": the column " + std::string(*missing) + " is missing";
        return std::nullopt;
    }
    std::vector<Ticket> tickets;
    // Unlike ParseTicketBook, the first bad line fails the whole import. The id column is not read
    // here.
    for (std::size_t i = header + 1; i < lines.size(); ++i) {
        if (Trim(lines[i]).empty()) continue;
        std::string reason;
        const auto ticket = ReadTicket(lines[i], map, false, reason);
        if (!ticket) {
            error = "line " + std::to_string(i + 1) + ": " + reason;
            return std::nullopt;
        }
        tickets.push_back(*ticket);
    }
    return tickets;
}

TicketBookResult LoadTicketBook(const DataFolder& folder, TicketBook& book) {
    // The book is reset first, so after any failure the caller holds an empty book rather than a
    // stale one.
    book = TicketBook{};
    TicketBookResult unreadable;
    unreadable.status = TicketBookStatus::Unreadable;
    // A folder, a FIFO or a file without read permission in the book's place is
    // a failure with its reason, never an empty book (nor a wait on the FIFO).
    if (const DataFileError check = CheckDataFile(folder, kTicketBookFileName)) {
        unreadable.error = check.error;
        return unreadable;
    }
    const auto path = folder.Resolve(kTicketBookFileName);
    std::error_code ec;
    // A missing file gives an empty book with a default result. An error reported by exists is
    // also treated as a missing file here.
    if (!std::filesystem::exists(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char chunk[1 << 16];
    // A short last chunk makes read() fail but still sets gcount, so the loop's second test still
    // appends it.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end of the file sets failbit, so only badbit or a file that never opened counts
    // as a read error.
    if (!in.is_open() || in.bad()) {
        unreadable.error = std::make_error_code(std::errc::io_error);
        return unreadable;
    }
    book = ParseTicketBook(text);
    return {};
}

TicketBookResult ChangeTicketBook(const DataFolder& folder, TicketBook& book,
                                  const std::function<std::string(TicketBook&)>& change,
                                  std::chrono::milliseconds lockWait) {
    TicketBookResult result;
    // The lock stays held through the load, the change and the write, so a change made by another
    // process in between cannot be lost.
    const FolderLock lock(folder.Root(), lockWait);
    if (!lock.Held()) {
        result.status = lock.Error() == FolderInUse() ? TicketBookStatus::InUse : TicketBookStatus::WriteFailed;
        result.error = lock.Error();
        return result;
    }
    TicketBook current;
    // The book is reloaded under the lock, and the change works on that fresh copy, not on the
    // caller's book. A load result that tests true is returned unchanged, before change runs.
    if (auto loaded = LoadTicketBook(folder, current)) return loaded;
    // Nothing is changed or written here, because rewriting would drop the damaged lines. The
    // caller gets the book with its damaged list and the first bad line number.
    if (!current.damaged.empty()) {
        book = current;
        result.status = TicketBookStatus::Damaged;
        result.damagedLine = current.damaged.front().line;
        return result;
    }
    // A non-empty string from change is a refusal. Nothing is written, and the caller gets the
    // book as change left it.
    if (std::string refused = change(current); !refused.empty()) {
        book = current;
        result.status = TicketBookStatus::Refused;
        result.detail = std::move(refused);
        return result;
    }
    if (const auto error = WriteFileAtomically(folder.Resolve(kTicketBookFileName), FormatTicketBook(current))) {
        result.status = TicketBookStatus::WriteFailed;
        result.error = error;
        return result;
    }
    // The caller's book is replaced only once the new text has been written.
    book = std::move(current);
    return result;
}

}  // namespace digitrove
