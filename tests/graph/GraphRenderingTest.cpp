// The three chart operations: the settings, colours, patterns, texts and values they leave on the
// control.
#include <gtest/gtest.h>

#include "GraphControl.h"
#include "GraphRendering.h"

using namespace digitrove;

namespace {

using Operation = void (*)(GraphControl&, int, int, int, const QStringList&, const QStringList&,
                           const std::vector<int>&);
using Rows = std::vector<std::vector<double>>;

// Texts numbers its strings from 1, so Texts("set", 3) gives set1, set2 and set3, and a count of 0
// gives an empty list.
QStringList Texts(const char* prefix, int count) {
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
    return texts;
}

// Counting gives 1 to count, so every value is distinct and a test can see which slot it landed
// in.
std::vector<int> Counting(int count) {
    std::vector<int> values;
    for (int i = 1; i <= count; ++i) values.push_back(i);
    return values;
}

// One run of an operation: the flag, set and point counts it is called with, then the chart type,
// style, grid and the per-set colours and patterns the control must hold afterwards.
struct StyleCase {
    const char* name;
    Operation operation;
    int dspFlag, sets, points;
    int type, style, grid;
    std::vector<int> colors, patterns;
};

// Lets failure messages show the case by its name.
void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << c.name;
}

class Styles : public testing::TestWithParam<StyleCase> {};

TEST_P(Styles, SetTypeStyleGridColoursAndPatterns) {
    const StyleCase& c = GetParam();
    GraphControl graph;
    // Exactly sets × points values are passed, so every slot of every set receives one.
    c.operation(graph, c.dspFlag, c.sets, c.points, Texts("set", c.sets), Texts("point", c.points),
                Counting(c.sets * c.points));
    EXPECT_EQ(graph.GraphType, c.type);
    EXPECT_EQ(graph.GraphStyle, c.style);
    EXPECT_EQ(graph.GridStyle, c.grid);
    EXPECT_EQ(graph.AutoInc, 1);
    // Only the bar types keep the set count passed in; types 1 and 2, the pie, must report a
    // single set.
    EXPECT_EQ(graph.NumSets, c.type <= 2 ? 1 : c.sets);
    EXPECT_EQ(graph.NumPoints, c.points);
    // On screen the colours count up from 9, one per set, with pattern 0; in print every colour is
    // 0 and the fill comes from the patterns instead.
    EXPECT_EQ(graph.Colors(), c.colors);
    EXPECT_EQ(graph.Patterns(), c.patterns);
    // DrawnChart records the last chart drawn, so a matching type shows the operation drew the
    // chart rather than only setting fields.
    EXPECT_EQ(graph.DrawnChart().type, c.type);  // and it was drawn
}

