/*
 * Prints a set of numbers over as many sheets as needed: each sheet gets a title with the game,
 * the count and, after the first, its page number; the first sheet also gets the filter lines, or
 * a notice when the set is empty. Numbers fill columns from the top, and `next` carries the
 * position from sheet to sheet. PrintNumberSet runs this drawing through PrintOnOutlet.
 */
#include "NumberSetPrint.h"

#include <algorithm>

#include "Dialogs.h"
#include "PrintOutlet.h"
#include "ShellContext.h"

namespace digitrove {
namespace {

constexpr int kColumnMm = 18;
constexpr int kBottomMm = 262;  // the last row's top stays above this line

}  // namespace

void PrintNumberSetPages(PrintPage& page, GameKind kind, const QStringList& filterLines,
                         const std::vector<int>& numbers) {
    const QString game = IsNumbers3(kind) ? QStringLiteral("ＮＵＭＢＥＲＳ３") : QStringLiteral("ＮＵＭＢＥＲＳ４");
    const int width = DigitCount(kind);
    std::size_t next = 0;
    for (int sheet = 1;; ++sheet) {
        // The first sheet draws on the page the document opens with, so only later sheets ask for
        // a new page.
        if (sheet > 1) page.Surface().NewPage();
        page.SetupPrintPage();
        page.PrintPageTitle(QStringLiteral("数字の絞り込み　%1　%2口%3")
                                .arg(game)
                                .arg(numbers.size())
                                .arg(sheet > 1 ? QStringLiteral("（%1ページ）").arg(sheet) : QString()));
        double y = MmToTwips(12);
        if (sheet == 1) {
            for (const QString& line : filterLines) {
                page.PrintTextAt(0, static_cast<std::int32_t>(y), line);
                y += page.PrintRowHeight;
            }
            // The notice goes one row below the last filter line, on the gap row that the next
            // step skips.
            if (numbers.empty()) {
                page.PrintTextAt(0, static_cast<std::int32_t>(y + page.PrintRowHeight),
                                 QStringLiteral("条件に合う数字はありません。"));
            }
            y += page.PrintRowHeight;
        }
        // Counts the rows that fit above kBottomMm, at least 1 so the division and modulo below
        // never use zero; e.g. on a later sheet y 680 and a row height of 300 give (14855 − 680) /
        // 300 → 47.
        const int rows = std::max(1, static_cast<int>((MmToTwips(kBottomMm) - y) / page.PrintRowHeight));
        const std::size_t onPage = std::min(numbers.size() - next, static_cast<std::size_t>(rows) * kNumberSetColumns);
        // Columns of `rows` numbers each, the last ones shorter.
        for (std::size_t i = 0; i < onPage; ++i) {
            // With 47 rows, i = 50 lands in column 1, row 3.
            const auto column = static_cast<int>(i / static_cast<std::size_t>(rows));
            const auto row = static_cast<int>(i % static_cast<std::size_t>(rows));
            page.PrintTextAt(MmToTwips(static_cast<std::int16_t>(kColumnMm * column)),
                             static_cast<std::int32_t>(y + static_cast<double>(row) * page.PrintRowHeight),
                             QStringLiteral("%1").arg(numbers[next + i], width, 10, QLatin1Char('0')));
        }
        next += onPage;
        // An empty set leaves onPage at 0 and still prints its one sheet.
        if (next >= numbers.size()) break;
    }
    page.EndPrintDoc();
}

bool PrintNumberSet(QWidget* parent, GameKind kind, const QStringList& filterLines, const std::vector<int>& numbers) {
    return PrintOnOutlet(parent, [&](PrintPage& page) { PrintNumberSetPages(page, kind, filterLines, numbers); });
}

}  // namespace digitrove
