/*
 * Checks played numbers against loaded draw results, and splits typed number lists into items.
 * SplitNumberList walks the text through NextPiece, which classifies each position as a comma, a
 * blank or text and turns full-width digits into ASCII digits. CheckNumbers clips the draw range
 * to the loaded records, skips records that IsCorruptRecord refuses, scores each valid number with
 * CheckHit and pays one prize class per hit. CountCorruptRecords applies the same corruption test
 * to every loaded record. PaidPrizeName and PaidPrizeCaption give the paid class its tool name or
 * its display caption.
 */
#include "NumberCheck.h"

#include <algorithm>

#include "BackTest.h"

namespace digitrove {
namespace {

// A piece of a number list: a separator, or the bytes of one character.
enum class Piece { Comma, Blank, Text };

// The piece at `i` of the text and its length in bytes; a full-width digit is
// handed back as its ASCII digit in `digit`.
Piece NextPiece(std::string_view text, std::size_t i, std::size_t& length, char& digit) {
    // Both outputs are reset first, so a caller that reuses them never sees a digit or a length
    // left over from the previous piece.
    digit = 0;
    length = 1;
    const char c = text[i];
    if (c == ',') return Piece::Comma;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') return Piece::Blank;
    // The multibyte separators and full-width digits are three bytes in UTF-8, so they are only
    // tested when three bytes remain; closer to the end, every byte is plain text.
    const std::string_view rest = text.substr(i);
    if (rest.size() >= 3) {
        length = 3;
        const std::string_view three = rest.substr(0, 3);
        if (three == "\xE3\x80\x81" || three == "\xEF\xBC\x8C") return Piece::Comma;  // 、，
        if (three == "\xE3\x80\x80") return Piece::Blank;                                // ideographic space
        const auto last = static_cast<unsigned char>(three[2]);
        if (three.substr(0, 2) == "\xEF\xBC" && last >= 0x90 && last <= 0x99) {         // ０ to ９
            digit = static_cast<char>('0' + (last - 0x90));
            return Piece::Text;
        }
    }
    // A three-byte sequence that matched nothing is still consumed one byte at a time; the caller
    // appends each byte to the same item, so the character's bytes stay together and in order.
    length = 1;
    return Piece::Text;
}

}  // namespace

std::string_view PaidPrizeName(PaidPrize paid) {
    switch (paid) {
        case PaidPrize::Straight:
            return "straight";
        case PaidPrize::Box:
            return "box";
        case PaidPrize::Mini:
            break;
    }
    // Mini, and any value outside the enum, both fall through to here.
    return "mini";
}

std::string_view PaidPrizeCaption(PaidPrize paid) {
    switch (paid) {
        case PaidPrize::Straight:
            return "\xE3\x82\xB9\xE3\x83\x88\xE3\x83\xAC\xE3\x83\xBC\xE3\x83\x88";  // ストレート
        case PaidPrize::Box:
            return "\xE3\x83\x9C\xE3\x83\x83\xE3\x82\xAF\xE3\x82\xB9";  // ボックス
        case PaidPrize::Mini:
            break;
    }
    return "\xE3\x83\x9F\xE3\x83\x8B";  // ミニ
}

// Worked cases: "1,,2" gives "1", "", "2" (the second comma adds one empty item once "2" starts);
// ",5" gives "", "5"; "5," gives "5", ""; "1 2" gives "1", "2"; " 5 " gives only "5", because a
// run of blanks before any text or comma is ignored.
std::vector<std::string> SplitNumberList(std::string_view text) {
    std::vector<std::string> items;
    std::string current;
    bool started = false;      // a character or a comma has been read
    bool inSeparator = false;  // reading a run of commas and blanks
    int commas = 0;            // commas in that run
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        char digit = 0;
        const Piece piece = NextPiece(text, i, length, digit);
        if (piece == Piece::Text) {
            if (inSeparator && started) {
                // The run ends the item before it; each further comma in it
                // stands after an empty item.
                items.push_back(std::move(current));
                // Clears the moved-from string, so the next item starts empty whatever state the
                // move left it in.
                current.clear();
                // The first comma of the run only separates; each comma from the second onward
                // adds one empty item, so three commas add two.
                for (int k = 1; k < commas; ++k) items.emplace_back();
            }
            inSeparator = false;
            // Resetting the comma count here keeps a run of blanks alone between two items from
            // adding empty items.
            commas = 0;
            started = true;
            if (digit) {
                current += digit;
            } else {
                current.append(text.substr(i, length));
            }
        } else {
            inSeparator = true;
            if (piece == Piece::Comma) {
                started = true;
                ++commas;
            }
        }
        i += length;
    }
    // When only blanks were read, no item is produced, not even an empty one.
    if (!started) return items;
    items.push_back(std::move(current));
    // This loop starts at 0 because no following item absorbs the first comma: "5,," ends as "5",
    // "", "".
    for (int k = 0; k < commas; ++k) items.emplace_back();  // after a comma at the end
    return items;
}

