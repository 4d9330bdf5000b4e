#pragma once

// Drawing kit shared by the artwork sources: palette, fonts, text as outlined
// paths, soft shadows, glossy bodies and the small line icons. Internal to the
// art library.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <cstdint>

namespace digitrove::art::kit {

// ---- palette -------------------------------------------------------------

namespace pal {
inline const QColor kInk{0x2B, 0x31, 0x50};        // body text
inline const QColor kInkSoft{0x5A, 0x62, 0x85};    // secondary text
inline const QColor kPaper{0xFF, 0xFF, 0xFF};
inline const QColor kBgTop{0xF5, 0xF7, 0xFD};
inline const QColor kBgBottom{0xDF, 0xE5, 0xF5};
inline const QColor kIndigo{0x4C, 0x5B, 0xD4};     // brand
inline const QColor kIndigoDeep{0x2C, 0x33, 0x8C};
inline const QColor kGold{0xF6, 0xBA, 0x3E};
inline const QColor kGoldDeep{0xC9, 0x84, 0x10};
inline const QColor kCoral{0xF0, 0x64, 0x5C};      // NUMBERS3
inline const QColor kCoralDeep{0xC2, 0x3F, 0x3A};
inline const QColor kTeal{0x17, 0xA3, 0x98};       // NUMBERS4
inline const QColor kTealDeep{0x0B, 0x74, 0x6C};
inline const QColor kGreen{0x3C, 0xB8, 0x73};
inline const QColor kAmber{0xF0, 0x9A, 0x2E};
inline const QColor kRed{0xE5, 0x48, 0x4D};
inline const QColor kBlue{0x36, 0x86, 0xE6};
inline const QColor kSlate{0x6B, 0x79, 0x99};
inline const QColor kViolet{0x86, 0x59, 0xEE};
inline const QColor kOrange{0xFF, 0x84, 0x34};
}  // namespace pal

// Colour of a game: 3 → coral, anything else → teal.
QColor GameColor(int game);
QColor GameColorDeep(int game);

// Each digit 0–9 has its own hue, used on tiles and reels alike.
QColor DigitColor(int digit);

QColor Mix(const QColor& a, const QColor& b, double t);
QColor Shade(const QColor& c, double amount);   // amount < 0 darkens, > 0 lightens
QColor WithAlpha(const QColor& c, int alpha);

// ---- images and painters ---------------------------------------------------

// A transparent ARGB32_Premultiplied image of the logical size, drawn at the
// current pixel ratio (see SetPixelRatio in Artwork.h).
QImage NewImage(int width, int height);

// Antialiasing, smooth transforms, antialiased text.
void Prepare(QPainter& p);

// Separable three-pass box blur (close to a Gaussian) of a premultiplied image.
void Blur(QImage& image, int radius);

// Paints a blurred copy of the path, offset, in the given colour.
void SoftShadow(QPainter& p, const QPainterPath& path, QPointF offset, int blur, const QColor& color);

// Paints a blurred glow around the path (centred, no offset).
void Glow(QPainter& p, const QPainterPath& path, int blur, const QColor& color);

QPainterPath RoundRect(const QRectF& r, double radius);

// ---- fonts and text --------------------------------------------------------

// Japanese text: IPA P Gothic (proportional) or IPA Gothic (fixed), pixel size.
QFont JpFont(double pixelSize, bool proportional = true);
// Latin text and digits: DejaVu Sans, bold by default.
QFont LatinFont(double pixelSize, bool bold = true);
// Condensed Latin (DejaVu Sans Condensed), for tight labels.
QFont LatinCondensed(double pixelSize, bool bold = true);

// Outline of a text placed with its baseline at y = 0 and its origin at x = 0.
QPainterPath TextPath(const QString& text, const QFont& font);

struct TextStyle {
    QColor fill = pal::kInk;
    QColor outline = Qt::transparent;   // drawn beneath the fill
    double outlineWidth = 0.0;          // full stroke width of the outline
    double weight = 0.0;                // extra stroke in the fill colour (faux bold)
    QColor shadow = Qt::transparent;    // soft drop shadow
    QPointF shadowOffset{0.0, 1.5};
    int shadowBlur = 2;
    bool gradient = false;              // fill from `fill` (top) to `fillBottom`
    QColor fillBottom = pal::kInk;
};

// Draws text fitted into the box: shrunk (never grown) to fit the width and
// the height, placed by its ink bounds according to the alignment.
// Returns the ink rectangle that was used.
QRectF DrawText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                const TextStyle& style, Qt::Alignment align = Qt::AlignCenter);

// ---- bodies ----------------------------------------------------------------

// A glossy rounded body in `base` with a soft shadow underneath, darker rim and
// a light top sheen: the common look of buttons, plates and badges.
void GlossyBody(QPainter& p, const QRectF& r, double radius, const QColor& base, bool shadow = true);

// A flat card: white with a soft shadow and a faint rim.
void Card(QPainter& p, const QRectF& r, double radius, const QColor& fill = pal::kPaper,
          int shadowBlur = 6, double shadowAlpha = 0.22);

// Five-pointed star centred at c.
QPainterPath StarPath(QPointF c, double outer, double inner, double rotationDeg = -90.0);

// Four-pointed sparkle centred at c.
QPainterPath SparklePath(QPointF c, double size);

// ---- icons -----------------------------------------------------------------

enum class Icon {
    Crystal, Printer, Back, Plus, Pencil, Trash, Check, Cross, Play, StopSquare,
    Chart, Table, Slot, Door, Calendar, Sparkle, Warning
};

// Draws a rounded line icon filling the square `box`.
void DrawIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& color);

// ---- shared picture parts ----------------------------------------------------

// A digit tile filling `r` (opaque), in the digit's hue; `radius` > 0 rounds it.
void PaintDigitTile(QPainter& p, int digit, const QRectF& r, double radius = 0.0);

// The brand gem (a cut jewel in gold) centred at c, `size` wide.
void PaintGem(QPainter& p, QPointF c, double size);

// A crystal ball of radius r centred at c on a small stand; `glow` 0–1 lights it.
void PaintCrystalBall(QPainter& p, QPointF c, double r, double glow);

// ---- deterministic noise -----------------------------------------------------

// Small fixed-seed generator for decorative scatter; same sequence every run.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    std::uint32_t Next();
    double Unit();                          // [0, 1)
    double Range(double lo, double hi);     // [lo, hi)
    int Int(int lo, int hi);                // [lo, hi]
private:
    std::uint32_t state_;
};

}  // namespace digitrove::art::kit
