#include "CsvHistory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <istream>
#include <limits>
#include <map>
#include <optional>

#include "FolderLock.h"
#include "LotteryFiles.h"
#include "OleDate.h"
#include "ResultsText.h"
#include "TextEncoding.h"

namespace digitrove {
namespace {

// ---------------------------------------------------------------------------
// Text: decoding and lines.

// One line of the file as UTF-8: the line itself when it is valid UTF-8, else
// its code page 932 reading (code page 932 never uses LF or CR inside a
// character, so a faulty line is rejected alone). Empty when it is neither.
std::optional<std::string> DecodeLine(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Cp932ToUtf8(bytes);
}

// Whether the first line of a file is UTF-16 text: a UTF-16 byte-order mark, or
// a NUL byte beside the first character.
bool LooksLikeUtf16(std::string_view firstLine) {
    if (firstLine.substr(0, 2) == "\xFF\xFE" || firstLine.substr(0, 2) == "\xFE\xFF") return true;
    return firstLine.size() >= 2 && (firstLine[0] == '\0') != (firstLine[1] == '\0');
}

// Reads a file line by line (lines end in LF, CR LF or CR), keeping at most kCsvLineLimit bytes of a line.
class LineReader {
public:
    explicit LineReader(std::istream& in) : buffer_(in.rdbuf()) {}

    // The next line without its line end; false at the end of the file.
    // `tooLong` tells that the line had more than kCsvLineLimit bytes.
    bool Next(std::string& line, bool& tooLong) {
        line.clear();
        tooLong = false;
        if (!buffer_) return false;
        int c = buffer_->sbumpc();
        if (c == std::char_traits<char>::eof()) return false;
        ++number_;
        while (c != std::char_traits<char>::eof() && c != '\n' && c != '\r') {
            if (line.size() <= kCsvLineLimit) line += static_cast<char>(c);
            c = buffer_->sbumpc();
        }
        // A line ends in LF, CR LF or CR alone.
        if (c == '\r' && buffer_->sgetc() == '\n') buffer_->sbumpc();
        if (line.size() > kCsvLineLimit) {
            tooLong = true;
            line.clear();
        }
        return true;
    }

    int Number() const { return number_; }

private:
    std::streambuf* buffer_;
    int number_ = 0;
};

// A streambuf over bytes already in memory.
class ViewBuffer : public std::streambuf {
public:
    explicit ViewBuffer(std::string_view bytes) {
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

// ---------------------------------------------------------------------------
// Splitting the text into records of fields.

struct CsvLine {
    int line = 0;  // where the record starts
    std::vector<std::string> fields;
    bool unclosedQuote = false;
};

// Fields end at `delimiter` (a comma or a tab) or at the line end.
std::vector<CsvLine> SplitRecords(std::string_view text, char delimiter) {
    std::vector<CsvLine> lines;
    int lineNumber = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        CsvLine record;
        record.line = lineNumber;
        std::string field;
        bool ended = false;
        while (!ended) {
            // Leading blanks, then possibly a quoted field.
            std::size_t p = i;
            while (p < text.size() && (text[p] == ' ' || (text[p] == '\t' && delimiter != '\t')))
                ++p;
            if (p < text.size() && text[p] == '"') {
                i = p + 1;
                bool closed = false;
                while (i < text.size()) {
                    const char c = text[i++];
                    if (c == '"') {
                        if (i < text.size() && text[i] == '"') {
                            field += '"';
                            ++i;
                        } else {
                            closed = true;
                            break;
                        }
                    } else {
                        if (c == '\n') ++lineNumber;
                        field += c;
                    }
                }
                if (!closed) record.unclosedQuote = true;
            }
            // Up to the next delimiter or line end.
            while (i < text.size() && text[i] != delimiter && text[i] != '\n' && text[i] != '\r')
                field += text[i++];
            record.fields.push_back(field);
            field.clear();
            if (i >= text.size()) {
                ended = true;
            } else if (text[i] == delimiter) {
                ++i;
            } else {
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                ++i;
                ++lineNumber;
                ended = true;
            }
        }
        lines.push_back(std::move(record));
    }
    return lines;
}

// ---------------------------------------------------------------------------
// Fields.

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a run of digits, capped far above anything a field may hold.
std::int64_t DigitValue(std::string_view digits) {
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > (std::int64_t{1} << 40)) return std::int64_t{1} << 40;
    }
    return value;
}

// A field as a message shows it: its first kQuotedLength characters, control
// characters written as \xNN (or \uNNNN) so that none reaches a terminal raw.
std::string Shown(std::string_view text) {
    constexpr std::size_t kQuotedLength = 24;
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++shown) {
        if (shown == kQuotedLength) {
            out += "...";
            break;
        }
        const std::size_t from = i;
        const char32_t c = NextCodePoint(text, i);
        char escaped[16];
        if (c < 0x20 || c == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
            out += escaped;
        } else if (c >= 0x80 && c < 0xA0) {
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += text.substr(from, i - from);
        }
    }
    return out;
}

