/*
 * Collects chart settings one value at a time through a 1-based cursor (thisSet, thisPoint),
 * storing legends, colours, patterns, labels and values in 0-based vectors that grow on demand.
 * Shape turns what is stored into a complete ChartState sized by the current set and point counts,
 * filling gaps with default colours, empty texts and zeros. Only SetDrawMode(2) copies that state
 * into drawn_, which is what paintEvent and Picture draw. The getters reshape on each call, so
 * they reflect settings not yet drawn.
 */
#include "GraphControl.h"

#include <QPainter>
#include <algorithm>

namespace digitrove {

namespace {

// Counts are clamped to this so that a huge NumSets or NumPoints cannot size the vectors without
// limit.
constexpr int kMaxShape = 10000;  // more sets or points than any chart needs

// A negative count becomes 0, giving a chart with no sets or points.
int Clamped(int count) {
    return std::clamp(count, 0, kMaxShape);
}

// Callers pass a 0-based index already checked to be at least 0. For example, index 4 on a vector
// of size 2 resizes it to 5 default entries.
template <typename T>
T& Grow(std::vector<T>& items, int index) {
    if (static_cast<int>(items.size()) <= index) items.resize(static_cast<std::size_t>(index) + 1);
    return items[static_cast<std::size_t>(index)];
}

}  // namespace

GraphControl::GraphControl(QWidget* parent) : QWidget(parent), drawn_(Shape()) {}

QSize GraphControl::sizeHint() const {
    return {601, 223};
}

bool GraphControl::PerPointItems() const {
    return IsPieType(GraphType);
}

// Pies keep one item per point and bar charts one per set. A cursor outside 1 to count, such as
// thisSet 4 with NumSets 3, returns null, so the setter stores nothing and does not advance.
GraphControl::StoredItem* GraphControl::CurrentItem() {
    const int index = PerPointItems() ? thisPoint : thisSet;
    const int count = Clamped(PerPointItems() ? NumPoints : NumSets);
    if (index < 1 || index > count) return nullptr;
    return &Grow(items_, index - 1);
}

// The cursor never wraps here. Past the last item, further setter calls are ignored until the
// cursor is set back.
void GraphControl::AdvanceItem() {
    if (AutoInc == 0) return;
    if (PerPointItems())
        ++thisPoint;
    else
        ++thisSet;
}

void GraphControl::SetLegendText(const QString& text) {
    if (StoredItem* item = CurrentItem()) {
        item->legend = text;
        AdvanceItem();
    }
}

void GraphControl::SetColorData(int paletteIndex) {
    if (StoredItem* item = CurrentItem()) {
        item->color = paletteIndex;
        AdvanceItem();
    }
}

void GraphControl::SetPatternData(int pattern) {
    if (StoredItem* item = CurrentItem()) {
        item->pattern = pattern;
        AdvanceItem();
    }
}

// Labels are always indexed by point, whatever the chart type.
void GraphControl::SetLabelText(const QString& text) {
    if (thisPoint < 1 || thisPoint > Clamped(NumPoints)) return;
    Grow(labels_, thisPoint - 1) = text;
    if (AutoInc != 0) ++thisPoint;
}

// With AutoInc on, values fill row by row. With NumPoints 3, the cursor visits set 1 at points 1,
// 2 and 3, then moves to set 2 at point 1.
void GraphControl::SetGraphData(double value) {
    if (thisSet < 1 || thisSet > Clamped(NumSets) || thisPoint < 1 ||
        thisPoint > Clamped(NumPoints))
        return;
    Grow(Grow(values_, thisSet - 1), thisPoint - 1) = value;
    if (AutoInc == 0) return;
    if (++thisPoint > NumPoints) {
        thisPoint = 1;
        ++thisSet;
    }
}

// Code 9 clears everything. Otherwise 1 clears values, 4 labels, 2 colours, 5 legends and 6
// patterns. Items stay in place and only their fields are reset. A colour of -1 makes Shape use
// the default colour.
void GraphControl::SetDataReset(int what) {
    const bool all = what == 9;
    if (all || what == 1) values_.clear();
    if (all || what == 4) labels_.clear();
    for (auto& item : items_) {
        if (all || what == 2) item.color = -1;
        if (all || what == 5) item.legend.clear();
        if (all || what == 6) item.pattern = 0;
    }
}

// Other modes are ignored. Setting changes stay invisible until this snapshot.
void GraphControl::SetDrawMode(int mode) {
    if (mode != 2) return;
    drawn_ = Shape();
    update();
}

// Stored data beyond the current counts is kept but left out of the shape, so raising a count
// later shows it again.
ChartState GraphControl::Shape() const {
    ChartState chart;
    chart.type = GraphType;
    chart.style = GraphStyle;
    chart.sets = Clamped(NumSets);
    chart.points = Clamped(NumPoints);
    chart.grid = GridStyle;
    chart.fontPercent = fontSize;
    const int itemCount = PerPointItems() ? chart.points : chart.sets;
    for (int i = 0; i < itemCount; ++i) {
        ChartItem item;
        item.color = DefaultColorIndex(i);
        if (i < static_cast<int>(items_.size())) {
            const StoredItem& stored = items_[static_cast<std::size_t>(i)];
            item.legend = stored.legend;
            // A negative colour stands for an unassigned one, which keeps the default.
            if (stored.color >= 0) item.color = stored.color;
            item.pattern = stored.pattern;
        }
        chart.items.push_back(item);
    }
    for (int point = 0; point < chart.points; ++point)
        chart.labels.push_back(point < static_cast<int>(labels_.size())
                                   ? labels_[static_cast<std::size_t>(point)]
                                   : QString());
    chart.values.assign(static_cast<std::size_t>(chart.sets),
                        std::vector<double>(static_cast<std::size_t>(chart.points), 0.0));
    for (int set = 0; set < chart.sets && set < static_cast<int>(values_.size()); ++set) {
        const auto& row = values_[static_cast<std::size_t>(set)];
        for (int point = 0; point < chart.points && point < static_cast<int>(row.size()); ++point)
            chart.values[static_cast<std::size_t>(set)][static_cast<std::size_t>(point)] =
                row[static_cast<std::size_t>(point)];
    }
    return chart;
}

QStringList GraphControl::Legends() const {
    QStringList legends;
    for (const auto& item : Shape().items) legends.append(item.legend);
    return legends;
}

QStringList GraphControl::Labels() const {
    QStringList labels;
    for (const auto& label : Shape().labels) labels.append(label);
    return labels;
}

std::vector<int> GraphControl::Colors() const {
    std::vector<int> colors;
    for (const auto& item : Shape().items) colors.push_back(item.color);
    return colors;
}

std::vector<int> GraphControl::Patterns() const {
    std::vector<int> patterns;
    for (const auto& item : Shape().items) patterns.push_back(item.pattern);
    return patterns;
}

std::vector<std::vector<double>> GraphControl::Values() const {
    return Shape().values;
}

// For a 601x223 widget, a 1202x446 picture gives scale 2 and a 601x223 layout. A smaller picture
// keeps scale 1 and is laid out at its own size. Widgets under 120x80 use sizeHint as the
// reference.
QImage GraphControl::Picture(QSize size) const {
    if (size.isEmpty()) return {};
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // A flat chart goes to paper: around and behind what it draws the picture is transparent, so
    // that a picture placed over part of another hides nothing of it.
    picture.fill(IsFlatType(drawn_.type) ? Qt::transparent : Qt::white);
    // Lay the chart out at the widget's own size, enlarged as far as the picture allows.
    const QSize reference = width() >= 120 && height() >= 80 ? this->size() : sizeHint();
    const double scale =
        std::max(1.0, std::min(static_cast<double>(size.width()) / reference.width(),
                               static_cast<double>(size.height()) / reference.height()));
    QPainter painter(&picture);
    painter.scale(scale, scale);
    PaintChart(painter, drawn_, QSizeF(size.width() / scale, size.height() / scale));
    return picture;
}

void GraphControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Flat charts paint no background, so the widget supplies the white they show on.
    if (IsFlatType(drawn_.type)) painter.fillRect(rect(), Qt::white);
    PaintChart(painter, drawn_, QSizeF(size()));
}

}  // namespace digitrove
