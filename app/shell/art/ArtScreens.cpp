// Splash, main menu (background, banner, area pictures), the screens' shared
// background and title pictures, dialog backgrounds and the results panel.

#include "ArtKit.h"

#include <QFontMetricsF>
#include "Artwork.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace digitrove::art {

using namespace kit;

// ---- shared parts ----------------------------------------------------------------

void kit::PaintGem(QPainter& p, QPointF c, double size)
{
    // A brilliant seen from the side: a flat crown over a pointed pavilion.
    const double w = size;
    // Heights are fractions of h: the top lies 0.42h above the centre and the tip 0.58h below it,
    // so the gem spans exactly h. For size 44, h = 36.08, top = c.y − 15.15, girdle = c.y − 2.89
    // and tip = c.y + 20.93.
    const double h = size * 0.82;
    const double top = c.y() - h * 0.42;
    const double girdle = c.y() - h * 0.08;
    const double bottom = c.y() + h * 0.58;
    const double l = c.x() - w / 2;
    const double r = c.x() + w / 2;
    // The table is 0.54 of the width. The crown and pavilion facets also meet the girdle at ±0.2w,
    // which splits the girdle into three segments.
    const double tl = c.x() - w * 0.27;
    const double tr = c.x() + w * 0.27;

    // This outline only casts the shadow. The facets below tile the same pentagon, so the shadow
    // matches the coloured shape.
    QPainterPath outline;
    outline.moveTo(tl, top);
    outline.lineTo(tr, top);
    outline.lineTo(r, girdle);
    outline.lineTo(c.x(), bottom);
    outline.lineTo(l, girdle);
    outline.closeSubpath();
    // The blur is clamped to at least 1 so small gems still get a soft edge. For size 44 it is
    // int(2.64) = 2 with a 2.2 px drop.
    SoftShadow(p, outline, QPointF(0, size * 0.05), std::max(1, static_cast<int>(size * 0.06)),
               QColor(0x3A, 0x24, 0x00, 110));

    // Builds one closed polygon from the listed corners (the first point starts the path) and
    // strokes it with a translucent amber edge. Edges shared by two facets are drawn twice, and
    // the later facet lies on top.
    auto facet = [&](std::initializer_list<QPointF> pts, const QColor& col) {
        QPainterPath f;
        bool first = true;
        for (const QPointF& pt : pts) {
            if (first) f.moveTo(pt);
            else f.lineTo(pt);
            first = false;
        }
        f.closeSubpath();
        // The pen width grows with size but never drops below 0.6. At size 44, 0.528 becomes 0.6.
        p.setPen(QPen(QColor(0x8A, 0x55, 0x00, 160), std::max(0.6, size * 0.012), Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(col);
        p.drawPath(f);
    };
    // Every facet overwrites the pen and brush, so save/restore keeps these changes away from the
    // caller.
    p.save();
    const QColor g0(0xFF, 0xE6, 0x8A), g1(0xFF, 0xCC, 0x4D), g2(0xF2, 0xA9, 0x1E), g3(0xD2, 0x86, 0x0C);
    // The centre x is both the middle point of the table edge and the pavilion's tip.
    const double mid = c.x();
    // Crown facets.
    facet({QPointF(tl, top), QPointF(l, girdle), QPointF(c.x() - w * 0.2, girdle)}, g1);
    facet({QPointF(tl, top), QPointF(c.x() - w * 0.2, girdle), QPointF(mid, top)}, g0);
    facet({QPointF(mid, top), QPointF(c.x() - w * 0.2, girdle), QPointF(c.x() + w * 0.2, girdle)}, g1);
    facet({QPointF(mid, top), QPointF(c.x() + w * 0.2, girdle), QPointF(tr, top)}, g0);
    facet({QPointF(tr, top), QPointF(c.x() + w * 0.2, girdle), QPointF(r, girdle)}, g2);
    // Pavilion facets.
    facet({QPointF(l, girdle), QPointF(c.x() - w * 0.2, girdle), QPointF(mid, bottom)}, g2);
    facet({QPointF(c.x() - w * 0.2, girdle), QPointF(c.x() + w * 0.2, girdle), QPointF(mid, bottom)}, g1);
    facet({QPointF(c.x() + w * 0.2, girdle), QPointF(r, girdle), QPointF(mid, bottom)}, g3);
    // Glint.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    // The glint sits over the lighter left crown facets, 0.12h below the table.
    p.drawPath(SparklePath(QPointF(c.x() - w * 0.2, top + h * 0.12), size * 0.13));
    p.restore();
}

void kit::PaintCrystalBall(QPainter& p, QPointF c, double r, double glow)
{
    // The clamp bounds glow to 0–1. It is used as the Mix factor, the glow blur and the alphas, so
    // a value above 1 looks the same as 1.
    glow = std::clamp(glow, 0.0, 1.0);
    // Stand.
    const QRectF stand(c.x() - r * 0.72, c.y() + r * 0.72, r * 1.44, r * 0.5);
    QPainterPath sp;
    // A trapezoid narrowed by 0.14r on each side at the top.
    sp.moveTo(stand.left() + r * 0.14, stand.top());
    sp.lineTo(stand.right() - r * 0.14, stand.top());
    sp.lineTo(stand.right(), stand.bottom());
    sp.lineTo(stand.left(), stand.bottom());
    sp.closeSubpath();
    // Save/restore keeps the stand's gradient brush and pen from reaching the ball code.
    p.save();
    QLinearGradient sg(stand.topLeft(), stand.topRight());
    sg.setColorAt(0, QColor(0x8A, 0x5A, 0x2B));
    sg.setColorAt(0.45, QColor(0xC8, 0x8C, 0x4A));
    sg.setColorAt(1, QColor(0x6E, 0x44, 0x1E));
    p.setPen(QPen(QColor(0x5A, 0x36, 0x16), std::max(0.8, r * 0.03)));
    p.setBrush(sg);
    p.drawPath(sp);
    p.restore();

    QPainterPath ball;
    ball.addEllipse(c, r, r);
    // The glow is skipped when it is almost off. For r = 36 and glow 0.55, the blur is int(36 ×
    // 0.4425) = 15 and the alpha is int(126.5) = 126.
    if (glow > 0.01)
        Glow(p, ball, static_cast<int>(r * (0.25 + 0.35 * glow)), QColor(0xA8, 0xD8, 0xFF, static_cast<int>(230 * glow)));
    p.save();
    // The centre is moved up and left, and the radius (1.25r) reaches past the rim, so the lit
    // spot sits top-left and the darkest stop is never fully reached inside the ball.
    QRadialGradient g(c + QPointF(-r * 0.25, -r * 0.3), r * 1.25);
    g.setColorAt(0.0, Mix(QColor(0xE9, 0xF4, 0xFF), Qt::white, glow));
    g.setColorAt(0.45, Mix(QColor(0x8F, 0xB8, 0xF0), QColor(0xC8, 0xE8, 0xFF), glow));
    g.setColorAt(1.0, Mix(QColor(0x4E, 0x5C, 0xC8), QColor(0x7E, 0x9C, 0xF0), glow));
    p.setPen(QPen(QColor(0x3A, 0x44, 0x9A, 170), std::max(0.8, r * 0.03)));
    p.setBrush(g);
    p.drawPath(ball);
    // Mist inside.
    p.setClipPath(ball);
    p.setPen(Qt::NoPen);
    // The mist's alpha rises from 50 with no glow to 110 at full glow.
    p.setBrush(QColor(255, 255, 255, 50 + static_cast<int>(60 * glow)));
    p.drawEllipse(QPointF(c.x() + r * 0.15, c.y() + r * 0.35), r * 0.7, r * 0.28);
    // Clipping is switched off for the highlights, which lie well inside the ball. The restore
    // below brings back the caller's clip state.
    p.setClipping(false);
    // Highlight.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(c.x() - r * 0.38, c.y() - r * 0.42), r * 0.2, r * 0.13);
    p.setBrush(QColor(255, 255, 255, 140));
    p.drawEllipse(QPointF(c.x() - r * 0.12, c.y() - r * 0.62), r * 0.07, r * 0.05);
    p.restore();
}

namespace {

// Accent colours of the four main screens and menu areas.
QColor AreaColor(int area)
{
    // Areas are numbered 0–3. Any other value, negative ones included, falls through to green.
    switch (area) {
    case 0: return pal::kViolet;
    case 1: return pal::kOrange;
    case 2: return pal::kBlue;
    default: return pal::kGreen;
    }
}

Icon AreaIcon(int area)
{
    // Uses the same numbering as AreaColor. Out-of-range values get the table icon.
    switch (area) {
    case 0: return Icon::Crystal;
    case 1: return Icon::Slot;
    case 2: return Icon::Chart;
    default: return Icon::Table;
    }
}

// The same seed always gives the same backdrop. The bubbles use the generator's first draws, so
// turning the digits off with digitAlpha ≤ 0 leaves the bubble layout unchanged.
void SoftBackdrop(QPainter& p, const QRectF& r, std::uint32_t seed, int digitAlpha, int bubbleAlpha)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, pal::kBgTop);
    g.setColorAt(1, pal::kBgBottom);
    p.fillRect(r, g);

    Scatter rnd(seed);
    // Large soft bubbles in the brand colours.
    const std::array<QColor, 4> tints{pal::kIndigo, pal::kViolet, pal::kTeal, pal::kBlue};
    for (int i = 0; i < 5; ++i) {
        // Each bubble takes three draws in a fixed order: x, y, then radius.
        const QPointF c(rnd.Range(r.left(), r.right()), rnd.Range(r.top(), r.bottom()));
        const double rad = rnd.Range(130, 230);
        QRadialGradient bg(c, rad);
        // The tints cycle with i % 4, so the fifth bubble repeats indigo.
        bg.setColorAt(0, WithAlpha(tints[static_cast<std::size_t>(i % 4)], bubbleAlpha));
        bg.setColorAt(1, WithAlpha(tints[static_cast<std::size_t>(i % 4)], 0));
        p.setPen(Qt::NoPen);
        p.setBrush(bg);
        p.drawEllipse(c, rad, rad);
    }
    // Faint scattered digits.
    if (digitAlpha > 0) {
        // Each digit takes five draws (x, y, digit, size, rotation). Reordering them would
        // reshuffle every later digit.
        for (int i = 0; i < 46; ++i) {
            const QPointF c(rnd.Range(r.left(), r.right()), rnd.Range(r.top(), r.bottom()));
            const int d = rnd.Int(0, 9);
            const double size = rnd.Range(14, 34);
            p.save();
            p.translate(c);
            p.rotate(rnd.Range(-25, 25));
            TextStyle st;
            st.fill = WithAlpha(DigitColor(d), digitAlpha);
            // The box is twice the font's pixel size and centred on the translated, rotated
            // origin. DrawText never enlarges text, so the digit keeps its random size.
            DrawText(p, QRectF(-size, -size, size * 2, size * 2), QString::number(d), LatinFont(size), st);
            p.restore();
        }
    }
}

void DotGrid(QPainter& p, const QRectF& r, double step, const QColor& color)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Dots start half a step inside the rectangle and stop before its far edges. For a top of 80
    // and a step of 16, the rows are at 88, 104 and so on. The step must be positive or the loops
    // never end.
    for (double y = r.top() + step / 2; y < r.bottom(); y += step)
        for (double x = r.left() + step / 2; x < r.right(); x += step) p.drawEllipse(QPointF(x, y), 0.9, 0.9);
    p.restore();
}

