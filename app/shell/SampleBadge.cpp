/*
 * Draws the sample-data badge as a pill sized from its bold 12-pixel text, hidden when built and
 * shown by Refresh when the context's data folder is a sample folder. An event filter on the
 * parent window repeats that check on every Show or WindowActivate, and raising the badge keeps it
 * above controls created after it.
 */
#include "SampleBadge.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "SampleHistory.h"
#include "ShellContext.h"

namespace digitrove {
namespace {

QString BadgeText() {
    return QStringLiteral("サンプルデータ");
}

QFont BadgeFont() {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

}  // namespace

SampleBadge::SampleBadge(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("SampleBadge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setToolTip(QStringLiteral("架空のサンプルデータを表示しています"));
    setAccessibleName(BadgeText());
    setAccessibleDescription(toolTip());
    const QFontMetrics metrics(BadgeFont());
    // 16 and 6 pixels of padding around the text's advance and line height; the size is fixed once
    // here, so paintEvent must use the same BadgeFont.
    setFixedSize(metrics.horizontalAdvance(BadgeText()) + 16, metrics.height() + 6);
    window->installEventFilter(this);
    hide();
}

void SampleBadge::Refresh() {
    setVisible(IsSampleFolder(Shell().folder));
    raise();
}

bool SampleBadge::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() &&
        (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
        Refresh();
    return QWidget::eventFilter(watched, event);
}

void SampleBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(0x9a, 0x3b, 0x05), 1));
    painter.setBrush(QColor(0xf0, 0x7d, 0x1a));
    // A radius of half the height makes the ends fully round.
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setFont(BadgeFont());
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, BadgeText());
}

}  // namespace digitrove
