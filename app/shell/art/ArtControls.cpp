// Picture buttons, arrows, game logos and switch, the prediction screen's
// notices, and the graph screen's page titles and range pictures.

#include "ArtKit.h"
#include "Artwork.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <array>

namespace digitrove::art {

using namespace kit;

namespace {

struct ButtonLook {
    QSize size;
    QString caption;
    QColor base;
    Icon icon;
    bool hasIcon;
};

// Maps each button to the look that every picture builder here and ButtonSize read, so the size
// given here is also the size of the image the picture is drawn into. The nine standard buttons
// share 116×69, Start is 339×75, Stop is 114×64 and the four arrows are 65×45 with no caption.
ButtonLook LookOf(Button b)
{
    const QSize kStd(116, 69);
    switch (b) {
    case Button::Predict: return {kStd, QStringLiteral("予想"), pal::kViolet, Icon::Crystal, true};
    case Button::Print: return {kStd, QStringLiteral("印刷"), pal::kBlue, Icon::Printer, true};
    case Button::Return: return {kStd, QStringLiteral("戻る"), pal::kSlate, Icon::Back, true};
    case Button::Add: return {kStd, QStringLiteral("追加"), pal::kGreen, Icon::Plus, true};
    case Button::Update: return {kStd, QStringLiteral("修正"), pal::kAmber, Icon::Pencil, true};
    case Button::Delete: return {kStd, QStringLiteral("削除"), pal::kRed, Icon::Trash, true};
    case Button::Register: return {kStd, QStringLiteral("登録"), pal::kGreen, Icon::Check, true};
    case Button::Cancel: return {kStd, QStringLiteral("中止"), pal::kRed, Icon::Cross, true};
    case Button::Close: return {kStd, QStringLiteral("閉じる"), pal::kSlate, Icon::Door, true};
    case Button::Start: return {QSize(339, 75), QStringLiteral("スタート"), pal::kOrange, Icon::Play, true};
    case Button::Stop: return {QSize(114, 64), QStringLiteral("ストップ"), pal::kRed, Icon::StopSquare, false};
    case Button::ArrowLeft:
    case Button::ArrowRight:
    case Button::ArrowUp:
    case Button::ArrowDown: return {QSize(65, 45), QString(), pal::kIndigo, Icon::Play, false};
    }
    // Reached only for a value that matches none of the cases above; it gives a blank-captioned
    // slate look at the standard size.
    return {kStd, QString(), pal::kSlate, Icon::Play, false};
}

// The caption is white, with its outline and soft shadow taken as shades of the button's own
// colour (−0.45 and −0.7), so the same style works on every base colour in LookOf.
TextStyle CaptionStyle(const QColor& base)
{
    TextStyle st;
    st.fill = Qt::white;
    st.outline = Shade(base, -0.45);
    st.outlineWidth = 3.0;
    st.weight = 0.9;
    st.shadow = WithAlpha(Shade(base, -0.7), 110);
    st.shadowOffset = QPointF(0, 1.5);
    st.shadowBlur = 2;
    return st;
}

// A white disc holding the icon, the left end of a standard button.
void IconDisc(QPainter& p, QPointF c, double r, Icon icon, const QColor& base)
{
    // The shadow is laid down before the disc so the disc covers it. Pen and brush changes stay
    // inside save/restore so they do not leak into the icon or caption drawn next.
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    SoftShadow(p, disc, QPointF(0, 1.0), 2, WithAlpha(Shade(base, -0.7), 120));
    p.save();
    // The gradient centre sits up and to the left of the disc's centre, which puts the highlight
    // in the upper-left part of the disc.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.4), r * 1.4);
    g.setColorAt(0.0, Qt::white);
    g.setColorAt(1.0, QColor(0xEE, 0xF0, 0xF8));
    p.setPen(QPen(Shade(base, -0.3), 1.0));
    p.setBrush(g);
    p.drawPath(disc);
    p.restore();
    // The icon box is 1.22 times the radius. For a standard button (r = 17) that is a 20.74-pixel
    // square centred on the disc.
    const double s = r * 1.22;
    DrawIcon(p, icon, QRectF(c.x() - s / 2, c.y() - s / 2, s, s), Shade(base, -0.12));
}

QImage ArrowButton(Button b)
{
    const ButtonLook look = LookOf(b);
    // The body is 59×38 at (3, 2) inside the 65×45 image, which leaves a margin at the right and
    // bottom for the shadow.
    QImage img = NewImage(look.size.width(), look.size.height());
    QPainter p(&img);
    Prepare(p);
    const QRectF body(3, 2, 59, 38);
    GlossyBody(p, body, 13, look.base);

    // Chevron pointing in the button's direction; drawn pointing right, then turned.
    double angle = 0;
    // The chevron is built pointing right, so ArrowRight keeps 0°. With y pointing down in Qt,
    // −90° turns it to point up and 90° turns it to point down.
    if (b == Button::ArrowLeft) angle = 180;
    else if (b == Button::ArrowUp) angle = -90;
    else if (b == Button::ArrowDown) angle = 90;
    const QPointF c = body.center();
    QPainterPath tri;
    // The tip is at (9, 0) and the base at x = −7, all around the local origin, so the rotation
    // below turns the chevron about that origin.
    tri.moveTo(-7, -11);
    tri.lineTo(9, 0);
    tri.lineTo(-7, 11);
    tri.closeSubpath();
    QTransform t;
    // The transform rotates first and then moves the chevron to the body's centre. Left and right
    // arrows are moved a further pixel in the direction they point.
    t.translate(c.x() + (b == Button::ArrowLeft ? -1 : (b == Button::ArrowRight ? 1 : 0)), c.y());
    t.rotate(angle);
    const QPainterPath placed = t.map(tri);
    SoftShadow(p, placed, QPointF(0, 1.2), 2, WithAlpha(Shade(look.base, -0.7), 150));
    // The 3-pixel white pen with round joins rounds the chevron's corners and grows it by 1.5
    // pixels on every side.
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(placed);
    return img;
}

QImage StandardButton(Button b)
{
    const ButtonLook look = LookOf(b);
    QImage img = NewImage(look.size.width(), look.size.height());
    QPainter p(&img);
    Prepare(p);
    // The disc centre is at x = 28 with radius 17, spanning 11 to 45. The caption box starts at x
    // = 50 and is 55 wide, ending 8 pixels inside the body's right edge at 113.
    const QRectF body(3, 2, 110, 62);
    GlossyBody(p, body, 17, look.base);
    IconDisc(p, QPointF(body.left() + 25, body.center().y()), 17, look.icon, look.base);
    DrawText(p, QRectF(body.left() + 47, body.top() + 8, body.width() - 55, body.height() - 16),
             look.caption, JpFont(25), CaptionStyle(look.base));
    return img;
}

QImage StartButton()
{
    const ButtonLook look = LookOf(Button::Start);
    QImage img = NewImage(look.size.width(), look.size.height());
    QPainter p(&img);
    Prepare(p);
    const QRectF body(4, 3, 331, 66);
    GlossyBody(p, body, 33, look.base);
    // A row of light dots along the rim, like a game cabinet's marquee.
    p.setPen(Qt::NoPen);
    // Nine dots spaced 22 apart run from x = 114 to x = 290, 9 pixels above the body's bottom
    // edge. Each fades to transparent at its 3.5 radius.
    for (int i = 0; i < 9; ++i) {
        const double x = body.left() + 110 + i * 22.0;
        QRadialGradient g(QPointF(x, body.bottom() - 9), 3.5);
        g.setColorAt(0, QColor(255, 250, 220, 230));
        g.setColorAt(1, QColor(255, 240, 200, 0));
        p.setBrush(g);
        p.drawEllipse(QPointF(x, body.bottom() - 9), 3.5, 3.5);
    }
    // The Play icon is named directly here; LookOf's icon is not read for Start.
    IconDisc(p, QPointF(body.left() + 35, body.center().y()), 24, Icon::Play, look.base);
    DrawText(p, QRectF(body.left() + 72, body.top() + 10, body.width() - 100, body.height() - 24),
             look.caption, JpFont(36), CaptionStyle(look.base));
    return img;
}

QImage StopButton()
{
    const ButtonLook look = LookOf(Button::Stop);
    QImage img = NewImage(look.size.width(), look.size.height());
    QPainter p(&img);
    Prepare(p);
    // Stop has no icon disc; its caption is centred in the body inset 12 pixels on each side.
    const QRectF body(3, 2, 108, 57);
    GlossyBody(p, body, 28, look.base);
    DrawText(p, QRectF(body.left() + 12, body.top() + 12, body.width() - 24, body.height() - 24),
             look.caption, JpFont(24), CaptionStyle(look.base));
    return img;
}

// A capsule in the game's colour, with the Latin wordmark on the left and the game digit on a
// white disc near the right end.
QImage GameLogo(int game)
{
    QImage img = NewImage(157, 40);
    QPainter p(&img);
    Prepare(p);
    const QColor base = GameColor(game);
    const QRectF body(2, 1.5, 153, 35);
    GlossyBody(p, body, 17.5, base);
    TextStyle st;
    st.fill = Qt::white;
    st.weight = 0.2;
    st.shadow = WithAlpha(Shade(base, -0.7), 120);
    st.shadowOffset = QPointF(0, 1);
    st.shadowBlur = 1;
    DrawText(p, QRectF(body.left() + 13, body.top() + 9, 96, body.height() - 18),
             QStringLiteral("NUMBERS"), LatinCondensed(20), st, Qt::AlignLeft | Qt::AlignVCenter);
    // The game digit on a white disc.
    const QPointF c(body.right() - 20, body.center().y());
    QPainterPath disc;
    disc.addEllipse(c, 14, 14);
    SoftShadow(p, disc, QPointF(0, 1), 2, WithAlpha(Shade(base, -0.7), 130));
    p.setPen(QPen(Shade(base, -0.3), 1));
    p.setBrush(Qt::white);
    p.drawPath(disc);
    TextStyle dst;
    dst.fill = Shade(base, -0.08);
    dst.weight = 0.4;
    // Any game other than 3 shows 4.
    DrawText(p, QRectF(c.x() - 10, c.y() - 10, 20, 20), QString::number(game == 3 ? 3 : 4), LatinFont(22), dst);
    return img;
}

// A vertical switch whose knob sits at the top for game 3 and at the bottom for any other value.
// The number of the other position is printed faintly in the track.
QImage GameSwitch(int game)
{
    QImage img = NewImage(31, 58);
    QPainter p(&img);
    Prepare(p);
    const QRectF track(3.5, 1.5, 24, 54);
    const QPainterPath tp = RoundRect(track, 12);
    SoftShadow(p, tp, QPointF(0, 1.2), 2, QColor(0x20, 0x24, 0x40, 110));
    QLinearGradient tg(track.topLeft(), track.topRight());
    tg.setColorAt(0, QColor(0x39, 0x40, 0x62));
    tg.setColorAt(0.5, QColor(0x4D, 0x55, 0x7A));
    tg.setColorAt(1, QColor(0x39, 0x40, 0x62));
    p.setPen(QPen(QColor(0x22, 0x27, 0x42), 1));
    p.setBrush(tg);
    p.drawPath(tp);

    // The position the knob is not in shows its number faintly in the track.
    const bool three = (game == 3);
    // Both positions lie 12.5 from the track's ends, close to the 12 corner radius, so each centre
    // falls inside a rounded end: y = 14 at the top and y = 43 at the bottom.
    const QPointF top(track.center().x(), track.top() + 12.5);
    const QPointF bottom(track.center().x(), track.bottom() - 12.5);
    TextStyle faint;
    faint.fill = QColor(255, 255, 255, 120);
    const QPointF other = three ? bottom : top;
    // The unused position shows the other game's number at alpha 120.
    DrawText(p, QRectF(other.x() - 6, other.y() - 7, 12, 14), three ? QStringLiteral("4") : QStringLiteral("3"),
             LatinFont(13), faint);

    // Knob.
    const QPointF kc = three ? top : bottom;
    const QColor base = GameColor(game);
    QPainterPath knob;
    knob.addEllipse(kc, 11, 11);
    SoftShadow(p, knob, QPointF(0, 1.5), 2, QColor(0, 0, 0, 140));
    QRadialGradient kg(kc - QPointF(3, 4), 15);
    kg.setColorAt(0, Shade(base, 0.35));
    kg.setColorAt(0.7, base);
    kg.setColorAt(1, Shade(base, -0.2));
    p.setPen(QPen(Shade(base, -0.4), 1));
    p.setBrush(kg);
    p.drawPath(knob);
    TextStyle kst;
    kst.fill = Qt::white;
    kst.outline = Shade(base, -0.45);
    kst.outlineWidth = 2;
    DrawText(p, QRectF(kc.x() - 6.5, kc.y() - 7.5, 13, 15), QString::number(three ? 3 : 4), LatinFont(15), kst);
    return img;
}

// A rounded label: white card, a coloured badge at the left, text in ink.
void LabelPlate(QPainter& p, const QRectF& r, const QColor& accent)
{
    // The radius is half the height, which gives the plate fully round ends. The border is drawn
    // on a rect inset by 0.6, half the 1.2 pen width, so the stroke stays inside r.
    const QPainterPath plate = RoundRect(r, r.height() / 2);
    SoftShadow(p, plate, QPointF(0, 1.2), 2, QColor(0x24, 0x2C, 0x5A, 70));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xF1, 0xF3, 0xFA));
    // The border colour is a mix of the accent and white; LabelPlate itself draws only the card
    // and border.
    p.setPen(QPen(Mix(accent, Qt::white, 0.45), 1.2));
    p.setBrush(g);
    p.drawPath(RoundRect(r.adjusted(0.6, 0.6, -0.6, -0.6), r.height() / 2));
}

}  // namespace

