/*
 * Binds the notice window to the results printout. RunResultsPrint runs the range dialog, copies
 * its range into a ResultPrint, and ResultPrint prints the current game from the shared tables.
 */
#include "ResultPrint.h"

#include "PrintPage.h"
#include "ResultPrintDialog.h"
#include "ResultPrintout.h"
#include "ShellContext.h"

namespace digitrove {

ResultPrint::ResultPrint(QWidget* parent) : PrintingNotice(QStringLiteral("ResultPrint"), 222, 127, 48, parent) {
    CentreOver(this, parent);
}

PrintSteps ResultPrint::PrintDocument(PrintPage& page) {
    const GameKind kind = IsNumbers3(Shell().gameKind) ? kNumbers3 : kNumbers4;
    return ResultSteps(page, kind, Shell().tables, stNo, edNo, recNum);
}

PrintOutcome RunResultsPrint(QWidget* parent) {
    auto dialog = std::make_unique<ResultPrintDialog>(parent);
    dialog->recNum = Shell().tables.TousenCount;
    dialog->exec();
    // The tag "0" reads as 0. "-1", from any cancel, reads as nonzero.
    if (RangeBoxValue(dialog->Tag()) != 0) return PrintOutcome::Cancelled;
    ResultPrint window(parent);
    window.recNum = dialog->recNum;
    window.stNo = dialog->stNo;
    window.edNo = dialog->edNo;
    dialog.reset();
    window.exec();
    return window.Outcome();
}

}  // namespace digitrove
