/*
 * Drawing helpers for the app's artwork, built on Qt painting: a per-thread pixel ratio, colour
 * arithmetic, image creation, blurred shadows and glows, text fitted into boxes, glossy bodies and
 * cards, star and sparkle outlines, a 24-unit icon set and a seeded random generator. NewImage
 * sizes images in device pixels from PixelRatio, while painters on them keep working in logical
 * units. SoftShadow and Glow share one routine: it rasterises the path at device resolution, blurs
 * it with repeated box passes and composites the result back. DrawText, GlossyBody and Card call
 * SoftShadow before painting their own fill, so the shadow always ends up beneath the shape.
 */
#include "ArtKit.h"
#include "Artwork.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace digitrove::art {

namespace {
// Each thread keeps its own override, so a worker rendering at a fixed ratio does not affect the
// GUI thread.
thread_local double gPixelRatio = 0.0;   // 0: the screens' own
}  // namespace

double PixelRatio()
{
    // An override from SetPixelRatio wins; otherwise the application's ratio is used, or 1.0 when
    // no QGuiApplication exists.
    if (gPixelRatio > 0.0) return gPixelRatio;
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// Returns the raw setting, which is 0 when no override is set, unlike PixelRatio, which resolves
// it.
double PixelRatioSetting() { return gPixelRatio; }

// Zero, negative and NaN ratios all fail the comparison and clear the override back to 0.
void SetPixelRatio(double ratio) { gPixelRatio = ratio > 0.0 ? ratio : 0.0; }

}  // namespace digitrove::art

