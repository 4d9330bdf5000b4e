// Renders sample charts of the three chart operations, in screen and printer style, to PNG files in
// the folder given as the first argument (default: graph_samples in the current folder).
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <vector>

#include "GraphControl.h"
#include "GraphRendering.h"

using namespace digitrove;

namespace {

using Operation = void (*)(GraphControl&, int, int, int, const QStringList&, const QStringList&,
                           const std::vector<int>&);

// One chart to render: the operation, the size of the widget on screen, and the arguments passed
// to the operation.
struct Sample {
    QString name;
    Operation operation;
    QSize widget;  // the chart's size on the screen
    int sets, points;
    QStringList legends, labels;
    std::vector<int> values;
};

// Ten labels for the digits 0 to 9, either as "[0]" or as plain "0".
QStringList DigitLabels(bool brackets) {
    QStringList labels;
    for (int d = 0; d <= 9; ++d)
        labels << (brackets ? QStringLiteral("[%1]").arg(d) : QString::number(d));
    return labels;
}

// Each code is split into its tens and ones digit, so 37 gives 3 and 7, and the two digits fill
// the two places of the template.
QStringList PairLabels() {
    const int codes[10] = {37, 15, 1, 49, 28, 66, 4, 12, 79, 33};
    QStringList labels;
    for (const int code : codes)
        labels
            << QStringLiteral("\uFF62%1\uFF63\u3068\uFF62%2\uFF63").arg(code / 10).arg(code % 10);
    return labels;
}

const QStringList kPlaces3 = {QStringLiteral("1の位"), QStringLiteral("10の位"),
                              QStringLiteral("100の位")};
// The four-digit game adds a fourth place name. The three-digit pies use only the first three
// entries of kZorome, through mid(0, 3).
const QStringList kPlaces4 = kPlaces3 + QStringList{QStringLiteral("1000の位")};
const QStringList kZorome = {QStringLiteral("全て異なる"), QStringLiteral("２桁同一"),
                             QStringLiteral("３桁同一"), QStringLiteral("４桁同一")};

// With three sets of ten points the first 20 slots are the first two sets. Those stay zero, and
// only the third set shows the given values.
std::vector<int> ThreeSets(const std::vector<int>& third) {
    std::vector<int> values(20, 0);
    values.insert(values.end(), third.begin(), third.end());
    return values;
}

// Filled by Save in call order, and tiled at the end of main.
std::vector<QImage> sheet;  // every picture written, for the overview

// The image is recorded before the write, so a file that fails to save still appears in the
// overview. Each file prints wrote or FAILED.
bool Save(const QImage& image, const QString& path) {
    sheet.push_back(image);
    const bool ok = image.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toLocal8Bit().constData());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // This must be set before QApplication is built, so the widgets can render without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set application-wide before any chart exists, so every chart's text uses this font.
    QApplication::setFont(QFont(QStringLiteral("IPAGothic")));
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("graph_samples");
    // The result is not checked here; a folder that cannot be made shows up as FAILED writes.
    QDir().mkpath(folder);

    // Thirty values fill three sets of ten digits. digits4 appends ten more for a fourth set,
    // making 40.
    const std::vector<int> digits3 = {31, 28, 35, 30, 24, 33, 29, 27, 32, 31, 26, 30, 34, 29, 31,
                                      28, 33, 30, 25, 34, 30, 29, 27, 33, 31, 28, 32, 30, 26, 34};
    const std::vector<int> digits4 = [&] {
        std::vector<int> v = digits3;
        for (const int x : {22, 31, 27, 30, 35, 28, 26, 33, 29, 39}) v.push_back(x);
        return v;
    }();
    const std::vector<int> zoroBars = {12, 7, 9, 15, 4, 10, 8, 6, 11, 5};
    const std::vector<int> pairs = {9, 8, 8, 7, 7, 6, 6, 5, 5, 5};

    // g1 sizes the wide bar charts and g2 the pies. g3 sizes the narrow bars placed beside a pie
    // on the combined pages.
    const QSize g1(601, 223), g2(321, 223), g3(297, 223);
    const std::vector<Sample> samples = {
        {QStringLiteral("digits3"), DspBarGraph, g1, 3, 10, kPlaces3, DigitLabels(true), digits3},
        {QStringLiteral("digits4"), DspBarGraph, g1, 4, 10, kPlaces4, DigitLabels(true), digits4},
        {QStringLiteral("pie3"), DspEnGraph, g2, 1, 3, {}, kZorome.mid(0, 3), {73, 26, 1}},
        {QStringLiteral("pie4"), DspEnGraph, g2, 1, 4, {}, kZorome, {50, 43, 6, 1}},
        {QStringLiteral("pie_linkage"),
         DspEnGraph,
         g2,
         1,
         2,
         {},
         {QStringLiteral("なし"), QStringLiteral("あり")},
         {4, 5}},
        {QStringLiteral("pie_zero"), DspEnGraph, g2, 1, 3, {}, kZorome.mid(0, 3), {0, 0, 0}},
        {QStringLiteral("bars_zero"), DspBarGraph, g1, 3, 10, kPlaces3, DigitLabels(true),
         std::vector<int>(30, 0)},
        {QStringLiteral("top10"), DspBarGraphYoko, g1, 3, 10, QStringList(3, QString()),
         PairLabels(), ThreeSets(pairs)},
    };