TextStyle InkTitle(double weight)
{
    // Ink fill plus a faux-bold stroke of the given width, used for the big title words.
    TextStyle st;
    st.fill = pal::kInk;
    st.weight = weight;
    return st;
}

// Caption and sub-caption at the foot of a menu area picture.
void AreaCaption(QPainter& p, const QRectF& caption, const QRectF& sub, const QString& text, const QString& subText,
                 const QColor& accent)
{
    TextStyle st;
    // The caption's font pixel size equals its box height. DrawText shrinks it if the text is
    // wider than the box.
    st.fill = Shade(accent, -0.28);
    st.weight = 1.0;
    DrawText(p, caption, text, JpFont(caption.height()), st);
    TextStyle sst;
    sst.fill = pal::kInkSoft;
    sst.weight = 0.15;
    DrawText(p, sub, subText, JpFont(sub.height()), sst);
}

QImage PredictionArea()
{
    QImage img = NewImage(180, 148);
    QPainter p(&img);
    Prepare(p);
    const QColor accent = AreaColor(0);
    // Halo and sparkles behind the ball.
    QRadialGradient halo(QPointF(90, 50), 60);
    halo.setColorAt(0, WithAlpha(accent, 70));
    halo.setColorAt(1, WithAlpha(accent, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(90, 50), 60, 60);
    PaintCrystalBall(p, QPointF(90, 47), 36, 0.55);
    // Digits floating in the ball.
    const std::array<int, 3> digits{3, 7, 1};
    for (int i = 0; i < 3; ++i) {
        // Tiles start at x = 68, 83.5 and 99 and are 14 wide. The middle one is raised to y 32,
        // and the outer ones sit at y 38. All three lie within the ball's span of 54–126.
        const QRectF tile(68 + i * 15.5, 37 + (i == 1 ? -5 : 1), 14, 18);
        QPainterPath tp = RoundRect(tile, 3);
        // The shadow is painted before the tile so it lies beneath it.
        SoftShadow(p, tp, QPointF(0, 1), 1, QColor(0, 0, 40, 80));
        PaintDigitTile(p, digits[static_cast<std::size_t>(i)], tile, 3);
    }
    p.setBrush(pal::kGold);
    p.drawPath(SparklePath(QPointF(38, 22), 8));
    p.drawPath(SparklePath(QPointF(143, 36), 6));
    p.setBrush(WithAlpha(accent, 200));
    p.drawPath(SparklePath(QPointF(136, 12), 4.5));
    p.drawPath(SparklePath(QPointF(47, 72), 4));
    // The caption (y 103–128) and sub-caption (y 132–145) fill the strip below the picture.
    AreaCaption(p, QRectF(10, 103, 160, 25), QRectF(10, 132, 160, 13), QStringLiteral("数字予想"),
                QStringLiteral("次回の当選数字を予想します"), accent);
    return img;
}

QImage DrawingArea()
{
    QImage img = NewImage(180, 140);
    QPainter p(&img);
    Prepare(p);
    const QColor accent = AreaColor(1);
    // Cabinet.
    const QRectF cab(36, 8, 100, 82);
    GlossyBody(p, cab, 14, accent);
    // Marquee lights.
    p.setPen(Qt::NoPen);
    // There are seven bulbs, 11 px apart, from x 53 to 119. Odd indexes are pale yellow and even
    // ones white.
    for (int i = 0; i < 7; ++i) {
        p.setBrush(i % 2 ? QColor(0xFF, 0xF2, 0xB0) : QColor(0xFF, 0xFF, 0xFF, 230));
        p.drawEllipse(QPointF(cab.left() + 17 + i * 11, cab.top() + 9), 2.6, 2.6);
    }
    // Reel window with three tiles.
    const QRectF win(cab.left() + 10, cab.top() + 19, cab.width() - 20, 38);
    p.setBrush(QColor(0x2A, 0x2F, 0x4C));
    p.drawPath(RoundRect(win, 6));
    const std::array<int, 3> digits{3, 7, 5};
    for (int i = 0; i < 3; ++i)
        PaintDigitTile(p, digits[static_cast<std::size_t>(i)], QRectF(win.left() + 4 + i * 24, win.top() + 4, 22, 30), 4);
    // Tray.
    p.setBrush(Shade(accent, -0.35));
    // The tray sits 19 px above the cabinet's bottom and is inset 22 px on each side.
    p.drawPath(RoundRect(QRectF(cab.left() + 22, cab.bottom() - 19, cab.width() - 44, 9), 4));
    // Lever.
    p.setPen(QPen(QColor(0x8E, 0x97, 0xB3), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cab.right() + 6, cab.top() + 52), QPointF(cab.right() + 14, cab.top() + 18));
    p.setPen(QPen(QColor(0x6B, 0x74, 0x90), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cab.right(), cab.top() + 52), QPointF(cab.right() + 6, cab.top() + 52));
    QPainterPath knob;
    knob.addEllipse(QPointF(cab.right() + 14, cab.top() + 15), 7, 7);
    // The shadow goes down first so the knob covers it.
    SoftShadow(p, knob, QPointF(0, 1), 2, QColor(0, 0, 0, 90));
    // The gradient centre is 2 px up and left of the knob's centre, which puts the highlight
    // top-left.
    QRadialGradient kg(QPointF(cab.right() + 12, cab.top() + 12), 9);
    kg.setColorAt(0, QColor(0xFF, 0x9A, 0x9A));
    kg.setColorAt(1, pal::kRed);
    p.setPen(QPen(Shade(pal::kRed, -0.4), 1));
    p.setBrush(kg);
    p.drawPath(knob);
    p.setPen(Qt::NoPen);
    p.setBrush(pal::kGold);
    p.drawPath(SparklePath(QPointF(22, 24), 7));
    p.drawPath(SparklePath(QPointF(28, 64), 4));
    AreaCaption(p, QRectF(10, 96, 160, 25), QRectF(10, 125, 160, 13), QStringLiteral("マイ抽選"),
                QStringLiteral("スロットで自分の数字を抽選"), accent);
    return img;
}

QImage GraphArea()
{
    QImage img = NewImage(200, 120);
    QPainter p(&img);
    Prepare(p);
    const QColor accent = AreaColor(2);
    const QRectF board(22, 4, 156, 70);
    Card(p, board, 9, Qt::white, 4, 0.25);
    // Bars.
    const std::array<double, 6> heights{0.45, 0.8, 0.6, 0.95, 0.35, 0.7};
    // The baseline is 9 px above the board's bottom (y 65). The tallest bar (0.95 × 50 = 47.5)
    // reaches y 17.5, still inside the board's top at 4.
    const double base = board.bottom() - 9;
    p.setPen(QPen(QColor(0xC9, 0xCF, 0xE2), 1));
    p.drawLine(QPointF(board.left() + 9, base), QPointF(board.left() + 96, base));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        const double h = 50 * heights[static_cast<std::size_t>(i)];
        // Bars are 10 wide on a 14 px pitch, from x 34 to 114. This is inside the baseline drawn
        // from 31 to 118.
        const QRectF bar(board.left() + 12 + i * 14, base - h, 10, h);
        QLinearGradient bg(bar.topLeft(), bar.bottomLeft());
        // The factor 3 picks the hues of digits 0, 3, 6, 9, 2 and 5, so all six bars differ.
        bg.setColorAt(0, Shade(DigitColor(i * 3 % 10), 0.2));
        bg.setColorAt(1, DigitColor(i * 3 % 10));
        p.setBrush(bg);
        p.drawPath(RoundRect(bar, 2.5));
    }
    // Pie.
    const QPointF pc(board.right() - 30, board.center().y());
    const double pr = 23;
    const std::array<int, 3> spans{200, 110, 50};
    const std::array<QColor, 3> cols{pal::kBlue, pal::kCoral, pal::kGold};
    // QPainter pie angles are in sixteenths of a degree, counter-clockwise from 3 o'clock. 90 × 16
    // starts at 12 o'clock, and the spans 200 + 110 + 50 close the full circle.
    int start = 90 * 16;
    QPainterPath pieShape;
    pieShape.addEllipse(pc, pr, pr);
    SoftShadow(p, pieShape, QPointF(0, 1), 2, QColor(0, 0, 40, 70));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(cols[static_cast<std::size_t>(i)]);
        // The white pen draws a gap between neighbouring slices.
        p.setPen(QPen(Qt::white, 1.5));
        p.drawPie(QRectF(pc.x() - pr, pc.y() - pr, pr * 2, pr * 2), start, spans[static_cast<std::size_t>(i)] * 16);
        start += spans[static_cast<std::size_t>(i)] * 16;
    }
    AreaCaption(p, QRectF(10, 79, 180, 24), QRectF(10, 106, 180, 13), QStringLiteral("統計グラフ"),
                QStringLiteral("出現数・ゾロ目・組み合わせ"), accent);
    return img;
}

