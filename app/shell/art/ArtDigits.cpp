// Result digit tiles and the slot-machine reels.

#include "ArtKit.h"
#include "Artwork.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace digitrove::art {

using namespace kit;

namespace {

// The reel table: digit on view at frame k (1–10) of reel r (0 thousands,
// 1 hundreds, 2 tens, 3 ones). Reel 0 steps by 7, reel 1 counts down, reel 2
// steps by 3, reel 3 counts up, all modulo 10.
constexpr std::array<std::array<int, 4>, 10> kReelTable{{
    {0, 0, 0, 0},
    {7, 9, 3, 1},
    {4, 8, 6, 2},
    {1, 7, 9, 3},
    {8, 6, 2, 4},
    {5, 5, 5, 5},
    {2, 4, 8, 6},
    {9, 3, 1, 7},
    {6, 2, 4, 8},
    {3, 1, 7, 9},
}};

constexpr int kReelW = 158;
constexpr int kReelH = 168;
// The digit window of a reel and the height of one digit cell on the strip.
constexpr double kWinLeft = 10, kWinTop = 38, kWinRight = 148, kWinBottom = 162;
constexpr double kCenterY = 100.5;   // centre of the stopped digit (under the result picture)
constexpr double kCellH = 68;

}  // namespace

void kit::PaintDigitTile(QPainter& p, int digit, const QRectF& r, double radius)
{
    p.save();
    if (radius > 0) p.setClipPath(RoundRect(r, radius), Qt::IntersectClip);
    const QColor base = DigitColor(digit);
    const double w = r.width();
    const double h = r.height();
    const double unit = std::min(w, h * 1.4);

    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, Shade(base, 0.28));
    g.setColorAt(0.5, base);
    g.setColorAt(1.0, Shade(base, -0.22));
    p.fillRect(r, g);

    // Inner frame and sheen.
    const double inset = std::max(2.0, unit * 0.035);
    const double rad = std::max(2.0, unit * 0.09);
    const QRectF inner = r.adjusted(inset, inset, -inset, -inset);
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 90), std::max(1.0, unit * 0.012)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundRect(inner, rad));
    const QRectF sheen(inner.left() + 1, inner.top() + 1, inner.width() - 2, inner.height() * 0.46);
    QLinearGradient sg(sheen.topLeft(), sheen.bottomLeft());
    sg.setColorAt(0, QColor(255, 255, 255, 95));
    sg.setColorAt(1, QColor(255, 255, 255, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(sg);
    p.drawPath(RoundRect(sheen, rad * 0.8));
    p.restore();

    // The digit, white with a deep outline so that light hues stay legible.
    TextStyle st;
    st.fill = Qt::white;
    st.outline = Shade(base, -0.5);
    st.outlineWidth = std::max(1.5, h * 0.05);
    st.shadow = WithAlpha(Shade(base, -0.75), 150);
    st.shadowOffset = QPointF(0, std::max(1.0, h * 0.025));
    st.shadowBlur = std::max(1, static_cast<int>(h * 0.03));
    const double dh = h * 0.74;
    DrawText(p, QRectF(r.left(), r.center().y() - dh / 2, w, dh), QString::number(digit),
             LatinFont(h * 0.95), st);
    p.restore();
}

namespace {

// Digit of the strip at `offset` cells from the digit on view (positive = above).
// The strip is laid out in the order the frames show the digits, so stepping
// frames reads as the strip rolling downwards.
int StripDigit(int reel, int frame, int offset)
{
    const int k = ((frame - 1 + offset) % 10 + 10) % 10;
    return kReelTable[static_cast<std::size_t>(k)][static_cast<std::size_t>(reel)];
}

QString PlaceLabel(int reel)
{
    switch (reel) {
    case 0: return QStringLiteral("1000の位");
    case 1: return QStringLiteral("100の位");
    case 2: return QStringLiteral("10の位");
    default: return QStringLiteral("1の位");
    }
}

}  // namespace

int ReelDigit(int frame, int reel)
{
    if (frame < 1 || frame > 10 || reel < 0 || reel > 3) return -1;
    return kReelTable[static_cast<std::size_t>(frame - 1)][static_cast<std::size_t>(reel)];
}

QImage ResultDigit(int digit) { return ResultDigit(digit, QSize(108, 76)); }

QImage ResultDigit(int digit, QSize size)
{
    QImage img = NewImage(size.width(), size.height());
    if (digit < 0 || digit > 9) return img;
    QPainter p(&img);
    Prepare(p);
    PaintDigitTile(p, digit, QRectF(0, 0, size.width(), size.height()));
    return img;
}

QImage ReelFrame(int reel, int frame)
{
    QImage img = NewImage(kReelW, kReelH);
    if (reel < 0 || reel > 3 || frame < 1 || frame > 10) return img;
    QPainter p(&img);
    Prepare(p);

    // Housing.
    const QRectF housing(0.5, 0.5, kReelW - 1, kReelH - 1);
    QLinearGradient hg(housing.topLeft(), housing.bottomLeft());
    hg.setColorAt(0, QColor(0x4A, 0x52, 0x7A));
    hg.setColorAt(1, QColor(0x2A, 0x2F, 0x4C));
    p.setPen(QPen(QColor(0x1C, 0x20, 0x36), 1));
    p.setBrush(hg);
    p.drawPath(RoundRect(housing, 14));
    p.setPen(QPen(QColor(255, 255, 255, 45), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundRect(housing.adjusted(1.5, 1.5, -1.5, -1.5), 12.5));

    // Place label on a small plate.
    const QRectF plate(kReelW / 2.0 - 44, 8, 88, 22);
    GlossyBody(p, plate, 11, pal::kGold, false);
    TextStyle lst;
    lst.fill = QColor(0x4A, 0x2E, 0x00);
    lst.weight = 0.35;
    DrawText(p, plate.adjusted(10, 4.5, -10, -4.5), PlaceLabel(reel), JpFont(15), lst);

    // Window with the strip.
    const QRectF win(kWinLeft, kWinTop, kWinRight - kWinLeft, kWinBottom - kWinTop);
    const QPainterPath winPath = RoundRect(win, 9);
    p.save();
    p.setClipPath(winPath);
    p.fillRect(win, QColor(0xFF, 0xFC, 0xF4));
    for (int offset = -2; offset <= 2; ++offset) {
        const double cy = kCenterY - offset * kCellH;
        const int d = StripDigit(reel, frame, offset);
        // Cell separators.
        p.setPen(QPen(QColor(0xD9, 0xD2, 0xC0), 1.2));
        p.drawLine(QPointF(win.left(), cy - kCellH / 2), QPointF(win.right(), cy - kCellH / 2));
        TextStyle st;
        st.fill = DigitColor(d);
        st.outline = Shade(DigitColor(d), -0.35);
        st.outlineWidth = 1.5;
        DrawText(p, QRectF(win.left(), cy - 25, win.width(), 50), QString::number(d), LatinFont(66), st);
    }
    // Cylinder shading: the strip darkens towards the top and bottom edges.
    QLinearGradient shade(win.topLeft(), win.bottomLeft());
    shade.setColorAt(0.00, QColor(0x1A, 0x1E, 0x34, 200));
    shade.setColorAt(0.22, QColor(0x1A, 0x1E, 0x34, 60));
    shade.setColorAt(0.42, QColor(0x1A, 0x1E, 0x34, 0));
    shade.setColorAt(0.58, QColor(0x1A, 0x1E, 0x34, 0));
    shade.setColorAt(0.78, QColor(0x1A, 0x1E, 0x34, 60));
    shade.setColorAt(1.00, QColor(0x1A, 0x1E, 0x34, 200));
    p.fillRect(win, shade);
    // Glass reflection.
    QLinearGradient glass(win.topLeft(), win.topRight());
    glass.setColorAt(0.0, QColor(255, 255, 255, 0));
    glass.setColorAt(0.12, QColor(255, 255, 255, 55));
    glass.setColorAt(0.2, QColor(255, 255, 255, 0));
    p.fillRect(win, glass);
    p.restore();

    // Window rim and pay-line marks.
    p.setPen(QPen(QColor(0x15, 0x18, 0x2A), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(winPath);
    p.setPen(Qt::NoPen);
    p.setBrush(pal::kGold);
    QPainterPath left;
    left.moveTo(2.5, kCenterY - 7);
    left.lineTo(9.5, kCenterY);
    left.lineTo(2.5, kCenterY + 7);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(kReelW - 2.5, kCenterY - 7);
    right.lineTo(kReelW - 9.5, kCenterY);
    right.lineTo(kReelW - 2.5, kCenterY + 7);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
    return img;
}

}  // namespace digitrove::art
