// The drawn charts, looked at pixel by pixel: something is drawn, the printer style stays black and
// white, and the colours seen are those of the sets and slices that are drawn.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <set>

#include "GraphControl.h"
#include "GraphRendering.h"

using namespace digitrove;

namespace {

using Operation = void (*)(GraphControl&, int, int, int, const QStringList&, const QStringList&,
                           const std::vector<int>&);

// Builds count texts: prefix followed by 1, 2, and so on up to count.
QStringList Texts(const QString& prefix, int count) {
    QStringList texts;
    for (int i = 1; i <= count; ++i) texts << prefix + QString::number(i);
    return texts;
}

// Pixels of a strong colour near a hue (degrees): the light blue, green and cyan of the palette,
// shaded.
int CountHue(const QImage& image, int hue) {
    // Saturation 120 and value 60 shut out white, black, greys and dark shades. The hue must then
    // lie within 12 degrees of the one asked for.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.hsvSaturation() >= 120 && c.value() >= 60 && std::abs(c.hsvHue() - hue) <= 12)
                ++count;
        }
    return count;
}

// Uses the same strong-colour thresholds as CountHue, but for any hue.
int CountStrongColours(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.hsvSaturation() >= 120 && c.value() >= 60) ++count;
        }
    return count;
}

// Accepts a pixel as grey when its channels differ by at most 2 from each other. A single coloured
// pixel makes the picture fail.
bool OnlyGreys(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - c.green()) > 2 || std::abs(c.green() - c.blue()) > 2)
                return false;
        }
    return true;
}

// Counts distinct pixel values. More than 20 shows that more than a flat fill was drawn.
int DistinctColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

