/*
 * Chooses where a printout goes and runs it there: the shell's fixed PDF path first, then the
 * default printer, then, if the user agrees, a PDF file picked in a dialog. PrintOnOutlet wraps
 * the chosen surface in a PrintPage, runs the drawing callback and turns any std::exception into
 * an aborted document and a warning.
 */
#include "PrintOutlet.h"

#include <QDir>
#include <QFileDialog>
#include <QPrinterInfo>

#include "Dialogs.h"
#include "PrintPage.h"
#include "QtPrintSurface.h"
#include "ShellContext.h"

namespace digitrove {

PrintOutlet DefaultPrintOutlet() {
    PrintOutlet outlet;
    outlet.hasDefaultPrinter = [] { return !QPrinterInfo::defaultPrinter().isNull(); };
    outlet.askPdfPath = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, AppTitle(), QDir::home().filePath(QStringLiteral("digitrove.pdf")),
                                            QStringLiteral("PDF (*.pdf)"));
    };
    outlet.open = [](const QString& pdfPath) -> std::unique_ptr<PrintSurface> {
        // An empty path selects the printer, so a cancelled file dialog has to be caught before
        // open is called.
        if (pdfPath.isEmpty()) return QtPrintSurface::ForDefaultPrinter();
        return QtPrintSurface::ForPdf(pdfPath);
    };
    return outlet;
}

PrintOutlet& ThePrintOutlet() {
    // Built once on the first call; callers may reassign its members through the returned
    // reference.
    static PrintOutlet outlet = DefaultPrintOutlet();
    return outlet;
}

QString NoPrinterText() {
    return QStringLiteral("プリンターが見つかりません。\n既定のプリンターを設定してから、もう一度印刷してください。");
}

QString OfferPdfText() { return QStringLiteral("代わりにPDFファイルに保存しますか？"); }

std::unique_ptr<PrintSurface> OpenPrintSurface(QWidget* parent) {
    const PrintOutlet& outlet = ThePrintOutlet();
    const ShellContext& shell = Shell();
    if (!shell.printToPdf.isEmpty()) return outlet.open(shell.printToPdf);
    if (outlet.hasDefaultPrinter()) return outlet.open(QString());
    if (shell.dialogs) shell.dialogs->Warn(parent, NoPrinterText());
    // Without dialogs there is no one to ask, so no surface is returned.
    if (!shell.dialogs || !shell.dialogs->AskYesNo(parent, OfferPdfText())) return nullptr;
    const QString path = outlet.askPdfPath(parent);
    if (path.isEmpty()) return nullptr;
    return outlet.open(path);
}

bool PrintOnOutlet(QWidget* parent, const std::function<void(PrintPage&)>& draw) {
    std::unique_ptr<PrintSurface> surface = OpenPrintSurface(parent);
    if (!surface) return false;
    try {
        PrintPage page(*surface);
        draw(page);
        return true;
    } catch (const std::exception& error) {
        // An error from AbortDoc is swallowed so that the original failure is the one reported.
        try {
            surface->AbortDoc();
        } catch (...) {
        }
        // Exceptions not derived from std::exception, such as PrintStopped, are not caught here
        // and pass on to the caller.
        const auto* printError = dynamic_cast<const PrintError*>(&error);
        Shell().dialogs->Warn(parent, printError ? printError->Description() : QString::fromUtf8(error.what()));
    }
    return false;
}

}  // namespace digitrove