QImage ResultsArea()
{
    QImage img = NewImage(180, 158);
    QPainter p(&img);
    Prepare(p);
    const QColor accent = AreaColor(3);
    // Clipboard.
    const QRectF board(42, 8, 96, 98);
    GlossyBody(p, board, 10, QColor(0xC9, 0x8F, 0x55));
    // The sheet is inset 8 px at the sides, 11 at the top (under the clip) and 7 at the bottom: x
    // 50–130, y 19–99.
    const QRectF sheet(board.left() + 8, board.top() + 11, board.width() - 16, board.height() - 18);
    p.setPen(QPen(QColor(0xD5, 0xD9, 0xE6), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, 3, 3);
    // Clip.
    const QRectF clip(board.center().x() - 18, board.top() - 5, 36, 13);
    GlossyBody(p, clip, 5, QColor(0x9A, 0xA3, 0xBC), false);
    // Rows: a draw number pill and a winning number of coloured tiles.
    const std::array<std::array<int, 3>, 4> rows{{{1, 4, 9}, {8, 0, 2}, {5, 5, 7}, {3, 6, 1}}};
    for (int i = 0; i < 4; ++i) {
        // The rows sit 18 px apart at y 26, 44, 62 and 80. Each row has a 28-wide pill, then three
        // 12×15 tiles at x 88, 101 and 114.
        const double y = sheet.top() + 7 + i * 18;
        p.setPen(Qt::NoPen);
        // Only the second row's pill is tinted with the accent, marking it as the highlighted
        // draw.
        p.setBrush(i == 1 ? WithAlpha(accent, 60) : QColor(0xEE, 0xF0, 0xF7));
        p.drawRoundedRect(QRectF(sheet.left() + 5, y, 28, 13), 3, 3);
        for (int j = 0; j < 3; ++j)
            PaintDigitTile(p, rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)],
                           QRectF(sheet.left() + 38 + j * 13, y - 1, 12, 15), 2.5);
    }
    // Check badge.
    QPainterPath badge;
    // The badge is centred at (142, 90) and overlaps the board's right edge. The 20 px icon box at
    // x 132–152, y 80–100 is centred on it.
    badge.addEllipse(QPointF(board.right() + 4, board.bottom() - 16), 14, 14);
    SoftShadow(p, badge, QPointF(0, 1.5), 2, QColor(0, 0, 0, 90));
    p.setPen(QPen(Shade(accent, -0.3), 1));
    p.setBrush(accent);
    p.drawPath(badge);
    DrawIcon(p, Icon::Check, QRectF(board.right() - 6, board.bottom() - 26, 20, 20), Qt::white);
    AreaCaption(p, QRectF(10, 114, 160, 25), QRectF(10, 143, 160, 13), QStringLiteral("当選結果一覧"),
                QStringLiteral("結果の確認・登録・印刷"), accent);
    return img;
}

}  // namespace