std::string Quoted(std::string_view text) {
    std::string out(1, '\'');
    out += Shown(text);
    out += '\'';
    return out;
}

const char* const kPrizeNames[] = {"straight", "box", "set straight", "set box", "mini"};

// One data line read into a record; the first fault found, if any.
struct ParsedLine {
    int draw = 0;
    std::optional<double> date;  // empty: take the calendar's
    TousenRecord record;
    std::string problem;
};

// The draw number, or the fault.
std::optional<int> ReadDraw(std::string_view text, std::string& problem) {
    const auto read = ReadDrawText(text);
    if (!read) {
        problem = "draw number " + Quoted(text) + " is not a whole number";
        return std::nullopt;
    }
    const std::int64_t value = *read;
    if (value < 1 || value > kMaxDrawNumber) {
        problem = "draw number " + Shown(text) + " is outside 1 to " +
                  std::to_string(kMaxDrawNumber);
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// The fields after the draw number (the column count already checked).
void ReadFields(GameKind kind, const std::vector<std::string>& f, ParsedLine& p) {
    const bool three = IsNumbers3(kind);
    if (!f[1].empty()) {
        std::string why;
        p.date = ReadDateText(f[1], &why);
        if (!p.date) {
            p.problem = Quoted(f[1]) + (why.empty() ? " is not a date (yyyy/mm/dd or yyyy-mm-dd)"
                                                    : " is not a date of its era: " + why);
            return;
        }
    }
    p.record.Number = kNotRegistered;
    if (!f[2].empty()) {
        if (!AllDigits(f[2]) || f[2].size() != static_cast<std::size_t>(DigitCount(kind))) {
            p.problem = "winning number " + Quoted(f[2]) + " must have " +
                        std::to_string(DigitCount(kind)) + " digits";
            return;
        }
        p.record.Number = static_cast<std::int16_t>(DigitValue(f[2]));
    }
    std::int32_t prizes[5] = {};
    for (std::size_t i = 0; i < 5 && 3 + i < f.size(); ++i) {
        const std::string& text = f[3 + i];
        if (text.empty()) continue;
        const auto value = ReadPrizeText(text);
        if (!value) {
            p.problem = std::string(kPrizeNames[i]) + " prize " + Quoted(text) +
                        " is not a whole number of yen";
            return;
        }
        if (*value > std::numeric_limits<std::int32_t>::max()) {
            p.problem = std::string(kPrizeNames[i]) + " prize " + Shown(text) +
                        " does not fit in 32 bits (at most " +
                        std::to_string(std::numeric_limits<std::int32_t>::max()) + ")";
            return;
        }
        prizes[i] = static_cast<std::int32_t>(*value);
    }
    if (!three && prizes[4] != 0) {
        p.problem = "NUMBERS4 has no mini prize (found " + Quoted(f[7]) + ")";
        return;
    }
    if (p.record.Number < 0 &&
        std::any_of(std::begin(prizes), std::end(prizes), [](std::int32_t v) { return v != 0; })) {
        p.problem = "prizes without a winning number";
        return;
    }
    p.record.Kaisu = static_cast<std::int16_t>(p.draw);
    p.record.Straight = prizes[0];
    p.record.Box = prizes[1];
    p.record.SetStraight = prizes[2];
    p.record.SetBox = prizes[3];
    p.record.Mini = prizes[4];
}

// What a line does to the calendar.
enum class Placing {
    Dated,      // the draw has a date: `date`
    Undated,    // a draw without a result and without a date, inside the calendar
    Nothing,    // a draw without a result and without a date past the calendar's end
};

// Fits the line's date to the calendar. A draw past the calendar's end that has
// a date extends it: the draws between get no date (kNoDrawDate). Returns the
// fault, or empty with `placing` and `date` set.
std::string PlaceOnCalendar(const ParsedLine& p, std::vector<double>& calendar, int& calendarAdded,
                            Placing& placing, double& date) {
    const auto d = static_cast<std::size_t>(p.draw);
    placing = Placing::Dated;
    if (d <= calendar.size()) {
        const double known = calendar[d - 1];
        if (IsValidOleDate(known)) {
            if (p.date && OleDay(*p.date) != OleDay(known)) {
                return "date " + FormatOleDate(*p.date) +
                       " differs from the calendar's date of draw " + std::to_string(p.draw) +
                       ", " + FormatOleDate(known);
            }
            date = known;
            return {};
        }
        if (!p.date) {
            if (!p.record.IsRegistered()) {
                placing = Placing::Undated;
                date = known;
                return {};
            }
            return "no date for draw " + std::to_string(p.draw) +
                   ": the line has none and the calendar's is not a date";
        }
        calendar[d - 1] = *p.date;
        ++calendarAdded;
        date = *p.date;
        return {};
    }
    if (!p.date) {
        if (!p.record.IsRegistered()) {
            placing = Placing::Nothing;
            return {};
        }
        return "no date for draw " + std::to_string(p.draw) +
               ": the line has none and the calendar ends before it";
    }
    for (std::size_t k = calendar.size(); k > 0; --k) {
        if (!IsValidOleDate(calendar[k - 1])) continue;
        if (*OleDay(*p.date) <= *OleDay(calendar[k - 1])) {
            return "date " + FormatOleDate(*p.date) + " is not after the calendar's last date, " +
                   FormatOleDate(calendar[k - 1]) + " (draw " + std::to_string(k) + ")";
        }
        break;
    }
    calendar.resize(d - 1, kNoDrawDate);
    calendar.push_back(*p.date);
    ++calendarAdded;
    date = *p.date;
    return {};
}

// A registered result whose draw is dated after `today` (the line's date, else
// the calendar's) cannot be known yet. Returns the fault, or empty.
std::string ResultFromTheFuture(const ParsedLine& p, const std::vector<double>& calendar,
                                std::optional<double> today) {
    if (!today || !p.record.IsRegistered()) return {};
    const auto todayDay = OleDay(*today);
    std::optional<double> date = p.date;
    const auto d = static_cast<std::size_t>(p.draw);
    if (!date && d <= calendar.size() && IsValidOleDate(calendar[d - 1])) date = calendar[d - 1];
    if (!todayDay || !date || !OleDay(*date) || *OleDay(*date) <= *todayDay) return {};
    return "draw " + std::to_string(p.draw) + " on " + FormatOleDate(*date) +
           " lies after today, " + FormatOleDate(*today) + ": its result cannot be known yet";
}

// ---------------------------------------------------------------------------
// Files.

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// The bytes of a data file; empty optional when it does not exist. A name taken
// by something else than a regular file, or a file that cannot be read, is an error.
std::error_code ReadDataFile(const std::filesystem::path& path,
                             std::optional<std::vector<std::uint8_t>>& bytes) {
    bytes.reset();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return LastError();
    }
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return LastError();
    if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::invalid_argument);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::make_error_code(std::errc::permission_denied);
    bytes.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::make_error_code(std::errc::io_error);
    return {};
}