QSize ButtonSize(Button b) { return LookOf(b).size; }

// The default branch covers the nine standard buttons; arrows, Start and Stop each have their own
// builder.
QImage ButtonPicture(Button b)
{
    switch (b) {
    case Button::ArrowLeft:
    case Button::ArrowRight:
    case Button::ArrowUp:
    case Button::ArrowDown: return ArrowButton(b);
    case Button::Start: return StartButton();
    case Button::Stop: return StopButton();
    default: return StandardButton(b);
    }
}

QImage Numbers3Logo() { return GameLogo(3); }
QImage Numbers4Logo() { return GameLogo(4); }
// Switch1 is the switch with its knob on 4, and Switch2 the one with its knob on 3.
QImage Switch1() { return GameSwitch(4); }
QImage Switch2() { return GameSwitch(3); }

QImage NoticePicture(Notice n)
{
    switch (n) {
    case Notice::NotRegistered: {
        QImage img = NewImage(164, 23);
        QPainter p(&img);
        Prepare(p);
        const QRectF body(1, 0.5, 162, 21);
        GlossyBody(p, body, 10.5, pal::kRed, false);
        DrawIcon(p, Icon::Warning, QRectF(body.left() + 5, body.top() + 2.5, 16, 16), Qt::white);
        TextStyle st;
        st.fill = Qt::white;
        st.weight = 0.35;
        DrawText(p, QRectF(body.left() + 24, body.top() + 3.5, body.width() - 30, body.height() - 7),
                 QStringLiteral("未登録の回があります"), JpFont(14), st);
        return img;
    }
    case Notice::PressPredict: {
        QImage img = NewImage(294, 33);
        QPainter p(&img);
        Prepare(p);
        const QRectF r(2, 1.5, 290, 28);
        LabelPlate(p, r, pal::kViolet);
        DrawIcon(p, Icon::Sparkle, QRectF(r.left() + 9, r.top() + 4, 20, 20), pal::kGold);
        TextStyle st;
        st.fill = pal::kInk;
        st.weight = 0.3;
        DrawText(p, QRectF(r.left() + 34, r.top() + 6, r.width() - 46, r.height() - 12),
                 QStringLiteral("「予想」ボタンを押してください"), JpFont(17), st);
        return img;
    }
    case Notice::Thinking: {
        QImage img = NewImage(162, 33);
        QPainter p(&img);
        Prepare(p);
        const QRectF r(2, 1.5, 158, 28);
        GlossyBody(p, r, 14, pal::kViolet);
        TextStyle st;
        st.fill = Qt::white;
        st.weight = 0.4;
        st.shadow = WithAlpha(Shade(pal::kViolet, -0.7), 120);
        st.shadowOffset = QPointF(0, 1);
        st.shadowBlur = 1;
        DrawText(p, QRectF(r.left() + 12, r.top() + 6, r.width() - 24, r.height() - 12),
                 QStringLiteral("ただいま予想中…"), JpFont(17), st);
        return img;
    }
    }
    // A value that matches no notice gives a 1×1 blank image.
    return NewImage(1, 1);
}