// ---- start-up and main menu -------------------------------------------------------

QImage Splash()
{
    QImage img = NewImage(300, 200);
    QPainter p(&img);
    Prepare(p);
    // The farthest corner is about 192 px from the centre, inside the radius of 230, so the
    // outermost stop is never fully reached.
    QRadialGradient bg(QPointF(150, 80), 230);
    bg.setColorAt(0, QColor(0x4F, 0x5C, 0xD8));
    bg.setColorAt(0.6, QColor(0x2F, 0x35, 0x97));
    bg.setColorAt(1, QColor(0x1B, 0x1E, 0x5C));
    p.fillRect(QRectF(0, 0, 300, 200), bg);

    // Floating digit tiles around the edge.
    Scatter rnd(0x5EED5u);
    const std::array<QPointF, 9> spots{QPointF(26, 28), QPointF(70, 170), QPointF(272, 34), QPointF(252, 168),
                                       QPointF(22, 128), QPointF(284, 104), QPointF(118, 184), QPointF(206, 14),
                                       QPointF(92, 14)};
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const double s = rnd.Range(17, 26);
        p.save();
        p.translate(spots[i]);
        p.rotate(rnd.Range(-22, 22));
        // The opacity is set inside save, so the restore resets it before the next tile and the
        // sparkles.
        p.setOpacity(0.85);
        // The tile is centred on its spot with a 1 : 1.3 aspect and corners rounded at 0.2 of its
        // width.
        const QRectF tile(-s / 2, -s * 0.65, s, s * 1.3);
        SoftShadow(p, RoundRect(tile, s * 0.2), QPointF(0, 2), 3, QColor(0, 0, 20, 120));
        // (i·7 + 3) % 10 gives 3, 0, 7, 4, 1, 8, 5, 2, 9 for the nine spots: nine different
        // digits.
        PaintDigitTile(p, static_cast<int>((i * 7 + 3) % 10), tile, s * 0.2);
        p.restore();
    }
    // Sparkles.
    p.setPen(Qt::NoPen);
    // Sparkles are kept to the middle (x 40–260, y 20–180). Each takes x, y, alpha and size draws.
    for (int i = 0; i < 14; ++i) {
        const QPointF c(rnd.Range(40, 260), rnd.Range(20, 180));
        p.setBrush(QColor(255, 255, 255, rnd.Int(60, 160)));
        p.drawPath(SparklePath(c, rnd.Range(1.5, 3.5)));
    }

    PaintGem(p, QPointF(150, 52), 44);
    TextStyle title;
    title.fill = Qt::white;
    title.gradient = true;
    title.fillBottom = QColor(0xDC, 0xE2, 0xFF);
    title.shadow = QColor(0x0A, 0x0C, 0x30, 170);
    title.shadowOffset = QPointF(0, 2.5);
    title.shadowBlur = 4;
    title.weight = 0.4;
    // The 42 px font shrinks if its ink exceeds the 200×44 box. DrawText never enlarges it.
    DrawText(p, QRectF(50, 80, 200, 44), QStringLiteral("Digitrove"), LatinFont(42), title);
    TextStyle sub;
    sub.fill = pal::kGold;
    sub.weight = 0.2;
    DrawText(p, QRectF(60, 130, 180, 14), QStringLiteral("NUMBERS3 ・ NUMBERS4"), LatinFont(13), sub);
    TextStyle small;
    small.fill = QColor(255, 255, 255, 200);
    DrawText(p, QRectF(60, 153, 180, 14), QStringLiteral("起動しています…"), JpFont(13), small);
    DrawText(p, QRectF(236, 184, 58, 11), QStringLiteral("Ver.1.43"), LatinFont(10, false), small,
             Qt::AlignRight | Qt::AlignVCenter);
    return img;
}