bool IsCorruptRecord(GameKind kind, const TousenRecord& record, int draw) {
    // The accepted range follows the game's width; the not-registered marker is exempt, because an
    // empty slot is not corrupt.
    const int highest = IsNumbers3(kind) ? 999 : 9999;
    if (record.Number != kNotRegistered && (record.Number < 0 || record.Number > highest)) return true;
    // Kaisu must equal the slot's position (draw 1 in slot 0), so a record stored in the wrong
    // slot is refused.
    if (record.Kaisu != draw) return true;
    return record.Straight < 0 || record.Box < 0 || record.SetStraight < 0 || record.SetBox < 0 ||
           record.Mini < 0;
}

CorruptCount CountCorruptRecords(GameKind kind, const LotteryTables& tables) {
    CorruptCount count;
    // Only slots that are both counted by TousenCount and present in the table are examined; a
    // negative count examines none.
    const auto records = std::min<std::size_t>(static_cast<std::size_t>(std::max(tables.TousenCount, 0)),
                                               tables.TousenTable.size());
    for (std::size_t i = 0; i < records; ++i) {
        const int draw = static_cast<int>(i) + 1;
        if (!IsCorruptRecord(kind, tables.TousenTable[i], draw)) continue;
        // The post-increment yields the old count, so firstDraw is set only on the first corrupt
        // record.
        if (count.records++ == 0) count.firstDraw = draw;
    }
    return count;
}

CheckReport CheckNumbers(GameKind kind, const LotteryTables& tables,
                         const std::vector<int>& numbers, int firstDraw, int lastDraw) {
    CheckReport report;
    const int highest = IsNumbers3(kind) ? 999 : 9999;
    std::vector<int> valid;
    // The filter keeps both order and repeats, so a number entered twice is checked, paid and
    // charged twice.
    std::copy_if(numbers.begin(), numbers.end(), std::back_inserter(valid),
                 [highest](int n) { return n >= 0 && n <= highest; });

    const int records = static_cast<int>(std::min<std::int64_t>(
        std::max(tables.TousenCount, 0), static_cast<std::int64_t>(tables.TousenTable.size())));
    // When the clipped start passes the clipped end, for example firstDraw 500 with 300 records,
    // no draw is examined and the report stays zero.
    const int first = std::max(firstDraw, 1);
    const int last = std::min(lastDraw, records);
    for (int draw = first; draw <= last; ++draw) {
        const TousenRecord& record = tables.TousenTable[static_cast<std::size_t>(draw) - 1];
        // The corruption test runs before the registered test, so a corrupt slot counts only as
        // corrupt and never as a draw in the cost.
        if (IsCorruptRecord(kind, record, draw)) {
            if (report.corrupt++ == 0) report.firstCorrupt = draw;
            continue;
        }
        if (!record.IsRegistered()) continue;
        ++report.draws;
        for (const int played : valid) {
            std::int16_t straight = 0, box = 0, mini = 0;
            CheckHit(kind, record.Number, played, straight, box, mini);
            if (!straight && !box && !mini) continue;
            CheckHitRow row;
            row.draw = draw;
            row.date = record.TDate;
            row.winning = record.Number;
            row.played = played;
            row.straight = straight != 0;
            row.box = box != 0;
            row.mini = mini != 0;
            // The flags keep every kind of hit CheckHit reported, while paid and prize take the
            // first of straight, box and mini that is set; at least one is set, since numbers with
            // no hit were skipped above.
            row.paid = row.straight ? PaidPrize::Straight : row.box ? PaidPrize::Box : PaidPrize::Mini;
            row.prize = row.paid == PaidPrize::Straight ? record.Straight
                        : row.paid == PaidPrize::Box    ? record.Box
                                                        : record.Mini;
            report.won += row.prize;
            report.hits.push_back(row);
        }
    }
    // Example: 3 valid numbers over 10 draws with results cost 200 × 3 × 10 = 6000 yen; corrupt
    // and unregistered draws add nothing.
    report.cost = kTicketPrice * static_cast<std::int64_t>(valid.size()) * report.draws;
    return report;
}

}  // namespace digitrove
