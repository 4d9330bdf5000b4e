#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

class QLabel;
class QTimer;

namespace digitrove {

class PictureButton;
class PrintSurface;

// How a printout ended.
enum class PrintOutcome {
    Cancelled,  // the range dialog was cancelled: nothing printed
    Printed,    // every page went to the printer or the PDF file
    Stopped,    // the user stopped it: the pages so far went out, nothing more
    Failed,     // an error box told why (no printer, a printer or file error)
};

// The printing notice of the results printout: shown modally, it prints the
// current game's draws stNo to edNo as soon as it is on screen and closes
// itself. Its button stops the printout; the close box does the same.
class ResultPrint : public QDialog {
    Q_OBJECT
public:
    explicit ResultPrint(QWidget* parent = nullptr);
    ~ResultPrint() override;

    std::int32_t recNum = 0;
    std::int16_t stNo = 0;
    std::int16_t edNo = 0;

    // The first tick after showing: runs the printout, then closes the window.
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
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Report(const QString& description);

    std::unique_ptr<PrintSurface> surface_;
    bool stopped_ = false;
    bool printing_ = false;
    PrintOutcome outcome_ = PrintOutcome::Failed;
};

// The results table's print button, after it has played clip 13 itself: the
// range dialog for Shell().tables.TousenCount records, then, unless cancelled,
// the printing notice printing the current game (Shell().gameKind) from
// Shell().tables. Printouts go to Shell().printToPdf when set, else to the
// default printer. Both windows are modal and centred over `parent`.
PrintOutcome RunResultsPrint(QWidget* parent);

}  // namespace digitrove
