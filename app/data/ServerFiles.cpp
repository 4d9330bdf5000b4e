/*
 * Prepares a download server's folder from the data folder. PublishDataFiles reads all three data
 * files and encodes the notice before it touches the target, so a read or encoding failure writes
 * nothing there. It then copies the data under their served names and writes the notice last, with
 * a serial one past the one already present. DefaultNewsLine builds the notice text from each
 * game's last result, and NewsSerialOf reads a serial back from a notice.
 */
#include "ServerFiles.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "AtomicWrite.h"
#include "LotteryFiles.h"
#include "LotteryTables.h"
#include "OleDate.h"
#include "ResultEntry.h"
#include "TextEncoding.h"

namespace digitrove {
namespace {

// Line breaks of any kind as CR LF.
std::string WithCrLf(std::string_view text) {
    // "\r", "\n" and "\r\n" each become one CR LF: "a\rb\n\r\nc" gives "a\r\nb\r\n\r\nc".
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::error_code ReadWhole(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    // Any failure to open is reported as a missing file, whatever its cause.
    if (!in) return std::make_error_code(std::errc::no_such_file_or_directory);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::make_error_code(std::errc::io_error);
    return {};
}

}  // namespace

std::string DefaultNewsLine(const DataFolder& folder, double today) {
    std::string line = FormatOleDate(today) + " 公開の当せん結果です。";
    for (const GameKind kind : {kNumbers3, kNumbers4}) {
        LotteryTables tables;
        tables.LoadResults(folder, kind, TableSizing::FileSize);
        line += std::string(GameName(kind));
        int last = 0;
        // Scans down from the last slot to draw 1 for the newest registered record; `last` stays 0
        // when the game has none.
        for (int k = tables.TousenCount; k >= 1 && last == 0; --k) {
            if (tables.Record(k)->IsRegistered()) last = k;
        }
        if (last == 0) {
            line += " は結果なし";
        } else {
            line += " は第" + std::to_string(last) + "回（" + FormatOleDate(tables.Record(last)->TDate) + "）まで";
        }
        // The first game ends with a comma and the second with a full stop.
        line += kind == kNumbers3 ? "、" : "。";
    }
    return line;
}

std::int32_t NewsSerialOf(std::string_view newsText) {
    // Only the first line counts; text without a line break is read whole.
    const std::string_view first = newsText.substr(0, newsText.find_first_of("\r\n"));
    const double value = std::nearbyint(LeadingNumber(first));  // halves to even
    // A value at or above 2^31−1, or a NaN, reads as 2^31−1.
    if (!(value < 2147483647.0)) return 2147483647;
    return static_cast<std::int32_t>(value);
}

PublishOutcome PublishDataFiles(const DataFolder& folder, const std::filesystem::path& dir,
                                std::string_view newsLine) {
    PublishOutcome outcome;
    const auto fail = [&outcome](const std::filesystem::path& file, std::error_code error) {
        outcome.file = file.string();
        outcome.error = error;
        return outcome;
    };
    const std::array<std::pair<std::string_view, std::string_view>, 3> copies = {
        std::pair{kTousen3FileName, kServedTousen3}, std::pair{kTousen4FileName, kServedTousen4},
        std::pair{kTyusenFileName, kServedTyusen}};
    std::array<std::string, 3> bytes;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        if (const auto unreadable = CheckDataFile(folder, copies[i].first)) return fail(unreadable.file, unreadable.error);
        const auto path = folder.Resolve(copies[i].first);
        if (const auto ec = ReadWhole(path, bytes[i])) return fail(path, ec);
    }
    // A character with no code page 932 form fails here, before the target folder is even created.
    const auto text = Utf8ToCp932(WithCrLf(newsLine));
    if (!text) return fail(std::filesystem::path(std::string(kServedNews)), std::make_error_code(std::errc::illegal_byte_sequence));

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail(dir, ec);
    const DataFolder served(dir);
    std::string old;
    // ReadWhole returns an empty error code on success, so an old notice that cannot be read
    // leaves the serial at 0.
    if (served.Contains(kServedNews) && !ReadWhole(served.Resolve(kServedNews), old)) {
        outcome.serial = NewsSerialOf(old);
    }
    // A serial below 1 becomes 1 and the maximum stays as it is; otherwise one is added, so an old
    // notice starting "41" gives 42.
    outcome.serial = outcome.serial < 1 ? 1 : outcome.serial == 2147483647 ? outcome.serial : outcome.serial + 1;
    // The data files go before the notice, so by the time the new serial appears, the files it
    // announces are in place.
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const auto path = served.Resolve(copies[i].second);
        if ((ec = WriteFileAtomically(path, bytes[i]))) return fail(path, ec);
    }
    const auto newsPath = served.Resolve(kServedNews);
    const std::string news = std::to_string(outcome.serial) + "\r\n" + *text + "\r\n";
    if ((ec = WriteFileAtomically(newsPath, news))) return fail(newsPath, ec);
    return outcome;
}

}  // namespace digitrove
