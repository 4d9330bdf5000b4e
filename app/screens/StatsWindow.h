#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "GameKind.h"
#include "LotteryTables.h"
#include "RangeStats.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace digitrove {

class GraphControl;

// The range the window starts on, as the graph screen shows it: `mode` 0 to 4
// the last 10 to 50 draws before `nextDraw`, 5 every draw before it, 6 the
// typed range customFirst..customLast.
struct StatsRangeChoice {
    int mode = 0;
    int nextDraw = 0;
    int customFirst = 1;
    int customLast = 1;
};

// What the chi-square figures of a range mean, in one plain sentence: too few
// draws to judge, every place as even as fair draws would be, or which places
// are unusually uneven (something chance alone also brings about).
QString UniformitySentence(const UniformityTest& test, GameKind kind);

// The detailed statistics of one game over a range of draws, on four pages:
// how long each digit has been away, digit sums, odd/even and high/low
// patterns, and a chi-square test of each place against equal chances.
class StatsWindow : public QDialog {
    Q_OBJECT
public:
    enum Page { OverduePage, SumsPage, PatternsPage, UniformityPage, PageCount };

    StatsWindow(GameKind kind, const StatsRangeChoice& range, QWidget* parent = nullptr);

    QComboBox* RangeChoice = nullptr;
    QSpinBox* FirstDraw = nullptr;
    QSpinBox* LastDraw = nullptr;
    QLabel* RangeText = nullptr;
    QTabWidget* Pages = nullptr;
    GraphControl* OverdueChart = nullptr;
    QLabel* OverdueLine = nullptr;
    QTableWidget* OverdueTable = nullptr;
    GraphControl* SumsChart = nullptr;
    QLabel* SumsLine = nullptr;
    QTableWidget* OddEvenTable = nullptr;
    QTableWidget* HighLowTable = nullptr;
    QTableWidget* UniformityTable = nullptr;
    QLabel* UniformityLine = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* CloseButton = nullptr;

    GameKind Kind() const { return kind_; }
    // The range counted now (the first may lie below 1; the core skips it).
    int First() const;
    int Last() const;

    // Counts and shows every page over the chosen range.
    void Refresh();
    // Counts and shows one page.
    void RedrawPage(int page);

    static QString PageTitle(int page);

    // The draws of each digit sum, 0 first, as the sums page shows them.
    const std::vector<int>& SumCounts() const { return sumCounts_; }
    // Prints the page on view through the context's printout.
    void Print();

private:
    void RangeChanged();
    void ShowRange();
    void DrawOverdue();
    void DrawSums();
    void DrawPatterns();
    void DrawUniformity();

    GameKind kind_;
    StatsRangeChoice range_;
    LotteryTables tables_;
    bool filling_ = false;
    std::vector<int> sumCounts_;
};

// Opens the statistics window from the graph screen, modally.
void OpenStatsWindow(QWidget* parent, GameKind kind, const StatsRangeChoice& range);

}  // namespace digitrove