// One data file to replace: where it goes, its old and new bytes, its staged copy.
struct Replacement {
    std::string_view name;
    std::filesystem::path target;
    std::optional<std::vector<std::uint8_t>> old;
    std::vector<std::uint8_t> bytes;
    std::filesystem::path staged;
    bool write = false;
};

// ---------------------------------------------------------------------------
// Reading the text: records of fields, and the columns they stand in.

// The delimiter of a text, chosen from its first line that is not blank: a tab
// when that line holds two tabs outside quoted fields, or one and no comma;
// else a comma.
char ChooseDelimiter(std::string_view line) {
    int tabs = 0, commas = 0;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        tabs += c == '\t';
        commas += c == ',';
    }
    return tabs >= 2 || (tabs == 1 && commas == 0) ? '\t' : ',';
}

bool IsBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Reads the text record by record: decodes each line, skips a byte-order mark,
// joins a quoted field that goes on over the next lines (within the line
// limit). `take` gets each record, `reject` each line that cannot be read.
// Returns why the whole text is refused (UTF-16 text), or empty.
std::string ReadRecords(std::istream& in, const std::function<void(CsvLine&)>& take,
                        const std::function<void(int, std::string)>& reject) {
    LineReader reader(in);
    std::string line, pending;
    int pendingLine = 0;
    bool tooLong = false;
    char delimiter = 0;
    auto takeText = [&](std::string_view text, int firstLine) {
        for (CsvLine& record : SplitRecords(text, delimiter ? delimiter : ',')) {
            record.line += firstLine - 1;
            take(record);
        }
    };
    while (reader.Next(line, tooLong)) {
        const int number = reader.Number();
        if (number == 1) {
            if (LooksLikeUtf16(line)) return "UTF-16 text; save it as UTF-8 or code page 932";
            if (std::string_view(line).substr(0, 3) == "\xEF\xBB\xBF") line = line.substr(3);
        }
        if (tooLong) {
            if (!pending.empty()) takeText(pending, pendingLine);
            pending.clear();
            reject(number, "longer than " + std::to_string(kCsvLineLimit) + " bytes");
            continue;
        }
        auto decoded = DecodeLine(line);
        if (!decoded) {
            reject(number, "neither UTF-8 nor code page 932 text");
            continue;
        }
        if (!delimiter && !IsBlankLine(*decoded)) delimiter = ChooseDelimiter(*decoded);
        if (!pending.empty() && pending.size() + 1 + decoded->size() <= kCsvLineLimit) {
            pending += '\n';
            pending += *decoded;
        } else {
            if (!pending.empty()) takeText(pending, pendingLine);
            pending = std::move(*decoded);
            pendingLine = number;
        }
        const auto records = SplitRecords(pending, delimiter ? delimiter : ',');
        if (!records.empty() && records.back().unclosedQuote) continue;  // the field goes on
        takeText(pending, pendingLine);
        pending.clear();
    }
    if (!pending.empty()) takeText(pending, pendingLine);
    return {};
}