QImage MenuBackground()
{
    QImage img = NewImage(640, 458);
    QPainter p(&img);
    Prepare(p);
    // The menu backdrop has faint digits (alpha 16) and stronger bubbles than the screen and
    // dialog backdrops.
    SoftBackdrop(p, QRectF(0, 0, 640, 458), 0xA11CEu, 16, 40);

    // The four area cards, under the menu's click areas.
    const std::array<QRectF, 4> cards{QRectF(12, 99, 302, 165), QRectF(323, 99, 299, 165), QRectF(12, 272, 302, 164),
                                      QRectF(323, 272, 299, 164)};
    for (int i = 0; i < 4; ++i) {
        // Each card is inset 2 px inside its rectangle so its shadow and rim stay within that
        // rectangle.
        const QRectF c = cards[static_cast<std::size_t>(i)].adjusted(2, 2, -2, -2);
        const QColor accent = AreaColor(i);
        Card(p, c, 16, Qt::white, 8, 0.22);
        p.save();
        // The clip makes the wash and the top stripe follow the card's rounded corners.
        p.setClipPath(RoundRect(c, 16));
        // A wash of the accent colour from both sides and a top stripe.
        QLinearGradient wash(c.topLeft(), c.topRight());
        wash.setColorAt(0.0, WithAlpha(accent, 34));
        wash.setColorAt(0.28, WithAlpha(accent, 0));
        wash.setColorAt(0.72, WithAlpha(accent, 0));
        wash.setColorAt(1.0, WithAlpha(accent, 34));
        p.fillRect(c, wash);
        QLinearGradient stripe(c.topLeft(), c.topRight());
        stripe.setColorAt(0, accent);
        stripe.setColorAt(1, Shade(accent, 0.35));
        p.fillRect(QRectF(c.left(), c.top(), c.width(), 5), stripe);
        p.restore();
        // A large faint icon in each side margin keeps the margins from looking empty.
        DrawIcon(p, AreaIcon(i), QRectF(c.left() + 12, c.bottom() - 46, 34, 34), WithAlpha(accent, 60));
        DrawIcon(p, Icon::Sparkle, QRectF(c.right() - 40, c.top() + 16, 26, 26), WithAlpha(accent, 55));
    }
    // Footer.
    TextStyle foot;
    foot.fill = WithAlpha(pal::kInkSoft, 170);
    DrawText(p, QRectF(420, 440, 210, 12), QStringLiteral("Digitrove  Ver.1.43"), LatinFont(10, false), foot,
             Qt::AlignRight | Qt::AlignVCenter);
    return img;
}

