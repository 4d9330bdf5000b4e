/*
 * Reads the fields of a results table given as text: a column caption becomes a ResultColumn, and
 * draw, date and prize cells become numbers. Every reader first passes the cell through
 * NormalizeField, which decodes UTF-8 with NextCodePoint, folds full-width ASCII and the
 * ideographic space to ASCII and trims. That way later matching only deals with ASCII digits and
 * separators. Captions get a further reduction in NormalizeCaption before they are looked up in
 * the fixed caption tables. Numbers are built with DigitValue, whose cap keeps a long run of
 * digits from overflowing.
 */
#include "ResultsText.h"

#include <algorithm>
#include <span>
#include <utility>

#include "OleDate.h"

namespace digitrove {
namespace {

// U+FF21 is below 0x10000 and takes three bytes, EF BC A1; ASCII stays one byte.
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

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// The value of a run of digits, capped at 2^40.
std::int64_t DigitValue(std::string_view digits) {
    // Digits after the cap are not read, so a 30-digit run returns 2^40, and value * 10 never
    // overflows int64.
    constexpr std::int64_t kCap = std::int64_t{1} << 40;
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > kCap) return kCap;
    }
    return value;
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool TakeSuffix(std::string_view& text, std::string_view suffix) {
    if (!text.ends_with(suffix)) return false;
    text.remove_suffix(suffix.size());
    return true;
}

// Up to `most` digits at the front of `text`; empty when there are none.
std::string_view TakeDigits(std::string_view& text, std::size_t most) {
    std::size_t n = 0;
    while (n < text.size() && n < most && IsDigit(text[n])) ++n;
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

// Half-width katakana U+FF61..U+FF9D as full-width characters.
constexpr std::u32string_view kFullWidthKana =
    U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    U"マミムメモヤユヨラリルレロワン";

bool TakesVoicedMark(char32_t c) {
    // In the katakana block each voiced form follows its base by one code point. ッ lies inside the
    // カ to ト range but takes no mark.
    return (c >= U'カ' && c <= U'ト' && c != U'ッ') || (c >= U'ハ' && c <= U'ホ');
}

bool IsBracket(char32_t c) {
    return c == '(' || c == ')' || c == '[' || c == ']' || c == U'「' || c == U'」' ||
           c == U'【' || c == U'】' || c == U'〔' || c == U'〕';
}

// A column caption reduced to compare: full-width katakana, no blanks, middle
// dots or brackets, ASCII lower case without '_' and '-', "せん" after 当 or 抽
// as "選".
std::u32string NormalizeCaption(std::string_view field) {
    const std::string text = NormalizeField(field);
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        // The offset from U+FF61 indexes kFullWidthKana, one character per code point of the
        // half-width range.
        if (c >= 0xFF61 && c <= 0xFF9D) c = kFullWidthKana[c - 0xFF61];
        // A voiced mark merges into the letter before it (カ becomes ガ, ウ becomes ヴ). A mark after
        // any other character falls through and is kept on its own.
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
                // Semi-voiced forms lie two code points after their base: ハ becomes パ.
                out.back() += 2;
                continue;
            }
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '_' || c == '-' || c == U'・' ||
            IsBracket(c))
            continue;
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        out += c;
        // For "当せん番号", once ん is appended it is dropped and せ becomes 選, giving "当選番号" to match
        // the tables.
        if (out.ends_with(U"当せん") || out.ends_with(U"抽せん")) {
            out.pop_back();
            out.back() = U'選';
        }
    }
    return out;
}

struct Caption {
    std::u32string_view text;
    ResultColumn column;
};

// Entries are written in normalized form, so "Draw_No" and "Draw Number" match "drawno" and
// "drawnumber".
constexpr Caption kCaptions[] = {
    {U"draw", ResultColumn::Draw},          {U"round", ResultColumn::Draw},
    {U"no", ResultColumn::Draw},            {U"drawno", ResultColumn::Draw},
    {U"drawnumber", ResultColumn::Draw},    {U"回数", ResultColumn::Draw},
    {U"回号", ResultColumn::Draw},          {U"回別", ResultColumn::Draw},
    {U"回", ResultColumn::Draw},            {U"抽選回", ResultColumn::Draw},
    {U"抽選回数", ResultColumn::Draw},      {U"date", ResultColumn::Date},
    {U"drawdate", ResultColumn::Date},      {U"抽選年月日", ResultColumn::Date},
    {U"抽選日", ResultColumn::Date},        {U"年月日", ResultColumn::Date},
    {U"日付", ResultColumn::Date},          {U"number", ResultColumn::Number},
    {U"winningnumber", ResultColumn::Number}, {U"当選数字", ResultColumn::Number},
    {U"当選番号", ResultColumn::Number},
};

constexpr Caption kPrizeCaptions[] = {
    {U"straight", ResultColumn::Straight},          {U"ストレート", ResultColumn::Straight},
    {U"box", ResultColumn::Box},                    {U"ボックス", ResultColumn::Box},
    {U"setstraight", ResultColumn::SetStraight},    {U"セットストレート", ResultColumn::SetStraight},
    {U"setbox", ResultColumn::SetBox},              {U"セットボックス", ResultColumn::SetBox},
    {U"mini", ResultColumn::Mini},                  {U"ミニ", ResultColumn::Mini},
};

