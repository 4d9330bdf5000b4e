#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "GraphChart.h"

namespace digitrove {

// A chart widget carrying the settings of a classic charting control.
//
// The settings are plain members; the per-set and per-point data are assigned one at a time at the
// current indices `thisSet` and `thisPoint` (1-based):
//   - legend texts, colours and patterns belong to a set in bar charts (index `thisSet`) and to a
//   point,
//     i.e. a slice, in pies (index `thisPoint`), depending on `GraphType` at the time of the
//     assignment;
//   - point labels belong to a point (`thisPoint`);
//   - a value belongs to point `thisPoint` of set `thisSet`.
// With `AutoInc` not 0 every assignment advances the index it used by one; a value advances the
// point and, after the last point of a set, goes on with point 1 of the next set. An assignment at
// an index outside the chart's shape (`NumSets`, `NumPoints`) is ignored and advances nothing.
//
// Nothing shows until `SetDrawMode(2)`: the widget paints, and `Picture` renders, the settings as
// they were at the last draw.
class GraphControl : public QWidget {
    Q_OBJECT
public:
    explicit GraphControl(QWidget* parent = nullptr);

    int GraphType = 4;   // 1 flat pie, 2 3-D pie, 3 flat bars, 4 3-D bars
    int GraphStyle = 2;  // bars: 2 vertical stacked, 3 horizontal stacked; pies: 4
    int AutoInc = 1;
    int NumSets = 1, NumPoints = 1;
    int GridStyle = 0;                // 0 none, 3 horizontal and vertical
    int FontUse = 0, fontSize = 100;  // fontSize: percent of the normal text size
    int thisPoint = 1, thisSet = 1;

    void SetLegendText(const QString& text);
    void SetLabelText(const QString& text);
    void SetColorData(int paletteIndex);  // standard 16-colour palette
    void SetPatternData(int pattern);     // 0 plain, 1 to 8 hatch patterns
    void SetGraphData(double value);
    // 1 values, 2 colours, 4 labels, 5 legends, 6 patterns, 9 all of them; other values clear
    // nothing.
    void SetDataReset(int what);
    // 2 draws the chart with the settings made; other modes change nothing.
    void SetDrawMode(int mode);

    // What is set now, shaped by NumSets and NumPoints: legends, colours and patterns per set
    // (bars) or per point (pies), labels per point, values [set][point]. Colours never assigned
    // read as the default ones.
    QStringList Legends() const;
    QStringList Labels() const;
    std::vector<int> Colors() const;
    std::vector<int> Patterns() const;
    std::vector<std::vector<double>> Values() const;

    // The chart as last drawn.
    const ChartState& DrawnChart() const { return drawn_; }
    // The chart as last drawn, rendered into a picture of `size` pixels. A size larger than the
    // widget gives the same chart enlarged (texts and lines grow with it), filling the picture's
    // proportions. A flat (printer) chart's picture is transparent where the chart draws nothing.
    QImage Picture(QSize size) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct StoredItem {
        QString legend;
        int color = -1;  // -1: not assigned
        int pattern = 0;
    };

    bool PerPointItems() const;
    // The stored item for the current set or point, or nullptr (index outside the chart) after
    // which the assignment is dropped; `Advance` moves on the index the item was taken at.
    StoredItem* CurrentItem();
    void AdvanceItem();
    ChartState Shape() const;

    std::vector<StoredItem> items_;
    std::vector<QString> labels_;
    std::vector<std::vector<double>> values_;
    ChartState drawn_;
};

}  // namespace digitrove
