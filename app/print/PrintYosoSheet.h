#pragma once

#include <QString>
#include <array>

#include "PrintPage.h"

class QWidget;

namespace digitrove {

// The one-column table of the prediction printout.
PrintTableLayout YosoPrintLayout();

// The line that names the game and the method of a print code: 1 to 3 the
// NUMBERS3 methods, 4 NUMBERS4, anything else nothing.
QString YosoMethodLine(int printCode);

// Lays the page out on `page`: the title with the draw and its date, the
// method line, and the ten numbers in a ruled column at 16 points.
void PrintYosoPage(PrintPage& page, int drawNumber, double drawDate, int printCode,
                   const std::array<int, 10>& numbers);

// Prints the ten proposed numbers for a draw on one A4 page (or the PDF file
// the program prints to). The draw's date comes from the loaded calendar; a
// draw without one, or a printer error, ends it with a message box saying so.
// Returns true when the page went out.
bool PrintYosoSheet(QWidget* parent, int drawNumber, int printCode, const std::array<int, 10>& numbers);

}  // namespace digitrove
