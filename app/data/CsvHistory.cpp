#include "CsvHistory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <istream>
#include <limits>
#include <map>
#include <optional>

#include "FolderLock.h"
#include "LotteryFiles.h"
#include "OleDate.h"
#include "TextEncoding.h"

namespace digitrove {
namespace {

// ---------------------------------------------------------------------------
// Text: decoding, code points, normalising fields and captions.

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

// Reads a file line by line, keeping at most kCsvLineLimit bytes of a line.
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
        while (c != std::char_traits<char>::eof() && c != '\n') {
            if (line.size() <= kCsvLineLimit) line += static_cast<char>(c);
            c = buffer_->sbumpc();
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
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

// The code point at `i` of valid UTF-8 text; moves `i` past it.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t code = lead & (0x3Fu >> extra);
    for (int k = 0; k < extra && i < text.size(); ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
    }
    return code;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Full-width ASCII letters, digits and signs become ASCII, the ideographic
// space a blank; blanks around the field are dropped.
std::string NormalizeField(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size();) {
        char32_t c = NextCodePoint(field, i);
        if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
        if (c == 0x3000) c = ' ';
        AppendUtf8(out, c);
    }
    return std::string(Trim(out));
}

// Half-width katakana U+FF61..U+FF9D as full-width characters.
constexpr std::u32string_view kFullWidthKana =
    U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    U"マミムメモヤユヨラリルレロワン";

bool TakesVoicedMark(char32_t c) {
    return (c >= U'カ' && c <= U'ト' && c != U'ッ') || (c >= U'ハ' && c <= U'ホ');
}

// A column caption reduced to compare: full-width katakana, no blanks or middle
// dots, ASCII lower case without '_' and '-'.
std::u32string NormalizeCaption(std::string_view field) {
    const std::string text = NormalizeField(field);
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        if (c >= 0xFF61 && c <= 0xFF9D) c = kFullWidthKana[c - 0xFF61];
        if (c == 0xFF9E || c == 0x309B || c == 0x3099) {  // voiced mark
            if (!out.empty() && TakesVoicedMark(out.back())) {
                out.back() += 1;
                continue;
            }
            if (!out.empty() && out.back() == U'ウ') {
                out.back() = U'ヴ';
                continue;
            }
        }
        if (c == 0xFF9F || c == 0x309C || c == 0x309A) {  // semi-voiced mark
            if (!out.empty() && out.back() >= U'ハ' && out.back() <= U'ホ') {
                out.back() += 2;
                continue;
            }
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '_' || c == '-' || c == U'・')
            continue;
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        out += c;
    }
    return out;
}

// Captions accepted for each column.
const std::vector<std::vector<std::u32string_view>>& KnownCaptions() {
    static const std::vector<std::vector<std::u32string_view>> captions = {
        {U"draw", U"回数", U"回号", U"回別", U"回", U"抽選回", U"抽選回数"},
        {U"date", U"抽選年月日", U"抽選日", U"年月日", U"日付"},
        {U"number", U"当選数字", U"当選番号"},
        {U"straight", U"ストレート"},
        {U"box", U"ボックス"},
        {U"setstraight", U"セットストレート"},
        {U"setbox", U"セットボックス"},
        {U"mini", U"ミニ"},
    };
    return captions;
}

bool IsHeader(const std::vector<std::string>& fields) {
    if (fields.size() < 7 || fields.size() > KnownCaptions().size()) return false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& known = KnownCaptions()[i];
        if (std::find(known.begin(), known.end(), NormalizeCaption(fields[i])) == known.end())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Splitting the text into records of fields.

struct CsvLine {
    int line = 0;  // where the record starts
    std::vector<std::string> fields;
    bool unclosedQuote = false;
};

std::vector<CsvLine> SplitRecords(std::string_view text) {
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
            while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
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
            // Up to the next comma or line end.
            while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                field += text[i++];
            record.fields.push_back(field);
            field.clear();
            if (i >= text.size()) {
                ended = true;
            } else if (text[i] == ',') {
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

// A whole number of yen: digits, optionally grouped by commas in threes.
std::optional<std::int64_t> PrizeValue(std::string_view text) {
    if (text.find(',') == std::string_view::npos) {
        if (!AllDigits(text)) return std::nullopt;
        return DigitValue(text);
    }
    std::string digits;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view group =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        if (!AllDigits(group) || group.size() > 3 || (!first && group.size() != 3))
            return std::nullopt;
        digits += group;
        first = false;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return DigitValue(digits);
}

// yyyy/m/d or yyyy-m-d; a time of day after a blank (h:mm or h:mm:ss, within
// 0:00:00 to 23:59:59) is ignored.
std::optional<double> ParseCsvDate(std::string_view text) {
    if (const auto blank = text.find(' '); blank != std::string_view::npos) {
        const std::string_view time = Trim(text.substr(blank + 1));
        text = text.substr(0, blank);
        std::size_t parts = 0, start = 0;
        while (true) {
            const std::size_t colon = time.find(':', start);
            const std::string_view part =
                time.substr(start, colon == time.npos ? time.npos : colon - start);
            if (!AllDigits(part) || part.size() > 2) return std::nullopt;
            if (DigitValue(part) > (parts == 0 ? 23 : 59)) return std::nullopt;
            ++parts;
            if (colon == time.npos) break;
            start = colon + 1;
        }
        if (parts < 2 || parts > 3) return std::nullopt;
    }
    if (text.size() < 8 || text.size() > 10) return std::nullopt;
    const char sep = text[4];
    if (sep != '/' && sep != '-') return std::nullopt;
    const std::size_t second = text.find(sep, 5);
    if (second == std::string_view::npos) return std::nullopt;
    const std::string_view y = text.substr(0, 4), m = text.substr(5, second - 5),
                           d = text.substr(second + 1);
    if (!AllDigits(y) || !AllDigits(m) || !AllDigits(d) || m.size() > 2 || d.size() > 2)
        return std::nullopt;
    return OleDateFromCivil({static_cast<int>(DigitValue(y)), static_cast<int>(DigitValue(m)),
                             static_cast<int>(DigitValue(d))});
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
    if (!AllDigits(text)) {
        problem = "draw number " + Quoted(text) + " is not a whole number";
        return std::nullopt;
    }
    const std::int64_t value = DigitValue(text);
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
        p.date = ParseCsvDate(f[1]);
        if (!p.date) {
            p.problem = Quoted(f[1]) + " is not a date (yyyy/mm/dd or yyyy-mm-dd)";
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
        const auto value = PrizeValue(text);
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

std::string DrawRange(int from, int to) {
    return from == to ? "draw " + std::to_string(from) + " has"
                      : "draws " + std::to_string(from) + " to " + std::to_string(to) + " have";
}

// Fits the line's date to the calendar, extending it by one draw when the line
// is the draw just after its end. Returns the fault, or empty with `date` set.
std::string PlaceOnCalendar(const ParsedLine& p, std::vector<double>& calendar, int& calendarAdded,
                            double& date) {
    const auto d = static_cast<std::size_t>(p.draw);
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
        if (!p.date)
            return "no date for draw " + std::to_string(p.draw) +
                   ": the line has none and the calendar's is not a date";
        calendar[d - 1] = *p.date;
        ++calendarAdded;
        date = *p.date;
        return {};
    }
    if (d > calendar.size() + 1) {
        return "draw " + std::to_string(p.draw) + " lies past the calendar's end (draw " +
               std::to_string(calendar.size()) +
               "): " + DrawRange(static_cast<int>(calendar.size()) + 1, p.draw - 1) + " no date";
    }
    if (!p.date)
        return "no date for draw " + std::to_string(p.draw) +
               ": the line has none and the calendar ends before it";
    for (std::size_t k = calendar.size(); k > 0; --k) {
        if (!IsValidOleDate(calendar[k - 1])) continue;
        if (*OleDay(*p.date) <= *OleDay(calendar[k - 1])) {
            return "date " + FormatOleDate(*p.date) + " is not after the calendar's last date, " +
                   FormatOleDate(calendar[k - 1]) + " (draw " + std::to_string(k) + ")";
        }
        break;
    }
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
    bool firstRecord = true;
    bool usable = false;
    std::map<int, int> seen;  // draw -> line
    int highestDraw = 0, highestLine = 0;
    auto take = [&](CsvLine& raw) {
        std::vector<std::string> fields;
        for (const auto& f : raw.fields) fields.push_back(NormalizeField(f));
        if (std::all_of(fields.begin(), fields.end(),
                        [](const std::string& f) { return f.empty(); }))
            return;
        while (fields.size() > 8 && fields.back().empty()) fields.pop_back();

        const bool header = firstRecord && !AllDigits(fields[0]);
        firstRecord = false;
        auto reject = [&](std::string reason) { rejectLine(raw.line, std::move(reason)); };
        if (raw.unclosedQuote) {
            reject("a quoted field is not closed");
            return;
        }
        if (header) {
            if (!IsHeader(fields)) reject("neither a draw nor a known header");
            return;
        }
        if (fields.size() < columnsWanted || fields.size() > 8) {
            reject(std::string(IsNumbers3(kind) ? "8 columns" : "7 or 8 columns") +
                   " expected, found " + std::to_string(fields.size()));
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
        if (auto fault = PlaceOnCalendar(p, plan.calendar, plan.calendarAdded, date);
            !fault.empty()) {
            reject(std::move(fault));
            return;
        }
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
        } else {
            ++plan.kept;
        }
    };

    // Lines are read one by one; a quoted field may go on over the next lines
    // as long as the record stays within the line limit.
    LineReader reader(csv);
    std::string line, pending;
    int pendingLine = 0;
    bool tooLong = false;
    auto takeText = [&](std::string_view text, int firstLine) {
        for (CsvLine& record : SplitRecords(text)) {
            record.line += firstLine - 1;
            take(record);
        }
    };
    while (reader.Next(line, tooLong)) {
        const int number = reader.Number();
        if (number == 1) {
            if (LooksLikeUtf16(line)) {
                plan.refused = "UTF-16 text; save it as UTF-8 or code page 932";
                break;
            }
            if (std::string_view(line).substr(0, 3) == "\xEF\xBB\xBF") line = line.substr(3);
        }
        if (tooLong) {
            if (!pending.empty()) takeText(pending, pendingLine);
            pending.clear();
            rejectLine(number, "longer than " + std::to_string(kCsvLineLimit) + " bytes");
            continue;
        }
        auto decoded = DecodeLine(line);
        if (!decoded) {
            rejectLine(number, "neither UTF-8 nor code page 932 text");
            continue;
        }
        if (!pending.empty() && pending.size() + 1 + decoded->size() <= kCsvLineLimit) {
            pending += '\n';
            pending += *decoded;
        } else {
            if (!pending.empty()) takeText(pending, pendingLine);
            pending = std::move(*decoded);
            pendingLine = number;
        }
        const auto records = SplitRecords(pending);
        if (!records.empty() && records.back().unclosedQuote) continue;  // the field goes on
        takeText(pending, pendingLine);
        pending.clear();
    }
    if (!pending.empty() && plan.refused.empty()) takeText(pending, pendingLine);

    if (!usable || !plan.refused.empty()) {
        plan.records.clear();
        plan.calendar.clear();
        plan.added = plan.overwritten = plan.kept = plan.gapsFilled = plan.calendarAdded = 0;
    }
    return plan;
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