QImage Banner()
{
    QImage img = NewImage(477, 57);
    QPainter p(&img);
    Prepare(p);
    const QRectF body(3, 2, 471, 49);
    // A radius of 24.5, half the body's 49 px height, makes both ends full semicircles.
    const QPainterPath bp = RoundRect(body, 24.5);
    SoftShadow(p, bp, QPointF(0, 2.5), 4, QColor(0x1B, 0x1E, 0x5C, 120));
    QLinearGradient g(body.topLeft(), body.topRight());
    g.setColorAt(0, QColor(0x2F, 0x35, 0x97));
    g.setColorAt(0.55, pal::kIndigo);
    g.setColorAt(1, QColor(0x6A, 0x4F, 0xD8));
    p.setPen(QPen(QColor(0x1E, 0x22, 0x6A), 1));
    p.setBrush(g);
    p.drawPath(bp);
    // Sheen and a few sparkles.
    p.save();
    // The clip keeps the sheen and sparkles inside the pill. The sheen covers only the top half,
    // fading to clear at the centre line.
    p.setClipPath(bp);
    QLinearGradient sg(body.topLeft(), QPointF(body.left(), body.center().y()));
    sg.setColorAt(0, QColor(255, 255, 255, 70));
    sg.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(body.left(), body.top(), body.width(), body.height() / 2), sg);
    p.setPen(Qt::NoPen);
    // The sparkles are limited to x 60–300, between the gem and the chips on the right.
    Scatter rnd(0xBA77E2u);
    for (int i = 0; i < 12; ++i) {
        p.setBrush(QColor(255, 255, 255, rnd.Int(50, 130)));
        p.drawPath(SparklePath(QPointF(rnd.Range(60, 300), rnd.Range(8, 46)), rnd.Range(1.2, 2.6)));
    }
    p.restore();

    // The gem sits in the pill's rounded left end.
    PaintGem(p, QPointF(34, 27), 32);
    TextStyle title;
    title.fill = Qt::white;
    title.gradient = true;
    title.fillBottom = QColor(0xE2, 0xE6, 0xFF);
    title.shadow = QColor(0x0A, 0x0C, 0x30, 150);
    title.shadowOffset = QPointF(0, 2);
    title.shadowBlur = 3;
    title.weight = 0.4;
    DrawText(p, QRectF(60, 11, 170, 32), QStringLiteral("Digitrove"), LatinFont(32), title,
             Qt::AlignLeft | Qt::AlignVCenter);

    // Right: the two games as small chips.
    TextStyle label;
    label.fill = QColor(255, 255, 255, 225);
    DrawText(p, QRectF(252, 10, 120, 14), QStringLiteral("ナンバーズ予想＆データ"), JpFont(13), label,
             Qt::AlignLeft | Qt::AlignVCenter);
    for (int i = 0; i < 2; ++i) {
        // The first chip is game 3 and the second is game 4. Chips at x 252 and 356, each 98 wide,
        // end at 454.
        const int game = i == 0 ? 3 : 4;
        const QRectF chip(252 + i * 104, 28, 98, 17);
        GlossyBody(p, chip, 8.5, GameColor(game), false);
        TextStyle cst;
        cst.fill = Qt::white;
        cst.weight = 0.15;
        // The label is inset 8 × 3.5 px, so the condensed text clears the rounded ends.
        DrawText(p, chip.adjusted(8, 3.5, -8, -3.5), game == 3 ? QStringLiteral("NUMBERS3") : QStringLiteral("NUMBERS4"),
                 LatinCondensed(12), cst);
    }
    TextStyle ver;
    ver.fill = QColor(255, 255, 255, 190);
    // This block is right-aligned so its right edge stays fixed at x 460.
    DrawText(p, QRectF(408, 11, 52, 12), QStringLiteral("Ver.1.43"), LatinFont(10, false), ver,
             Qt::AlignRight | Qt::AlignVCenter);
    return img;
}

