#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "GameKind.h"
#include "LotteryTables.h"
#include "PrintPage.h"
#include "PrintSteps.h"

namespace digitrove {

// Draws on one page of the results printout.
inline constexpr int kResultRowsPerPage = 50;

// The table layouts of the results printout, refilled by InitResultLayouts
// before every printout.
extern PrintTableLayout ResultLayout3;  // NUMBERS3
extern PrintTableLayout ResultLayout4;  // NUMBERS4

// Fills the layout of the kind (3: ResultLayout3, any other value:
// ResultLayout4) and returns it.
const PrintTableLayout& InitResultLayouts(GameKind kind);

// "ＮＵＭＢＥＲＳ３ 当選結果" or "ＮＵＭＢＥＲＳ４ 当選結果".
QString ResultTitle(GameKind kind);
// "Page " and the page number formatted "000".
QString ResultPageText(int page);
// The texts of one body row, columns 1 to 8 (NUMBERS3) or 1 to 7: a blank
// and the draw number right-aligned in four characters, the short date
// "yy/mm/dd", the winning number ("000"/"0000"; empty when not registered)
// and the prizes "###,###" (empty for 0).
QStringList ResultRowTexts(const TousenRecord& record, GameKind kind);

// The header texts of one page.
void PrintResultHeads(PrintPage& page, GameKind kind);
// Body rows for the draws from `first` on, at most 50, none past `edNo` or
// `recNum`. The column of the winning number stays empty for a draw without
// a result. A draw outside the table raises PrintError.
void PrintResultRows(PrintPage& page, GameKind kind, const LotteryTables& tables, int first, int edNo,
                     int recNum);

// The printout of draws stNo to edNo (none past recNum), 50 to a page, each
// page with its title, "Page 001" numbering, headers and the ruled table; ends
// the document. A first draw below 1 counts from draw 1. PrintError and
// PrintStopped pass through to the caller.
void PrintResults3(PrintPage& page, const LotteryTables& tables, int stNo, int edNo, int recNum);
// The same printout of either game, a step after each text. The layout and
// the tables must outlive it.
PrintSteps ResultSteps(PrintPage& page, GameKind kind, const LotteryTables& tables, int stNo, int edNo, int recNum);
PrintSteps ResultHeadSteps(PrintPage& page, GameKind kind);
PrintSteps ResultRowSteps(PrintPage& page, GameKind kind, const LotteryTables& tables, int first, int edNo,
                          int recNum);
void PrintResults4(PrintPage& page, const LotteryTables& tables, int stNo, int edNo, int recNum);

}  // namespace digitrove
