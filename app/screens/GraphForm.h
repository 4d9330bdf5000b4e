#pragma once

#include <vector>

#include "GameKind.h"
#include "MainScreen.h"

class QLabel;
class QLineEdit;
class QTimer;

namespace digitrove {

class GraphControl;
class PictureButton;
class StatsEngine;

// The graph screen: six statistics pages over seven range modes, drawn as
// charts; the printout borrows its state and charts.
class GraphForm : public MainScreen {
    Q_OBJECT
public:
    explicit GraphForm(QWidget* parent = nullptr);
    ~GraphForm() override;

    int GraphPage = 0;        // 0 to 5
    int GraphRangeMode = 0;   // 0 to 6
    int GraphDrawCount = 10;
    int GraphNextDraw = 0;    // the draw after the range
    int GraphCustomStart = 0;
    int GraphCustomEnd = 0;
    int GraphPrintMode = 0;   // 1 while drawing for the printer

    GraphControl* Graph1 = nullptr;
    GraphControl* Graph2 = nullptr;
    GraphControl* Graph3 = nullptr;
    QLineEdit* NumTextSt = nullptr;
    QLineEdit* NumTextEd = nullptr;
    QTimer* Timer1 = nullptr;

    // Draws page `graphKind` for a game over `graphCnt` draws ending before GraphNextDraw.
    void DspGraph(int graphKind, GameKind numberKind, int graphCnt, int dspFlag);
    void DspGraphNumber(GameKind kind, int count);
    void DspGraphNumberEven(GameKind kind, int count);
    void DspGraphNumberOdd(GameKind kind, int count);
    void DspGraphZorome(GameKind kind, int count);
    void DspGraphTateRendo(GameKind kind, int count);
    void DspGraphKumi(GameKind kind, int count);

    // The typed custom range: first at least 1, last the latest past draw when
    // empty, the smaller first.
    void NormalizeCustomRange(int& first, int& last) const;

    // Redraws the page in the current range mode.
    void Redraw();

    void ImageTitleLeft_Click();
    void ImageTitleRight_Click();
    void ImageLeft_Click();
    void ImageRight_Click();
    void NumbersKindChange_Click();
    void Timer1_Timer();
    void PrintButton_Click();
    void ReturnButton_Click();
    // Opens the statistics window on the current game and range.
    void StatsButton_Click();

    void RenderStates(const Shooter& shoot) override;

    // The page titles, also the printout's.
    static QString PageTitle(int page);

protected:
    void Layout() override;
    void Closing() override;
    void changeEvent(QEvent* event) override;
    // Typing into the range boxes stops at four characters; a number the
    // screen sets is shown whole.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyRangeMode();
    // What screen readers say for the charts: game, page title and the range of draws drawn.
    void NameCharts(int first, int last);
    void ShowGame();
    void ShowCharts(bool full);
    void CountOneParity(GameKind kind, int count, bool even);
    // The digit sets of pages 0 to 2, from the count table, onto Graph1.
    void DrawDigitBars(GameKind kind);
    // The pie and the digit bars of pages 3 and 4.
    void DrawPieAndBars(const std::vector<int>& pie, const QStringList& pieLabels);

    StatsEngine* stats_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* kaisu_ = nullptr;
    QWidget* panel_ = nullptr;
    PictureButton* switch_ = nullptr;
    QLabel* logo_ = nullptr;
    QLineEdit* focus_ = nullptr;
    bool printShown_ = false;
};

}  // namespace digitrove