QImage MenuArea(int area)
{
    // Areas 0–3 have pictures. Any other value gets a 1×1 transparent image rather than nothing.
    switch (area) {
    case 0: return PredictionArea();
    case 1: return DrawingArea();
    case 2: return GraphArea();
    case 3: return ResultsArea();
    default: return NewImage(1, 1);
    }
}

QImage AppIcon()
{
    // PaintAppIcon runs Prepare itself, so it can draw into this image or into any other painter.
    QImage img = NewImage(64, 64);
    QPainter p(&img);
    PaintAppIcon(p);
    return img;
}

void PaintAppIcon(QPainter& p)
{
    Prepare(p);
    // The body is inset 3 px so the 1 px rim is not cut off at the 64 px edge.
    const QRectF body(3, 3, 58, 58);
    QLinearGradient g(body.topLeft(), body.bottomRight());
    g.setColorAt(0, pal::kIndigo);
    g.setColorAt(1, QColor(0x2F, 0x35, 0x97));
    p.setPen(QPen(QColor(0x1E, 0x22, 0x6A), 1));
    p.setBrush(g);
    p.drawPath(RoundRect(body, 14));
    PaintGem(p, QPointF(32, 32), 40);
}

// ---- shared by the screens ---------------------------------------------------------------

QImage ScreenBackground()
{
    QImage img = NewImage(640, 458);
    QPainter p(&img);
    Prepare(p);
    // There are no scattered digits here, only bubbles at alpha 28.
    SoftBackdrop(p, QRectF(0, 0, 640, 458), 0xCA1Bu, 0, 28);
    // The dot grid starts at y 80, below the header band and its accent line. Its first row falls
    // at y 88.
    DotGrid(p, QRectF(0, 80, 640, 378), 16, QColor(0x4C, 0x5B, 0xD4, 22));
    // Header band behind the title, game switch and logo.
    const QRectF band(0, 0, 640, 76);
    QLinearGradient hb(band.topLeft(), band.bottomLeft());
    hb.setColorAt(0, QColor(255, 255, 255, 235));
    hb.setColorAt(1, QColor(255, 255, 255, 180));
    p.fillRect(band, hb);
    QLinearGradient line(band.bottomLeft(), band.bottomRight());
    line.setColorAt(0, pal::kIndigo);
    line.setColorAt(0.5, pal::kViolet);
    line.setColorAt(1, pal::kTeal);
    p.fillRect(QRectF(0, 76, 640, 3), line);
    // An 8 px fading shadow under the 3 px gradient line makes the header look raised.
    QLinearGradient under(QPointF(0, 79), QPointF(0, 87));
    under.setColorAt(0, QColor(0x24, 0x2C, 0x5A, 40));
    under.setColorAt(1, QColor(0x24, 0x2C, 0x5A, 0));
    p.fillRect(QRectF(0, 79, 640, 8), under);
    return img;
}

QImage DialogBackground(QSize size)
{
    // Sizes are raised to at least 1, so an empty or negative size still yields a 1×1 image. When
    // h is 6 or less, the grid's rectangle has no height and no dots are drawn.
    const int w = std::max(1, size.width());
    const int h = std::max(1, size.height());
    QImage img = NewImage(w, h);
    QPainter p(&img);
    Prepare(p);
    SoftBackdrop(p, QRectF(0, 0, w, h), 0xD1A1u, 0, 24);
    DotGrid(p, QRectF(0, 6, w, h - 6), 16, QColor(0x4C, 0x5B, 0xD4, 18));
    QLinearGradient line(QPointF(0, 0), QPointF(w, 0));
    line.setColorAt(0, pal::kIndigo);
    line.setColorAt(0.5, pal::kViolet);
    line.setColorAt(1, pal::kTeal);
    // The 4 px line is drawn last, over the backdrop's top edge.
    p.fillRect(QRectF(0, 0, w, 4), line);
    return img;
}

QImage EntryBackground() { return DialogBackground(QSize(541, 363)); }

