// The chart control's settings: where each assignment lands, how the indices advance, what a reset
// clears and when the drawn chart changes.
#include <gtest/gtest.h>

#include <functional>

#include "GraphControl.h"

using namespace digitrove;

namespace {

using Rows = std::vector<std::vector<double>>;

// With 3 points per set, values 1 to 3 fill set 1 and values 4 to 6 fill set 2. After the sixth
// value, thisPoint wraps to 1 and thisSet moves to 3, one past the last set, so the seventh value
// has nowhere to go.
TEST(GraphControl, ValuesWalkThePointsOfASetThenTheNextSet) {
    GraphControl graph;
    graph.NumSets = 2;
    graph.NumPoints = 3;
    for (int v = 1; v <= 6; ++v) graph.SetGraphData(v);
    EXPECT_EQ(graph.Values(), (Rows{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(graph.thisPoint, 1);
    EXPECT_EQ(graph.thisSet, 3);
    graph.SetGraphData(99);  // beyond the last set: dropped
    EXPECT_EQ(graph.Values(), (Rows{{1, 2, 3}, {4, 5, 6}}));
}

// Per-set or per-point data, by chart type: which index is used and advanced.
struct ItemCase {
    const char* name;
    int graphType;
    // Starting from (1, 1), three assignments to a pie move the point to 4 and leave the set at 1.
    // For bars it is the other way round.
    int expectedPoint, expectedSet;  // indices after three assignments from (1, 1)
};

// Lets gtest name a failing case by its chart type instead of dumping its bytes.
void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemIndexing : public testing::TestWithParam<ItemCase> {};

// Turns colour and pattern numbers into text, so all three kinds compare against the same list of
// "1", "2", "3".
QStringList AsTexts(const std::vector<int>& numbers) {
    QStringList texts;
    for (const int n : numbers) texts << QString::number(n);
    return texts;
}

TEST_P(ItemIndexing, LegendsColoursAndPatternsFollowTheSetForBarsAndThePointForPies) {
    const ItemCase& c = GetParam();
    struct Kind {
        std::function<void(GraphControl&, int)> assign;
        std::function<QStringList(const GraphControl&)> read;
    };
    // Each entry pairs a setter with the reader of the array it fills. That way one loop checks
    // legends, colours and patterns alike on a fresh 3 by 3 chart.
    const Kind kinds[] = {
        {[](GraphControl& g, int i) { g.SetLegendText(QString::number(i)); },
         [](const GraphControl& g) { return g.Legends(); }},
        {[](GraphControl& g, int i) { g.SetColorData(i); },
         [](const GraphControl& g) { return AsTexts(g.Colors()); }},
        {[](GraphControl& g, int i) { g.SetPatternData(i); },
         [](const GraphControl& g) { return AsTexts(g.Patterns()); }},
    };
    for (const auto& kind : kinds) {
        GraphControl graph;
        graph.GraphType = c.graphType;
        graph.NumSets = 3;
        graph.NumPoints = 3;
        for (int i = 1; i <= 3; ++i) kind.assign(graph, i);
        EXPECT_EQ(graph.thisPoint, c.expectedPoint);
        EXPECT_EQ(graph.thisSet, c.expectedSet);
        EXPECT_EQ(kind.read(graph),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    }
}

// Types 1 and 2 are the pie cases and 3 and 4 the bar cases. Each test instance takes its case's
// name.
INSTANTIATE_TEST_SUITE_P(Types, ItemIndexing,
                         testing::Values(ItemCase{"FlatPie", 1, 4, 1}, ItemCase{"Pie", 2, 4, 1},
                                         ItemCase{"FlatBars", 3, 1, 4}, ItemCase{"Bars", 4, 1, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

// On bars (type 4) with 2 sets and 5 points, colours number 2 and labels 5. On a pie (type 2),
// colours and legends both number 5, one per point.
TEST(GraphControl, ItemsAreCountedBySetsForBarsAndByPointsForPies) {
    GraphControl graph;
    graph.NumSets = 2;
    graph.NumPoints = 5;
    graph.GraphType = 4;
    EXPECT_EQ(graph.Colors().size(), 2u);
    EXPECT_EQ(graph.Labels().size(), 5u);
    graph.GraphType = 2;
    EXPECT_EQ(graph.Colors().size(), 5u);
    EXPECT_EQ(graph.Legends().size(), 5u);
}

// With AutoInc 0 nothing advances. Value 2 overwrites value 1 at set 1, point 1, and label "b"
// overwrites "a", while both indices stay at 1.
TEST(GraphControl, WithoutAutoIncEveryAssignmentLandsOnTheSameIndex) {
    GraphControl graph;
    graph.AutoInc = 0;
    graph.NumSets = 2;
    graph.NumPoints = 2;
    graph.SetGraphData(1);
    graph.SetGraphData(2);
    graph.SetLabelText(QStringLiteral("a"));
    graph.SetLabelText(QStringLiteral("b"));
    graph.SetColorData(12);
    EXPECT_EQ(graph.Values(), (Rows{{2, 0}, {0, 0}}));
    EXPECT_EQ(graph.Labels(), (QStringList{QStringLiteral("b"), QString()}));
    EXPECT_EQ(graph.Colors()[0], 12);
    EXPECT_EQ(graph.thisPoint, 1);
    EXPECT_EQ(graph.thisSet, 1);
}

// thisSet 2 lies beyond the single set, so the legend and the value are dropped. thisPoint 0 lies
// below the first point, so the label is dropped too. Neither index moves.
TEST(GraphControl, AssignmentsOutsideTheShapeAreDroppedWithoutAdvancing) {
    GraphControl graph;
    graph.NumSets = 1;
    graph.NumPoints = 2;
    graph.thisSet = 2;
    graph.SetLegendText(QStringLiteral("x"));
    graph.SetGraphData(5);
    EXPECT_EQ(graph.thisSet, 2);
    graph.thisSet = 1;
    graph.thisPoint = 0;
    graph.SetLabelText(QStringLiteral("y"));
    EXPECT_EQ(graph.thisPoint, 0);
    EXPECT_EQ(graph.Legends(), QStringList{QString()});
    EXPECT_EQ(graph.Labels(), (QStringList{QString(), QString()}));
    EXPECT_EQ(graph.Values(), (Rows{{0, 0}}));
}

// Default colours run 9 to 14 and then start again at 9 for the seventh set. Every default pattern
// is 0.
TEST(GraphControl, UnassignedColoursAreTheDefaultOnes) {
    GraphControl graph;
    graph.NumSets = 7;
    EXPECT_EQ(graph.Colors(), (std::vector<int>{9, 10, 11, 12, 13, 14, 9}));
    EXPECT_EQ(graph.Patterns(), std::vector<int>(7, 0));
}

struct ResetCase {
    int what;
    bool values, colors, labels, legends, patterns;  // cleared?
};

void PrintTo(const ResetCase& c, std::ostream* os) {
    *os << "DataReset " << c.what;
}

class DataReset : public testing::TestWithParam<ResetCase> {};

// AutoInc 0 puts every assignment on the first item. After the reset, a cleared array reads back
// its default: value 0, colour 9, empty text or pattern 0.
TEST_P(DataReset, ClearsTheNamedArrays) {
    const ResetCase& c = GetParam();
    GraphControl graph;
    graph.AutoInc = 0;
    graph.SetGraphData(7);
    graph.SetColorData(4);
    graph.SetLegendText(QStringLiteral("legend"));
    graph.SetPatternData(6);
    graph.SetLabelText(QStringLiteral("label"));
    graph.SetDataReset(c.what);
    EXPECT_EQ(graph.Values()[0][0], c.values ? 0 : 7);
    EXPECT_EQ(graph.Colors()[0], c.colors ? 9 : 4);
    EXPECT_EQ(graph.Labels()[0], c.labels ? QString() : QStringLiteral("label"));
    EXPECT_EQ(graph.Legends()[0], c.legends ? QString() : QStringLiteral("legend"));
    EXPECT_EQ(graph.Patterns()[0], c.patterns ? 0 : 6);
}

// Reset code 0 clears nothing, 1 clears values, 2 colours, 4 labels, 5 legends, 6 patterns, and 9
// clears all five.
INSTANTIATE_TEST_SUITE_P(Kinds, DataReset,
                         testing::Values(ResetCase{0, false, false, false, false, false},
                                         ResetCase{1, true, false, false, false, false},
                                         ResetCase{2, false, true, false, false, false},
                                         ResetCase{4, false, false, true, false, false},
                                         ResetCase{5, false, false, false, true, false},
                                         ResetCase{6, false, false, false, false, true},
                                         ResetCase{9, true, true, true, true, true}),
                         [](const auto& p) { return "What" + std::to_string(p.param.what); });

// SetDrawMode(2) takes the values and type into DrawnChart. Here that is {3, 4} under the default
// type 4. Setting 9 at point 1 and switching to type 2 leaves the drawn chart and its picture
// unchanged under mode 1. Only the next mode 2 shows {9, 4} as type 2.
TEST(GraphControl, TheDrawnChartChangesOnlyWithDrawMode2) {
    GraphControl graph;
    graph.NumPoints = 2;
    graph.SetGraphData(3);
    graph.SetGraphData(4);
    graph.SetDrawMode(2);
    const QImage before = graph.Picture(QSize(200, 120));
    graph.thisPoint = 1;
    graph.thisSet = 1;
    graph.SetGraphData(9);
    graph.GraphType = 2;
    graph.SetDrawMode(1);
    EXPECT_EQ(graph.DrawnChart().values, (Rows{{3, 4}}));
    EXPECT_EQ(graph.DrawnChart().type, 4);
    EXPECT_EQ(graph.Picture(QSize(200, 120)), before);
    graph.SetDrawMode(2);
    EXPECT_EQ(graph.DrawnChart().values, (Rows{{9, 4}}));
    EXPECT_EQ(graph.DrawnChart().type, 2);
    EXPECT_NE(graph.Picture(QSize(200, 120)), before);
}

}  // namespace
