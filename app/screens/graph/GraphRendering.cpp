/*
 * Three chart operations fill a GraphControl through its per-index setters. The order matters: the
 * shape (GraphType, NumSets, NumPoints) is set first, because an assignment outside that shape is
 * dropped and legends, colours and patterns attach to a set or to a point depending on GraphType
 * at that moment. After the shape come patterns, colours, legends, labels and values, each pass
 * starting from set 1, point 1. SetDrawMode(2) comes last, since nothing shows until it is called.
 */
#include "GraphRendering.h"

#include <cmath>
#include <cstdlib>

namespace digitrove {

namespace {

QString TextAt(const QStringList& texts, int index) {
    return index >= 0 && index < texts.size() ? texts[index] : QString();
}

// The bounds check is done in int, so a negative index also reads as 0 rather than wrapping round
// as a size_t.
int ValueAt(const std::vector<int>& values, int index) {
    return index >= 0 && index < static_cast<int>(values.size())
               ? values[static_cast<std::size_t>(index)]
               : 0;
}

// With AutoInc at 1 every pass leaves the indices past its last item, so each pass must start
// again from set 1, point 1.
void Rewind(GraphControl& graph) {
    graph.thisPoint = 1;
    graph.thisSet = 1;
}

// Steps 2, 4 and 5 shared by both bar charts: legends, point labels, then every value set by set.
void AssignLegends(GraphControl& graph, int sets, const QStringList& legends) {
    Rewind(graph);
    for (int k = 0; k < sets; ++k) graph.SetLegendText(TextAt(legends, k));
}

void AssignLabelsAndValues(GraphControl& graph, int sets, int points, const QStringList& labels,
                           const std::vector<int>& values) {
    Rewind(graph);
    for (int j = 0; j < points; ++j) graph.SetLabelText(TextAt(labels, j));
    Rewind(graph);
    // A value advances the point and then wraps to the next set, so a single rewind lets sets ×
    // points calls fill every set in turn; with 2 sets of 3 points, set 2, point 1 reads
    // graphdata[3].
    for (int k = 0; k < sets; ++k)
        for (int j = 0; j < points; ++j) graph.SetGraphData(ValueAt(values, k * points + j));
}

void ShapeBars(GraphControl& graph, int dspFlag, int style, int sets, int points) {
    // This is set before any legend or colour, so that those attach per set (bars) rather than per
    // point.
    graph.GraphType = dspFlag == 1 ? 3 : 4;
    graph.GraphStyle = style;
    graph.AutoInc = 1;
    graph.NumSets = sets;
    graph.NumPoints = points;
    graph.GridStyle = 3;
}

// Screen colours: plain fill, light blue, light green, light cyan, light red, ... one per set or
// slice.
void ScreenColors(GraphControl& graph, int count) {
    Rewind(graph);
    for (int i = 0; i < count; ++i) graph.SetPatternData(0);
    Rewind(graph);
    // Palette entries 9, 10, 11 and so on go to sets or slices 1, 2, 3 in order.
    for (int i = 1; i <= count; ++i) graph.SetColorData(i + 8);
}

void AllBlack(GraphControl& graph, int count) {
    Rewind(graph);
    for (int i = 0; i < count; ++i) graph.SetColorData(0);
}

}  // namespace

QString FormatShare(float share) {
    const double percent = static_cast<double>(share) * 100.0;
    // The sign is split off before dividing, because -0.0049 gives tenths -5, and -5 / 10 and -5 %
    // 10 would print "0.-5"; with the sign split off it gives "-0.5%".
    const long long tenths = std::llround(percent * 10.0);
    const long long whole = std::llabs(tenths);
    return QStringLiteral("%1%2.%3%")
        .arg(tenths < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 10)
        .arg(whole % 10);
}

void DspBarGraph(GraphControl& graphOBJ, int dspFlag, int dataset, int datapoint,
                 const QStringList& dataText, const QStringList& labelText,
                 const std::vector<int>& graphdata) {
    ShapeBars(graphOBJ, dspFlag, 2, dataset, datapoint);
    AssignLegends(graphOBJ, dataset, dataText);
    if (dspFlag == 1) {
        // Set 1 keeps its fill, the further sets get hatch patterns 5, 6, 7, ...; every set is
        // black.
        if (dataset > 1) {
            graphOBJ.thisPoint = 2;
            graphOBJ.thisSet = 2;
            for (int k = 2; k <= dataset; ++k) graphOBJ.SetPatternData(k + 3);
        }
        AllBlack(graphOBJ, dataset);
    } else {
        ScreenColors(graphOBJ, dataset);
    }
    AssignLabelsAndValues(graphOBJ, dataset, datapoint, labelText, graphdata);
    // This runs only after every assignment, so the draw takes the complete set of settings.
    graphOBJ.SetDrawMode(2);
}

void DspEnGraph(GraphControl& graphOBJ, int dspFlag, int dataset, int datapoint,
                const QStringList& /*dataText*/, const QStringList& labelText,
                const std::vector<int>& graphdata) {
    // All earlier data is cleared and GraphType is set to a pie before any pattern, so patterns
    // and colours attach to slices.
    graphOBJ.SetDataReset(9);
    graphOBJ.GraphType = dspFlag == 1 ? 1 : 2;
    graphOBJ.GraphStyle = 4;
    graphOBJ.AutoInc = 1;
    graphOBJ.NumSets = 1;
    graphOBJ.NumPoints = datapoint;
    graphOBJ.GridStyle = 0;
    graphOBJ.FontUse = 2;
    graphOBJ.fontSize = 100;

    int sum = 0;
    // The total covers all dataset × datapoint values, but only the first datapoint values become
    // slices; with more than one set, the shown shares add up to less than 100%.
    for (int i = 0; i < dataset * datapoint; ++i) sum += ValueAt(graphdata, i);

    if (dspFlag == 1) {
        // Slice 1 hatched with pattern 8, slice 2 plain, slices 3, 4, ... patterns 5, 6, ...; all
        // black.
        Rewind(graphOBJ);
        graphOBJ.SetPatternData(8);
        if (datapoint >= 3) {
            graphOBJ.thisPoint = 3;
            graphOBJ.thisSet = 1;
            for (int i = 3; i <= datapoint; ++i) graphOBJ.SetPatternData(i + 2);
        }
        AllBlack(graphOBJ, datapoint);
    } else {
        ScreenColors(graphOBJ, datapoint);
    }

    // Points with the value 0 get neither label nor value, so the following slices move up into
    // their place.
    Rewind(graphOBJ);
    for (int i = 0; i < datapoint; ++i) {
        const int value = ValueAt(graphdata, i);
        // Labels and values both skip zeros, so the n-th label stays with the n-th value. For
        // values 5, 0, 3, slice 2 gets value 3 with point 3's label, while patterns and colours
        // stay at their original positions.
        if (value == 0) continue;
        // This guards against dividing by a zero total; the label then reads 0.0%.
        const float share = sum != 0 ? static_cast<float>(value) / static_cast<float>(sum) : 0.0f;
        graphOBJ.SetLabelText(TextAt(labelText, i) + QLatin1Char('(') + FormatShare(share) +
                              QLatin1Char(')'));
    }
    Rewind(graphOBJ);
    for (int i = 0; i < datapoint; ++i) {
        const int value = ValueAt(graphdata, i);
        if (value != 0) graphOBJ.SetGraphData(value);
    }
    graphOBJ.SetDrawMode(2);
}

void DspBarGraphYoko(GraphControl& graphOBJ, int dspFlag, int dataset, int datapoint,
                     const QStringList& dataText, const QStringList& labelText,
                     const std::vector<int>& graphdata) {
    // Style 3 gives horizontal stacked bars; the rest matches DspBarGraph.
    ShapeBars(graphOBJ, dspFlag, 3, dataset, datapoint);
    AssignLegends(graphOBJ, dataset, dataText);
    if (dspFlag == 1)
        AllBlack(graphOBJ, dataset);  // the patterns stay as they are
    else
        ScreenColors(graphOBJ, dataset);
    AssignLabelsAndValues(graphOBJ, dataset, datapoint, labelText, graphdata);
    graphOBJ.SetDrawMode(2);
}

}  // namespace digitrove