// Flag 0 gives the screen style and 1 the printer style, and 2 behaves like 0. Bars are type 4 on
// screen and 3 in print, the pie 2 and 1. Grid 3 is used for bars and 0 for the pie. Printed bars
// hatch sets 2 to 4 with 5, 6 and 7, and the printed pie uses 8, 0, 5 and 6. The last argument
// names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Operations, Styles,
    testing::Values(
        StyleCase{"BarsScreen", DspBarGraph, 0, 4, 10, 4, 2, 3, {9, 10, 11, 12}, {0, 0, 0, 0}},
        StyleCase{"BarsPrinter", DspBarGraph, 1, 4, 10, 3, 2, 3, {0, 0, 0, 0}, {0, 5, 6, 7}},
        StyleCase{"BarsPrinterOneSet", DspBarGraph, 1, 1, 10, 3, 2, 3, {0}, {0}},
        StyleCase{"BarsOtherFlagIsScreen", DspBarGraph, 2, 3, 10, 4, 2, 3, {9, 10, 11}, {0, 0, 0}},
        StyleCase{"HorizontalScreen", DspBarGraphYoko, 0, 3, 10, 4, 3, 3, {9, 10, 11}, {0, 0, 0}},
        StyleCase{"HorizontalPrinter", DspBarGraphYoko, 1, 3, 10, 3, 3, 3, {0, 0, 0}, {0, 0, 0}},
        StyleCase{"PieScreen", DspEnGraph, 0, 1, 3, 2, 4, 0, {9, 10, 11}, {0, 0, 0}},
        StyleCase{"PiePrinterFour", DspEnGraph, 1, 1, 4, 1, 4, 0, {0, 0, 0, 0}, {8, 0, 5, 6}},
        StyleCase{"PiePrinterTwo", DspEnGraph, 1, 1, 2, 1, 4, 0, {0, 0}, {8, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

// The printer style of the bar charts assigns patterns only to the hatched sets:
// the other sets keep whatever fill the control held before.
struct KeptPatternCase {
    const char* name;
    Operation operation;
    int sets;
    // The patterns expected after the run, one per set passed.
    std::vector<int> patterns;
};

void PrintTo(const KeptPatternCase& c, std::ostream* os) {
    *os << c.name;
}

class PrinterPatterns : public testing::TestWithParam<KeptPatternCase> {};

TEST_P(PrinterPatterns, AreOnlyAssignedToTheHatchedSets) {
    const KeptPatternCase& c = GetParam();
    GraphControl graph;
    graph.NumSets = 4;
    // Four calls leave pattern 2 as the prior fill, which the operation must keep on any set it
    // does not hatch.
    for (int k = 0; k < 4; ++k) graph.SetPatternData(2);
    // No texts or values are passed, since only colours and patterns are checked.
    c.operation(graph, 1, c.sets, 2, QStringList(), QStringList(), std::vector<int>());
    EXPECT_EQ(graph.Patterns(), c.patterns);
    EXPECT_EQ(graph.Colors(), std::vector<int>(static_cast<std::size_t>(c.sets), 0));
}

// Three-set bars keep 2 on set 1 and hatch sets 2 and 3 with 5 and 6. A single bar set keeps 2,
// and the horizontal chart keeps 2 on all three sets.
INSTANTIATE_TEST_SUITE_P(
    Operations, PrinterPatterns,
    testing::Values(KeptPatternCase{"BarsOneSet", DspBarGraph, 1, {2}},
                    KeptPatternCase{"BarsThreeSets", DspBarGraph, 3, {2, 5, 6}},
                    KeptPatternCase{"Horizontal", DspBarGraphYoko, 3, {2, 2, 2}}),
    [](const auto& p) { return std::string(p.param.name); });

struct OrderCase {
    const char* name;
    Operation operation;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(ValueOrder, TextsAndValuesKeepTheirOrderSetBySet) {
    GraphControl graph;
    // Three sets of four points with the values 1 to 12 make each value's slot traceable.
    GetParam().operation(graph, 0, 3, 4, Texts("set", 3), Texts("point", 4), Counting(12));
    EXPECT_EQ(graph.Legends(), Texts("set", 3));
    EXPECT_EQ(graph.Labels(), Texts("point", 4));
    // Values fill set by set: the first four go to set 1, the next four to set 2.
    EXPECT_EQ(graph.Values(), (Rows{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}));
    EXPECT_EQ(graph.DrawnChart().values, graph.Values());
}

INSTANTIATE_TEST_SUITE_P(Operations, ValueOrder,
                         testing::Values(OrderCase{"Vertical", DspBarGraph},
                                         OrderCase{"Horizontal", DspBarGraphYoko}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DspBarGraph, MissingTextsAreEmptyAndMissingValuesZero) {
    GraphControl graph;
    // Two sets of three points need six values, but four are given. The values fill {4, 5, 6} and
    // {7}, and the gaps become 0. The one missing legend and the one missing label become empty
    // strings.
    DspBarGraph(graph, 0, 2, 3, Texts("set", 1), Texts("point", 2), {4, 5, 6, 7});
    EXPECT_EQ(graph.Legends(), (QStringList{QStringLiteral("set1"), QString()}));
    EXPECT_EQ(graph.Labels(),
              (QStringList{QStringLiteral("point1"), QStringLiteral("point2"), QString()}));
    EXPECT_EQ(graph.Values(), (Rows{{4, 5, 6}, {7, 0, 0}}));
}

TEST(DspBarGraph, ThreeSetsOfZerosStillCarryLegendAndGrid) {
    GraphControl graph;
    // An all-zero chart must still carry its rows, grid and legends.
    DspBarGraph(graph, 0, 3, 10, Texts("set", 3), Texts("point", 10), std::vector<int>(30, 0));
    EXPECT_EQ(graph.DrawnChart().values, Rows(3, std::vector<double>(10, 0)));
    EXPECT_EQ(graph.DrawnChart().grid, 3);
    EXPECT_EQ(graph.Legends(), Texts("set", 3));
}

TEST(DspEnGraph, ZeroSlicesDropOutAndTheRestMoveUp) {
    GraphControl graph;
    // The total is 20, so 5 is 25.0% and 15 is 75.0%. The zero slice is dropped and 15 moves up to
    // position 2. The freed last position gets an empty label and the value 0.
    DspEnGraph(graph, 0, 1, 3, QStringList(), Texts("label", 3), {5, 0, 15});
    EXPECT_EQ(graph.Labels(), (QStringList{QStringLiteral("label1(25.0%)"),
                                           QStringLiteral("label3(75.0%)"), QString()}));
    EXPECT_EQ(graph.Values(), (Rows{{5, 15, 0}}));
    // The two slices drawn take the colours of positions 1 and 2.
    const ChartState& drawn = graph.DrawnChart();
    ASSERT_EQ(drawn.items.size(), 3u);
    // Colours 9 and 10 belong to positions 1 and 2, so the moved slice takes 10 rather than the 11
    // of its first position.
    EXPECT_EQ(drawn.items[0].color, 9);
    EXPECT_EQ(drawn.items[1].color, 10);
}

TEST(DspEnGraph, RepeatedDigitSharesOfADrawRange) {
    GraphControl graph;
    const QStringList labels = {QStringLiteral("全て異なる"), QStringLiteral("２桁同一"),
                                QStringLiteral("３桁同一")};
    // The values add up to 100, so each share equals its value: 72.0%, 27.0% and 1.0%, appended to
    // the label in parentheses.
    DspEnGraph(graph, 1, 1, 3, QStringList(), labels, {72, 27, 1});
    EXPECT_EQ(graph.Labels(),
              (QStringList{QStringLiteral("全て異なる(72.0%)"), QStringLiteral("２桁同一(27.0%)"),
                           QStringLiteral("３桁同一(1.0%)")}));
    // A printer-style pie also sets the font use to 2 and the size to 100.
    EXPECT_EQ(graph.FontUse, 2);
    EXPECT_EQ(graph.fontSize, 100);
}

TEST(DspEnGraph, AllZeroGivesAnEmptyPieWithoutLabelsAndClearsTheLastOne) {
    GraphControl graph;
    DspEnGraph(graph, 0, 1, 3, QStringList(), Texts("label", 3), {1, 2, 3});
    // Between the two runs a legend text is planted at point 1, and the all-zero run must clear it
    // along with every label.
    graph.thisPoint = 1;
    graph.SetLegendText(QStringLiteral("left over"));
    DspEnGraph(graph, 0, 1, 3, QStringList(), Texts("label", 3), {0, 0, 0});
    EXPECT_EQ(graph.Labels(), QStringList(3, QString()));
    EXPECT_EQ(graph.Legends(), QStringList(3, QString()));
    EXPECT_EQ(graph.Values(), (Rows{{0, 0, 0}}));
}

// Each share is shown as a percentage with one decimal. 0.0625 is exactly 6.25% and must round up
// to 6.3%, and 1/7 gives 14.2857…, shown as 14.3%.
TEST(FormatShare, OneDecimalWithHalvesAwayFromZero) {
    const struct {
        float share;
        const char* text;
    } cases[] = {
        {0.25f, "25.0%"}, {0.75f, "75.0%"},    {1.0f, "100.0%"},    {0.0f, "0.0%"},
        {0.27f, "27.0%"}, {1 / 3.0f, "33.3%"}, {2 / 3.0f, "66.7%"}, {0.0625f, "6.3%"},
        {0.001f, "0.1%"}, {1 / 7.0f, "14.3%"},
    };
    // The share is streamed on failure so the failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(FormatShare(c.share), QLatin1String(c.text)) << c.share;
}

}  // namespace