constexpr std::size_t kColumns = 8;  // draw, date, number, five prizes

std::size_t ColumnIndex(ResultColumn column) {
    return static_cast<std::size_t>(column) - 1;
}

// Where each column stands in the records: the fixed order of our own export
// unless a header line names them otherwise.
struct ColumnLayout {
    std::array<int, kColumns> at{0, 1, 2, 3, 4, 5, 6, 7};  // -1: not in the text
    bool fromHeader = false;
    std::size_t width = kColumns;  // columns of the header, up to its last caption
    std::size_t needed = 0;        // fields a line needs: up to the last known column

    std::string Field(const std::vector<std::string>& fields, ResultColumn column) const {
        const int i = at[ColumnIndex(column)];
        return i >= 0 && static_cast<std::size_t>(i) < fields.size()
                   ? fields[static_cast<std::size_t>(i)]
                   : std::string();
    }
};

// The layout a header line names, when it names the draw and the number
// columns. Columns it does not know are passed over; when two columns name one
// prize, the first is taken unless a later one names an amount and the first
// does not.
std::optional<ColumnLayout> LayoutOfHeader(const std::vector<std::string>& fields) {
    ColumnLayout layout;
    layout.at.fill(-1);
    layout.fromHeader = true;
    std::array<bool, kColumns> amount{};
    layout.width = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].empty()) layout.width = i + 1;
        const CaptionMeaning meaning = ReadCaption(fields[i]);
        if (meaning.column == ResultColumn::None) continue;
        const std::size_t k = ColumnIndex(meaning.column);
        if (layout.at[k] < 0 || (meaning.amount && !amount[k])) {
            layout.at[k] = static_cast<int>(i);
            amount[k] = meaning.amount;
        }
    }
    if (layout.at[ColumnIndex(ResultColumn::Draw)] < 0 ||
        layout.at[ColumnIndex(ResultColumn::Number)] < 0)
        return std::nullopt;
    layout.needed = static_cast<std::size_t>(*std::max_element(layout.at.begin(), layout.at.end())) + 1;
    // A header in the fixed order (7 or 8 columns) keeps the fixed order's rules.
    if (layout.width >= kColumns - 1 && layout.width <= kColumns) {
        bool fixed = true;
        for (std::size_t k = 0; k < kColumns; ++k)
            fixed = fixed && layout.at[k] == (k < layout.width ? static_cast<int>(k) : -1);
        if (fixed) return ColumnLayout{};
    }
    return layout;
}

