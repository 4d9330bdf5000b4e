/*
 * Paints a chart described by a ChartState into a given size: either stacked bars, vertical or
 * horizontal, or a pie drawn from the first data set. PaintChart builds one Look from the chart
 * type and size, paints the background, and then hands off to PaintBars or PaintPie. Flat types
 * use black ink on the bare paper with no depth; the other types get walls, gradients, shading and
 * a depth offset. Missing values, items and labels fall back to 0, default colours and empty text.
 * The bar path picks a rounded value axis before it places the plot; the pie path shrinks the
 * radius until the labels fit around it.
 */
#include "GraphChart.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace digitrove {

// Types 1 and 2 are pies and every other type is bars; with IsFlatType this gives 1 flat pie, 2
// pie with depth, 3 flat bars, and bars with depth for anything else.
bool IsPieType(int type) {
    return type == 1 || type == 2;
}

bool IsFlatType(int type) {
    return type == 1 || type == 3;
}

QColor PaletteColor(int index) {
    static const QColor kPalette[16] = {
        QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128),
        QColor(128, 0, 0),     QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(0, 255, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255),
    };
    // The double modulo keeps negative indexes in range: -1 maps to ((-1 % 16) + 16) % 16 = 15.
    return kPalette[((index % 16) + 16) % 16];
}

int DefaultColorIndex(int item) {
    // Default colours cycle through palette entries 9 to 14: item 0 and item 6 both get 9, and
    // item -1 gets 14.
    return 9 + ((item % 6) + 6) % 6;
}

