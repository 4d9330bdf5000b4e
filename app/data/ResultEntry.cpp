#include "ResultEntry.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

#include "LotteryFiles.h"

namespace digitrove {
namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

double RoundedHalfEven(double value) {
    const double floor = std::floor(value);
    const double rest = value - floor;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0.0)) return floor + 1.0;
    return floor;
}

// Digits and full stops only: what the key filter of a prize field lets
// through when it is typed.
bool TypedDigitsOnly(std::string_view text) {
    for (const char c : text) {
        if ((c < '0' || c > '9') && c != '.') return false;
    }
    return true;
}

}  // namespace

double LeadingNumber(std::string_view text) {
    text = Trim(text);
    std::string digits;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == '.' && !point) {
            point = true;
            digits += c;
        } else {
            break;
        }
    }
    if (digits.empty() || digits == ".") return 0.0;
    return std::strtod(digits.c_str(), nullptr);
}

bool IsPlainNumber(std::string_view text) {
    text = Trim(text);
    int points = 0, digits = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return false;
        }
    }
    return digits > 0 && points <= 1;
}

EntryProblem CheckEntry(const EntryInput& input, const LotteryTables& tables, TousenRecord& record) {
    const bool three = IsNumbers3(input.kind);
    if (Trim(input.number).empty()) return EntryProblem::NoNumber;
    if (!IsPlainNumber(input.number)) return EntryProblem::NotANumber;
    const double number = RoundedHalfEven(LeadingNumber(input.number));
    if (number >= (three ? 1000.0 : 10000.0)) return EntryProblem::TooManyDigits;
    if (input.draw < 1 || input.draw > tables.TyusenCount || input.draw > kMaxDrawNumber) {
        return EntryProblem::NoDraw;
    }

    std::int32_t prizes[5] = {};
    for (int i = 0; i < (three ? 5 : 4); ++i) {
        const std::string_view text = Trim(input.prizes[i]);
        if (text.empty()) continue;
        // A typed prize reads as its leading number ("55." is 55, "5.5.5" is
        // 5.5); only a text with other characters (pasted) is refused.
        if (!TypedDigitsOnly(text)) return EntryProblem::PrizeNotANumber;
        const double value = RoundedHalfEven(LeadingNumber(text));
        if (value > std::numeric_limits<std::int32_t>::max()) return EntryProblem::PrizeTooLarge;
        prizes[i] = static_cast<std::int32_t>(value);
    }

    const TousenRecord* existing = input.draw <= tables.TousenCount ? tables.Record(input.draw) : nullptr;
    if (input.addMode && existing && existing->Number >= 0) return EntryProblem::AlreadyRegistered;

    record = TousenRecord{};
    record.Kaisu = static_cast<std::int16_t>(input.draw);
    record.TDate = tables.DrawDate(input.draw);
    record.Number = static_cast<std::int16_t>(number);
    record.Straight = prizes[0];
    record.Box = prizes[1];
    record.SetStraight = prizes[2];
    record.SetBox = prizes[3];
    record.Mini = three ? prizes[4] : 0;
    return EntryProblem::None;
}

std::error_code RegisterResult(const DataFolder& folder, GameKind kind, const LotteryTables& tables,
                               const TousenRecord& record) {
    if (record.Kaisu < 1) return std::make_error_code(std::errc::invalid_argument);
    const std::string_view name = ResultFileName(kind);

    // The file as it stands now, whole records only (a stray partial record at
    // the end is where the next record goes, as an append would put it).
    std::vector<std::uint8_t> bytes;
    if (DataFileSize(folder, name) > 0) {
        std::ifstream in(folder.Resolve(name), std::ios::binary);
        if (!in) return std::make_error_code(std::errc::io_error);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return std::make_error_code(std::errc::io_error);
    }
    const auto records = static_cast<std::size_t>(CountTousen(folder, kind));
    bytes.resize(records * kTousenRecordSize, 0);

    const auto slot = static_cast<std::size_t>(record.Kaisu - 1);
    for (std::size_t s = records; s < slot; ++s) {
        const auto gap = PackTousenRecord(
            NotRegisteredRecord(static_cast<std::int16_t>(s + 1), tables.DrawDate(static_cast<int>(s + 1))));
        bytes.insert(bytes.end(), gap.begin(), gap.end());
    }
    if (bytes.size() < (slot + 1) * kTousenRecordSize) bytes.resize((slot + 1) * kTousenRecordSize);
    const auto packed = PackTousenRecord(record);
    std::copy(packed.begin(), packed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(slot * kTousenRecordSize));
    return ReplaceDataFile(folder, name, bytes);
}

}  // namespace digitrove
