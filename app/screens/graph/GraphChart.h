#pragma once

// The picture of a chart: the settings a chart control holds once they are complete, and the
// painter that turns them into a bar or pie chart.

#include <QColor>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;

namespace digitrove {

// What a set (bar charts) or a slice (pies) carries besides its values.
struct ChartItem {
    QString legend;
    int color = 0;    // index of the 16-colour palette
    int pattern = 0;  // 0 plain fill, 1 to 8 hatch patterns (larger numbers wrap around)
};

// A complete chart, shaped: `items` has one entry per set for bar charts and one per point for
// pies, `labels` one per point, `values` one row per set of one value per point.
struct ChartState {
    int type = 4;   // 1 flat pie, 2 three-dimensional pie, 3 flat bars, 4 three-dimensional bars
    int style = 2;  // bars: 3 horizontal stacked, anything else vertical stacked
    int sets = 1;
    int points = 1;
    int grid = 0;  // 0 none, anything else horizontal and vertical grid lines
    int fontPercent = 100;
    std::vector<ChartItem> items;
    std::vector<QString> labels;
    std::vector<std::vector<double>> values;
};

bool IsPieType(int type);
// Flat charts (types 1 and 3) are drawn without depth with black outlines, as for a printer, and
// paint no background of their own: they show on the white they are drawn on.
bool IsFlatType(int type);

// The standard 16-colour palette: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7
// light grey, 8 dark grey, 9 light blue, 10 light green, 11 light cyan, 12 light red, 13 light
// magenta, 14 yellow, 15 white. Indices outside 0 to 15 wrap around.
QColor PaletteColor(int index);

// The colour a set or slice gets when none was assigned: 9, 10, 11, ... 14, then again from 9.
int DefaultColorIndex(int item);

// Paints `chart` into the rectangle (0, 0, size) of the painter's current coordinates. Texts, lines
// and depth are sized from `size`, so a painter scaled up by a factor draws the same chart
// enlarged.
void PaintChart(QPainter& painter, const ChartState& chart, QSizeF size);

}  // namespace digitrove
