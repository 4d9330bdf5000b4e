#pragma once

#include <cstdint>

#include "PrintingNotice.h"

namespace digitrove {

// The printing notice of the results printout: prints the current game's
// draws stNo to edNo.
class ResultPrint : public PrintingNotice {
    Q_OBJECT
public:
    explicit ResultPrint(QWidget* parent = nullptr);

    std::int32_t recNum = 0;
    std::int16_t stNo = 0;
    std::int16_t edNo = 0;

protected:
    PrintSteps PrintDocument(PrintPage& page) override;
};

// The results table's print button, after it has played clip 13 itself: the
// range dialog for Shell().tables.TousenCount records, then, unless cancelled,
// the printing notice printing the current game (Shell().gameKind) from
// Shell().tables. Printouts go to Shell().printToPdf when set, else to the
// default printer. Both windows are modal and centred over `parent`.
PrintOutcome RunResultsPrint(QWidget* parent);

}  // namespace digitrove
