#pragma once

#include <QStringList>
#include <vector>

#include "GameKind.h"
#include "PrintPage.h"

class QWidget;

namespace digitrove {

// Columns of numbers on a page of the set printout.
inline constexpr int kNumberSetColumns = 10;

// Lays a set of numbers out: the title with the game and the count, the lines
// of the filters, then the numbers in ten columns, each column read from the
// top, as many pages as they need.
void PrintNumberSetPages(PrintPage& page, GameKind kind, const QStringList& filterLines,
                         const std::vector<int>& numbers);

// Prints the set on A4 pages (or the PDF file the program prints to); a
// printer error ends it with a message box. True when the pages went out.
bool PrintNumberSet(QWidget* parent, GameKind kind, const QStringList& filterLines, const std::vector<int>& numbers);

}  // namespace digitrove
