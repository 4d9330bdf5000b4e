#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "GraphControl.h"

namespace digitrove {

// The three chart operations of the graph screen. Each configures `graphOBJ` completely and draws
// it: `dspFlag` 1 gives the flat black-and-white printer style, any other value the coloured
// three-dimensional screen style. `dataset` sets of `datapoint` points; `dataText` holds a legend
// text per set, `labelText` a label per point, and `graphdata` the value of set k, point j at (k -
// 1) * datapoint + j - 1. Missing texts count as empty and missing values as 0.

// Vertical stacked bars.
void DspBarGraph(GraphControl& graphOBJ, int dspFlag, int dataset, int datapoint,
                 const QStringList& dataText, const QStringList& labelText,
                 const std::vector<int>& graphdata);

// A pie of the first `datapoint` values (`dataText` is not used). Points with the value 0 are left
// out; the others are labelled with their label and their share of the total, e.g.
// "２桁同一(27.0%)".
void DspEnGraph(GraphControl& graphOBJ, int dspFlag, int dataset, int datapoint,
                const QStringList& dataText, const QStringList& labelText,
                const std::vector<int>& graphdata);

// Horizontal stacked bars.
void DspBarGraphYoko(GraphControl& graphOBJ, int dspFlag, int dataset, int datapoint,
                     const QStringList& dataText, const QStringList& labelText,
                     const std::vector<int>& graphdata);

// A share (0 to 1) as a percentage with one decimal, e.g. 0.27 -> "27.0%"; halves round away from
// zero.
QString FormatShare(float share);

}  // namespace digitrove
