// The prediction screen's figure: a small fortune-teller behind a crystal ball.
//
// Frames (ImageListHuman pictures 1–12):
//   0–2   idle: resting, lifting a hand (also a blink), waving
//   3–5   thinking: chin in hand with a question bubble, hands over the ball,
//         deep in thought with digits forming in the bubble
//   6–11  reveal: surprise, the ball lights up, rays, flash, digits fly out,
//         and the final "got it" pose that stays on screen longest

#include "ArtKit.h"
#include "Artwork.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace digitrove::art {

using namespace kit;

namespace {

// Head draws each of these. LookUp moves the pupils 1.5 right and 2 up and puts the highlight on
// their right side.
enum class Eyes { Open, Blink, Happy, Closed, LookUp, Wide };
enum class Mouth { Smile, Grin, Small, Flat, Open };
enum class Bubble { None, Question, Digits };
enum class Mark { None, Bang, DoubleBang };

// Everything that changes from one frame to the next. The defaults are the idle frame 0, because
// PoseOf leaves case 0 untouched. Render reads every field.
struct Pose {
    QPointF handL{146, 150};
    QPointF handR{194, 150};
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    // Passed to PaintCrystalBall as the strength of the ball's light.
    double glow = 0.15;       // crystal ball light 0–1
    // Scales the length of the wedges in Rays and sets a floor for their alpha.
    double rays = 0.0;        // rays around the ball 0–1
    int sparkles = 0;         // sparkles around the ball
    Bubble bubble = Bubble::None;
    Mark mark = Mark::None;
    bool sweat = false;
    // Subtracted from the y of the neckline, head, hat, shoulders and exclamation marks. The
    // robe's hem and the table stay put, so a hop stretches the robe instead of moving it.
    double lift = 0.0;        // whole figure raised (a hop)
    // FlyingDigits draws at most six tiles whatever this holds.
    int digitsOut = 0;        // digit tiles flying out of the ball
    bool shout = false;       // "ひらめいた！" speech bubble
    bool waveLines = false;   // motion marks beside a waving hand
    bool swirl = false;       // magic swirls around the ball
    bool confetti = false;
    bool flash = false;       // a bright burst behind the ball
};

const QColor kLine(0x3B, 0x2E, 0x6E);        // outline of the figure
const QColor kSkin(0xFF, 0xDF, 0xC4);
const QColor kRobe(0x6C, 0x52, 0xDE);
const QColor kRobeDeep(0x4D, 0x37, 0xB0);
const QColor kHat(0x35, 0x3C, 0xA8);
const QColor kHair(0x6A, 0x45, 0x2C);
const QColor kCloth(0x3F, 0x2F, 0x8E);

// The figure is symmetric about this line. It sits left of the 386-wide picture's middle (193),
// which leaves room on the right for the thought and speech bubbles.
constexpr double kCx = 170.0;           // figure's centre line
// With radius 25 the ball's bottom is at y = 170.5, just over the table top's ellipse, which spans
// 169–183.
constexpr QPointF kBall{170.0, 145.5};  // crystal ball centre
constexpr double kBallR = 25.0;

QPen LinePen(double w = 2.0) { return QPen(kLine, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Drawn first, so everything else lies on top of it. The gradient's radius of 150 is below the
// ellipse's horizontal radius of 175, so the light is fully transparent at the ellipse's left and
// right ends.
void Spotlight(QPainter& p)
{
    QRadialGradient g(QPointF(kCx, 118), 150);
    g.setColorAt(0, QColor(255, 255, 255, 150));
    g.setColorAt(0.6, QColor(255, 255, 255, 60));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(kCx, 118), 175, 105);
}

// The neckline rises with lift while the hem stays at y = 182, where the table cloth drawn later
// covers it.
void Robe(QPainter& p, double lift)
{
    QPainterPath robe;
    robe.moveTo(kCx - 26, 112 - lift);
    robe.cubicTo(kCx - 40, 114 - lift, kCx - 46, 130 - lift, kCx - 52, 182);
    robe.lineTo(kCx + 52, 182);
    robe.cubicTo(kCx + 46, 130 - lift, kCx + 40, 114 - lift, kCx + 26, 112 - lift);
    robe.closeSubpath();
    QLinearGradient g(QPointF(kCx - 50, 0), QPointF(kCx + 50, 0));
    g.setColorAt(0, Shade(kRobe, 0.12));
    g.setColorAt(1, kRobeDeep);
    p.setPen(LinePen());
    p.setBrush(g);
    p.drawPath(robe);
    // Stars on the robe.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD8, 0x6B, 220));
    // The two upper stars rise by half the lift and the lowest one not at all, so they shift only
    // a little during a hop.
    p.drawPath(StarPath(QPointF(kCx - 32, 140 - lift * 0.5), 4.5, 2));
    p.drawPath(StarPath(QPointF(kCx + 34, 132 - lift * 0.5), 3.5, 1.6));
    p.drawPath(StarPath(QPointF(kCx + 38, 160), 4, 1.8));
    // Collar.
    QPainterPath collar;
    // Two quadratic curves between the same end points, bulging down to 132 and 122, enclose a
    // crescent-shaped collar.
    collar.moveTo(kCx - 22, 112 - lift);
    collar.quadTo(kCx, 132 - lift, kCx + 22, 112 - lift);
    collar.quadTo(kCx, 122 - lift, kCx - 22, 112 - lift);
    p.setPen(LinePen(1.5));
    p.setBrush(pal::kGold);
    p.drawPath(collar);
}

// Drawn back to front: the hair ellipse sits 2 lower and 3 wider than the face so it shows around
// it, then the face, fringe, cheeks, eyes, mouth and finally the sweat drop on top.
void Head(QPainter& p, const Pose& pose)
{
    const double lift = pose.lift;
    const QPointF hc(kCx, 84 - lift);
    // Hair behind the face.
    p.setPen(LinePen());
    p.setBrush(kHair);
    p.drawEllipse(QPointF(hc.x(), hc.y() + 2), 33, 30);
    // Face.
    p.setBrush(kSkin);
    p.drawEllipse(hc, 30, 29);
    // Fringe.
    QPainterPath fringe;
    fringe.moveTo(hc.x() - 30, hc.y() - 6);
    fringe.cubicTo(hc.x() - 26, hc.y() - 30, hc.x() + 26, hc.y() - 30, hc.x() + 30, hc.y() - 6);
    fringe.quadTo(hc.x() + 18, hc.y() - 16, hc.x() + 8, hc.y() - 10);
    fringe.quadTo(hc.x() - 2, hc.y() - 18, hc.x() - 10, hc.y() - 10);
    fringe.quadTo(hc.x() - 20, hc.y() - 16, hc.x() - 30, hc.y() - 6);
    p.setBrush(kHair);
    p.drawPath(fringe);

    // Cheeks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x8F, 0x9C, 120));
    p.drawEllipse(QPointF(hc.x() - 19, hc.y() + 11), 6.5, 4);
    p.drawEllipse(QPointF(hc.x() + 19, hc.y() + 11), 6.5, 4);

    // Eyes.
    const std::array<double, 2> ex{hc.x() - 11, hc.x() + 11};
    const double ey = hc.y() + 2;
    // The same eye style is drawn at both x positions, 11 either side of the centre and 2 below
    // it.
    for (double x : ex) {
        switch (pose.eyes) {
        case Eyes::Open:
        case Eyes::LookUp: {
            const QPointF c(x + (pose.eyes == Eyes::LookUp ? 1.5 : 0), ey - (pose.eyes == Eyes::LookUp ? 2 : 0));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x2A, 0x22, 0x40));
            p.drawEllipse(c, 4.2, 5.6);
            p.setBrush(Qt::white);
            p.drawEllipse(c + QPointF(pose.eyes == Eyes::LookUp ? 1.4 : -1.3, -2.2), 1.7, 1.7);
            break;
        }
        case Eyes::Wide: {
            p.setPen(QPen(QColor(0x2A, 0x22, 0x40), 1.6));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(x, ey - 1), 5.6, 6.8);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x2A, 0x22, 0x40));
            p.drawEllipse(QPointF(x, ey - 0.5), 2.6, 3.2);
            break;
        }
        case Eyes::Blink:
            p.setPen(QPen(QColor(0x2A, 0x22, 0x40), 2.4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(x - 4.5, ey + 1), QPointF(x + 4.5, ey + 1));
            break;
        case Eyes::Happy: {
            QPainterPath arc;
            arc.moveTo(x - 5, ey + 2);
            arc.quadTo(x, ey - 6, x + 5, ey + 2);
            p.setPen(QPen(QColor(0x2A, 0x22, 0x40), 2.6, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(arc);
            break;
        }
        case Eyes::Closed: {
            QPainterPath arc;
            arc.moveTo(x - 5, ey - 1);
            arc.quadTo(x, ey + 5, x + 5, ey - 1);
            p.setPen(QPen(QColor(0x2A, 0x22, 0x40), 2.4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(arc);
            break;
        }
        }
    }

    // Mouth.
    const QPointF mc(hc.x(), hc.y() + 15);
    p.setPen(QPen(QColor(0x8A, 0x2E, 0x3A), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (pose.mouth) {
    case Mouth::Smile: {
        QPainterPath m;
        m.moveTo(mc.x() - 6, mc.y() - 1);
        m.quadTo(mc.x(), mc.y() + 5, mc.x() + 6, mc.y() - 1);
        p.drawPath(m);
        break;
    }
    case Mouth::Grin:
    case Mouth::Open: {
        // Grin is wider and flatter (half-width 8, depth 8) than Open (5.5 and 9). The pink
        // ellipse near the bottom of the shape is the tongue.
        const double w = pose.mouth == Mouth::Grin ? 8 : 5.5;
        const double h = pose.mouth == Mouth::Grin ? 8 : 9;
        QPainterPath m;
        m.moveTo(mc.x() - w, mc.y() - 2);
        m.lineTo(mc.x() + w, mc.y() - 2);
        m.quadTo(mc.x() + w, mc.y() + h, mc.x(), mc.y() + h);
        m.quadTo(mc.x() - w, mc.y() + h, mc.x() - w, mc.y() - 2);
        m.closeSubpath();
        p.setBrush(QColor(0x9A, 0x2C, 0x3C));
        p.drawPath(m);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0x8A, 0x96));
        p.drawEllipse(QPointF(mc.x(), mc.y() + h - 2.5), w * 0.55, 2.2);
        break;
    }
    case Mouth::Small:
        p.setBrush(QColor(0x9A, 0x2C, 0x3C));
        p.drawEllipse(QPointF(mc.x() + 1, mc.y() + 1), 2.6, 3.0);
        break;
    case Mouth::Flat: {
        QPainterPath m;
        m.moveTo(mc.x() - 5, mc.y() + 1);
        m.quadTo(mc.x() - 2, mc.y() - 1, mc.x(), mc.y() + 1);
        m.quadTo(mc.x() + 2, mc.y() + 3, mc.x() + 5, mc.y() + 1);
        p.drawPath(m);
        break;
    }
    }

    // The drop sits on the right edge of the face, 6 above its centre.
    if (pose.sweat) {
        QPainterPath drop;
        const QPointF d(hc.x() + 30, hc.y() - 6);
        drop.moveTo(d.x(), d.y() - 7);
        drop.quadTo(d.x() + 5, d.y() + 1, d.x(), d.y() + 3);
        drop.quadTo(d.x() - 5, d.y() + 1, d.x(), d.y() - 7);
        p.setPen(QPen(QColor(0x2F, 0x7F, 0xC8), 1.2));
        p.setBrush(QColor(0xA6, 0xDA, 0xFF));
        p.drawPath(drop);
    }
}

void Hat(QPainter& p, double lift)
{
    // Every part of the hat is placed relative to this brim line, so the whole hat rises with
    // lift.
    const double by = 61 - lift;   // brim line
    QPainterPath cone;
    cone.moveTo(kCx - 30, by);
    cone.cubicTo(kCx - 22, by - 24, kCx - 4, by - 42, kCx + 14, by - 49);
    // The tip droops to the right, and the pompom drawn last sits on its end at (kCx + 35, by −
    // 40).
    cone.quadTo(kCx + 28, by - 53, kCx + 34, by - 41);   // drooping tip
    cone.quadTo(kCx + 26, by - 43, kCx + 20, by - 38);
    cone.cubicTo(kCx + 20, by - 26, kCx + 26, by - 12, kCx + 30, by);
    cone.closeSubpath();
    QLinearGradient g(QPointF(kCx - 30, 0), QPointF(kCx + 30, 0));
    g.setColorAt(0, Shade(kHat, 0.15));
    g.setColorAt(1, Shade(kHat, -0.15));
    p.setPen(LinePen());
    p.setBrush(g);
    p.drawPath(cone);
    // Band.
    QPainterPath band;
    band.moveTo(kCx - 29, by - 2);
    band.quadTo(kCx, by + 3, kCx + 29.5, by - 2);
    band.lineTo(kCx + 27, by - 11);
    band.quadTo(kCx, by - 6, kCx - 26, by - 11);
    band.closeSubpath();
    p.setBrush(pal::kGold);
    p.setPen(LinePen(1.5));
    p.drawPath(band);
    // Brim.
    p.setPen(LinePen());
    p.setBrush(Shade(kHat, -0.05));
    // The brim ellipse is drawn after the cone and band, so it covers their lower edges.
    p.drawEllipse(QPointF(kCx, by + 1), 44, 7.5);
    // Star and pompom.
    p.setPen(QPen(pal::kGoldDeep, 1));
    p.setBrush(QColor(0xFF, 0xD8, 0x6B));
    p.drawPath(StarPath(QPointF(kCx - 4, by - 24), 7, 3));
    p.setPen(LinePen(1.5));
    p.setBrush(pal::kGold);
    p.drawEllipse(QPointF(kCx + 35, by - 40), 4.5, 4.5);
}

// Drawn after the robe so the cloth hides the hem. The top ellipse comes last and covers the
// cloth's upper edge.
void Table(QPainter& p)
{
    QPainterPath cloth;
    cloth.moveTo(kCx - 70, 176);
    cloth.lineTo(kCx + 70, 176);
    cloth.cubicTo(kCx + 74, 190, kCx + 78, 198, kCx + 80, 204);
    cloth.lineTo(kCx - 80, 204);
    cloth.cubicTo(kCx - 78, 198, kCx - 74, 190, kCx - 70, 176);
    cloth.closeSubpath();
    QLinearGradient g(QPointF(0, 176), QPointF(0, 204));
    g.setColorAt(0, Shade(kCloth, 0.1));
    g.setColorAt(1, Shade(kCloth, -0.15));
    p.setPen(LinePen());
    p.setBrush(g);
    p.drawPath(cloth);
    // Scalloped fringe.
    p.setPen(LinePen(1.2));
    p.setBrush(pal::kGold);
    // Ten scallops 16 apart run from kCx − 72 to kCx + 72 along the cloth's lower edge.
    for (int i = 0; i < 10; ++i) {
        const double x = kCx - 72 + i * 16;
        p.drawEllipse(QPointF(x, 204), 4.2, 3.6);
    }
    // Stars on the cloth.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD8, 0x6B, 200));
    p.drawPath(StarPath(QPointF(kCx - 42, 191), 4, 1.8));
    p.drawPath(StarPath(QPointF(kCx + 44, 189), 3.5, 1.6));
    p.drawPath(StarPath(QPointF(kCx + 4, 196), 3, 1.4));
    // Table top.
    p.setPen(LinePen());
    QLinearGradient tg(QPointF(0, 170), QPointF(0, 182));
    tg.setColorAt(0, Shade(kCloth, 0.3));
    tg.setColorAt(1, Shade(kCloth, 0.05));
    p.setBrush(tg);
    p.drawEllipse(QPointF(kCx, 176), 72, 7);
}

void Rays(QPainter& p, double strength, bool flash)
{
    // Nothing is drawn unless there is some ray strength or a flash.
    if (strength <= 0 && !flash) return;
    p.save();
    p.translate(kBall);
    if (flash) {
        QRadialGradient g(QPointF(0, 0), 120);
        g.setColorAt(0, QColor(255, 250, 220, 240));
        g.setColorAt(0.35, QColor(255, 236, 160, 150));
        g.setColorAt(1, QColor(255, 236, 160, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(0, 0), 120, 120);
    }
    const int n = 14;
    // Ray length grows with strength: 0.35 gives 74.5, 0.7 gives 99 and 1.0 gives 120.
    const double len = 50 + 70 * strength;
    for (int i = 0; i < n; ++i) {
        // Fourteen wedges, each 10° wide, are spaced 360/14 ≈ 25.7° apart and start at 8°. Gold
        // and light blue alternate.
        const double a = (360.0 / n) * i + 8;
        const double ar = a * std::numbers::pi / 180.0;
        const double half = 5.0 * std::numbers::pi / 180.0;
        QPainterPath wedge;
        wedge.moveTo(0, 0);
        wedge.lineTo(len * std::cos(ar - half), len * std::sin(ar - half));
        wedge.lineTo(len * std::cos(ar + half), len * std::sin(ar + half));
        wedge.closeSubpath();
        QRadialGradient g(QPointF(0, 0), len);
        const QColor c = (i % 2) ? QColor(0xFF, 0xD8, 0x6B) : QColor(0xBF, 0xE4, 0xFF);
        // The alpha never drops below 100 (200 × 0.5), so frame 7's weak rays (0.35) are as bright
        // at the root as rays of strength 0.5.
        g.setColorAt(0.2, WithAlpha(c, static_cast<int>(200 * std::max(strength, 0.5))));
        g.setColorAt(1, WithAlpha(c, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(wedge);
    }
    p.restore();
}

void Arm(QPainter& p, QPointF shoulder, QPointF hand)
{
    // Sleeve: a thick stroke with an outline, ending short of the hand.
    const QPointF d = hand - shoulder;
    // The wrist stops 6 short of the hand. For an arm 1 pixel long or less the wrist is put on the
    // hand, so the code never divides by a near-zero length. For example, shoulder (140, 124) and
    // hand (146, 150) give length ≈ 26.7 and a wrist at about (144.6, 144.2).
    const double len = std::hypot(d.x(), d.y());
    const QPointF wrist = len > 1 ? shoulder + d * ((len - 6.0) / len) : hand;
    QPainterPath sleeve;
    sleeve.moveTo(shoulder);
    sleeve.quadTo((shoulder + wrist) / 2 + QPointF(0, 4), wrist);
    p.setBrush(Qt::NoBrush);
    // The sleeve is stroked twice: 17 wide in the outline colour, then 13 wide in the robe colour.
    // That leaves a 2-pixel outline on each side.
    p.setPen(QPen(kLine, 17, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(sleeve);
    p.setPen(QPen(kRobe, 13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(sleeve);
    // Cuff.
    p.setPen(LinePen(1.4));
    p.setBrush(pal::kGold);
    p.drawEllipse(wrist, 6.5, 6.5);
    // Hand.
    p.setPen(LinePen(1.8));
    p.setBrush(kSkin);
    p.drawEllipse(hand, 7.5, 7.5);
}

void Sparkles(QPainter& p, int count, std::uint32_t seed)
{
    Scatter rnd(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // Each sparkle is placed at a random angle and distance from the ball, on an oval
        // stretched 1.3 across and squashed 0.75 down, and raised 10.
        const double a = rnd.Range(0, 2 * std::numbers::pi);
        const double dist = rnd.Range(38, 110);
        const QPointF c(kBall.x() + dist * std::cos(a) * 1.3, kBall.y() + dist * std::sin(a) * 0.75 - 10);
        // A sparkle that falls off the picture or over the face is skipped, not replaced, so fewer
        // than count may appear.
        if (c.y() > 200 || c.y() < 6) continue;
        if (std::abs(c.x() - kCx) < 36 && c.y() > 48 && c.y() < 118) continue;   // keep the face clear
        p.setBrush(i % 3 == 0 ? QColor(255, 255, 255, 240) : QColor(0xFF, 0xD2, 0x4D, 240));
        p.drawPath(SparklePath(c, rnd.Range(3.5, 8)));
    }
}

void Swirls(QPainter& p)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        // Three rings of radius 33, 40 and 47, each 0.8 as tall as wide and fainter outwards
        // (alpha 170, 130, 90).
        const double r = kBallR + 8 + i * 7;
        QPen pen(QColor(0x9F, 0x8C, 0xFF, 170 - i * 40), 2.2, Qt::SolidLine, Qt::RoundCap);
        pen.setDashPattern({4, 3});
        p.setPen(pen);
        const QRectF box(kBall.x() - r, kBall.y() - r * 0.8, r * 2, r * 1.6);
        // Qt arc angles are in sixteenths of a degree. Each ring gets two opposite 110° arcs, and
        // each ring is turned 50° further than the one inside it.
        p.drawArc(box, (20 + i * 50) * 16, 110 * 16);
        p.drawArc(box, (200 + i * 50) * 16, 110 * 16);
    }
    p.restore();
}

void ThoughtBubble(QPainter& p, Bubble kind)
{
    if (kind == Bubble::None) return;
    // A cloud of overlapping puffs: every puff is outlined first, then all are
    // filled, so only the outer rim of the outlines stays visible.
    const std::array<std::array<double, 3>, 7> puffs{{{262, 52, 22},
                                                      {290, 34, 26},
                                                      {326, 32, 27},
                                                      {356, 50, 22},
                                                      {344, 72, 22},
                                                      {306, 78, 25},
                                                      {272, 74, 20}}};
    QPainterPath cloud;
    cloud.setFillRule(Qt::WindingFill);
    for (const auto& c : puffs) cloud.addEllipse(QPointF(c[0], c[1]), c[2], c[2] * 0.9);
    // Without this ellipse the middle of the ring of puffs would be left unfilled.
    cloud.addEllipse(QPointF(308, 55), 52, 28);   // fills the middle of the ring of puffs
    QPainterPath trail;
    trail.setFillRule(Qt::WindingFill);
    // The two small circles lead down towards the figure's head.
    trail.addEllipse(QPointF(238, 94), 7, 6);
    trail.addEllipse(QPointF(222, 106), 4.5, 4);
    QPainterPath all = cloud;
    all.addPath(trail);
    SoftShadow(p, all, QPointF(0, 2), 3, QColor(0x24, 0x2C, 0x5A, 60));
    p.setPen(QPen(kLine, 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(all);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(all);

    if (kind == Bubble::Question) {
        TextStyle st;
        st.fill = pal::kViolet;
        st.outline = Qt::white;
        st.outlineWidth = 0;
        st.weight = 1.0;
        DrawText(p, QRectF(280, 26, 34, 44), QStringLiteral("？"), JpFont(44), st);
        TextStyle small;
        small.fill = pal::kInkSoft;
        small.weight = 0.4;
        DrawText(p, QRectF(314, 42, 44, 22), QStringLiteral("うーん"), JpFont(15), small);
    } else {
        // Fixed digits fade in left to right at opacity 0.35, 0.6 and 0.85.
        const std::array<int, 3> digits{2, 8, 5};
        for (int i = 0; i < 3; ++i) {
            const QRectF tile(272 + i * 27, 40, 23, 30);
            p.save();
            p.setOpacity(0.35 + 0.25 * i);
            PaintDigitTile(p, digits[static_cast<std::size_t>(i)], tile, 5);
            p.restore();
        }
        TextStyle st;
        st.fill = pal::kViolet;
        st.weight = 0.8;
        DrawText(p, QRectF(280, 74, 70, 10), QStringLiteral("・・・"), JpFont(16), st);
    }
}

void Exclaim(QPainter& p, Mark mark, double lift)
{
    if (mark == Mark::None) return;
    TextStyle st;
    st.fill = pal::kCoral;
    st.outline = Qt::white;
    st.outlineWidth = 4;
    st.weight = 1.2;
    st.shadow = QColor(0x24, 0x2C, 0x5A, 90);
    const QString text = mark == Mark::Bang ? QStringLiteral("！") : QStringLiteral("！！");
    // The box is 22 wide for one mark and 40 for two. It sits left of the thought and speech
    // bubbles and rises with the hop.
    DrawText(p, QRectF(206, 22 - lift, mark == Mark::Bang ? 22 : 40, 36), text, JpFont(36), st,
             Qt::AlignLeft | Qt::AlignVCenter);
}

void FlyingDigits(QPainter& p, int count)
{
    // Tiles leaving the ball on arcs towards both sides.
    const std::array<std::array<double, 4>, 6> spots{{{108, 104, -14, 7},
                                                      {234, 112, 12, 3},
                                                      {86, 62, -20, 1},
                                                      {262, 84, 16, 9},
                                                      {132, 24, -8, 4},
                                                      {232, 22, 10, 6}}};
    for (int i = 0; i < count && i < 6; ++i) {
        const auto& s = spots[static_cast<std::size_t>(i)];
        p.save();
        p.translate(s[0], s[1]);
        p.rotate(s[2]);
        const QRectF tile(-12, -15, 24, 30);
        SoftShadow(p, RoundRect(tile, 5), QPointF(0, 2), 2, QColor(0x24, 0x2C, 0x5A, 90));
        PaintDigitTile(p, static_cast<int>(s[3]), tile, 5);
        p.restore();
    }
}

void Shout(QPainter& p)
{
    const QRectF r(246, 14, 132, 42);
    QPainterPath bubble;
    // Winding fill joins the tail triangle and the rounded box into one shape. As in
    // ThoughtBubble, the outline is stroked first and then covered by the fill, so only the outer
    // half of the 4-pixel stroke shows.
    bubble.setFillRule(Qt::WindingFill);
    bubble.addRoundedRect(r, 16, 16);
    bubble.moveTo(260, 50);
    bubble.lineTo(238, 74);
    bubble.lineTo(282, 52);
    bubble.closeSubpath();
    SoftShadow(p, bubble, QPointF(0, 2), 3, QColor(0x24, 0x2C, 0x5A, 80));
    p.setPen(QPen(pal::kGoldDeep, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bubble);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xFF, 0xF4, 0xC8));
    g.setColorAt(1, QColor(0xFF, 0xDE, 0x7A));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(bubble);
    TextStyle st;
    st.fill = QColor(0xB0, 0x3A, 0x2E);
    st.weight = 0.9;
    DrawText(p, r.adjusted(10, 9, -10, -9), QStringLiteral("ひらめいた！"), JpFont(22), st);
}

void Confetti(QPainter& p)
{
    // A fixed seed, unlike the per-frame seed used for the sparkles.
    Scatter rnd(0xC0FFEEu);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 26; ++i) {
        const QPointF c(rnd.Range(20, 370), rnd.Range(8, 150));
        // Pieces over the speech bubble or over the figure's head are skipped, so fewer than 26
        // appear.
        if (c.x() > 240 && c.y() < 74) continue;   // keep the speech bubble clear
        if (std::abs(c.x() - kCx) < 40 && c.y() > 40) continue;   // and the face
        p.save();
        p.translate(c);
        p.rotate(rnd.Range(0, 180));
        p.setBrush(DigitColor(rnd.Int(0, 9)));
        p.drawRoundedRect(QRectF(-4, -2, 8, 4), 1, 1);
        p.restore();
    }
}

void WaveLines(QPainter& p, QPointF hand)
{
    p.setPen(QPen(kLine, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
        const double r = 13 + i * 6;
        // Around the waving hand: one arc from −30° to 30° on the right, and one from 110° to 160°
        // on the upper left, at radii 13 and 19.
        p.drawArc(QRectF(hand.x() - r, hand.y() - r, r * 2, r * 2), -30 * 16, 60 * 16);
        p.drawArc(QRectF(hand.x() - r, hand.y() - r, r * 2, r * 2), 110 * 16, 50 * 16);
    }
}

QImage Render(const Pose& pose, std::uint32_t seed)
{
    QImage img = NewImage(386, 210);
    QPainter p(&img);
    Prepare(p);
    // The painting order decides what covers what. Confetti and rays lie behind the figure, the
    // table covers the robe's hem, the ball lies over the table, and the arms come after the ball
    // so the hands rest on it. Sparkles, tiles, bubbles and marks go on top.
    Spotlight(p);
    if (pose.confetti) Confetti(p);
    Rays(p, pose.rays, pose.flash);

    Robe(p, pose.lift);
    Head(p, pose);
    Hat(p, pose.lift);
    Table(p);
    if (pose.swirl) Swirls(p);
    PaintCrystalBall(p, kBall, kBallR, pose.glow);
    // The shoulders are 30 either side of the centre line and rise with the hop.
    Arm(p, QPointF(kCx - 30, 124 - pose.lift), pose.handL);
    Arm(p, QPointF(kCx + 30, 124 - pose.lift), pose.handR);
    if (pose.waveLines) WaveLines(p, pose.handR);

    Sparkles(p, pose.sparkles, seed);
    FlyingDigits(p, pose.digitsOut);
    ThoughtBubble(p, pose.bubble);
    Exclaim(p, pose.mark, pose.lift);
    if (pose.shout) Shout(p);
    return img;
}

Pose PoseOf(int frame)
{
    Pose s;
    // Each case changes only what differs from the idle defaults. Frame 11 and any unlisted value
    // fall through to the final pose.
    switch (frame) {
    case 0:   // idle, resting on the ball
        break;
    case 1:   // lifting the hand, blinking
        s.handR = QPointF(214, 124);
        s.eyes = Eyes::Blink;
        break;
    case 2:   // waving
        s.handR = QPointF(230, 90);
        s.eyes = Eyes::Happy;
        s.mouth = Mouth::Grin;
        s.waveLines = true;
        s.sparkles = 3;
        break;
    case 3:   // chin in hand, question bubble
        s.handR = QPointF(186, 111);
        s.eyes = Eyes::LookUp;
        s.mouth = Mouth::Flat;
        s.bubble = Bubble::Question;
        s.glow = 0.25;
        break;
    case 4:   // hands over the ball, concentrating
        s.handL = QPointF(132, 122);
        s.handR = QPointF(208, 122);
        s.eyes = Eyes::Closed;
        s.mouth = Mouth::Small;
        s.glow = 0.45;
        s.swirl = true;
        break;
    case 5:   // deep in thought, digits forming
        s.handL = QPointF(132, 122);
        s.handR = QPointF(208, 122);
        s.eyes = Eyes::Closed;
        s.mouth = Mouth::Flat;
        s.glow = 0.6;
        s.swirl = true;
        s.sweat = true;
        s.bubble = Bubble::Digits;
        break;
    case 6:   // something appears in the ball
        s.handL = QPointF(138, 132);
        s.handR = QPointF(202, 132);
        s.eyes = Eyes::Wide;
        s.mouth = Mouth::Small;
        s.glow = 0.75;
        s.mark = Mark::Bang;
        break;
    case 7:   // the ball lights up
        s.handL = QPointF(132, 122);
        s.handR = QPointF(208, 122);
        s.eyes = Eyes::Wide;
        s.mouth = Mouth::Open;
        s.glow = 0.9;
        s.rays = 0.35;
        s.mark = Mark::DoubleBang;
        s.sparkles = 4;
        break;
    case 8:   // rays
        s.handL = QPointF(126, 104);
        s.handR = QPointF(214, 104);
        s.eyes = Eyes::Wide;
        s.mouth = Mouth::Open;
        s.glow = 1.0;
        s.rays = 0.7;
        s.sparkles = 8;
        break;
    case 9:   // flash
        s.handL = QPointF(122, 86);
        s.handR = QPointF(218, 86);
        s.eyes = Eyes::Happy;
        s.mouth = Mouth::Open;
        s.glow = 1.0;
        s.rays = 1.0;
        s.flash = true;
        s.sparkles = 12;
        // Lift goes 3, 5 and then 2 over frames 9–11, giving a small hop that settles in the last
        // pose.
        s.lift = 3;
        break;
    case 10:  // digits fly out
        s.handL = QPointF(120, 74);
        s.handR = QPointF(220, 74);
        s.eyes = Eyes::Happy;
        s.mouth = Mouth::Grin;
        s.glow = 1.0;
        s.rays = 0.6;
        s.sparkles = 10;
        s.digitsOut = 4;
        s.lift = 5;
        break;
    case 11:  // got it!
    default:
        s.handL = QPointF(120, 72);
        s.handR = QPointF(220, 72);
        s.eyes = Eyes::Happy;
        s.mouth = Mouth::Grin;
        s.glow = 0.9;
        s.rays = 0.4;
        s.sparkles = 6;
        s.digitsOut = 4;
        s.shout = true;
        s.confetti = true;
        s.lift = 2;
        break;
    }
    return s;
}

}  // namespace

QImage HumanFrame(int frame)
{
    // A frame outside 0–11 gives a blank picture of the usual 386×210 size.
    if (frame < 0 || frame > 11) return NewImage(386, 210);
    // Each frame gets its own sparkle seed: frame 0 uses 0x51A7, and each later frame adds another
    // 977.
    return Render(PoseOf(frame), 0x51A7u + static_cast<std::uint32_t>(frame) * 977u);
}

}  // namespace digitrove::art
