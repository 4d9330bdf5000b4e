#pragma once

#include <QString>

#include "PrintPage.h"

namespace digitrove {

class StatsWindow;

// The heading of a statistics printout: the window's title, the page's title
// and the game.
QString StatsPrintTitle(const StatsWindow& window, int which);

// Lays page `which` of the statistics window out as the window shows it: the
// heading and the range, the page's chart as the graph printout draws charts,
// the page's sentences, then its figures in small tables side by side. Tables
// that do not fit go on a further sheet. Ends the document.
void PrintStatsPages(PrintPage& page, const StatsWindow& window, int which);

// Prints the page on view on A4 sheets (or the PDF file the program prints
// to); a printer error ends it with a message box. True when the sheets went out.
bool PrintStatsWindow(StatsWindow& window);

}  // namespace digitrove