// Follows the header lines of a text and tells what each record is.
class ColumnTracker {
public:
    enum class Kind { Blank, Header, Unknown, Data };

    // What the record is; for Data, `fixed` gets its fields in the fixed order
    // (a column the layout lacks reads empty) and `count` its column count.
    Kind Classify(const CsvLine& raw, std::vector<std::string>& fixed, std::size_t& count) {
        std::vector<std::string> fields;
        fields.reserve(raw.fields.size());
        for (const auto& f : raw.fields) fields.push_back(NormalizeField(f));
        if (std::all_of(fields.begin(), fields.end(),
                        [](const std::string& f) { return f.empty(); }))
            return Kind::Blank;
        const bool before = !seen_;
        seen_ = true;
        if (!raw.unclosedQuote && !ReadDrawText(layout_.Field(fields, ResultColumn::Draw))) {
            if (auto header = LayoutOfHeader(fields)) {
                layout_ = *header;
                return Kind::Header;
            }
            if (before) return Kind::Unknown;
        }
        const std::size_t keep = std::max({layout_.width, layout_.needed, kColumns});
        while (fields.size() > keep && fields.back().empty()) fields.pop_back();
        if (layout_.fromHeader)
            while (fields.size() > layout_.width && fields.back().empty()) fields.pop_back();
        count = fields.size();
        fixed.assign(kColumns, std::string());
        for (std::size_t k = 0; k < kColumns; ++k)
            fixed[k] = layout_.Field(fields, static_cast<ResultColumn>(k + 1));
        return Kind::Data;
    }

    const ColumnLayout& Layout() const { return layout_; }

private:
    ColumnLayout layout_;
    bool seen_ = false;
};

}  // namespace