namespace digitrove::art::kit {

// ---- colours -----------------------------------------------------------------

QColor GameColor(int game) { return game == 3 ? pal::kCoral : pal::kTeal; }
// Game 3 maps to coral and every other value to teal, matching GameColor.
QColor GameColorDeep(int game) { return game == 3 ? pal::kCoralDeep : pal::kTealDeep; }

QColor DigitColor(int digit)
{
    static const std::array<QColor, 10> kDigits{
        QColor(0xE0, 0x45, 0x4B),   // 0 red
        QColor(0xEE, 0x7B, 0x2A),   // 1 orange
        QColor(0xD1, 0x97, 0x0C),   // 2 gold
        QColor(0x4F, 0xA8, 0x3D),   // 3 green
        QColor(0x14, 0x9A, 0x8F),   // 4 teal
        QColor(0x2A, 0x8F, 0xD6),   // 5 sky
        QColor(0x48, 0x57, 0xCF),   // 6 indigo
        QColor(0x83, 0x55, 0xE6),   // 7 violet
        QColor(0xC9, 0x47, 0x9F),   // 8 magenta
        QColor(0x5B, 0x68, 0x82),   // 9 slate
    };
    // Wraps any int, negative ones included, into 0..9; for example -3 % 10 is -3, plus 10 is 7,
    // and 7 % 10 picks index 7.
    return kDigits[static_cast<std::size_t>(((digit % 10) + 10) % 10)];
}

QColor Mix(const QColor& a, const QColor& b, double t)
{
    // Out-of-range t is clamped, so it yields one of the two endpoints rather than extrapolating.
    t = std::clamp(t, 0.0, 1.0);
    // Each channel is interpolated linearly and rounded to the nearest integer; 0 to 255 at t=0.5
    // gives 127.5, which rounds to 128.
    auto lerp = [t](double x, double y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor Shade(const QColor& c, double amount)
{
    // A negative amount darkens toward a near-black navy and a positive one lightens toward white;
    // the magnitude is the mix fraction, so -0.6 moves 60% of the way to the dark colour.
    QColor target = amount < 0 ? QColor(0x10, 0x12, 0x28) : QColor(Qt::white);
    // Giving the target c's alpha means Mix shifts only the colour and leaves transparency
    // unchanged.
    target.setAlpha(c.alpha());
    return Mix(c, target, std::abs(amount));
}

QColor WithAlpha(const QColor& c, int alpha)
{
    QColor r = c;
    // Alpha outside 0..255 is clamped rather than rejected.
    r.setAlpha(std::clamp(alpha, 0, 255));
    return r;
}

// ---- images --------------------------------------------------------------------


QImage NewImage(int width, int height)
{
    // The image holds ratio × the logical size in pixels; a painter on it draws
    // in logical coordinates, so every picture keeps its layout at any ratio.
    const double ratio = PixelRatio();
    // Each side is scaled and rounded, with a minimum of 1 pixel so that zero or negative sizes
    // still give a valid image; 25 logical pixels at ratio 1.5 becomes 37.5, which rounds to 38.
    QImage img(std::max(1, static_cast<int>(std::lround(width * ratio))),
               std::max(1, static_cast<int>(std::lround(height * ratio))), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    // A new QImage's pixels are uninitialised, so it is cleared before anything is drawn on it.
    img.fill(Qt::transparent);
    return img;
}

// Turns on antialiasing for shapes, scaled images and text; every drawing routine here relies on
// it for smooth edges.
void Prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

namespace {

// One horizontal box-blur pass over rows (or columns when `vertical`).
void BoxPass(QImage& img, int radius, bool vertical)
{
    const int w = img.width();
    const int h = img.height();
    // `lines` is the number of rows or columns processed and `len` is the pixel count along each
    // of them.
    const int lines = vertical ? w : h;
    const int len = vertical ? h : w;
    const int window = 2 * radius + 1;
    // The line is copied out first because the loop writes back in place, and reading blurred
    // values would corrupt the running sum.
    std::vector<std::array<int, 4>> line(static_cast<std::size_t>(len));
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < len; ++i) {
            const int x = vertical ? l : i;
            const int y = vertical ? i : l;
            const QRgb px = reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
            line[static_cast<std::size_t>(i)] = {qAlpha(px), qRed(px), qGreen(px), qBlue(px)};
        }
        std::array<int, 4> sum{0, 0, 0, 0};
        auto at = [&](int i) -> const std::array<int, 4>& {
            static const std::array<int, 4> kZero{0, 0, 0, 0};
            // Samples beyond either end count as transparent zero while the divisor stays
            // `window`, so content fades out toward the image border.
            return (i < 0 || i >= len) ? kZero : line[static_cast<std::size_t>(i)];
        };
        // Primes the running sum with the window centred on position 0, which covers indices
        // -radius through radius.
        for (int i = -radius; i <= radius; ++i)
            for (int c = 0; c < 4; ++c) sum[static_cast<std::size_t>(c)] += at(i)[static_cast<std::size_t>(c)];
        for (int i = 0; i < len; ++i) {
            const int x = vertical ? l : i;
            const int y = vertical ? i : l;
            // This is the integer average over the window; with radius 1, alphas 255, 0, 0 give
            // 255 / 3 = 85.
            const int a = sum[0] / window;
            // Colour channels are capped at alpha so that every written pixel remains a valid
            // premultiplied value.
            const int r = std::min(a, sum[1] / window);
            const int g = std::min(a, sum[2] / window);
            const int b = std::min(a, sum[3] / window);
            reinterpret_cast<QRgb*>(img.scanLine(y))[x] = qRgba(r, g, b, a);
            const auto& out = at(i - radius);
            const auto& in = at(i + radius + 1);
            // Slides the window one step: the sample leaving at i-radius is dropped and the one
            // entering at i+radius+1 is added, which keeps each pass O(len) whatever the radius.
            for (std::size_t c = 0; c < 4; ++c) sum[c] += in[c] - out[c];
        }
    }
}

}  // namespace

void Blur(QImage& image, int radius)
{
    // A radius of zero or less leaves the image untouched.
    if (radius <= 0) return;
    // BoxPass reads raw QRgb words as premultiplied ARGB32, so any other format is converted
    // first.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes of a third of the radius approximate a Gaussian.
    const int r = std::max(1, radius / 2);
    // Each pass blurs horizontally and then vertically; radius 6 gives r=3, a 7-pixel box applied
    // three times on each axis, and radius 1 still gives r=1.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(image, r, false);
        BoxPass(image, r, true);
    }
}

namespace {

void BlurredPath(QPainter& p, const QPainterPath& path, QPointF offset, int blur, const QColor& color)
{
    // The layer is drawn in the target's own pixels (its device pixel ratio
    // included), the blur and the offset scaled alike.
    const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Blur and offset are converted to device pixels; a blur of 3 at ratio 2 becomes 6.
    blur = static_cast<int>(std::lround(blur * ratio));
    offset *= ratio;
    // deviceTransform includes the painter's own transforms and the device ratio, so the path is
    // rasterised at its final on-screen resolution.
    const QTransform t = p.deviceTransform();
    const QPainterPath device = t.map(path);
    // The margin leaves room for the blur to spread past the shape; a device blur of 6 adds 14
    // pixels on each side.
    const int margin = blur * 2 + 2;
    const QRect bounds = device.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    if (bounds.isEmpty()) return;
    QImage layer(bounds.width(), bounds.height(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        Prepare(lp);
        lp.translate(-bounds.topLeft());
        lp.setPen(Qt::NoPen);
        // The layer is painted with an opaque colour and the blur works on that; the colour's
        // alpha is applied later as painter opacity.
        lp.setBrush(QColor(color.red(), color.green(), color.blue()));
        lp.drawPath(device);
    }
    Blur(layer, blur);
    // Tagging the layer with the ratio makes Qt draw it pixel for pixel rather than scaling it up.
    layer.setDevicePixelRatio(ratio);
    p.save();
    p.resetTransform();
    p.setOpacity(p.opacity() * color.alphaF());
    // The painter still applies the device ratio after resetTransform, so the device-pixel
    // position is divided by ratio to give logical units.
    p.drawImage((QPointF(bounds.topLeft()) + offset) / ratio, layer);
    p.restore();
}

}  // namespace

// The offset and blur are given in logical units and BlurredPath scales them.
void SoftShadow(QPainter& p, const QPainterPath& path, QPointF offset, int blur, const QColor& color)
{
    BlurredPath(p, path, offset, blur, color);
}

// With a zero offset the blurred halo sits centred on the shape.
void Glow(QPainter& p, const QPainterPath& path, int blur, const QColor& color)
{
    BlurredPath(p, path, QPointF(0, 0), blur, color);
}

QPainterPath RoundRect(const QRectF& r, double radius)
{
    QPainterPath path;
    // The radius is capped at half the shorter side so opposite corners never overlap; a 40×10
    // rectangle asked for radius 8 gets 5.
    radius = std::min({radius, r.width() / 2.0, r.height() / 2.0});
    path.addRoundedRect(r, radius, radius);
    return path;
}

// ---- fonts and text ------------------------------------------------------------

QFont JpFont(double pixelSize, bool proportional)
{
    QFont f(proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic"));
    // The requested face comes first with IPAGothic as the fallback, so proportional text falls
    // back to the monospaced face.
    f.setFamilies({proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic"),
                   QStringLiteral("IPAGothic")});
    // The size is rounded to whole pixels, with a minimum of 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

QFont LatinFont(double pixelSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // IPAPGothic is listed as a fallback for glyphs that DejaVu Sans lacks.
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("IPAPGothic")});
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont LatinCondensed(double pixelSize, bool bold)
{
    QFont f = LatinFont(pixelSize, bold);
    f.setStretch(QFont::SemiCondensed);
    return f;
}

QPainterPath TextPath(const QString& text, const QFont& font)
{
    QPainterPath path;
    // The baseline sits at y=0, so glyph ink mostly lies at negative y; DrawText normalises this
    // using the bounding box.
    path.addText(QPointF(0, 0), font, text);
    return path;
}

QRectF DrawText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                const TextStyle& style, Qt::Alignment align)
{
    const QPainterPath path = TextPath(text, font);
    // Strokes are centred on the outline, so the ink box grows by half of the wider of the outline
    // and the weight stroke.
    const double pad = std::max(style.outlineWidth, style.weight) / 2.0;
    const QRectF ink = path.boundingRect().adjusted(-pad, -pad, pad, pad);
    // Empty or blank text draws nothing and returns an empty rectangle.
    if (ink.isEmpty()) return {};
    // The scale only ever shrinks text to fit and never enlarges it; ink 200 wide in a 150-wide
    // box gives s = 0.75.
    const double s = std::min({1.0, box.width() / ink.width(), box.height() / ink.height()});
    const double w = ink.width() * s;
    const double h = ink.height() * s;
    double x = box.left();
    // Horizontal centring takes precedence over right alignment, and left is the default; vertical
    // alignment follows the same pattern.
    if (align & Qt::AlignHCenter) x = box.center().x() - w / 2.0;
    else if (align & Qt::AlignRight) x = box.right() - w;
    double y = box.top();
    if (align & Qt::AlignVCenter) y = box.center().y() - h / 2.0;
    else if (align & Qt::AlignBottom) y = box.bottom() - h;

    QTransform t;
    t.translate(x, y);
    t.scale(s, s);
    // QTransform applies the last-added step to points first, so the ink's top-left moves to the
    // origin, is then scaled, and is finally placed at (x, y).
    t.translate(-ink.left(), -ink.top());
    const QPainterPath placed = t.map(path);

    // The shadow is cast from the glyphs merged with their outline stroke, so it follows the
    // visible silhouette.
    if (style.shadow.alpha() > 0) {
        QPainterPath body = placed;
        if (style.outlineWidth > 0) {
            QPainterPathStroker st;
            st.setWidth(style.outlineWidth * s);
            st.setJoinStyle(Qt::RoundJoin);
            body = body.united(st.createStroke(placed));
        }
        SoftShadow(p, body, style.shadowOffset, style.shadowBlur, style.shadow);
    }
    p.save();
    // The outline is stroked at full width and filled; the later fill covers its inner half,
    // leaving a rim of half the outline width visible.
    if (style.outlineWidth > 0 && style.outline.alpha() > 0) {
        p.setPen(QPen(style.outline, style.outlineWidth * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(style.outline);
        p.drawPath(placed);
    }
    QBrush brush(style.fill);
    // The gradient runs top to bottom across the placed text, from fill to fillBottom.
    if (style.gradient) {
        const QRectF b = placed.boundingRect();
        QLinearGradient g(b.topLeft(), b.bottomLeft());
        g.setColorAt(0.0, style.fill);
        g.setColorAt(1.0, style.fillBottom);
        brush = QBrush(g);
    }
    // A positive weight strokes the glyphs in the fill brush, thickening them.
    if (style.weight > 0)
        p.setPen(QPen(brush, style.weight * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(placed);
    p.restore();
    // Returns the scaled, padded ink rectangle that the text actually occupies inside the box.
    return QRectF(x, y, w, h);
}

// ---- bodies ------------------------------------------------------------------------

void GlossyBody(QPainter& p, const QRectF& r, double radius, const QColor& base, bool shadow)
{
    const QPainterPath body = RoundRect(r, radius);
    // The optional shadow falls 2 units below, using a strongly darkened base colour at alpha 120.
    if (shadow)
        SoftShadow(p, body, QPointF(0, 2.0), 3, WithAlpha(Shade(base, -0.6), 120));
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // The body is lighter at the top, plain base colour at 55% of the height and darker at the
    // bottom.
    g.setColorAt(0.0, Shade(base, 0.22));
    g.setColorAt(0.55, base);
    g.setColorAt(1.0, Shade(base, -0.16));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(body);

    // Top sheen.
    const QRectF sheen(r.left() + 2, r.top() + 1.5, r.width() - 4, r.height() * 0.48);
    QLinearGradient sg(sheen.topLeft(), sheen.bottomLeft());
    sg.setColorAt(0.0, QColor(255, 255, 255, 110));
    sg.setColorAt(1.0, QColor(255, 255, 255, 8));
    p.setBrush(sg);
    // The sheen covers the upper 48%, inset from the edges, and its corner radius shrinks by 2 to
    // follow that inset.
    p.drawPath(RoundRect(sheen, std::max(0.0, radius - 2)));

    // Rim.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Shade(base, -0.38), 1.0));
    // The half-pixel inset keeps the 1-pixel dark rim inside the body's edge; the translucent
    // white line below it sits one pixel further in as an inner highlight.
    p.drawPath(RoundRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius));
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.0));
    p.drawPath(RoundRect(r.adjusted(1.5, 1.5, -1.5, -1.5), std::max(0.0, radius - 1)));
    p.restore();
}

void Card(QPainter& p, const QRectF& r, double radius, const QColor& fill, int shadowBlur, double shadowAlpha)
{
    const QPainterPath body = RoundRect(r, radius);
    // The shadow is shifted down by half the blur; shadowAlpha runs from 0 to 1 and is scaled to
    // 0..255, so 0.2 gives alpha 51.
    SoftShadow(p, body, QPointF(0, shadowBlur / 2.0), shadowBlur,
               QColor(0x24, 0x2C, 0x5A, static_cast<int>(255 * shadowAlpha)));
    p.save();
    p.setPen(QPen(QColor(0x24, 0x2C, 0x5A, 28), 1.0));
    p.setBrush(fill);
    // The fill and a faint border are drawn in one path, inset by half a pixel so the 1-pixel pen
    // stays inside r.
    p.drawPath(RoundRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius));
    p.restore();
}

QPainterPath StarPath(QPointF c, double outer, double inner, double rotationDeg)
{
    QPainterPath path;
    // Places ten vertices 36° apart, alternating between outer and inner radius; because y points
    // down, rotation 0 puts the first tip to the right and -90 points it up.
    for (int i = 0; i < 10; ++i) {
        const double a = (rotationDeg + 36.0 * i) * std::numbers::pi / 180.0;
        const double rad = (i % 2 == 0) ? outer : inner;
        const QPointF pt(c.x() + rad * std::cos(a), c.y() + rad * std::sin(a));
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QPainterPath SparklePath(QPointF c, double size)
{
    const double s = size;
    // The four tips lie at distance `size` from the centre, and each control point sits at 0.3·k
    // (0.066·size) on the diagonal, pinching the sides inward; size 8 puts the controls about 0.53
    // from the centre.
    const double k = size * 0.22;
    QPainterPath path;
    path.moveTo(c.x(), c.y() - s);
    path.quadTo(c.x() + k * 0.3, c.y() - k * 0.3, c.x() + s, c.y());
    path.quadTo(c.x() + k * 0.3, c.y() + k * 0.3, c.x(), c.y() + s);
    path.quadTo(c.x() - k * 0.3, c.y() + k * 0.3, c.x() - s, c.y());
    path.quadTo(c.x() - k * 0.3, c.y() - k * 0.3, c.x(), c.y() - s);
    path.closeSubpath();
    return path;
}

// ---- icons ---------------------------------------------------------------------------

void DrawIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& color)
{
    p.save();
    p.translate(box.topLeft());
    // The smaller side sets the scale, so icons stay square and are anchored at the box's top-left
    // corner rather than centred; the pen width is also in grid units and scales with the icon.
    const double u = std::min(box.width(), box.height()) / 24.0;   // icons are drawn on a 24-unit grid
    p.scale(u, u);
    QPen pen(color, 2.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case Icon::Crystal: {
        p.drawEllipse(QPointF(12, 10.5), 7.8, 7.8);
        QPainterPath base;
        base.moveTo(6, 21);
        base.lineTo(18, 21);
        base.lineTo(16, 17.2);
        base.lineTo(8, 17.2);
        base.closeSubpath();
        p.setBrush(color);
        p.drawPath(base);
        p.setPen(Qt::NoPen);
        // The sparkle is filled in the same colour inside the outlined ball, with the pen turned
        // off so it keeps its thin points.
        p.drawPath(SparklePath(QPointF(12, 10.5), 4.8));
        break;
    }
    case Icon::Printer: {
        p.drawRoundedRect(QRectF(3, 9, 18, 8.5), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(7, 9), QPointF(7, 3.5), QPointF(17, 3.5), QPointF(17, 9)}));
        p.setBrush(color);
        p.drawRect(QRectF(7, 14.5, 10, 6.5));
        p.setPen(Qt::NoPen);
        // White bars drawn on the filled sheet suggest printed lines.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.6, 16.2, 6.8, 1.2));
        p.drawRect(QRectF(8.6, 18.4, 5.0, 1.2));
        break;
    }
    case Icon::Back: {
        QPainterPath path;
        path.moveTo(9, 5);
        path.lineTo(4, 10);
        path.lineTo(9, 15);
        p.drawPath(path);
        QPainterPath arc;
        arc.moveTo(4.5, 10);
        arc.lineTo(14, 10);
        arc.cubicTo(22, 10, 22, 20, 14, 20);
        arc.lineTo(9, 20);
        p.drawPath(arc);
        break;
    }
    case Icon::Plus:
        p.setPen(QPen(color, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        break;
    case Icon::Pencil: {
        QPainterPath path;
        path.moveTo(4, 20);
        path.lineTo(5, 15.5);
        path.lineTo(15.5, 5);
        path.lineTo(19, 8.5);
        path.lineTo(8.5, 19);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
        break;
    }
    case Icon::Trash:
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawPolyline(QPolygonF({QPointF(9, 6.5), QPointF(9.5, 3.5), QPointF(14.5, 3.5), QPointF(15, 6.5)}));
        p.drawPolyline(QPolygonF({QPointF(6, 6.5), QPointF(7.2, 20.5), QPointF(16.8, 20.5), QPointF(18, 6.5)}));
        p.drawLine(QPointF(10, 10), QPointF(10.3, 17));
        p.drawLine(QPointF(14, 10), QPointF(13.7, 17));
        break;
    case Icon::Check:
        p.setPen(QPen(color, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.5, 12.5), QPointF(10, 18), QPointF(20, 6)}));
        break;
    case Icon::Cross:
        p.setPen(QPen(color, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Icon::Play: {
        QPainterPath path;
        path.moveTo(7, 4.5);
        path.lineTo(19.5, 12);
        path.lineTo(7, 19.5);
        path.closeSubpath();
        p.setBrush(color);
        p.drawPath(path);
        break;
    }
    case Icon::StopSquare:
        p.setBrush(color);
        p.drawRoundedRect(QRectF(6, 6, 12, 12), 2.2, 2.2);
        break;
    case Icon::Chart:
        p.drawPolyline(QPolygonF({QPointF(3.5, 3.5), QPointF(3.5, 20.5), QPointF(20.5, 20.5)}));
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(6.5, 12, 3.4, 6.5), 0.8, 0.8);
        p.drawRoundedRect(QRectF(11.5, 7, 3.4, 11.5), 0.8, 0.8);
        p.drawRoundedRect(QRectF(16.5, 10, 3.4, 8.5), 0.8, 0.8);
        break;
    case Icon::Table:
        p.drawRoundedRect(QRectF(3.5, 4, 17, 16), 2, 2);
        p.drawLine(QPointF(3.5, 9), QPointF(20.5, 9));
        p.drawLine(QPointF(3.5, 14.5), QPointF(20.5, 14.5));
        p.drawLine(QPointF(9.5, 4), QPointF(9.5, 20));
        break;
    case Icon::Slot:
        p.drawRoundedRect(QRectF(2.5, 6, 15, 14), 2, 2);
        p.drawLine(QPointF(7.5, 6), QPointF(7.5, 20));
        p.drawLine(QPointF(12.5, 6), QPointF(12.5, 20));
        p.drawLine(QPointF(20.5, 9), QPointF(20.5, 15));
        p.setBrush(color);
        p.drawEllipse(QPointF(20.5, 6.5), 1.8, 1.8);
        break;
    case Icon::Door:
        p.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(5, 4), QPointF(5, 20), QPointF(14, 20)}));
        p.drawLine(QPointF(10, 12), QPointF(21, 12));
        p.drawPolyline(QPolygonF({QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)}));
        break;
    case Icon::Calendar:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
        p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                p.drawRect(QRectF(6.5 + 4 * i, 12 + 4 * j, 2.4, 2.2));
        break;
    case Icon::Sparkle:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(SparklePath(QPointF(10, 13), 8));
        p.drawPath(SparklePath(QPointF(18.5, 5.5), 3.5));
        break;
    case Icon::Warning: {
        QPainterPath tri;
        tri.moveTo(12, 3);
        tri.lineTo(21.5, 20);
        tri.lineTo(2.5, 20);
        tri.closeSubpath();
        p.setBrush(color);
        p.drawPath(tri);
        // The exclamation mark is always white whatever the icon colour; the round-capped 2.4 pen
        // turns drawPoint into a dot.
        p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 9), QPointF(12, 14));
        p.drawPoint(QPointF(12, 17.4));
        break;
    }
    }
    // Undoes the translate and scale, along with the pen and brush changes made above.
    p.restore();
}

// ---- scatter ------------------------------------------------------------------------------

std::uint32_t Scatter::Next()
{
    // xorshift32
    std::uint32_t x = state_;
    // Shifts of 13, 17 and 5 form the generator step; a zero state maps to zero and stays zero on
    // every call.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
}

// Keeps the top 24 bits and divides by 2^24, giving values in [0, 1); the largest output is
// 16777215/16777216.
double Scatter::Unit() { return static_cast<double>(Next() >> 8) / static_cast<double>(1u << 24); }

// hi itself is never returned because Unit stays below 1.
double Scatter::Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

int Scatter::Int(int lo, int hi)
{
    // Both ends are inclusive: Int(1, 6) has a span of 6 and yields values 1 through 6.
    const auto span = static_cast<std::uint32_t>(hi - lo + 1);
    return lo + static_cast<int>(Next() % span);
}

}  // namespace digitrove::art::kit
