#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace digitrove {

// Fields and column captions of results text as people write them: copied
// from a results page, saved from a spreadsheet, or written by our own export.
// Every function takes valid UTF-8.

// The code point at `i` of valid UTF-8 text; moves `i` past it.
char32_t NextCodePoint(std::string_view text, std::size_t& i);

// The columns a results text may have; None for a column to pass over.
enum class ResultColumn { None, Draw, Date, Number, Straight, Box, SetStraight, SetBox, Mini };

// The field with full-width ASCII letters, digits and signs as ASCII, the
// ideographic space as a blank, and the blanks around it dropped.
std::string NormalizeField(std::string_view field);

// What a column caption names. Captions compare without regard to width (half-
// or full-width katakana and ASCII), blanks, '_', '-', middle dots, brackets
// and letter case; "当せん"/"抽せん" read as "当選"/"抽選".
// - draw: 回号, 回別, 回, 回数, 抽選回(数); draw, round, no, draw no, draw number;
// - date: 抽選日, 抽選年月日, 年月日, 日付; date, draw date;
// - number: 当選番号, 当選数字; number, winning number;
// - prizes: ストレート, ボックス, セット(ストレート), セット(ボックス), ミニ; straight,
//   box, set straight, set box, mini.
// A prize caption followed by a word for a sum of money (金額, 当選金額, 賞金, 円;
// prize, payout, amount, yen) names the prize too, and says so in `amount`; one
// followed by a word for a count of winners (口数, 当選口数, 口; winners, count)
// names no column, so a page that gives both the winners and the amount of a
// prize class is read for the amount. Anything else names no column.
struct CaptionMeaning {
    ResultColumn column = ResultColumn::None;
    bool amount = false;  // the caption names a sum of money explicitly
};
CaptionMeaning ReadCaption(std::string_view caption);

// A draw number: "8309", "第8309回", "8309回", full-width digits; empty when the
// field is not one. Values past 2^40 read as 2^40.
std::optional<std::int64_t> ReadDrawText(std::string_view field);

// A date: "2026/12/18", "2026-12-18", "2026.12.18", "2026年12月18日" (month and
// day may drop their leading zero), the era forms "令和8年12月18日", "令和元年5月1日",
// "R8.12.18", "平成6年10月7日", "H6.10.7" (letters of either case, also "R8/12/18"),
// full-width digits; a weekday in brackets after it ("(金)") and a time of day
// after a blank ("0:00" or "0:00:00") are passed over. Heisei runs from
// 1989/01/08 to 2019/04/30 and Reiwa from 2019/05/01: an era date outside its
// era is not a date, and `why` (when given) then tells so.
std::optional<double> ReadDateText(std::string_view field, std::string* why = nullptr);

// A prize in whole yen: "90000", "90,000", "90,000円", "¥90,000", "９０，０００円";
// "該当なし", "なし", "-", "ー", "－" and the like read as 0 (no prize paid); empty
// when the field is not one. Values past 2^40 read as 2^40.
std::optional<std::int64_t> ReadPrizeText(std::string_view field);

}  // namespace digitrove
