/*
 * Turns prize amounts, OLE dates and winning numbers into the texts the results screens show, with
 * an empty or blank text where there is nothing to show.
 */
#include "ResultsFormat.h"

#include "OleDate.h"

namespace digitrove {

QString FormatPrize(std::int64_t yen) {
    if (yen == 0) return {};
    QString digits = QString::number(yen < 0 ? -yen : yen);
    // Commas go in from the right, three digits back each time: "1234567" has size 7, so a comma
    // goes in at 4 and then at 1, giving "1,234,567"; index 1 is unaffected by the insert at 4.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return yen < 0 ? QLatin1Char('-') + digits : digits;
}

QString ShortDate(double oleDate) {
    const auto civil = CivilFromOleDate(oleDate);
    if (!civil) return {};
    return QStringLiteral("%1/%2/%3")
        .arg(civil->year % 100, 2, 10, QLatin1Char('0'))
        .arg(civil->month, 2, 10, QLatin1Char('0'))
        .arg(civil->day, 2, 10, QLatin1Char('0'));
}

QString WinningNumberText(int number, GameKind kind) {
    if (number < 0) return QStringLiteral(" ");
    return QStringLiteral("%1").arg(number, DigitCount(kind), 10, QLatin1Char('0'));
}

}  // namespace digitrove