ImportPlan PlanImport(GameKind kind, std::istream& csv, const LotteryTables& current,
                      bool overwrite, std::optional<double> today) {
    ImportPlan plan;
    const auto recordCount = static_cast<std::size_t>(std::clamp<std::int64_t>(
        current.TousenCount, 0, static_cast<std::int64_t>(current.TousenTable.size())));
    const auto calendarCount = static_cast<std::size_t>(std::clamp<std::int64_t>(
        current.TyusenCount, 0, static_cast<std::int64_t>(current.TyusenDates.size())));
    plan.records.assign(current.TousenTable.begin(),
                        current.TousenTable.begin() + static_cast<std::ptrdiff_t>(recordCount));
    plan.calendar.assign(current.TyusenDates.begin(),
                         current.TyusenDates.begin() + static_cast<std::ptrdiff_t>(calendarCount));

    // Only the first kListedProblems rejected lines are kept; all are counted.
    auto rejectLine = [&plan](int line, std::string reason) {
        if (plan.problems.size() < kListedProblems) plan.problems.push_back({line, std::move(reason)});
        ++plan.rejected;
    };

    const std::size_t columnsWanted = IsNumbers3(kind) ? 8 : 7;
    ColumnTracker columns;
    bool usable = false;
    std::map<int, int> seen;  // draw -> line
    int highestDraw = 0, highestLine = 0;
    std::vector<std::string> fields;
    auto take = [&](CsvLine& raw) {
        std::size_t count = 0;
        const auto kindOfRecord = columns.Classify(raw, fields, count);
        auto reject = [&](std::string reason) { rejectLine(raw.line, std::move(reason)); };
        if (kindOfRecord == ColumnTracker::Kind::Blank) return;
        if (raw.unclosedQuote) {
            reject("a quoted field is not closed");
            return;
        }
        if (kindOfRecord == ColumnTracker::Kind::Header) return;
        if (kindOfRecord == ColumnTracker::Kind::Unknown) {
            reject("neither a draw nor a known header");
            return;
        }
        const ColumnLayout& layout = columns.Layout();
        if (!layout.fromHeader && (count < columnsWanted || count > 8)) {
            reject(std::string(IsNumbers3(kind) ? "8 columns" : "7 or 8 columns") +
                   " expected, found " + std::to_string(count));
            return;
        }
        if (layout.fromHeader && (count < layout.needed || count > std::max(layout.width, layout.needed))) {
            const std::size_t most = std::max(layout.width, layout.needed);
            reject((layout.needed == most ? std::to_string(most)
                                          : std::to_string(layout.needed) + " to " + std::to_string(most)) +
                   " columns expected as the header has them, found " + std::to_string(count));
            return;
        }

        ParsedLine p;
        std::string problem;
        const auto draw = ReadDraw(fields[0], problem);
        if (!draw) {
            reject(problem);
            return;
        }
        p.draw = *draw;
        if (const auto it = seen.find(p.draw); it != seen.end()) {
            reject("draw " + std::to_string(p.draw) + " appears again (first on line " +
                   std::to_string(it->second) + ")");
            return;
        }
        seen.emplace(p.draw, raw.line);
        if (p.draw < highestDraw) {
            reject("draw " + std::to_string(p.draw) + " is out of order: it follows draw " +
                   std::to_string(highestDraw) + " (line " + std::to_string(highestLine) + ")");
            return;
        }
        highestDraw = p.draw;
        highestLine = raw.line;

        ReadFields(kind, fields, p);
        if (!p.problem.empty()) {
            reject(p.problem);
            return;
        }
        if (auto fault = ResultFromTheFuture(p, plan.calendar, today); !fault.empty()) {
            reject(std::move(fault));
            return;
        }
        double date = 0;
        Placing placing = Placing::Dated;
        if (auto fault = PlaceOnCalendar(p, plan.calendar, plan.calendarAdded, placing, date);
            !fault.empty()) {
            reject(std::move(fault));
            return;
        }
        ++plan.recognised;
        if (placing == Placing::Nothing) return;  // no result, no date, past the calendar
        p.record.TDate = date;
        usable = true;

        // Every draw up to this one gets its slot.
        const auto slot = static_cast<std::size_t>(p.draw - 1);
        while (plan.records.size() < slot) {
            const auto k = plan.records.size() + 1;
            plan.records.push_back(
                NotRegisteredRecord(static_cast<std::int16_t>(k), plan.calendar[k - 1]));
            ++plan.gapsFilled;
        }
        if (slot == plan.records.size()) {
            if (p.record.IsRegistered()) {
                plan.records.push_back(p.record);
                ++plan.added;
            } else {
                plan.records.push_back(NotRegisteredRecord(p.record.Kaisu, p.record.TDate));
                ++plan.gapsFilled;
            }
            return;
        }
        TousenRecord& existing = plan.records[slot];
        if (!existing.IsRegistered()) {
            if (p.record.IsRegistered()) {
                existing = p.record;
                ++plan.added;
            }
        } else if (overwrite && p.record.IsRegistered() && !(existing == p.record)) {
            existing = p.record;
            ++plan.overwritten;
            plan.changedDraws.push_back(p.draw);
        } else {
            ++plan.kept;
        }
    };

    plan.refused = ReadRecords(csv, take, rejectLine);
    if (!usable || !plan.refused.empty()) {
        plan.records.clear();
        plan.calendar.clear();
        plan.added = plan.overwritten = plan.kept = plan.gapsFilled = plan.calendarAdded = 0;
        plan.changedDraws.clear();
    }
    if (!plan.refused.empty()) plan.recognised = 0;
    return plan;
}

