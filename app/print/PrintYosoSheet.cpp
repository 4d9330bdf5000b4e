/*
 * Prints the prediction sheet on one page: a title with the draw and its date, a method line, and
 * the ten numbers zero-padded in a one-column ruled table. PrintYosoSheet checks the draw's date
 * before any surface is opened and warns without printing when it is not a valid date; otherwise
 * PrintYosoPage draws through PrintOnOutlet, which reports printer errors.
 */
#include "PrintYosoSheet.h"

#include "Dialogs.h"
#include "OleDate.h"
#include "PrintOutlet.h"
#include "ShellContext.h"

namespace digitrove {

// One 180 mm header cell over ten body rows from 20 mm down; with ten rows DrawTableFrame puts its
// one dashed rule under the fifth number.
PrintTableLayout YosoPrintLayout() {
    PrintTableLayout layout;
    layout.LeftMm = 0;
    layout.TopMm = 20;
    layout.HeadRows = 1;
    layout.HeadCols[0] = 1;
    layout.HeadCell[0][0] = {180, kAlignCenter, kPrintTrue};
    layout.BodyRows = 10;
    layout.BodyCols = 1;
    layout.BodyCol[0] = {180, kAlignCenter, kPrintTrue};
    return layout;
}

QString YosoMethodLine(int printCode) {
    switch (printCode) {
        case 1: return QStringLiteral("ＮＵＭＢＥＲＳ３　ストレート＆ミニ");
        case 2: return QStringLiteral("ＮＵＭＢＥＲＳ３　ボックス（ゾロ目以外）");
        case 3: return QStringLiteral("ＮＵＭＢＥＲＳ３　ボックス（ゾロ目のみ）");
        case 4: return QStringLiteral("ＮＵＭＢＥＲＳ４");
        default: return {};
    }
}

void PrintYosoPage(PrintPage& page, int drawNumber, double drawDate, int printCode,
                   const std::array<int, 10>& numbers) {
    // Everything that can fail before printing fails here, before the page opens.
    if (!IsValidOleDate(drawDate)) {
        // Thrown before SetupPrintPage, so nothing is drawn; PrintOnOutlet aborts the document and
        // shows this text.
        throw PrintError(QStringLiteral("第%1回の抽選日がカレンダーにありません。").arg(drawNumber));
    }
    const QString title = QStringLiteral("第%1回（%2）    予想")
                              .arg(drawNumber)
                              .arg(QString::fromStdString(FormatOleDate(drawDate)));
    const QString methodLine = YosoMethodLine(printCode);
    const PrintTableLayout layout = YosoPrintLayout();

    page.SetupPrintPage();
    page.PrintPageTitle(title);
    // The rest of the page, table included, uses the 16-point metrics, so its rows take the taller
    // row height.
    page.SetPrintFontSize(16);
    page.PrintTextAt(0, MmToTwips(10), methodLine);
    page.PrintHeadCell(layout, 1, 1, QStringLiteral("予想数字"));
    page.DrawTableFrame(layout);
    // Codes up to 3, including 0 and negatives, pad to three digits and all others to four; 42
    // under code 4 prints 0042.
    const int width = printCode <= 3 ? 3 : 4;
    for (int r = 1; r <= 10; ++r) {
        page.PrintBodyCell(layout, r, 1,
                           QStringLiteral("%1").arg(numbers[static_cast<std::size_t>(r - 1)], width, 10, QLatin1Char('0')));
    }
    page.EndPrintDoc();
}

bool PrintYosoSheet(QWidget* parent, int drawNumber, int printCode, const std::array<int, 10>& numbers) {
    // Checked here as well, so that an unknown date is reported before any printer or PDF
    // question.
    const double date = Shell().tables.DrawDate(drawNumber);
    if (!IsValidOleDate(date)) {
        Shell().dialogs->Warn(parent, QStringLiteral("第%1回の抽選日がカレンダーにありません。").arg(drawNumber));
        return false;
    }
    return PrintOnOutlet(parent, [&](PrintPage& page) { PrintYosoPage(page, drawNumber, date, printCode, numbers); });
}

}  // namespace digitrove