namespace {

// A title picture: the screen's badge and icon, the title, its Latin caption and an underline.
QImage TitlePicture(QSize size, const QString& text, const QString& sub, int screen)
{
    const int w = size.width();
    const int h = size.height();
    QImage img = NewImage(w, h);
    QPainter p(&img);
    Prepare(p);
    // Below 0: a window of the whole program, in the brand colour.
    const QColor accent = screen < 0 ? pal::kIndigo : AreaColor(screen);
    // The badge is a square h − 10 high at (3, 3). For h = 56 it spans 3–49, and the text starts
    // at tx = 59.
    const double bs = h - 10.0;
    const QRectF badge(3, 3, bs, bs);
    GlossyBody(p, badge, bs * 0.3, accent);
    DrawIcon(p, screen < 0 ? Icon::Sparkle : AreaIcon(screen), badge.adjusted(bs * 0.2, bs * 0.2, -bs * 0.2, -bs * 0.2), Qt::white);

    const double tx = badge.right() + 10;
    // For h = 56, the title box is y 3.9–31.4 with a 29.1 px font. DrawText shrinks the font if
    // the text is too wide.
    DrawText(p, QRectF(tx, h * 0.07, w - tx - 4, h * 0.49), text, JpFont(h * 0.52), InkTitle(1.1),
             Qt::AlignLeft | Qt::AlignVCenter);
    // Spaced-out Latin caption under the title.
    QFont sf = LatinFont(h * 0.17);
    // WindowTitle measures the caption with the same font and spacing. The two must stay in step
    // or its computed width will be wrong.
    sf.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    TextStyle sst;
    sst.fill = Shade(accent, -0.1);
    DrawText(p, QRectF(tx + 1, h * 0.72, w - tx - 5, h * 0.17), sub, sf, sst, Qt::AlignLeft | Qt::AlignVCenter);
    // Underline in the accent colour.
    QLinearGradient ul(QPointF(tx, 0), QPointF(w, 0));
    ul.setColorAt(0, accent);
    ul.setColorAt(1, WithAlpha(accent, 0));
    // The underline at 0.63h lies between the title and the caption and fades to transparent
    // toward the right.
    p.fillRect(QRectF(tx, h * 0.63, w - tx - 4, 2), ul);
    return img;
}

}  // namespace

QImage ScreenTitle(int screen)
{
    struct TitleLook {
        QSize size;
        QString text;
        QString sub;
    };
    TitleLook look;
    // Each screen has its own picture size. Anything outside 0–3 returns a 1×1 transparent image.
    switch (screen) {
    case 0: look = {QSize(248, 56), QStringLiteral("数字予想"), QStringLiteral("NUMBER PREDICTION")}; break;
    case 1: look = {QSize(300, 56), QStringLiteral("マイ抽選"), QStringLiteral("YOUR OWN DRAWING")}; break;
    case 2: look = {QSize(245, 50), QStringLiteral("統計グラフ"), QStringLiteral("STATISTICS")}; break;
    case 3: look = {QSize(294, 54), QStringLiteral("当選結果一覧"), QStringLiteral("DRAW RESULTS")}; break;
    default: return NewImage(1, 1);
    }
    return TitlePicture(look.size, look.text, look.sub, screen);
}

QImage WindowTitle(const QString& text, const QString& sub, int screen, int height)
{
    // Wide enough for the title and the caption at the height asked for.
    const double h = height;
    QFont sf = LatinFont(h * 0.17);
    sf.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    // The title's advance gets 8% extra and is compared with the spaced caption's advance. The
    // wider of the two sets the text width.
    const double textWidth = std::max(QFontMetricsF(JpFont(h * 0.52)).horizontalAdvance(text) * 1.08,
                                      QFontMetricsF(sf).horizontalAdvance(sub));
    // The terms follow TitlePicture's layout: left inset 3, badge h − 10, gap 10, text, then 40 px
    // of margin. For h = 56 and a text width of 108, the result is ceil(207) = 207.
    const int width = static_cast<int>(std::ceil(3 + (h - 10) + 10 + textWidth + 40));
    // The clamp sends every value below 0 to the brand look (−1) and every value above 3 to area
    // 3's green.
    return TitlePicture(QSize(width, height), text, sub, std::clamp(screen, -1, 3));
}

// ---- results table ---------------------------------------------------------------------------------

QImage TablePanel(int game)
{
    QImage img = NewImage(577, 249);
    QPainter p(&img);
    Prepare(p);
    const QColor accent = GameColor(game);
    // An opaque white base, so gaps between the bands are never transparent.
    p.fillRect(QRectF(0, 0, 577, 249), Qt::white);
    // Header: the game's tint, a warmer band over the prize columns' caption.
    QLinearGradient hg(QPointF(0, 0), QPointF(0, 89));
    // The header (y 0–89) uses two mixes of the game's accent with white, at 0.70 top and 0.84
    // bottom.
    hg.setColorAt(0, Mix(accent, Qt::white, 0.70));
    hg.setColorAt(1, Mix(accent, Qt::white, 0.84));
    p.fillRect(QRectF(0, 0, 577, 89), hg);
    QLinearGradient pg(QPointF(0, 0), QPointF(0, 33));
    pg.setColorAt(0, Mix(pal::kGold, Qt::white, 0.45));
    pg.setColorAt(1, Mix(pal::kGold, Qt::white, 0.62));
    // The gold band covers only x 192 onward in the header's top 33 px.
    p.fillRect(QRectF(192, 0, 385, 33), pg);
    // Data rows, alternately tinted.
    for (int row = 0; row < 5; ++row) {
        // Rows are 32 px apart but 33 tall, so each overlaps the next by one pixel. The first
        // starts at 88, and the fifth (216–249) ends at the image's bottom edge.
        const QRectF r(0, 88 + 32 * row, 577, 33);
        p.fillRect(r, row % 2 ? QColor(0xF3, 0xF5, 0xFB) : QColor(0xFF, 0xFF, 0xFF));
    }
    // Winning number column lightly highlighted.
    p.fillRect(QRectF(136, 88, 57, 161), WithAlpha(accent, 22));
    // Line under the header.
    p.fillRect(QRectF(0, 87, 577, 2), Mix(accent, Qt::white, 0.3));
    return img;
}

}  // namespace digitrove::art
