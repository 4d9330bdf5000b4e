#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "PrintSurface.h"

class QWidget;

namespace digitrove {

// Where printouts go and how the program reaches it. The program uses the
// defaults; tests replace the parts that would reach a real printer or ask
// the user for a file.
struct PrintOutlet {
    // Whether the system has a default printer.
    std::function<bool()> hasDefaultPrinter;
    // Asks for the name of a PDF file to write instead; empty when cancelled.
    std::function<QString(QWidget* parent)> askPdfPath;
    // A surface on the default printer (empty path) or on a PDF file.
    std::function<std::unique_ptr<PrintSurface>(const QString& pdfPath)> open;
};

// The program's outlet, set to the defaults on first use.
PrintOutlet& ThePrintOutlet();
// The defaults: QPrinterInfo's default printer, a save-file dialog, QtPrintSurface.
PrintOutlet DefaultPrintOutlet();

// The error box's text when there is no default printer.
QString NoPrinterText();
// The question that follows it.
QString OfferPdfText();

// The surface a printout draws on: the PDF file of Shell().printToPdf when
// set, else the default printer. Without a default printer the error box says
// so and the user may write a PDF file instead; null when he declines. The
// document itself opens with the first drawing, so a device failure surfaces
// there as PrintError.
std::unique_ptr<PrintSurface> OpenPrintSurface(QWidget* parent);

class PrintPage;

// Prints one printout on the surface OpenPrintSurface gives: `draw` puts its
// sheets on a PrintPage of that surface. A failure while drawing (PrintError
// or any other exception) aborts the document and is told in the error box.
// True when the printout was drawn; false when it failed or the user declined.
bool PrintOnOutlet(QWidget* parent, const std::function<void(PrintPage&)>& draw);

}  // namespace digitrove