// These are compared with what follows a prize caption: "ストレート金額" is the straight amount, and
// "ストレート口数" gives no column.
constexpr std::u32string_view kAmountWords[] = {U"金額", U"当選金額", U"賞金", U"円",     U"prize",
                                                U"payout", U"amount",  U"yen"};
constexpr std::u32string_view kCountWords[] = {U"口数", U"当選口数", U"口", U"winners", U"count"};

bool IsOneOf(std::u32string_view text, std::span<const std::u32string_view> words) {
    return std::find(words.begin(), words.end(), text) != words.end();
}

// The digit value of a Japanese era's year: digits or 元 (the first year).
std::optional<int> TakeEraYear(std::string_view& text) {
    // 元 is checked before digits. At most two digits are read, and 0 is refused.
    if (TakePrefix(text, "元")) return 1;
    const std::string_view digits = TakeDigits(text, 2);
    if (digits.empty()) return std::nullopt;
    const int year = static_cast<int>(DigitValue(digits));
    if (year < 1) return std::nullopt;
    return year;
}

// A time of day: h:mm or h:mm:ss within 0:00:00 to 23:59:59.
bool IsTimeOfDay(std::string_view time) {
    // "9:05" and "23:59:59" pass. "24:00" fails on the hour, "9" has too few parts and "1:2:3:4"
    // has too many.
    std::size_t parts = 0, start = 0;
    while (true) {
        const std::size_t colon = time.find(':', start);
        const std::string_view part =
            time.substr(start, colon == time.npos ? time.npos : colon - start);
        if (!AllDigits(part) || part.size() > 2) return false;
        if (DigitValue(part) > (parts == 0 ? 23 : 59)) return false;
        ++parts;
        if (colon == time.npos) break;
        start = colon + 1;
    }
    return parts >= 2 && parts <= 3;
}

struct Era {
    std::string_view name;     // as a message names it
    std::string_view kanji;    // 令和
    char letter;               // 'R'
    int firstYear;             // the Western year of the era's first year
    CivilDate from;            // the era's first day
    std::optional<CivilDate> to;  // its last day, if it has ended
};

// An era's year n is firstYear + n - 1, and from and to bound the days a date in that era may
// name.
const Era kEras[] = {
    {"Heisei", "平成", 'H', 1989, {1989, 1, 8}, CivilDate{2019, 4, 30}},
    {"Reiwa", "令和", 'R', 2019, {2019, 5, 1}, std::nullopt},
};

}  // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    // The caller must have i below text.size(). The lead byte sets how many bytes follow and how
    // many of its own bits count; a sequence cut off by the end of the text yields the bits read
    // so far.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t code = lead & (0x3Fu >> extra);
    for (int k = 0; k < extra && i < text.size(); ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
    }
    return code;
}

std::string NormalizeField(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size();) {
        char32_t c = NextCodePoint(field, i);
        // Full-width ASCII lies 0xFEE0 above ASCII: "１" U+FF11 becomes "1" and "Ａ" U+FF21 becomes
        // "A".
        if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
        if (c == 0x3000) c = ' ';
        AppendUtf8(out, c);
    }
    // Trimming after folding also drops a full-width space at either end.
    return std::string(Trim(out));
}

CaptionMeaning ReadCaption(std::string_view caption) {
    const std::u32string text = NormalizeCaption(caption);
    for (const Caption& known : kCaptions) {
        // This is a whole-caption match. The second field is set only for a prize caption followed
        // by an amount word.
        if (text == known.text) return {known.column, false};
    }
    // A prize caption alone, or followed by a word for an amount or a count.
    for (const Caption& prize : kPrizeCaptions) {
        // The first prize caption the text starts with decides when its rest is empty, an amount
        // word or a count word. Any other rest goes on to try the next prize caption.
        if (!std::u32string_view(text).starts_with(prize.text)) continue;
        const std::u32string_view rest = std::u32string_view(text).substr(prize.text.size());
        if (rest.empty()) return {prize.column, false};
        if (IsOneOf(rest, kAmountWords)) return {prize.column, true};
        if (IsOneOf(rest, kCountWords)) return {};
    }
    return {};
}

std::optional<std::int64_t> ReadDrawText(std::string_view field) {
    const std::string text = NormalizeField(field);
    std::string_view rest = text;
    // "第12回" and "第 12 回" both read 12; no digits, or any other character, give nothing.
    if (TakePrefix(rest, "第")) rest = Trim(rest);
    if (TakeSuffix(rest, "回")) rest = Trim(rest);
    if (!AllDigits(rest)) return std::nullopt;
    return DigitValue(rest);
}