std::optional<GameKind> InferGameKind(std::istream& text) {
    ColumnTracker columns;
    std::vector<std::string> fields;
    int three = 0, four = 0;
    auto take = [&](CsvLine& raw) {
        std::size_t count = 0;
        if (columns.Classify(raw, fields, count) != ColumnTracker::Kind::Data) return;
        if (!ReadDrawText(fields[0]) || !AllDigits(fields[2])) return;
        three += fields[2].size() == 3;
        four += fields[2].size() == 4;
    };
    if (!ReadRecords(text, take, [](int, const std::string&) {}).empty()) return std::nullopt;
    if (three > 0 && four == 0) return kNumbers3;
    if (four > 0 && three == 0) return kNumbers4;
    return std::nullopt;
}

std::optional<GameKind> InferGameKind(std::string_view fileBytes) {
    ViewBuffer buffer(fileBytes);
    std::istream in(&buffer);
    return InferGameKind(in);
}

ImportPlan PlanImport(GameKind kind, std::string_view fileBytes, const LotteryTables& current,
                      bool overwrite, std::optional<double> today) {
    ViewBuffer buffer(fileBytes);
    std::istream in(&buffer);
    return PlanImport(kind, in, current, overwrite, today);
}

std::string ImportBackupName(GameKind kind, std::string_view dataFileName) {
    return std::string(GameName(kind)) + "_" + std::string(dataFileName);
}