    bool ok = true;
    for (const auto& s : samples) {
        // Each style gets a fresh control, so nothing from the screen run carries into the print
        // run.
        for (const int flag : {0, 1}) {
            GraphControl chart;
            // The control is resized before the operation so the chart is laid out for its
            // on-screen size.
            chart.resize(s.widget);
            s.operation(chart, flag, s.sets, s.points, s.legends, s.labels, s.values);
            if (flag == 0) {
                ok &= Save(chart.grab().toImage(),
                           QStringLiteral("%1/%2_screen.png").arg(folder, s.name));
            } else {
                // The printout's boxes at 5 pixels a millimetre: large (180 x 120 mm) and a slot
                // (90 x 55 mm).
                ok &= Save(chart.Picture(QSize(900, 600)),
                           QStringLiteral("%1/%2_print_large.png").arg(folder, s.name));
                // The slot width scales 450 by the chart's width relative to g1. The bars give
                // 450, and a pie of width 321 gives qRound(450 × 321 / 601) = qRound(240.35) =
                // 240.
                const int slotWidth = qRound(450.0 * s.widget.width() / g1.width());
                ok &= Save(chart.Picture(QSize(slotWidth, 275)),
                           QStringLiteral("%1/%2_print_slot.png").arg(folder, s.name));
            }
        }
    }

    // Pages 3 and 4 as they appear on the screen: the pie on the left, the digit bars overlapping
    // it.
    for (const int kind : {3, 4}) {
        // The pie spans columns 0 to 320 and the bars 304 to 600, so the bars cover the pie's last
        // 17 columns.
        QImage page(617, 223, QImage::Format_ARGB32_Premultiplied);
        page.fill(QColor(200, 214, 232));
        GraphControl pie;
        pie.resize(g2);
        GraphControl bars;
        bars.resize(g3);
        // Page 3 uses the three-category pie (73, 26, 1) and page 4 the two-slice one (31, 18).
        if (kind == 3)
            DspEnGraph(pie, 0, 1, 3, {}, kZorome.mid(0, 3), {73, 26, 1});
        else
            DspEnGraph(pie, 0, 1, 2, {}, {QStringLiteral("なし"), QStringLiteral("あり")},
                       {31, 18});
        // Only the third of the three sets carries zoroBars, and the legends are blank.
        DspBarGraph(bars, 0, 3, 10, QStringList(3, QString()), DigitLabels(true),
                    ThreeSets(zoroBars));
        QPainter painter(&page);
        // The pie is drawn first, so the bars are painted over it where the two overlap.
        painter.drawImage(0, 0, pie.grab().toImage());
        painter.drawImage(304, 0, bars.grab().toImage());
        // Painting is ended before the page is saved.
        painter.end();
        ok &= Save(page, QStringLiteral("%1/page%2_screen.png").arg(folder).arg(kind));

        GraphControl printBars;
        printBars.resize(g3);
        // The printed bars use a single set of ten with unbracketed digit labels.
        DspBarGraph(printBars, 1, 1, 10, QStringList(1, QString()), DigitLabels(false), zoroBars);
        ok &= Save(printBars.Picture(QSize(900, 600)),
                   QStringLiteral("%1/page%2_bars_print_large.png").arg(folder).arg(kind));
        ok &= Save(printBars.Picture(QSize(223, 275)),
                   QStringLiteral("%1/page%2_bars_print_slot.png").arg(folder).arg(kind));
    }

    // All pictures on one sheet, scaled to a common height, four to a row.
    const int cell = 300, perRow = 4;
    // The row count rounds up: 8 samples × 3 pictures plus 2 pages × 3 make 30 pictures, so (30 +
    // 3) / 4 = 8 rows.
    const int rows = (static_cast<int>(sheet.size()) + perRow - 1) / perRow;
    // Each cell is 600 × 300 plus an 8-pixel gap, so a row is 4 × 608 = 2432 pixels wide.
    QImage overview(perRow * (cell * 2 + 8), rows * (cell + 8),
                    QImage::Format_ARGB32_Premultiplied);
    overview.fill(QColor(120, 120, 120));
    QPainter painter(&overview);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        // Each picture fits inside 600 × 300 with its aspect ratio kept, so wide charts are
        // bounded by width and tall ones by height.
        const QImage scaled =
            sheet[i].scaled(cell * 2, cell, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Picture i goes to column i % 4 and row i / 4.
        painter.drawImage(static_cast<int>(i % perRow) * (cell * 2 + 8),
                          static_cast<int>(i / perRow) * (cell + 8), scaled);
    }
    painter.end();
    // The overview's own write also counts, so the exit code is 1 if any file failed.
    ok &= overview.save(folder + QStringLiteral("/overview.png"));
    return ok ? 0 : 1;
}