std::optional<double> ReadDateText(std::string_view field, std::string* why) {
    const std::string text = NormalizeField(field);
    std::string_view rest = text;
    // A weekday in brackets after the date: "(金)".
    if (rest.ends_with(')')) {
        // The bracket from "(" to the end may be at most 8 bytes: "(金)" is 5 bytes in UTF-8, as is
        // "(Fri)".
        const std::size_t open = rest.rfind('(');
        if (open != std::string_view::npos && rest.size() - open <= 8)
            rest = Trim(rest.substr(0, open));
    }
    // Anything after the first blank must be a time of day: "2024/01/05 19:00" reads as the date,
    // while "2024/01/05 x" reads nothing.
    if (const auto blank = rest.find(' '); blank != std::string_view::npos) {
        if (!IsTimeOfDay(Trim(rest.substr(blank + 1)))) return std::nullopt;
        rest = rest.substr(0, blank);
    }

    const Era* era = nullptr;
    for (const Era& e : kEras) {
        if (TakePrefix(rest, e.kanji)) {
            era = &e;
            break;
        }
        // An era letter counts, in either case, only before a digit or 元, as in "R3.5.1" or
        // "h31/4/30".
        if (rest.size() > 1 && (rest[0] == e.letter || rest[0] == e.letter - 'A' + 'a') &&
            (IsDigit(rest[1]) || rest.substr(1).starts_with("元"))) {
            rest.remove_prefix(1);
            era = &e;
            break;
        }
    }
    int year = 0;
    if (era) {
        const auto eraYear = TakeEraYear(rest);
        if (!eraYear) return std::nullopt;
        year = era->firstYear + *eraYear - 1;
    } else {
        const std::string_view digits = TakeDigits(rest, 4);
        // Without an era the year needs exactly four digits, so "24/01/05" is refused.
        if (digits.size() != 4) return std::nullopt;
        year = static_cast<int>(DigitValue(digits));
    }

    int month = 0, day = 0;
    auto takeNumber = [&rest](int& value) {
        const std::string_view digits = TakeDigits(rest, 2);
        if (digits.empty()) return false;
        value = static_cast<int>(DigitValue(digits));
        return true;
    };
    // "令和3年5月1日" takes this branch. The other branch needs one separator used twice, so
    // "2024/01-05" is refused.
    if (TakePrefix(rest, "年")) {
        if (!takeNumber(month) || !TakePrefix(rest, "月") || !takeNumber(day) ||
            !TakePrefix(rest, "日"))
            return std::nullopt;
    } else {
        if (rest.empty()) return std::nullopt;
        const char separator = rest[0];
        if (separator != '/' && separator != '-' && separator != '.') return std::nullopt;
        rest.remove_prefix(1);
        if (!takeNumber(month) || rest.empty() || rest[0] != separator) return std::nullopt;
        rest.remove_prefix(1);
        if (!takeNumber(day)) return std::nullopt;
    }
    // Text left after the day, such as a third separator, refuses the whole field.
    if (!rest.empty()) return std::nullopt;

    const auto date = OleDateFromCivil({year, month, day});
    // Impossible days such as 2023/02/29 are already empty here, and a date without an era needs
    // no span check.
    if (!date || !era) return date;
    const double from = *OleDateFromCivil(era->from);
    const std::optional<double> to = era->to ? OleDateFromCivil(*era->to) : std::nullopt;
    // H31/05/01 is 2019-05-01, past Heisei's last day, so it is refused with the era's span in
    // why. R1/04/30 is refused too, since it falls before Reiwa.
    if (*date < from || (to && *date > *to)) {
        if (why) {
            *why = std::string(era->name) + " runs from " + FormatOleDate(from) +
                   (to ? " to " + FormatOleDate(*to) : std::string(" on"));
        }
        return std::nullopt;
    }
    return date;
}

std::optional<std::int64_t> ReadPrizeText(std::string_view field) {
    const std::string text = NormalizeField(field);
    std::string_view rest = text;
    // "¥1,000円" comes down to "1,000" and "1000 円" to "1000" before the digits are read.
    if (TakePrefix(rest, "¥") || TakePrefix(rest, "￥") || TakePrefix(rest, "\\")) rest = Trim(rest);
    if (TakeSuffix(rest, "円")) rest = Trim(rest);
    constexpr std::string_view kNone[] = {"該当なし", "なし", "-", "ー", "―", "−", "‐", "—", "–"};
    // The words for no winner and the dash-like marks all read as a prize of 0.
    if (std::find(std::begin(kNone), std::end(kNone), rest) != std::end(kNone)) return 0;
    if (rest.find(',') == std::string_view::npos) {
        if (!AllDigits(rest)) return std::nullopt;
        return DigitValue(rest);
    }
    // Digits grouped by commas in threes.
    std::string digits;
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t comma = rest.find(',', start);
        const std::string_view group =
            rest.substr(start, comma == std::string_view::npos ? rest.npos : comma - start);
        // The first group takes one to three digits and each later group exactly three:
        // "1,234,567" reads 1234567, while "12,34" and ",123" are refused.
        if (!AllDigits(group) || group.size() > 3 || (!first && group.size() != 3))
            return std::nullopt;
        digits += group;
        first = false;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return DigitValue(digits);
}

}  // namespace digitrove