struct PictureCase {
    const char* name;
    Operation operation;
    int dspFlag, sets, points;
    // The picture size can differ from the widget size, so the chart is drawn to the requested
    // size rather than to the widget.
    QSize widget, picture;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

class Pictures : public testing::TestWithParam<PictureCase> {};

// Values run 3 + (i * 7) % 11, so none is zero. For example, i = 0 to 3 gives 3, 10, 6 and 13.
TEST_P(Pictures, AreDrawnAndPrinterOnesAreBlackAndWhite) {
    const PictureCase& c = GetParam();
    GraphControl graph;
    graph.resize(c.widget);
    std::vector<int> values;
    for (int i = 0; i < c.sets * c.points; ++i) values.push_back(3 + (i * 7) % 11);
    c.operation(graph, c.dspFlag, c.sets, c.points, Texts(QStringLiteral("系列"), c.sets),
                Texts(QStringLiteral("項目"), c.points), values);
    const QImage picture = graph.Picture(c.picture);
    ASSERT_EQ(picture.size(), c.picture);
    EXPECT_GT(DistinctColours(picture), 20);
    // dspFlag 1 is the printer style and must contain only greys. The screen style must show the
    // first set's light blue.
    if (c.dspFlag == 1) {
        EXPECT_TRUE(OnlyGreys(picture));
    } else {
        EXPECT_FALSE(OnlyGreys(picture));
        EXPECT_GT(CountHue(picture, 240), 0);  // light blue, the first set or slice
    }
}

// The printer cases ask for pictures of other sizes and shapes than their widgets, down to a
// portrait slot of 223 by 275.
INSTANTIATE_TEST_SUITE_P(
    Operations, Pictures,
    testing::Values(
        PictureCase{"BarsScreen", DspBarGraph, 0, 3, 10, {601, 223}, {601, 223}},
        PictureCase{"BarsPrinter", DspBarGraph, 1, 4, 10, {601, 223}, {900, 600}},
        PictureCase{"BarsPrinterSlot", DspBarGraph, 1, 1, 10, {297, 223}, {223, 275}},
        PictureCase{"HorizontalScreen", DspBarGraphYoko, 0, 3, 10, {601, 223}, {601, 223}},
        PictureCase{"HorizontalPrinter", DspBarGraphYoko, 1, 3, 10, {601, 223}, {450, 275}},
        PictureCase{"PieScreen", DspEnGraph, 0, 1, 3, {321, 223}, {321, 223}},
        PictureCase{"PiePrinter", DspEnGraph, 1, 1, 4, {321, 223}, {900, 600}}),
    [](const auto& p) { return std::string(p.param.name); });

// Three values with a zero in the middle must show light blue and light green on over 100 pixels
// each, and no light cyan at all.
TEST(GraphPicture, PieShowsOnlyTheColoursOfItsSlices) {
    GraphControl graph;
    graph.resize(321, 223);
    DspEnGraph(graph, 0, 1, 3, QStringList(), Texts(QStringLiteral("項目"), 3), {5, 0, 15});
    const QImage picture = graph.Picture(graph.size());
    EXPECT_GT(CountHue(picture, 240), 100);  // light blue
    EXPECT_GT(CountHue(picture, 120), 100);  // light green
    EXPECT_EQ(CountHue(picture, 180), 0);    // no light cyan: there is no third slice
}

// With every value zero, neither a pie nor bars with empty legend texts may draw a single
// strong-coloured pixel.
TEST(GraphPicture, EmptyChartsShowNoColouredShapes) {
    GraphControl pie;
    pie.resize(321, 223);
    DspEnGraph(pie, 0, 1, 3, QStringList(), Texts(QStringLiteral("項目"), 3), {0, 0, 0});
    EXPECT_EQ(CountStrongColours(pie.Picture(pie.size())), 0);

    GraphControl bars;
    bars.resize(601, 223);
    DspBarGraph(bars, 0, 3, 10, QStringList(3, QString()), Texts(QStringLiteral("項目"), 10),
                std::vector<int>(30, 0));
    EXPECT_EQ(CountStrongColours(bars.Picture(bars.size())), 0);
}

// Given legend texts, each of the three hues covers more than 20 but fewer than 400 pixels, which
// is swatch-sized. Turning the grid off takes a DrawMode 2 redraw before the picture changes.
TEST(GraphPicture, EmptyBarChartKeepsItsLegendAndGrid) {
    GraphControl graph;
    graph.resize(601, 223);
    DspBarGraph(graph, 0, 3, 10, Texts(QStringLiteral("位"), 3), Texts(QStringLiteral("項目"), 10),
                std::vector<int>(30, 0));
    const QImage withGrid = graph.Picture(graph.size());
    // The legend's swatches are the only coloured shapes.
    for (const int hue : {240, 120, 180}) {
        EXPECT_GT(CountHue(withGrid, hue), 20) << hue;
        EXPECT_LT(CountHue(withGrid, hue), 400) << hue;
    }
    graph.GridStyle = 0;
    graph.SetDrawMode(2);
    EXPECT_NE(graph.Picture(graph.size()), withGrid);
}

// Twenty zeros fill sets 1 and 2, and 1 to 10 fill set 3. With empty legend texts, only set 3's
// cyan may appear, on more than 1000 pixels, whether the bars are vertical or horizontal.
TEST(GraphPicture, BarsShowTheColourOfTheSetsTheyBelongTo) {
    // Single-series bars come as a third set after two sets of zeros, and show in light cyan.
    std::vector<int> values(20, 0);
    for (int d = 0; d < 10; ++d) values.push_back(d + 1);
    for (const Operation operation : {DspBarGraph, DspBarGraphYoko}) {
        GraphControl graph;
        graph.resize(601, 223);
        operation(graph, 0, 3, 10, QStringList(3, QString()), Texts(QStringLiteral("項目"), 10),
                  values);
        const QImage picture = graph.Picture(graph.size());
        EXPECT_GT(CountHue(picture, 180), 1000);
        EXPECT_EQ(CountHue(picture, 240), 0);
        EXPECT_EQ(CountHue(picture, 120), 0);
    }
}

// Doubling both sides from 300 by 200 to 600 by 400 quadruples the area. The coloured pixel count
// must therefore grow about fourfold, within 0.4.
TEST(GraphPicture, LargePicturesShowTheSameChartEnlarged) {
    GraphControl graph;
    graph.resize(300, 200);
    DspBarGraph(graph, 0, 1, 4, QStringList(), Texts(QStringLiteral("項目"), 4), {1, 2, 3, 4});
    const QImage small = graph.Picture(QSize(300, 200));
    const QImage large = graph.Picture(QSize(600, 400));
    // Coloured area grows with the square of the scale, within a margin for edges.
    const double ratio = static_cast<double>(CountStrongColours(large)) / CountStrongColours(small);
    EXPECT_NEAR(ratio, 4.0, 0.4);
    // A picture of zero width comes back as a null image.
    EXPECT_TRUE(graph.Picture(QSize(0, 200)).isNull());
}

}  // namespace
