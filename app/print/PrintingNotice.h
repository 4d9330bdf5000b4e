#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "Activity.h"
#include "PrintSteps.h"

class QLabel;
class QTimer;

namespace digitrove {

class PictureButton;
class PrintPage;
class PrintSurface;

// How a printout ended.
enum class PrintOutcome {
    Cancelled,  // the range dialog was cancelled: nothing printed
    Printed,    // every page went to the printer or the PDF file
    Stopped,    // the user stopped it: the pages so far went out, nothing more
    Failed,     // an error box told why (no printer, a printer or file error)
};

// A small modal "印刷中" window that runs a printout as soon as it is on
// screen and closes itself when the document has gone out. The printout is
// drawn a text at a time on zero timer ticks, so the window stays live in
// between. Its button (and its close box) stops the printout: the pages so
// far go out, nothing more is drawn. Printer errors are reported in a message
// box and the rest of the document is abandoned.
class PrintingNotice : public QDialog {
    Q_OBJECT
public:
    ~PrintingNotice() override;

    // The first tick after showing: opens the printer (or the PDF file) and
    // starts the printout; its steps follow, then the window closes.
    void Timer1_Timer();
    // Ends the document (pages so far go out), abandons anything still open,
    // and closes the window; the printout draws nothing more.
    void ReturnButton_Click();

    PrintOutcome Outcome() const { return outcome_; }

    QLabel* Label1 = nullptr;
    PictureButton* ReturnButton = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    void reject() override;

protected:
    // A window of the design size with the label at (76, 8) and the button at
    // (56, buttonTop).
    PrintingNotice(const QString& name, int designWidth, int designHeight, int buttonTop, QWidget* parent);

    // The whole document on `page`, ending it, a step after each text; a step
    // may throw PrintError.
    virtual PrintSteps PrintDocument(PrintPage& page) = 0;

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Step();
    // Drops the printout's state: the steps first (they draw on the page),
    // then the page and the surface.
    void Release();
    void Report(const QString& description);

    std::unique_ptr<PrintSurface> surface_;
    std::unique_ptr<PrintPage> page_;
    PrintSteps steps_;
    QTimer* stepTimer_ = nullptr;
    std::optional<BusyToken> busy_;
    bool stopped_ = false;
    bool printing_ = false;
    PrintOutcome outcome_ = PrintOutcome::Failed;
};

}  // namespace digitrove