QImage GraphTitle(int page)
{
    static const std::array<const char*, 6> kTitles{
        "数字出現数",
        "数字出現数（偶数抽選回のみ）",
        "数字出現数（奇数抽選回のみ）",
        "ゾロ目出現率及びゾロ目の多い数字",
        "縦連動率及び縦連動の多い数字",
        "当選数字の組み合わせトップ１０",
    };
    QImage img = NewImage(438, 31);
    // A page outside 0–5 gives a blank picture of the same 438×31 size.
    if (page < 0 || page > 5) return img;
    QPainter p(&img);
    Prepare(p);
    const QRectF r(2, 1.5, 434, 27);
    const QColor accent = pal::kBlue;
    LabelPlate(p, r, accent);
    // Page badge "n/6".
    const QRectF badge(r.left() + 3, r.top() + 3, 42, r.height() - 6);
    GlossyBody(p, badge, badge.height() / 2, accent, false);
    TextStyle bst;
    bst.fill = Qt::white;
    // The badge counts from one: page 0 shows "1/6".
    DrawText(p, badge.adjusted(6, 5, -6, -5), QStringLiteral("%1/6").arg(page + 1), LatinCondensed(13), bst);
    TextStyle st;
    st.fill = pal::kInk;
    st.weight = 0.45;
    // The title box starts 8 pixels right of the badge and ends 16 pixels inside the plate's right
    // edge.
    DrawText(p, QRectF(badge.right() + 8, r.top() + 5, r.right() - badge.right() - 24, r.height() - 10),
             QString::fromUtf8(kTitles[static_cast<std::size_t>(page)]), JpFont(18), st);
    return img;
}

// Modes 0–4 show the last 10, 20, 30, 40 or 50 draws ((mode + 1) × 10, so mode 2 gives 直近30回).
// Mode 5 shows all draws, and any other mode gives a blank 140×31 picture.
QImage RangePicture(int mode)
{
    QImage img = NewImage(140, 31);
    if (mode < 0 || mode > 5) return img;
    QPainter p(&img);
    Prepare(p);
    const QRectF r(2, 1.5, 136, 27);
    LabelPlate(p, r, pal::kBlue);
    DrawIcon(p, Icon::Calendar, QRectF(r.left() + 8, r.top() + 4, 19, 19), pal::kBlue);
    const QString text = mode == 5 ? QStringLiteral("全抽選回")
                                   : QStringLiteral("直近%1回").arg((mode + 1) * 10);
    TextStyle st;
    st.fill = pal::kInk;
    st.weight = 0.45;
    DrawText(p, QRectF(r.left() + 32, r.top() + 5, r.width() - 42, r.height() - 10), text, JpFont(18), st);
    return img;
}

}  // namespace digitrove::art