std::error_code ApplyImport(const DataFolder& folder, GameKind kind, const ImportPlan& plan,
                            ImportOutcome* outcome) {
    if (outcome) *outcome = {};
    if (!plan.HasUsableLine()) return std::make_error_code(std::errc::invalid_argument);

    Replacement files[2];
    files[0].name = kTyusenFileName;
    files[0].bytes = PackTyusenFile(plan.calendar);
    files[1].name = ResultFileName(kind);
    files[1].bytes = PackTousenFile(plan.records);
    const std::size_t entrySizes[2] = {kTyusenEntrySize, kTousenRecordSize};
    const char* const entryWords[2] = {"entry", "record"};
    std::vector<std::string> alsoChanged;
    for (std::size_t i = 0; i < 2; ++i) {
        Replacement& f = files[i];
        f.target = folder.Resolve(f.name);
        if (const auto ec = ReadDataFile(f.target, f.old)) return ec;
        if (plan.added + plan.overwritten + plan.gapsFilled + plan.calendarAdded == 0) continue;
        // What a load reads of the old file: its entries up to draw 32767, a
        // partial last one completed with zeros.
        std::vector<std::uint8_t> loaded;
        if (f.old) {
            const std::size_t size = entrySizes[i];
            const std::int32_t count = EntryCount(f.old->size(), size);
            const auto read = static_cast<std::size_t>(std::min(count, kMaxDrawNumber));
            loaded.assign(f.old->begin(),
                          f.old->begin() + static_cast<std::ptrdiff_t>(
                                               std::min(f.old->size(), read * size)));
            loaded.resize(read * size, 0);
            f.write = loaded != f.bytes;
            if (!f.write) continue;
            const std::string name(f.name);
            if (count > kMaxDrawNumber) {
                alsoChanged.push_back(name + ": " + std::to_string(count - kMaxDrawNumber) + " " +
                                      (i == 0 ? (count - kMaxDrawNumber == 1 ? "entry" : "entries")
                                              : (count - kMaxDrawNumber == 1 ? "record" : "records")) +
                                      " past draw " + std::to_string(kMaxDrawNumber) + " dropped");
            } else if (f.old->size() % size != 0) {
                alsoChanged.push_back(
                    name + ": the partial " + entryWords[i] + " at its end (" +
                    std::to_string(f.old->size() % size) + " of " + std::to_string(size) +
                    " bytes) " + (f.old->size() < read * size ? "completed with zeros" : "dropped"));
            }
        } else {
            f.write = true;
        }
    }
    if (!files[0].write && !files[1].write) return {};

    auto unstage = [&files] {
        for (Replacement& f : files) {
            if (!f.staged.empty()) ::unlink(f.staged.c_str());
            f.staged.clear();
        }
    };
    // The new files beside the old ones.
    for (Replacement& f : files) {
        if (!f.write) continue;
        if (const auto ec = StageFile(f.target, f.bytes, f.staged)) {
            unstage();
            return ec;
        }
    }
    // The old ones into the backup folder.
    const DataFolder backup(folder.Root() / std::string(kImportBackupFolder));
    std::error_code ec;
    if (files[0].old || files[1].old) std::filesystem::create_directories(backup.Root(), ec);
    for (const Replacement& f : files) {
        if (ec) break;
        const std::string name = ImportBackupName(kind, f.name);
        if (f.old) {
            ec = ReplaceDataFile(backup, name, *f.old);
        } else {
            std::error_code ignored;  // a backup from an earlier import would not match this one
            std::filesystem::remove(backup.Resolve(name), ignored);
        }
    }
    if (ec) {
        unstage();
        return ec;
    }
    // The new files take their places, the calendar first.
    for (std::size_t i = 0; i < 2; ++i) {
        Replacement& f = files[i];
        if (!f.write) continue;
        if (::rename(f.staged.c_str(), f.target.c_str()) != 0) {
            ec = LastError();
            unstage();
            if (i == 1 && files[0].write) {
                if (files[0].old) {
                    ReplaceDataFile(folder, files[0].name, *files[0].old);
                } else {
                    ::unlink(files[0].target.c_str());
                }
            }
            return ec;
        }
        f.staged.clear();
    }
    if (outcome) {
        outcome->written = true;
        outcome->alsoChanged = std::move(alsoChanged);
    }
    return {};
}

std::string ExportCsv(GameKind kind, const LotteryTables& tables) {
    std::string text(kCsvHeader);
    text += '\n';
    const auto count = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(tables.TousenCount, 0)), tables.TousenTable.size());
    for (std::size_t i = 0; i < count; ++i) {
        const TousenRecord& r = tables.TousenTable[i];
        std::string number;
        if (r.Number >= 0) {
            char padded[16];
            std::snprintf(padded, sizeof padded, "%0*d", DigitCount(kind), r.Number);
            number = padded;
        }
        text += std::to_string(r.Kaisu) + ',' + FormatOleDate(r.TDate) + ',' + number + ',' +
                std::to_string(r.Straight) + ',' + std::to_string(r.Box) + ',' +
                std::to_string(r.SetStraight) + ',' + std::to_string(r.SetBox) + ',' +
                std::to_string(r.Mini) + '\n';
    }
    return text;
}

}  // namespace digitrove
