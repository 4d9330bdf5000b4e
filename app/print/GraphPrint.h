#pragma once

#include <QDialog>
#include <memory>

#include "PrintSteps.h"
#include "ResultPrint.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QTimer;

namespace digitrove {

class GraphControl;
class GraphForm;
class PictureButton;
class PrintPage;
class PrintSurface;

// Asks what to print of the graph on view: the displayed graph only, or the
// same page repeated over earlier ranges ("過去") or over the same ranges
// read towards the latest draw ("現在"). Its tag answers "0" print, "-1" cancel.
class GraphPrintDialog : public QDialog {
    Q_OBJECT
public:
    GraphPrintDialog(int rangeMode, QWidget* parent = nullptr);

    QString Tag = QStringLiteral("-1");
    QRadioButton* OptionDisplayed = nullptr;  // 表示グラフのみ
    QRadioButton* OptionRepeat = nullptr;     // 指定単位で繰り返す
    QRadioButton* OptionPast = nullptr;       // 過去
    QRadioButton* OptionPresent = nullptr;    // 現在
    QGroupBox* DirectionFrame = nullptr;

    // 0 the displayed graph, 1 repeated towards the past, 2 towards the present.
    int PrintKind() const;

    void PrintButton_Click();
    void ReturnButton_Click();
};

// The printing notice of the graph printout: prints the graph page on view
// as `printKind` says.
class GraphPrint : public PrintingNotice {
    Q_OBJECT
public:
    GraphPrint(GraphForm& screen, int printKind, QWidget* parent = nullptr);

    const int printKind;

protected:
    PrintSteps PrintDocument(PrintPage& page) override;

private:
    GraphForm& screen_;
};

// Prints the graph page on view as one sheet: kind 0 one large chart; kind 1
// up to eight small charts of ever earlier ranges of the same length, the
// latest first; kind 2 the same ranges with the earliest first, so the sheet
// reads towards the latest draw. The graph screen's range is restored and
// redrawn for the screen afterwards, also when the printout stops or fails.
void PrintGraphDoc(PrintPage& page, GraphForm& screen, int kind);
// The same, a step after each text; the screen is restored when it ends or
// is abandoned.
PrintSteps GraphSteps(PrintPage& page, GraphForm& screen, int kind);

// The caption and the chart picture(s) of the page as drawn last, in the box
// of kind 0 or of slot 0 to 7 of kind 1.
void PrintGraphSlot(PrintPage& page, GraphForm& screen, int kind, int slot);
PrintSteps GraphSlotSteps(PrintPage& page, GraphForm& screen, int kind, int slot);

// The chart's picture stretched into the box (x, y, width, height), in twips
// from the page origin, drawn at 5 pixels a millimetre of the box.
void PlaceChart(PrintPage& page, const GraphControl& chart, double x, double y, double width, double height);

// The range caption of the graph screen's current range, e.g. 91回～100回.
QString GraphRangeCaption(const GraphForm& screen);

// The graph screen's print button, after it has played clip 13 itself.
PrintOutcome RunGraphPrint(GraphForm* screen);

}  // namespace digitrove
