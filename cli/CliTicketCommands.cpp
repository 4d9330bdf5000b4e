/*
 * Runs the tickets subcommands against the ticket book in the data folder. Reads go through
 * LoadBook, which reports damaged lines as warnings and leaves them out. Every change goes through
 * Change, which hands the book to a callback and turns each status other than Ok into a DataError.
 * Check loads the results of both games and prints CheckTickets' report per draw, per month and in
 * total. Export and import move tickets as CSV, and TicketsCommand dispatches on the first
 * positional argument.
 */
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>

#include "AtomicWrite.h"
#include "CliCommands.h"
#include "LotteryFiles.h"
#include "OleDate.h"
#include "TicketBook.h"
#include "TicketCheck.h"

namespace digitrove::cli {
namespace {

// Gives the full path of the ticket book, which is used only in messages.
std::string BookPath(const CliContext& c) {
    return c.folder.Resolve(kTicketBookFileName).string();
}

// Each damaged line becomes one warning on the error stream, and the command still goes on.
void WarnOfDamagedLines(const CliContext& c, const TicketBook& book) {
    for (const DamagedTicketLine& line : book.damaged) {
        c.err << "warning: " << BookPath(c) << " line " << line.line << ": " << line.reason
              << "; the line is left out and kept as it is\n";
    }
}

// "cannot read DIR/tickets.csv: is a directory".
std::string CannotRead(const CliContext& c, const std::error_code& error) {
    return DataFileError{c.folder.Resolve(kTicketBookFileName), error}.Describe();
}

TicketBook LoadBook(const CliContext& c) {
    RequireReadableFolder(c.folder);
    TicketBook book;
    // A result that tests true carries a read error, so no book is returned at all.
    if (const TicketBookResult result = LoadTicketBook(c.folder, book)) throw DataError(CannotRead(c, result.error));
    WarnOfDamagedLines(c, book);
    return book;
}

// Runs a change of the book under the folder's lock; a failure is a DataError.
TicketBook Change(const CliContext& c, const std::function<std::string(TicketBook&)>& change) {
    RequireReadableFolder(c.folder);
    TicketBook book;
    const TicketBookResult result = ChangeTicketBook(c.folder, book, change);
    // Each failing status throws a message that ends in "nothing written", except Refused, whose
    // detail is passed through unchanged.
    switch (result.status) {
        case TicketBookStatus::Ok:
            return book;
        case TicketBookStatus::InUse:
            throw DataError("data folder " + c.folder.Root().string() +
                            " is in use by another program (digitrove or digitrove-cli); nothing written");
        // A book with damaged lines is not rewritten. Every damaged line is warned about and the
        // first one is named, so that tickets on those lines are not dropped by a rewrite.
        case TicketBookStatus::Damaged: {
            WarnOfDamagedLines(c, book);
            throw DataError(BookPath(c) + " has damaged lines (the first: line " +
                            std::to_string(result.damagedLine) +
                            "); mend or remove them first, so that no ticket is lost; nothing written");
        }
        case TicketBookStatus::Refused:
            throw DataError(result.detail);
        case TicketBookStatus::Unreadable:
            throw DataError(CannotRead(c, result.error) + "; nothing written");
        // WriteFailed leaves the switch and reaches the throw below. So does any status not listed
        // here.
        case TicketBookStatus::WriteFailed:
            break;
    }
    throw DataError("cannot write " + BookPath(c) + ": " + result.error.message() + "; nothing written");
}

// Clamps to ±1,000,000,000 so the cast to int cannot overflow. For example, 5000000000 becomes
// 1000000000. Zero and negative values pass through and are left to CheckTicket, and a missing
// option gives the fallback.
int PositiveOption(const CliContext& c, const std::string& option, long long fallback) {
    const long long value = c.args.Integer(option).value_or(fallback);
    return static_cast<int>(std::clamp<long long>(value, -1'000'000'000, 1'000'000'000));
}

// Wraps text in double quotes for use as a JSON string value.
std::string Quoted(std::string_view text) {
    return '"' + std::string(text) + '"';
}

int Add(const CliContext& c) {
    Ticket ticket;
    ticket.game = GameOption(c.args);
    const auto number = c.args.Value("--number");
    if (!number) throw UsageError("tickets add needs --number N");
    // The number takes one digit up to the game's digit count, and leading zeros are allowed. With
    // three digits, "012" is stored as 12. The digit check also keeps std::stoi below from
    // throwing.
    const bool digits = !number->empty() && number->size() <= static_cast<std::size_t>(DigitCount(ticket.game)) &&
                        std::all_of(number->begin(), number->end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!digits) {
        throw UsageError("--number: '" + *number + "' is not a " + std::string(GameName(ticket.game)) +
                         " number (0 to " + std::string(static_cast<std::size_t>(DigitCount(ticket.game)), '9') + ")");
    }
    ticket.number = std::stoi(*number);
    const auto type = c.args.Value("--type");
    if (!type) throw UsageError("tickets add needs --type straight|box|set|mini");
    const auto parsed = ParseTicketType(*type);
    if (!parsed) throw UsageError("--type must be straight, box, set or mini, not '" + *type + "'");
    ticket.type = *parsed;
    const bool single = c.args.Has("--draw");
    const bool run = c.args.Has("--first") || c.args.Has("--last");
    // Exactly one form is accepted: --draw alone, or --first together with --last. A lone --first,
    // or --draw combined with --first, is refused.
    if (single == run || (run && !(c.args.Has("--first") && c.args.Has("--last")))) {
        throw UsageError("tickets add needs either --draw K or both --first A and --last B");
    }
    // With --draw K, both the first and the last draw are K. A value of 0 from a missing integer
    // is left for CheckTicket to refuse.
    ticket.firstDraw = PositiveOption(c, single ? "--draw" : "--first", 0);
    ticket.lastDraw = PositiveOption(c, single ? "--draw" : "--last", 0);
    ticket.count = PositiveOption(c, "--count", 1);
    if (const TicketFault fault = CheckTicket(ticket); fault != TicketFault::None) {
        throw UsageError("cannot add the ticket: " + DescribeTicketFault(fault));
    }
    int id = 0;
    // The id is set inside the callback but printed only after Change returns. Change throws on
    // every failure, so an id is shown only for a ticket that was written.
    Change(c, [&](TicketBook& book) {
        id = book.Add(ticket);
        return std::string();
    });
    c.out << id << '\n';
    return kExitOk;
}

int List(const CliContext& c) {
    const TicketBook book = LoadBook(c);
    if (c.args.Has("--json")) {
        c.out << "{\"tickets\":[";
        for (std::size_t i = 0; i < book.tickets.size(); ++i) {
            const Ticket& t = book.tickets[i];
            c.out << (i ? "," : "") << "{\"id\":" << t.id << ",\"game\":" << t.game << ",\"first\":" << t.firstDraw
                  << ",\"last\":" << t.lastDraw << ",\"number\":" << Quoted(TicketNumberText(t.game, t.number))
                  << ",\"type\":" << Quoted(TicketTypeName(t.type)) << ",\"count\":" << t.count << '}';
        }
        c.out << "],\"next\":" << book.nextId << "}\n";
        return kExitOk;
    }
    if (book.tickets.empty()) {
        c.out << "No tickets.\n";
        return kExitOk;
    }
    char line[160];
    std::snprintf(line, sizeof line, "%5s  %-8s  %-11s  %-6s  %-8s  %5s\n", "Id", "Game", "Draws", "Number", "Type",
                  "Count");
    c.out << line;
    for (const Ticket& t : book.tickets) {
        // A ticket for a single draw shows one number, and a run shows "first-last", such as
        // "12-20".
        const std::string draws = t.firstDraw == t.lastDraw
                                      ? std::to_string(t.firstDraw)
                                      : std::to_string(t.firstDraw) + "-" + std::to_string(t.lastDraw);
        std::snprintf(line, sizeof line, "%5d  %-8s  %-11s  %-6s  %-8s  %5d\n", t.id,
                      std::string(GameName(t.game)).c_str(), draws.c_str(), TicketNumberText(t.game, t.number).c_str(),
                      std::string(TicketTypeName(t.type)).c_str(), t.count);
        c.out << line;
    }
    return kExitOk;
}

int Remove(const CliContext& c) {
    if (c.args.Positionals().size() < 2) throw UsageError("tickets remove needs the id of a ticket");
    const std::string& text = c.args.Positionals()[1];
    // At most nine digits keeps std::stoi within int, and the check against 1 refuses id 0.
    const bool digits = !text.empty() && text.size() <= 9 &&
                        std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!digits || std::stoi(text) < 1) throw UsageError("tickets remove needs a ticket id (1 or more), not '" + text + "'");
    const int id = std::stoi(text);
    Change(c, [&](TicketBook& book) {
        // An unknown id makes the callback return a message naming the id and the book file
        // instead of an empty string.
        return book.Remove(id) ? std::string() : "no ticket " + std::to_string(id) + " in " + BookPath(c);
    });
    c.out << "Removed ticket " << id << ".\n";
    return kExitOk;
}

// Loads the calendar before the results of one game. Either failure is thrown by
// ThrowIfUnreadable.
void LoadGame(const CliContext& c, GameKind kind, LotteryTables& tables) {
    ThrowIfUnreadable(tables.LoadCalendar(c.folder));
    ThrowIfUnreadable(tables.LoadResults(c.folder, kind, TableSizing::FileSize));
}

void JsonTotals(std::ostream& out, const TicketTotals& t) {
    out << "\"spent\":" << t.spent << ",\"won\":" << t.won << ",\"balance\":" << t.Balance();
}

int Check(const CliContext& c) {
    const TicketBook book = LoadBook(c);
    // Both games are loaded every time, whichever games the book holds.
    LotteryTables n3, n4;
    LoadGame(c, kNumbers3, n3);
    LoadGame(c, kNumbers4, n4);
    const TicketCheckReport report = CheckTickets(book.tickets, n3, n4);
    if (c.args.Has("--json")) {
        c.out << "{\"tickets\":[";
        for (std::size_t i = 0; i < report.lines.size(); ++i) {
            const TicketDrawLine& l = report.lines[i];
            const std::string date = FormatOleDate(l.date);
            c.out << (i ? "," : "") << "{\"id\":" << l.id << ",\"game\":" << l.game << ",\"draw\":" << l.draw
                  << ",\"date\":" << (date.empty() ? "null" : Quoted(date))
                  << ",\"number\":" << Quoted(TicketNumberText(l.game, l.number))
                  << ",\"type\":" << Quoted(TicketTypeName(l.type)) << ",\"count\":" << l.count << ",\"won\":"
                  << (l.won ? std::to_string(*l.won) : "null") << '}';
        }
        c.out << "],";
        JsonTotals(c.out, report.total);
        c.out << ",\"months\":[";
        for (std::size_t i = 0; i < report.months.size(); ++i) {
            const std::string month = MonthText(report.months[i].month);
            c.out << (i ? "," : "") << "{\"month\":" << (month.empty() ? "null" : Quoted(month)) << ',';
            JsonTotals(c.out, report.months[i]);
            c.out << '}';
        }
        c.out << "]}\n";
        return kExitOk;
    }
    if (report.lines.empty()) {
        c.out << "No tickets.\n";
        return kExitOk;
    }
    char line[200];
    std::snprintf(line, sizeof line, "%5s  %-8s  %5s  %-10s  %-6s  %-8s  %5s  %11s\n", "Id", "Game", "Draw", "Date",
                  "Number", "Type", "Count", "Won");
    c.out << line;
    for (const TicketDrawLine& l : report.lines) {
        std::snprintf(line, sizeof line, "%5d  %-8s  %5d  %-10s  %-6s  %-8s  %5d  %11s\n", l.id,
                      std::string(GameName(l.game)).c_str(), l.draw, FormatOleDate(l.date).c_str(),
                      TicketNumberText(l.game, l.number).c_str(), std::string(TicketTypeName(l.type)).c_str(), l.count,
                      l.won ? Yen(*l.won).c_str() : "pending");
        c.out << line;
    }
    // Each totals row reuses the line buffer and is printed in yen.
    const auto totals = [&](const std::string& label, const TicketTotals& t) {
        std::snprintf(line, sizeof line, "%-8s  spent %11s  won %11s  balance %11s\n", label.c_str(),
                      Yen(t.spent).c_str(), Yen(t.won).c_str(), Yen(t.Balance()).c_str());
        c.out << line;
    };
    for (const TicketTotals& month : report.months) {
        // A month of 0 is printed as "undated".
        totals(month.month ? MonthText(month.month) : "undated", month);
    }
    totals("total", report.total);
    return kExitOk;
}

int Export(const CliContext& c) {
    if (c.args.Positionals().size() < 2) throw UsageError("tickets export needs a FILE to write");
    const TicketBook book = LoadBook(c);
    const std::string& path = c.args.Positionals()[1];
    // A returned error code that tests true means the file was not written, and its message is
    // added to the DataError.
    if (const auto error = WriteFileAtomically(path, ExportTicketsCsv(book.tickets))) {
        throw DataError("cannot write " + path + ": " + error.message());
    }
    c.out << "Wrote " << book.tickets.size() << (book.tickets.size() == 1 ? " ticket" : " tickets") << " to "
          << path << ".\n";
    return kExitOk;
}

int Import(const CliContext& c) {
    if (c.args.Positionals().size() < 2) throw UsageError("tickets import needs a FILE to read");
    const std::string& path = c.args.Positionals()[1];
    std::error_code ec;
    // A folder is named as such. Any other unreadable path falls through to the open below, since
    // ec is not inspected.
    if (std::filesystem::is_directory(path, ec)) throw DataError("cannot read " + path + ": it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("cannot read " + path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // bad() catches a read failure that happens partway through the file.
    if (in.bad()) throw DataError("cannot read " + path);
    std::string error;
    // The whole file is parsed before the book is touched, so any parse error imports no ticket at
    // all.
    const auto tickets = ParseTicketsCsv(text, error);
    if (!tickets) throw DataError(path + " " + error + "; nothing imported");
    int first = 0, last = 0;
    // Tickets are added in file order. first keeps the id of the first ticket added and last keeps
    // the id of the latest, and an empty file leaves both at 0 so that no range is printed.
    Change(c, [&](TicketBook& book) {
        for (const Ticket& t : *tickets) {
            last = book.Add(t);
            if (!first) first = last;
        }
        return std::string();
    });
    c.out << "Imported " << tickets->size() << (tickets->size() == 1 ? " ticket" : " tickets");
    if (first) c.out << " (ids " << first << " to " << last << ")";
    c.out << ".\n";
    return kExitOk;
}

}  // namespace

int TicketsCommand(const CliContext& c) {
    const auto& positionals = c.args.Positionals();
    if (positionals.empty()) throw UsageError("tickets needs add, list, remove, check, export or import");
    const std::string& what = positionals.front();
    // Only remove, export and import take a second positional argument. Any other subcommand that
    // is given one is refused before it runs.
    if (what != "remove" && what != "export" && what != "import" && positionals.size() > 1) {
        throw UsageError("tickets " + what + " takes no argument '" + positionals[1] + "'");
    }
    if (what == "add") return Add(c);
    if (what == "list") return List(c);
    if (what == "remove") return Remove(c);
    if (what == "check") return Check(c);
    if (what == "export") return Export(c);
    if (what == "import") return Import(c);
    throw UsageError("tickets needs add, list, remove, check, export or import, not '" + what + "'");
}

}  // namespace digitrove::cli