namespace {

// `t` of the way from `a` to `b`.
QColor Mix(const QColor& a, const QColor& b, double t) {
    const auto channel = [t](int from, int to) {
        // Each channel is rounded separately; t = 0 gives a, t = 1 gives b, and mixing red 200
        // toward black by 0.32 gives 200 - 64 = 136.
        return static_cast<int>(std::lround(from + (to - from) * t));
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// Sizes and colours shared by every part of one chart.
struct Look {
    // Chosen once per chart by MakeLook and passed to every drawing helper, so bars, pies and
    // legends agree on sizes and colours.
    bool flat = false;
    double font = 12;  // pixel size of labels
    double unit = 1;   // line width
    QColor ink;        // texts, axes, outlines of flat charts
    QColor grid;
    QColor wallBack, wallSide, wallFloor, wallEdge;
};

Look MakeLook(const ChartState& chart, QSizeF size) {
    Look look;
    look.flat = IsFlatType(chart.type);
    // The user's percentage is limited to 50..200 before it scales the font.
    const double percent = std::clamp(chart.fontPercent, 50, 200) / 100.0;
    look.font =
        std::clamp(std::min(size.width() / 40.0, size.height() / 16.0), 11.0, 18.0) * percent;
    // Line widths grow with the font but never drop below 1.
    look.unit = std::max(1.0, look.font / 13.0);
    if (look.flat) {
        look.ink = kBlack;
        look.grid = QColor(150, 150, 150);
        look.wallBack = look.wallSide = look.wallFloor = kWhite;
        look.wallEdge = kBlack;
    } else {
        look.ink = QColor(44, 52, 70);
        look.grid = QColor(178, 187, 204);
        look.wallBack = QColor(250, 251, 253);
        look.wallSide = QColor(228, 232, 240);
        look.wallFloor = QColor(214, 220, 231);
        look.wallEdge = QColor(140, 150, 170);
    }
    return look;
}

QFont ChartFont(double pixels) {
    QFont font(QStringLiteral("IPAGothic"));
    // Rounded to whole pixels and never below 1, since QFont needs a positive pixel size.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

double Value(const ChartState& chart, int set, int point) {
    // Out-of-range sets or points read as 0, so short or ragged rows behave like zeros.
    if (set < 0 || point < 0 || set >= static_cast<int>(chart.values.size())) return 0;
    const auto& row = chart.values[static_cast<std::size_t>(set)];
    return point < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(point)] : 0;
}

// A set or point without an item gets a default ChartItem with the cycling default colour.
ChartItem Item(const ChartState& chart, int index) {
    if (index >= 0 && index < static_cast<int>(chart.items.size()))
        return chart.items[static_cast<std::size_t>(index)];
    ChartItem item;
    item.color = DefaultColorIndex(index);
    return item;
}

QString Label(const ChartState& chart, int point) {
    return point >= 0 && point < static_cast<int>(chart.labels.size())
               ? chart.labels[static_cast<std::size_t>(point)]
               : QString();
}

// ---------------------------------------------------------------------------------------------------------
// Fills

// Hatch lines of `pattern` in `ink` over `shape`, anchored to the painter's coordinates so that
// neighbouring shapes line up.
void Hatch(QPainter& painter, const QPainterPath& shape, int pattern, const QColor& ink,
           double unit) {
    // Folds any pattern into 1..8: 9 becomes 1, and -1 becomes 7; pattern 0 never reaches here
    // because FillShape fills it solid.
    const int kind = ((pattern - 1) % 8 + 8) % 8 + 1;
    // Widened by 2 so the hatch lines run past the shape's edges before the clip trims them.
    const QRectF r = shape.boundingRect().adjusted(-2, -2, 2, 2);
    const double step = 4.2 * unit;
    painter.save();
    // The clip and pen changes live between save and restore, so the caller's painter state comes
    // back unchanged.
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.setPen(QPen(ink, 0.75 * unit, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    const auto horizontal = [&](double s) {
        // Starting at a multiple of the spacing, not at the shape's edge, puts the lines at the
        // same positions in every shape.
        for (double y = std::floor(r.top() / s) * s; y <= r.bottom(); y += s)
            painter.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    };
    const auto vertical = [&](double s) {
        for (double x = std::floor(r.left() / s) * s; x <= r.right(); x += s)
            painter.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    };
    const auto slash = [&](double s) {  // lines x + y = c
        // Consecutive lines x + y = c differ by d in c, which leaves them s apart measured across
        // the lines.
        const double d = s * std::numbers::sqrt2;
        for (double c = std::floor((r.left() + r.top()) / d) * d; c <= r.right() + r.bottom();
             c += d)
            painter.drawLine(QPointF(c - r.top(), r.top()), QPointF(c - r.bottom(), r.bottom()));
    };
    const auto backslash = [&](double s) {  // lines x - y = c
        const double d = s * std::numbers::sqrt2;
        for (double c = std::floor((r.left() - r.bottom()) / d) * d; c <= r.right() - r.top();
             c += d)
            painter.drawLine(QPointF(c + r.top(), r.top()), QPointF(c + r.bottom(), r.bottom()));
    };
    // Kinds: 1 horizontal, 2 vertical, 3 backslash, 4 dense horizontal, 5 slash, 6 square cross, 7
    // dots, 8 wider diagonal cross.
    switch (kind) {
        case 1:
            horizontal(step);
            break;
        case 2:
            vertical(step);
            break;
        case 3:
            backslash(step);
            break;
        case 4:
            horizontal(step * 0.5);
            break;
        case 5:
            slash(step);
            break;
        case 6:
            horizontal(step);
            vertical(step);
            break;
        case 7: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            const double s = step * 0.8;
            int row = 0;
            for (double y = std::floor(r.top() / s) * s; y <= r.bottom(); y += s, ++row) {
                // Odd rows shift by half a spacing, so the dots are staggered.
                const double shift = (row % 2) * s / 2;
                for (double x = std::floor(r.left() / s) * s + shift; x <= r.right(); x += s)
                    painter.drawEllipse(QPointF(x, y), 0.8 * unit, 0.8 * unit);
            }
            break;
        }
        default:
            slash(step * 1.25);
            backslash(step * 1.25);
            break;
    }
    painter.restore();
}

// A plain fill paints `solid`; a pattern paints `paper` with hatch lines in `ink`.
void FillShape(QPainter& painter, const QPainterPath& shape, const QBrush& solid, const QColor& ink,
               int pattern, const QColor& paper, double unit) {
    if (pattern == 0) {
        // Pattern 0 paints the solid brush, which may be a gradient; any other pattern lays the
        // paper colour first so the hatch has a background.
        painter.fillPath(shape, solid);
    } else {
        painter.fillPath(shape, paper);
        Hatch(painter, shape, pattern, ink, unit);
    }
}

QPainterPath Polygon(std::initializer_list<QPointF> corners) {
    QPainterPath path;
    path.addPolygon(QPolygonF(corners));
    // Closed so fills and strokes treat the polygon as a shape with an edge on every side.
    path.closeSubpath();
    return path;
}

// A bar segment: its front face, and for a chart with depth its top and right-hand faces behind it.
void DrawBox(QPainter& painter, const QRectF& front, QPointF depth, const ChartItem& item,
             const Look& look) {
    const QColor color = PaletteColor(item.color);
    QPainterPath face;
    face.addRect(front);
    // Without depth a bar is one outlined rectangle.
    if (look.flat || depth.isNull()) {
        FillShape(painter, face, color, color, item.pattern, kWhite, look.unit);
        painter.strokePath(
            face, QPen(look.ink, 0.9 * look.unit, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        return;
    }
    const QPainterPath top = Polygon(
        {front.topLeft(), front.topRight(), front.topRight() + depth, front.topLeft() + depth});
    const QPainterPath side = Polygon({front.topRight(), front.bottomRight(),
                                       front.bottomRight() + depth, front.topRight() + depth});
    // Side and top are filled before the face, so the face covers their shared edges; the side is
    // darkened by 32% and the top lightened by 50%.
    FillShape(painter, side, Mix(color, kBlack, 0.32), Mix(color, kBlack, 0.32), item.pattern,
              Mix(kWhite, kBlack, 0.28), look.unit);
    FillShape(painter, top, Mix(color, kWhite, 0.5), Mix(color, kWhite, 0.2), item.pattern, kWhite,
              look.unit);
    // The gradient runs across the face from left to right: lighter on the left, slightly darker
    // on the right.
    QLinearGradient shine(front.topLeft(), front.topRight());
    shine.setColorAt(0, Mix(color, kWhite, 0.3));
    shine.setColorAt(0.45, Mix(color, kWhite, 0.08));
    shine.setColorAt(1, Mix(color, kBlack, 0.1));
    FillShape(painter, face, shine, color, item.pattern, Mix(kWhite, kBlack, 0.04), look.unit);
    const QPen edge(Mix(color, kBlack, 0.55), 0.6 * look.unit, Qt::SolidLine, Qt::SquareCap,
                    Qt::MiterJoin);
    // Edges are stroked after all three fills so no fill hides an edge.
    painter.strokePath(side, edge);
    painter.strokePath(top, edge);
    painter.strokePath(face, edge);
}

// ---------------------------------------------------------------------------------------------------------
// Axes and legend

struct Axis {
    // These defaults describe an axis from 0 to 5 in steps of 1.
    double max = 5;
    double step = 1;
    int steps = 5;  // max / step
};

// A value axis from 0 whose step is 1, 2 or 5 times a power of ten, with at most `maxTicks` steps.
Axis NiceAxis(double top, int maxTicks, bool whole) {
    // Guards the division below against a maxTicks of 0 or less.
    maxTicks = std::max(1, maxTicks);
    if (!std::isfinite(top)) top = 0;
    // An empty or non-positive top becomes 4.5 (capped by maxTicks - 0.5) or 0.9; with 10 ticks
    // that gives 0 to 5 in steps of 1, or 0 to 1 in steps of 0.1.
    if (top <= 0)
        top = whole ? std::min(5, maxTicks) - 0.5 : 0.9;  // an empty chart: 0 to 5 or 0 to 1
    const double raw = top / maxTicks;
    // The power of ten at or below the raw step: for raw 0.45 this is 0.1.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // Used when 1, 2 and 5 times the magnitude are all too small.
    double step = 10 * magnitude;
    for (const double m : {1.0, 2.0, 5.0}) {
        // The small tolerance keeps a raw step that is exactly 1, 2 or 5 times a power from being
        // pushed up by rounding.
        if (m * magnitude >= raw * (1 - 1e-9)) {
            step = m * magnitude;
            break;
        }
    }
    // Whole-number data never gets a fractional step.
    if (whole) step = std::max(step, 1.0);
    // The largest value stays below the top of the axis.
    const double steps = std::floor(top / step + 1e-9) + 1;
    return {steps * step, step, static_cast<int>(steps)};
}

QString TickText(double value, bool whole) {
    // Whole-number axes print without decimals; other axes use up to six significant digits.
    if (whole) return QString::number(value, 'f', 0);
    return QString::number(value, 'g', 6);
}

// Any fractional value anywhere makes the axis fractional.
bool AllWhole(const ChartState& chart) {
    for (const auto& row : chart.values)
        for (const double v : row)
            if (v != std::floor(v)) return false;
    return true;
}

// The largest stack of one point over all sets (negative values add nothing).
double LargestStack(const ChartState& chart) {
    double largest = 0;
    for (int point = 0; point < chart.points; ++point) {
        double total = 0;
        // Only positive values stack, so negative ones neither raise nor lower the axis.
        for (int set = 0; set < chart.sets; ++set) total += std::max(0.0, Value(chart, set, point));
        largest = std::max(largest, total);
    }
    return largest;
}

struct LegendEntry {
    QString text;
    ChartItem item;
};

std::vector<LegendEntry> LegendEntries(const ChartState& chart) {
    std::vector<LegendEntry> entries;
    for (int set = 0; set < chart.sets; ++set) {
        const ChartItem item = Item(chart, set);
        // Sets without legend text are left out of the legend.
        if (!item.legend.isEmpty()) entries.push_back({item.legend, item});
    }
    return entries;
}

QSizeF LegendSize(const std::vector<LegendEntry>& entries, const Look& look) {
    if (entries.empty()) return {};
    const QFontMetricsF metrics(ChartFont(look.font * 0.92));
    double text = 0;
    for (const auto& entry : entries) text = std::max(text, metrics.horizontalAdvance(entry.text));
    const double swatch = look.font * 0.85;
    const double row = look.font * 1.45;
    // The width adds the left padding, the swatch, a gap, the widest text and the right padding,
    // and the height is one row per entry plus half a font; these constants must match DrawLegend.
    return {look.font * 0.5 + swatch + look.font * 0.4 + text + look.font * 0.6,
            row * static_cast<double>(entries.size()) + look.font * 0.5};
}

void DrawLegend(QPainter& painter, const std::vector<LegendEntry>& entries, const QRectF& box,
                const Look& look) {
    if (entries.empty()) return;
    painter.setPen(QPen(look.flat ? look.ink : look.wallEdge, 0.8 * look.unit));
    // Charts with depth get a slightly translucent legend box.
    painter.setBrush(look.flat ? kWhite : QColor(255, 255, 255, 235));
    painter.drawRoundedRect(box, look.flat ? 0.0 : 2.5 * look.unit,
                            look.flat ? 0.0 : 2.5 * look.unit);
    const QFont font = ChartFont(look.font * 0.92);
    painter.setFont(font);
    const double swatch = look.font * 0.85;
    const double row = look.font * 1.45;
    // The first row starts a quarter of a font below the box top, and each swatch is centred in
    // its row.
    double y = box.top() + look.font * 0.25;
    for (const auto& entry : entries) {
        const QRectF square(box.left() + look.font * 0.5, y + (row - swatch) / 2, swatch, swatch);
        QPainterPath path;
        path.addRect(square);
        const QColor color = PaletteColor(entry.item.color);
        FillShape(painter, path, look.flat ? color : Mix(color, kWhite, 0.12), color,
                  entry.item.pattern, kWhite, look.unit);
        painter.strokePath(path,
                           QPen(look.flat ? look.ink : Mix(color, kBlack, 0.55), 0.7 * look.unit));
        painter.setPen(look.ink);
        painter.drawText(
            QRectF(square.right() + look.font * 0.4, y, box.right() - square.right(), row),
            Qt::AlignLeft | Qt::AlignVCenter, entry.text);
        y += row;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Bar charts

// The walls behind the bars: back wall, left wall and floor of a chart with depth. A flat chart
// has none: its plot area is the paper, so a chart beside or over it stays visible.
void DrawWalls(QPainter& painter, const QRectF& plot, QPointF depth, const Look& look) {
    if (look.flat) return;
    const QPainterPath back = Polygon({plot.topLeft() + depth, plot.topRight() + depth,
                                       plot.bottomRight() + depth, plot.bottomLeft() + depth});
    const QPainterPath left = Polygon(
        {plot.topLeft(), plot.topLeft() + depth, plot.bottomLeft() + depth, plot.bottomLeft()});
    const QPainterPath floor = Polygon({plot.bottomLeft(), plot.bottomRight(),
                                        plot.bottomRight() + depth, plot.bottomLeft() + depth});
    painter.fillPath(back, look.wallBack);
    painter.fillPath(left, look.wallSide);
    painter.fillPath(floor, look.wallFloor);
    const QPen edge(look.wallEdge, 0.7 * look.unit);
    painter.strokePath(back, edge);
    painter.strokePath(left, edge);
    painter.strokePath(floor, edge);
}

// A grid line from `base` to `end` of the front plane, drawn on the back wall and, with depth,
// continued across the wall or floor from `base` to the front.
void GridLine(QPainter& painter, QPointF base, QPointF end, QPointF depth) {
    // With depth the line sits on the back wall, shifted by depth, and a second line joins its
    // base on the front plane to the wall.
    painter.drawLine(base + depth, end + depth);
    if (!depth.isNull()) painter.drawLine(base, base + depth);
}

void PaintBars(QPainter& painter, const ChartState& chart, const Look& look, QSizeF size) {
    // Style 3 selects horizontal bars; every other style draws vertical ones.
    const bool horizontal = chart.style == 3;
    const int points = std::max(0, chart.points);
    const int sets = std::max(0, chart.sets);
    const bool whole = AllWhole(chart);
    const QFont labelFont = ChartFont(look.font);
    const QFont tickFont = ChartFont(look.font * 0.88);
    const QFontMetricsF labelMetrics(labelFont);
    const QFontMetricsF tickMetrics(tickFont);
    const double margin = look.font * 0.6;

    const auto legend = LegendEntries(chart);
    const QSizeF legendSize = LegendSize(legend, look);
    // The legend's width plus one margin is reserved at the right.
    const double legendWidth = legend.empty() ? 0.0 : legendSize.width() + margin;

    double labelWidth = 0;
    for (int point = 0; point < points; ++point)
        labelWidth = std::max(labelWidth, labelMetrics.horizontalAdvance(Label(chart, point)));

    // The value axis: as many steps as fit the length available, with room between tick texts.
    const double valueLength = horizontal ? size.width() - 2 * margin - labelWidth - legendWidth
                                          : size.height() - 2 * margin - look.font * 2.5;
    // Horizontal ticks need the width of the widest tick text plus 2.5 fonts; vertical ticks need
    // 1.8 text heights.
    const double tickRoom =
        horizontal
            ? tickMetrics.horizontalAdvance(TickText(LargestStack(chart), whole)) + look.font * 2.5
            : tickMetrics.height() * 1.8;
    // The tick count is the available length divided by the room one tick needs, within 1..10: 300
    // pixels at 25 per tick would give 12, which becomes 10.
    const Axis axis = NiceAxis(LargestStack(chart),
                               std::clamp(static_cast<int>(valueLength / tickRoom), 1, 10), whole);
    // The widest tick text decides the left margin for vertical bars and the half-width kept free
    // at the right for horizontal ones.
    double tickWidth = 0;
    for (int i = 0; i <= axis.steps; ++i)
        tickWidth =
            std::max(tickWidth, tickMetrics.horizontalAdvance(TickText(i * axis.step, whole)));

    // The front plane of the plot and the depth of the bars.
    double left, right, top, bottom;
    if (horizontal) {
        left = margin + labelWidth + look.font * 0.5;
        right = size.width() - margin - legendWidth - tickWidth / 2;
        top = margin;
        bottom = size.height() - margin - tickMetrics.height() - look.font * 0.3;
    } else {
        left = margin + tickWidth + look.font * 0.6 + 3.5 * look.unit;
        right = size.width() - margin - legendWidth;
        top = margin + tickMetrics.height() / 2;
        bottom = size.height() - margin - labelMetrics.height() - look.font * 0.15;
    }
    const double categoryRoom =
        points > 0 ? (horizontal ? bottom - top : right - left) / points : 1.0;
    const double barShare = horizontal ? 0.6 : 0.58;
    double depthSize = 0;
    if (!look.flat) {
        // Depth is 30% (vertical) or 45% (horizontal) of the category room, kept within 3..12 line
        // units; for example, vertical room 40 with unit 1 gives 12.
        depthSize =
            std::clamp(categoryRoom * (horizontal ? 0.45 : 0.3), 3.0 * look.unit, 12.0 * look.unit);
        // The depth of a bar stays within the gap to its neighbour.
        depthSize = std::min(depthSize, categoryRoom * (1 - barShare) * (horizontal ? 1.2 : 0.9));
    }
    // Depth points right and up, with its rise three quarters of its run.
    const QPointF depth(depthSize, -depthSize * 0.75);
    // The front plane shrinks by the depth so that the back wall still fits inside the chart.
    right -= depth.x();
    top -= depth.y();
    // When no plot area is left, nothing beyond the background is drawn.
    if (right <= left || bottom <= top) return;
    const QRectF plot(QPointF(left, top), QPointF(right, bottom));
    const double category = (horizontal ? plot.height() : plot.width()) / std::max(1, points);
    const auto valuePos = [&](double v) {
        // Maps a value to a position along the axis; for vertical bars y grows downward, so values
        // go up from the bottom.
        const double share = axis.max > 0 ? v / axis.max : 0;
        return horizontal ? plot.left() + share * plot.width()
                          : plot.bottom() - share * plot.height();
    };

    // Walls come before grid and bars so both are painted over them.
    DrawWalls(painter, plot, depth, look);

    // Grid: lines at the ticks and between the categories.
    if (chart.grid != 0) {
        QPen pen(look.grid, 0.7 * look.unit);
        // Flat charts use dotted grid lines.
        if (look.flat) pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        for (int i = 1; i <= axis.steps; ++i) {
            const double p = valuePos(i * axis.step);
            if (horizontal)
                GridLine(painter, QPointF(p, plot.bottom()), QPointF(p, plot.top()), depth);
            else
                GridLine(painter, QPointF(plot.left(), p), QPointF(plot.right(), p), depth);
        }
        // Separators between categories, not at the plot's outer edges.
        for (int point = 1; point < points; ++point) {
            const double at = (horizontal ? plot.top() : plot.left()) + point * category;
            if (horizontal)
                GridLine(painter, QPointF(plot.left(), at), QPointF(plot.right(), at), depth);
            else
                GridLine(painter, QPointF(at, plot.bottom()), QPointF(at, plot.top()), depth);
        }
    }

    // Bars: nearer ones last (left to right, bottom to top), each stack from its base outwards.
    const double thickness = category * barShare;
    for (int i = 0; i < points; ++i) {
        // Horizontal bars run from the last point up; with 4 points, i = 0 draws point 3, the
        // bottom category.
        const int point = horizontal ? points - 1 - i : i;
        const double middle = (horizontal ? plot.top() : plot.left()) + (point + 0.5) * category;
        double base = 0;
        for (int set = 0; set < sets; ++set) {
            const double v = Value(chart, set, point);
            // Non-positive values are skipped, so each stack grows in set order from 0.
            if (v <= 0) continue;
            const double from = valuePos(base);
            const double to = valuePos(base + v);
            base += v;
            // For vertical bars the top of the rect is the larger value, because screen y grows
            // downward.
            const QRectF front = horizontal ? QRectF(QPointF(from, middle - thickness / 2),
                                                     QPointF(to, middle + thickness / 2))
                                            : QRectF(QPointF(middle - thickness / 2, to),
                                                     QPointF(middle + thickness / 2, from));
            DrawBox(painter, front, depth, Item(chart, set), look);
        }
    }

    // Axes along the front plane, with the tick texts and the point labels.
    painter.setPen(
        QPen(look.ink, (look.flat ? 1.0 : 0.9) * look.unit, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    // A flat chart is framed on all four sides.
    if (look.flat) painter.drawRect(plot);
    painter.setFont(tickFont);
    const double tick = 3.5 * look.unit;
    for (int i = 0; i <= axis.steps; ++i) {
        const double p = valuePos(i * axis.step);
        const QString text = TickText(i * axis.step, whole);
        if (horizontal) {
            painter.drawLine(QPointF(p, plot.bottom()), QPointF(p, plot.bottom() + tick));
            painter.drawText(QRectF(p - look.font * 3, plot.bottom() + tick, look.font * 6,
                                    tickMetrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, text);
        } else {
            painter.drawLine(QPointF(plot.left() - tick, p), QPointF(plot.left(), p));
            // Tick texts are right-aligned in a box that ends just left of the tick mark.
            painter.drawText(QRectF(0, p - tickMetrics.height() / 2,
                                    plot.left() - tick - look.font * 0.2, tickMetrics.height()),
                             Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }
    // Point labels under the bars shrink to their width when long.
    painter.setFont(!horizontal && labelWidth > category * 0.96
                        ? ChartFont(std::max(7.0, look.font * category * 0.96 / labelWidth))
                        : labelFont);
    for (int point = 0; point < points; ++point) {
        const double middle = (horizontal ? plot.top() : plot.left()) + (point + 0.5) * category;
        if (horizontal)
            painter.drawText(
                QRectF(0, middle - category / 2, plot.left() - look.font * 0.5, category),
                Qt::AlignRight | Qt::AlignVCenter, Label(chart, point));
        else
            painter.drawText(QRectF(middle - category, plot.bottom() + look.font * 0.15,
                                    2 * category, labelMetrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, Label(chart, point));
    }

    if (!legend.empty()) {
        const double x = size.width() - margin - legendSize.width();
        // The legend is centred on the plot including its back wall (depth.y is negative, so it
        // raises the centre), and never above the margin.
        const double y =
            std::max(margin, (plot.top() + plot.bottom() + depth.y() - legendSize.height()) / 2);
        DrawLegend(painter, legend, QRectF(QPointF(x, y), legendSize), look);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Pies

struct Slice {
    int point = 0;
    double value = 0;
    double start = 0;  // degrees, counter-clockwise from three o'clock
    double sweep = 0;  // negative: slices run clockwise
    ChartItem item;
    QStringList lines;  // the label, broken before its share in brackets when long
    double width = 0, height = 0;
};

QPointF OnEllipse(const QRectF& box, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    // y is subtracted because screen y grows downward, so positive angles go counter-clockwise, as
    // in QPainterPath::arcTo.
    return {box.center().x() + box.width() / 2 * std::cos(radians),
            box.center().y() - box.height() / 2 * std::sin(radians)};
}

// Moves the labels of one side apart vertically (ys sorted ascending, centres): those above
// `middle` upwards and those below downwards, away from the pie.
void Spread(std::vector<double>& ys, const std::vector<double>& heights, double middle) {
    // lower becomes the first label at or below middle. Those before it are pushed up from the one
    // nearest middle; it and those after it are pushed down, each kept at least half their two
    // heights from the previous one. For example, ys {10, 12} with heights 8 and middle 50 become
    // {4, 12}.
    const std::size_t count = ys.size();
    const auto apart = [&](std::size_t upper) { return (heights[upper] + heights[upper + 1]) / 2; };
    std::size_t lower = 0;
    while (lower < count && ys[lower] < middle) ++lower;
    for (std::size_t i = lower; i-- > 0;)
        if (i + 1 < lower) ys[i] = std::min(ys[i], ys[i + 1] - apart(i));
    for (std::size_t i = lower == 0 ? 1 : lower; i < count; ++i)
        ys[i] = std::max(ys[i], ys[i - 1] + apart(i - 1));
}

// Where the pie and its labels go for a given horizontal radius.
struct PieLayout {
    QRectF top, bottom;  // the ellipses of the face and of the rim's lower edge
    double rim = 0;
    struct Label {
        // Points into the slices vector that was laid out, so that vector must not be resized
        // while the layout is in use.
        const Slice* slice;
        QPointF anchor, edge;  // on the slice's face, and at its outer edge
        QRectF box;
        bool right;
    };
    std::vector<Label> labels;
    bool fits = true;
};

struct PieFrame {
    QRectF area;       // where pie and labels must stay
    double tilt;       // vertical radius per horizontal radius
    double thickness;  // rim height per vertical radius
    double gap;        // between pie and labels
};

bool InsideEllipse(const QRectF& box, QPointF p) {
    const double dx = (p.x() - box.center().x()) / (box.width() / 2);
    const double dy = (p.y() - box.center().y()) / (box.height() / 2);
    return dx * dx + dy * dy < 1;
}

// Tests nine points of the box (corners, edge midpoints and centre) against both ellipses and the
// rim band between their centres.
bool TouchesPie(const PieLayout& layout, const QRectF& box) {
    const double xs[] = {box.left(), box.center().x(), box.right()};
    const double ys[] = {box.top(), box.center().y(), box.bottom()};
    for (const double x : xs)
        for (const double y : ys) {
            const QPointF p(x, y);
            if (InsideEllipse(layout.top, p) || InsideEllipse(layout.bottom, p)) return true;
            if (layout.rim > 0 && std::abs(x - layout.top.center().x()) < layout.top.width() / 2 &&
                y > layout.top.center().y() && y < layout.bottom.center().y())
                return true;
        }
    return false;
}

PieLayout LayOutPie(const std::vector<Slice>& slices, const PieFrame& frame, double rx) {
    PieLayout layout;
    const double ry = rx * frame.tilt;
    layout.rim = ry * frame.thickness;
    // Laid out around the origin and shifted into the frame at the end.
    const QPointF centre(0, 0);
    layout.top = QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    layout.bottom = layout.top.translated(0, layout.rim);

    std::vector<PieLayout::Label> sides[2];
    for (const auto& slice : slices) {
        if (slice.lines.isEmpty()) continue;
        const double radians = (slice.start + slice.sweep / 2) * std::numbers::pi / 180.0;
        const double c = std::cos(radians), s = std::sin(radians);
        // Labels on the lower half drop by the rim height, because the rim hangs below the face
        // there.
        const double drop = s < 0 ? layout.rim : 0.0;
        // The tolerance puts a label exactly at top or bottom on the right side.
        const bool right = c >= -1e-9;
        // The label's near side faces the slice: beside the pie at its sides, above or below it at
        // the top and the bottom.
        const QPointF at(centre.x() + (rx + frame.gap) * c,
                         centre.y() - (ry + frame.gap) * s - slice.height / 2 * s + drop);
        const QRectF box(right ? at.x() : at.x() - slice.width, at.y() - slice.height / 2,
                         slice.width, slice.height);
        sides[right ? 1 : 0].push_back(
            {&slice, QPointF(centre.x() + rx * 0.72 * c, centre.y() - ry * 0.72 * s),
             QPointF(centre.x() + rx * c, centre.y() - ry * s + drop), box, right});
    }
    QRectF all = layout.top.united(layout.bottom);
    for (auto& side : sides) {
        std::sort(side.begin(), side.end(),
                  [](const PieLayout::Label& a, const PieLayout::Label& b) {
                      return a.box.center().y() < b.box.center().y();
                  });
        std::vector<double> ys, heights;
        for (const auto& label : side) {
            ys.push_back(label.box.center().y());
            heights.push_back(label.box.height());
        }
        // The dividing line is the pie's middle including half the rim.
        Spread(ys, heights, centre.y() + layout.rim / 2);
        for (std::size_t i = 0; i < side.size(); ++i) {
            auto& label = side[i];
            label.box.moveCenter(QPointF(label.box.center().x(), ys[i]));
            // Any label that still overlaps the pie after spreading marks the layout as not
            // fitting.
            if (TouchesPie(layout, label.box)) layout.fits = false;
            all = all.united(label.box);
            layout.labels.push_back(label);
        }
    }
    // Pie and labels together, centred in the frame.
    if (all.width() > frame.area.width() || all.height() > frame.area.height()) layout.fits = false;
    const QPointF shift = frame.area.center() - all.center();
    layout.top.translate(shift);
    layout.bottom.translate(shift);
    for (auto& label : layout.labels) {
        label.anchor += shift;
        label.edge += shift;
        label.box.translate(shift);
    }
    return layout;
}

void PaintPie(QPainter& painter, const ChartState& chart, const Look& look, QSizeF size) {
    const QFont font = ChartFont(look.font);
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.height();

    std::vector<Slice> slices;
    double total = 0;
    for (int point = 0; point < chart.points; ++point) {
        // The pie uses only set 0; non-positive values get no slice.
        const double v = Value(chart, 0, point);
        if (v <= 0) continue;
        Slice slice;
        slice.point = point;
        slice.value = v;
        slice.item = Item(chart, point);
        slices.push_back(slice);
        total += v;
    }
    // A total that overflowed or is NaN leaves no slices, which draws the empty dashed outline.
    if (!std::isfinite(total)) slices.clear();
    // Slices start at twelve o'clock and go clockwise: values 1 and 3 give sweeps -90 and -270,
    // starting at 90 and 0.
    double angle = 90;
    for (auto& slice : slices) {
        slice.start = angle;
        slice.sweep = -360.0 * slice.value / total;
        angle += slice.sweep;
    }
    // Label texts on one line, or broken before the share in brackets.
    const auto setLabels = [&](bool broken) {
        for (auto& slice : slices) {
            const QString text = Label(chart, slice.point);
            // The text is broken at its last "(" when that is not the first character: "7 (25%)"
            // becomes "7 " and "(25%)".
            const auto bracket = text.lastIndexOf(QLatin1Char('('));
            slice.lines = text.isEmpty() ? QStringList()
                          : broken && bracket > 0
                              ? QStringList{text.left(bracket), text.mid(bracket)}
                              : QStringList{text};
            slice.width = 0;
            for (const auto& line : std::as_const(slice.lines))
                slice.width =
                    std::max(slice.width, metrics.horizontalAdvance(line) + look.font * 0.4);
            slice.height = lineHeight * static_cast<double>(slice.lines.size());
        }
    };

    // The largest pie whose labels fit around it. The right edge keeps clear of a neighbouring
    // chart.
    PieFrame frame;
    // The right edge keeps at least 5.5% of the width free.
    frame.area = QRectF(QPointF(look.font * 0.5, look.font * 0.4),
                        QPointF(size.width() - std::max(look.font * 0.5, size.width() * 0.055),
                                size.height() - look.font * 0.4));
    // With depth the pie is squashed to 58% height and its rim is 28% of the vertical radius.
    frame.tilt = look.flat ? 1.0 : 0.58;
    frame.thickness = look.flat ? 0.0 : 0.28;
    frame.gap = look.font * 0.7;
    const auto largest = [&] {
        // The starting radius fills the frame either in width (2·rx) or in height (rx·tilt·(2 +
        // thickness)); it then shrinks by 3% until the labels fit, down to one font size at least.
        double radius = std::max(
            look.font, std::min(frame.area.width() / 2,
                                frame.area.height() / (frame.tilt * (2 + frame.thickness))));
        while (radius > look.font && !LayOutPie(slices, frame, radius).fits) radius *= 0.97;
        return std::max(radius, look.font);
    };
    setLabels(true);
    const double brokenRadius = largest();
    setLabels(false);
    double radius = largest();
    // Broken labels are used only when they allow a radius more than 4% larger, and setLabels runs
    // again so the slices hold the chosen lines before the final layout.
    if (brokenRadius > radius * 1.04) {
        setLabels(true);
        radius = brokenRadius;
    }
    const PieLayout layout = LayOutPie(slices, frame, radius);
    const QRectF& topBox = layout.top;
    const QRectF& bottomBox = layout.bottom;

    // With no slices only a dashed outline is drawn, at the size the layout found.
    if (slices.empty()) {
        painter.setPen(
            QPen(look.flat ? QColor(170, 170, 170) : look.wallEdge, 0.8 * look.unit, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(topBox);
        return;
    }

    // The rim: the parts of the slices on the near half of the pie, from -180 to 0 degrees.
    if (layout.rim > 0) {
        for (const auto& slice : slices) {
            // Only the part of a slice between -180 and 0 degrees, the near lower half, shows a
            // rim; a slice from -100 sweeping -120 yields a band from -180 to -100.
            const double from = std::max(slice.start + slice.sweep, -180.0);
            const double to = std::min(slice.start, 0.0);
            if (to <= from) continue;
            QPainterPath band;
            band.moveTo(OnEllipse(topBox, from));
            // The band runs along the face arc, down to the lower edge, back along that arc, and
            // closes.
            band.arcTo(topBox, from, to - from);
            band.lineTo(OnEllipse(bottomBox, to));
            band.arcTo(bottomBox, to, from - to);
            band.closeSubpath();
            const QColor color = PaletteColor(slice.item.color);
            QLinearGradient shade(topBox.left(), 0, topBox.right(), 0);
            shade.setColorAt(0, Mix(color, kBlack, 0.5));
            shade.setColorAt(0.4, Mix(color, kBlack, 0.2));
            shade.setColorAt(1, Mix(color, kBlack, 0.45));
            FillShape(painter, band, shade, Mix(color, kBlack, 0.3), slice.item.pattern,
                      Mix(kWhite, kBlack, 0.2), look.unit);
            painter.strokePath(band, QPen(Mix(color, kBlack, 0.55), 0.6 * look.unit));
        }
    }

    // The faces of the slices.
    for (const auto& slice : slices) {
        QPainterPath face;
        // A single slice is drawn as a whole ellipse, so no radius line appears from the centre.
        if (slices.size() == 1) {
            face.addEllipse(topBox);
        } else {
            face.moveTo(topBox.center());
            face.arcTo(topBox, slice.start, slice.sweep);
            face.closeSubpath();
        }
        const QColor color = PaletteColor(slice.item.color);
        if (look.flat) {
            FillShape(painter, face, color, color, slice.item.pattern, kWhite, look.unit);
        } else {
            QLinearGradient shine(topBox.topLeft(), topBox.bottomRight());
            shine.setColorAt(0, Mix(color, kWhite, 0.35));
            shine.setColorAt(1, Mix(color, kBlack, 0.05));
            FillShape(painter, face, shine, color, slice.item.pattern, kWhite, look.unit);
        }
        painter.strokePath(
            face, look.flat
                      ? QPen(look.ink, 0.9 * look.unit, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin)
                      : QPen(kWhite, 1.1 * look.unit, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    }
    if (!look.flat) {
        painter.setPen(QPen(look.wallEdge, 0.6 * look.unit));
        painter.setBrush(Qt::NoBrush);
        // One outline round the whole face, drawn over the white separators.
        painter.drawEllipse(topBox);
    }

    // Labels, each joined to its slice by a leader line.
    const QColor leader = look.flat ? look.ink : QColor(80, 90, 110);
    painter.setFont(font);
    for (const auto& label : layout.labels) {
        // The leader ends at the box side that faces the pie.
        const QPointF end(label.right ? label.box.left() : label.box.right(),
                          label.box.center().y());
        painter.setPen(QPen(leader, 0.7 * look.unit));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF{label.anchor, label.edge, end});
        // A white ring keeps the end of the line visible on a dark or hatched slice.
        painter.setPen(QPen(kWhite, 0.6 * look.unit));
        painter.setBrush(leader);
        painter.drawEllipse(label.anchor, 1.6 * look.unit, 1.6 * look.unit);
        painter.setPen(look.ink);
        const Qt::Alignment align =
            (label.right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        // The text is inset by 0.3 fonts from the side that faces the pie.
        const QRectF text = label.box.adjusted(label.right ? look.font * 0.3 : 0, 0,
                                               label.right ? 0 : -look.font * 0.3, 0);
        double lineY = text.top();
        for (const auto& line : std::as_const(label.slice->lines)) {
            painter.drawText(QRectF(text.left(), lineY, text.width(), lineHeight), align, line);
            lineY += lineHeight;
        }
    }
}

// A flat chart leaves its background to the paper (or the widget) it is drawn on.
void PaintBackground(QPainter& painter, const Look& look, QSizeF size) {
    if (look.flat) return;
    const QRectF all(QPointF(0, 0), size);
    QLinearGradient wash(0, 0, 0, size.height());
    wash.setColorAt(0, QColor(255, 255, 255));
    wash.setColorAt(1, QColor(231, 236, 245));
    painter.fillRect(all, wash);
    const double half = look.unit / 2;
    painter.setPen(QPen(QColor(150, 160, 182), look.unit));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen width so the whole border falls inside the chart.
    painter.drawRect(all.adjusted(half, half, -half, -half));
}

}  // namespace

void PaintChart(QPainter& painter, const ChartState& chart, QSizeF size) {
    // Nothing is drawn for an empty or negative size.
    if (size.width() <= 0 || size.height() <= 0) return;
    // Render hints and pens set here are undone by the final restore, so the caller's painter is
    // left as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const Look look = MakeLook(chart, size);
    PaintBackground(painter, look, size);
    if (IsPieType(chart.type))
        PaintPie(painter, chart, look, size);
    else
        PaintBars(painter, chart, look, size);
    painter.restore();
}

}  // namespace digitrove
