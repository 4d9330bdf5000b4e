// digitrove-artsheet: renders every picture of the art library onto contact
// sheets (PNG) for review, together with mock-ups of the screens that place
// the pictures where the screens show them.
//
//   digitrove-artsheet OUTPUT_DIR
//
// Writes OUTPUT_DIR/artsheet-screens.png, artsheet-figure.png,
// artsheet-parts.png and artsheet-reels.png. Runs headless with
// QT_QPA_PLATFORM=offscreen.

#include "Artwork.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <vector>

using namespace digitrove::art;

namespace {

// One cell of a sheet: the picture, its caption text and the size it is drawn at. A negative width
// marks a row break instead of a picture.
struct Item {
    QString label;
    QImage image;
    QSize shown;   // drawn size (stretched when it differs from the image)
};

// Lays labelled pictures out in rows of at most `width` pixels.
class Sheet {
public:
    // width is the full sheet width in pixels, margins included; the height follows from the items
    // when Render runs.
    Sheet(QString title, int width) : title_(std::move(title)), width_(width) {}

    // A default QSize is invalid, so leaving out shown draws the picture at its own size. Passing
    // a size stretches the picture into that box, e.g. QSize(129, 105).
    void Add(const QString& label, const QImage& image, QSize shown = {})
    {
        items_.push_back({label, image, shown.isValid() ? shown : image.size()});
    }
    // Adds an item with a negative size, which Render treats as the start of a new row, so the
    // next picture goes to the left margin even if the current row has room.
    void Break() { items_.push_back({QString(), QImage(), QSize(-1, -1)}); }

    // Works in two passes. First, each item gets a position row by row, and the row heights give
    // the image height. Then the image is created at that height and the title, checkerboards,
    // pictures and captions are painted.
    QImage Render() const
    {
        const int margin = 16;
        const int gap = 14;
        const int labelH = 16;
        struct Placed {
            const Item* item;
            QPoint at;
        };
        std::vector<Placed> placed;
        const QFontMetrics labelMetrics(LabelFont());
        int x = margin;
        // The first row starts 30 pixels below the top margin, leaving room for the title, whose
        // baseline is at margin + 16.
        int y = margin + 30;
        int rowH = 0;
        for (const Item& it : items_) {
            if (it.shown.width() < 0) {
                x = margin;
                y += rowH + gap;
                rowH = 0;
                continue;
            }
            // A cell is as wide as the drawn picture or its caption plus 4 pixels, whichever is
            // larger, so a long caption under a narrow picture does not run into the next cell.
            const int w = std::max(it.shown.width(), labelMetrics.horizontalAdvance(LabelOf(it)) + 4);
            // Wraps when the cell would cross the right margin, but never at the start of a row,
            // so an item wider than the sheet still gets placed on a row of its own. For example,
            // with width 1240, x = 630 and w = 600: 1230 > 1224, so the item moves to x = 16 one
            // row lower.
            if (x + w > width_ - margin && x > margin) {
                x = margin;
                y += rowH + gap;
                rowH = 0;
            }
            placed.push_back({&it, QPoint(x, y)});
            x += w + gap;
            // A row is as tall as its tallest picture plus the 16-pixel caption band.
            rowH = std::max(rowH, it.shown.height() + labelH);
        }
        // After the loop, y is the top of the last row. A sheet with no items comes out 16 + 30 +
        // 16 = 62 pixels tall.
        const int height = y + rowH + margin;
        QImage out(width_, height, QImage::Format_ARGB32_Premultiplied);
        out.fill(QColor(0xFA, 0xFA, 0xFA));
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QFont tf(QStringLiteral("DejaVu Sans"));
        tf.setPixelSize(18);
        tf.setBold(true);
        p.setFont(tf);
        p.setPen(QColor(0x30, 0x30, 0x40));
        p.drawText(QPoint(margin, margin + 16), title_);
        p.setFont(LabelFont());
        for (const Placed& pl : placed) {
            const Item& it = *pl.item;
            const QRect box(pl.at, it.shown);
            // Checkerboard so transparency is visible.
            const int cell = 8;
            // Cells of 8 pixels alternate by the parity of column plus row index. The last cell in
            // each direction is cut to what is left; a 73-pixel-wide box, for example, ends with a
            // 1-pixel column at cx = 72.
            for (int cy = 0; cy < box.height(); cy += cell)
                for (int cx = 0; cx < box.width(); cx += cell) {
                    const bool dark = ((cx / cell) + (cy / cell)) % 2 == 1;
                    p.fillRect(QRect(box.left() + cx, box.top() + cy, std::min(cell, box.width() - cx),
                                     std::min(cell, box.height() - cy)),
                               dark ? QColor(0xE4, 0xE4, 0xE8) : QColor(0xF6, 0xF6, 0xF8));
                }
            p.drawImage(box, it.image);
            p.setPen(QColor(0x50, 0x50, 0x60));
            // QRect::bottom is the last pixel row (top + height - 1), so the baseline lands at top
            // + height + 12, inside the 16-pixel caption band counted into the row height.
            p.drawText(QPoint(box.left(), box.bottom() + 13), LabelOf(it));
        }
        return out;
    }

private:
    static QFont LabelFont()
    {
        QFont lf(QStringLiteral("DejaVu Sans"));
        lf.setPixelSize(11);
        return lf;
    }
    // The caption shows the picture's own pixel size even when it is drawn stretched, so stretched
    // entries and native ones can be told apart.
    static QString LabelOf(const Item& it)
    {
        return QStringLiteral("%1  %2×%3").arg(it.label).arg(it.image.width()).arg(it.image.height());
    }

    QString title_;
    int width_;
    std::vector<Item> items_;
};

// Draws at the picture's own size with its top-left corner at (x, y); the mock-ups use it for
// every picture they don't stretch.
void Put(QPainter& p, int x, int y, const QImage& img) { p.drawImage(QPoint(x, y), img); }

// Paints the banner and the four menu areas onto the menu background at fixed pixel positions.
QImage MenuMock()
{
    QImage img = MenuBackground();
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Put(p, 72, 8, Banner());
    Put(p, 72, 104, MenuArea(0));
    Put(p, 392, 112, MenuArea(1));
    Put(p, 64, 288, MenuArea(2));
    Put(p, 392, 276, MenuArea(3));
    return img;
}

// Draws the title picture chosen by titleScreen, then the switch and logo at fixed spots. Game 3
// picks Switch2 and the NUMBERS3 logo; any other value picks Switch1 and the NUMBERS4 logo.
void Header(QPainter& p, int titleScreen, int game, QPoint titleAt)
{
    Put(p, titleAt.x(), titleAt.y(), ScreenTitle(titleScreen));
    Put(p, 432, 8, game == 3 ? Switch2() : Switch1());
    Put(p, 472, 18, game == 3 ? Numbers3Logo() : Numbers4Logo());
}

// Without numbers, shows the idle or thinking notice with figure frame figureFrame. With numbers,
// draws ten result rows in two columns of five, with three digits per row for game 3 and four
// otherwise. Both end in the same bottom bar of arrows, texts and buttons.
QImage PredictionMock(bool idle, int figureFrame, bool numbers, int game)
{
    QImage img = ScreenBackground();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Header(p, 0, game, QPoint(16, 12));
    Put(p, 262, 28, NoticePicture(Notice::NotRegistered));
    if (!numbers) {
        if (idle) Put(p, 168, 104, NoticePicture(Notice::PressPredict));
        else Put(p, 224, 104, NoticePicture(Notice::Thinking));
        Put(p, 112, 152, HumanFrame(figureFrame));
    } else {
        // Fixed sample rows; game 3 uses only the first three digits of each.
        const int digits[10][4] = {{1, 4, 7, 2}, {3, 9, 0, 5}, {8, 8, 1, 6}, {2, 5, 3, 0}, {6, 0, 9, 4},
                                   {7, 1, 2, 8}, {0, 3, 6, 9}, {4, 7, 5, 1}, {9, 2, 8, 3}, {5, 6, 4, 7}};
        const int rowW = game == 3 ? 225 : 293;
        for (int i = 0; i < 10; ++i) {
            // Rows 0-4 go to the left column and rows 5-9 to the right; for example, i = 7 gives
            // col 1 and top 120 + 48 * 2 = 216, at left 363 for game 3 or 327 for game 4.
            const int col = i / 5;
            const int left = game == 3 ? (col == 0 ? 56 : 363) : (col == 0 ? 20 : 327);
            const int top = 120 + 48 * (i % 5);
            p.fillRect(QRect(left, top, rowW, 41), Qt::white);
            for (int j = 0; j < (game == 3 ? 3 : 4); ++j) {
                // Cells are 73 pixels wide at a 72-pixel step, so neighbours overlap by one pixel
                // and share a border line.
                const QRect r(left + 72 * j, top, 73, 41);
                p.drawImage(r, ResultDigit(digits[i][j]));   // stretched, as an image list picture would be
                p.setPen(QColor(0x40, 0x40, 0x40));
                p.setBrush(Qt::NoBrush);
                // Shrinking by one pixel keeps the outline within the 73×41 pixels of r.
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
        }
    }
    Put(p, 16, 376, ButtonPicture(Button::ArrowLeft));
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(QColor(0x2B, 0x31, 0x50));
    p.drawText(QRect(80, 376, 121, 25), Qt::AlignCenter, QStringLiteral("第1000回"));
    p.drawText(QRect(80, 400, 121, 25), Qt::AlignCenter, QStringLiteral("1997/02/11"));
    Put(p, 200, 376, ButtonPicture(Button::ArrowRight));
    // The print button appears only in the numbers view.
    if (numbers) Put(p, 264, 366, ButtonPicture(Button::Print));
    Put(p, 384, 366, ButtonPicture(Button::Predict));
    Put(p, 504, 366, ButtonPicture(Button::Return));
    return img;
}

// Stretches the table panel for the given game to 577×249 at (24, 112), draws grid lines and
// headings over it, then puts five buttons in a row.
QImage ResultsMock(int game)
{
    QImage img = ScreenBackground();
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Header(p, 3, game, QPoint(16, 12));
    p.drawImage(QRect(24, 112, 577, 249), TablePanel(game));
    // Cell borders and a few texts, roughly as the table screen lays them out.
    p.setPen(QColor(0x70, 0x70, 0x80));
    // Column boundaries, as offsets from the panel's left edge at x = 24. Both sets end at 577,
    // the panel width; game 3 has one column more.
    const int xs3[] = {0, 48, 136, 192, 272, 352, 432, 504, 577};
    const int xs4[] = {0, 48, 136, 192, 296, 384, 488, 577};
    const int* xs = game == 3 ? xs3 : xs4;
    // n matches the element count of the chosen array: nine offsets for game 3, eight otherwise.
    const int n = game == 3 ? 9 : 8;
    for (int i = 0; i < n; ++i) p.drawLine(24 + xs[i], 112, 24 + xs[i], 361);
    // The head band is 88 pixels tall (y 112 to 200). Below it, five rows of 32 pixels end at y =
    // 360, just above the panel bottom at 361.
    p.drawLine(24, 112 + 88, 601, 112 + 88);
    for (int r = 0; r < 5; ++r) p.drawLine(24, 112 + 88 + 32 * r + 32, 601, 112 + 88 + 32 * r + 32);
    // Splits the head band at y = 144, from x = 216 rightward, under the heading drawn next.
    p.drawLine(24 + 192, 112 + 32, 601, 112 + 32);
    QFont hf(QStringLiteral("IPAGothic"));
    hf.setPixelSize(18);
    p.setFont(hf);
    p.setPen(QColor(0x10, 0x10, 0x10));
    p.drawText(QRect(24 + 192, 112, 385, 33), Qt::AlignCenter, QStringLiteral("当 選 金 額"));
    p.drawText(QRect(24, 112, 48, 88), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("回数"));
    p.drawText(QRect(24 + 136, 112, 56, 88), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("当選 数字"));
    // Fills the third body row (y 264 to 296) in red.
    p.fillRect(QRect(24, 112 + 88 + 64, 577, 33), QColor(255, 0, 0));
    int x = 24;
    // Buttons start at x = 24 and step 120 pixels, so the fifth sits at 504.
    for (Button b : {Button::Add, Button::Update, Button::Delete, Button::Print, Button::Return}) {
        Put(p, x, 366, ButtonPicture(b));
        x += 120;
    }
    return img;
}

// page selects the graph title and mode selects the range picture; the header always uses game 3.
QImage GraphMock(int page, int mode)
{
    QImage img = ScreenBackground();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Header(p, 2, 3, QPoint(16, 12));
    Put(p, 16, 104, ButtonPicture(Button::ArrowLeft));
    Put(p, 112, 112, GraphTitle(page));
    Put(p, 552, 104, ButtonPicture(Button::ArrowRight));
    // Stand-in chart.
    p.fillRect(QRect(16, 144, 601, 223), Qt::white);
    p.setPen(QColor(0xA0, 0xA0, 0xB0));
    p.drawRect(QRect(16, 144, 600, 222));
    for (int i = 0; i < 10; ++i) {
        // Heights stay within 40-159 through the step 37 mod 120; for example, i = 4 gives 40 +
        // 148 % 120 = 68, a bar from y 272 to 340. All bars stand on y = 340.
        const int h = 40 + (i * 37) % 120;
        p.fillRect(QRect(60 + i * 54, 340 - h, 30, h), QColor(0x36, 0x86, 0xE6));
    }
    Put(p, 16, 384, ButtonPicture(Button::ArrowLeft));
    Put(p, 128, 388, RangePicture(mode));
    Put(p, 312, 384, ButtonPicture(Button::ArrowRight));
    Put(p, 376, 366, ButtonPicture(Button::Print));
    Put(p, 496, 366, ButtonPicture(Button::Return));
    return img;
}

// For game 4, all four reels are drawn, each stretched to 153 pixels wide. For any other game,
// reel 0 is skipped and reels 1-3 keep their own width. With stopped set, each drawn reel also
// gets its digit, stretched to 129×105. Every drawn reel gets a stop button.
QImage DrawingMock(int game, int frame, bool stopped)
{
    QImage img = ScreenBackground();
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Header(p, 1, game, QPoint(20, 15));
    const bool four = game == 4;
    const int lefts3[] = {0, 32, 236, 440};
    const int lefts4[] = {13, 165, 317, 468};
    for (int r = four ? 0 : 1; r < 4; ++r) {
        const int left = four ? lefts4[r] : lefts3[r];
        const QImage reel = ReelFrame(r, frame);
        const int w = four ? 153 : reel.width();
        p.drawImage(QRect(left, 112, w, reel.height()), reel);
        if (stopped) {
            const QRect res(left + (four ? 12 : 15), 160, 129, 105);
            // ReelDigit takes the frame first and the reel second, the opposite order from
            // ReelFrame.
            p.drawImage(res, ResultDigit(ReelDigit(frame, r)));
            p.setPen(QColor(0x20, 0x20, 0x30));
            p.setBrush(Qt::NoBrush);
            p.drawRect(res.adjusted(0, 0, -1, -1));
        }
        Put(p, left + (four ? 19 : 22), 280, ButtonPicture(Button::Stop));
    }
    Put(p, 32, 360, ButtonPicture(Button::Start));
    Put(p, 496, 366, ButtonPicture(Button::Return));
    return img;
}

// Draws seven caption cells at a 32-pixel pitch, each 33 tall so neighbours share a border, each
// with a white field to its right, then the register and return buttons.
QImage EntryMock()
{
    QImage img = EntryBackground();
    QPainter p(&img);
    const QStringList caps{QStringLiteral("回数・抽選年月日"), QStringLiteral("当選数字"), QStringLiteral("ストレート"),
                           QStringLiteral("ボックス"),         QStringLiteral("セットストレート"), QStringLiteral("セットボックス"),
                           QStringLiteral("ミニ")};
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(20);
    p.setFont(f);
    for (int i = 0; i < 7; ++i) {
        const QRect c(16, 40 + 32 * i, 201, 33);
        p.fillRect(c, QColor(0xC0, 0xFF, 0xFF));
        p.setPen(Qt::black);
        p.drawRect(c.adjusted(0, 0, -1, -1));
        // The 4-pixel left inset keeps the caption off the cell border.
        p.drawText(c.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caps[i]);
        p.fillRect(QRect(216, 40 + 32 * i, 305, 33), Qt::white);
        p.drawRect(QRect(216, 40 + 32 * i, 304, 32));
    }
    Put(p, 16, 267, ButtonPicture(Button::Register));
    Put(p, 400, 266, ButtonPicture(Button::Return));
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    // The application object has to exist before fonts are used and text is painted, even on the
    // offscreen platform.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: digitrove-artsheet OUTPUT_DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates any missing parent folders.
    QDir().mkpath(dir);
    bool ok = true;
    // Renders and writes one sheet. A failure is printed and remembered, but the remaining sheets
    // are still written.
    auto save = [&](const Sheet& sheet, const QString& name) {
        const QString path = dir + QLatin1Char('/') + name;
        if (!sheet.Render().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ok = false;
        } else {
            std::printf("%s\n", qPrintable(path));
        }
    };

    Sheet screens(QStringLiteral("Screens (mock-ups, pictures at their screen positions)"), 1340);
    screens.Add(QStringLiteral("main menu"), MenuMock());
    screens.Add(QStringLiteral("splash"), Splash());
    screens.Break();
    screens.Add(QStringLiteral("prediction, idle"), PredictionMock(true, 0, false, 3));
    screens.Add(QStringLiteral("prediction, thinking"), PredictionMock(false, 3, false, 3));
    screens.Break();
    screens.Add(QStringLiteral("prediction, NUMBERS3 numbers"), PredictionMock(false, 0, true, 3));
    screens.Add(QStringLiteral("prediction, NUMBERS4 numbers"), PredictionMock(false, 0, true, 4));
    screens.Break();
    screens.Add(QStringLiteral("drawing, NUMBERS3 spinning"), DrawingMock(3, 4, false));
    screens.Add(QStringLiteral("drawing, NUMBERS4 stopped"), DrawingMock(4, 2, true));
    screens.Break();
    screens.Add(QStringLiteral("results, NUMBERS3"), ResultsMock(3));
    screens.Add(QStringLiteral("graphs"), GraphMock(3, 0));
    screens.Break();
    screens.Add(QStringLiteral("result entry"), EntryMock());
    screens.Add(QStringLiteral("results, NUMBERS4"), ResultsMock(4));
    save(screens, QStringLiteral("artsheet-screens.png"));

    Sheet figure(QStringLiteral("Prediction figure: frames 0-11 (pictures 1-12)"), 1240);
    // The first row shows each frame at its native size; the second stretches each to 193×105, and
    // the captions still show the native size.
    for (int f = 0; f < 12; ++f) figure.Add(QStringLiteral("HumanFrame(%1)").arg(f), HumanFrame(f));
    figure.Break();
    for (int f = 0; f < 12; ++f)
        figure.Add(QStringLiteral("%1 at 1/2").arg(f), HumanFrame(f), QSize(193, 105));
    save(figure, QStringLiteral("artsheet-figure.png"));

    Sheet parts(QStringLiteral("Parts"), 1240);
    parts.Add(QStringLiteral("Banner"), Banner());
    parts.Add(QStringLiteral("AppIcon"), AppIcon());
    for (int a = 0; a < 4; ++a) parts.Add(QStringLiteral("MenuArea(%1)").arg(a), MenuArea(a));
    parts.Break();
    for (int s = 0; s < 4; ++s) parts.Add(QStringLiteral("ScreenTitle(%1)").arg(s), ScreenTitle(s));
    parts.Break();
    parts.Add(QStringLiteral("Numbers3Logo"), Numbers3Logo());
    parts.Add(QStringLiteral("Numbers4Logo"), Numbers4Logo());
    parts.Add(QStringLiteral("Switch2 (N3)"), Switch2());
    parts.Add(QStringLiteral("Switch1 (N4)"), Switch1());
    parts.Add(QStringLiteral("NotRegistered"), NoticePicture(Notice::NotRegistered));
    parts.Add(QStringLiteral("PressPredict"), NoticePicture(Notice::PressPredict));
    parts.Add(QStringLiteral("Thinking"), NoticePicture(Notice::Thinking));
    parts.Break();
    // Pairs each button with the caption printed under it.
    const std::pair<Button, const char*> buttons[] = {
        {Button::Predict, "Predict"}, {Button::Print, "Print"},       {Button::Return, "Return"},
        {Button::Add, "Add"},         {Button::Update, "Update"},     {Button::Delete, "Delete"},
        {Button::Register, "Register"}, {Button::Cancel, "Cancel"},   {Button::Close, "Close"},
        {Button::Stop, "Stop"},       {Button::ArrowLeft, "Left"},    {Button::ArrowRight, "Right"},
        {Button::ArrowUp, "Up"},      {Button::ArrowDown, "Down"},    {Button::Start, "Start"},
    };
    for (const auto& [b, name] : buttons) parts.Add(QString::fromLatin1(name), ButtonPicture(b));
    parts.Break();
    for (int g = 0; g < 6; ++g) parts.Add(QStringLiteral("GraphTitle(%1)").arg(g), GraphTitle(g));
    parts.Break();
    for (int m = 0; m < 6; ++m) parts.Add(QStringLiteral("RangePicture(%1)").arg(m), RangePicture(m));
    parts.Break();
    for (int d = 0; d < 10; ++d) parts.Add(QStringLiteral("ResultDigit(%1)").arg(d), ResultDigit(d));
    parts.Break();
    // Three ways of getting a digit at a given size: stretched to 129×105, stretched to 73×41 (as
    // the screens do), and, in the loop after, requested at 73×41 directly, so the results can be
    // compared side by side.
    for (int d = 0; d < 10; ++d) parts.Add(QStringLiteral("%1 → 129×105").arg(d), ResultDigit(d), QSize(129, 105));
    parts.Break();
    for (int d = 0; d < 10; ++d) parts.Add(QStringLiteral("%1 → 73×41").arg(d), ResultDigit(d), QSize(73, 41));
    for (int d = 0; d < 10; ++d) parts.Add(QStringLiteral("%1 crisp 73×41").arg(d), ResultDigit(d, QSize(73, 41)));
    parts.Break();
    parts.Add(QStringLiteral("TablePanel(3)"), TablePanel(3));
    parts.Add(QStringLiteral("TablePanel(4)"), TablePanel(4));
    save(parts, QStringLiteral("artsheet-parts.png"));

    // One row per reel 0-3 with frames 1-10; each caption adds the digit ReelDigit gives for that
    // frame and reel.
    Sheet reels(QStringLiteral("Reels: ReelFrame(reel, frame), frames 1-10"), 1760);
    for (int r = 0; r < 4; ++r) {
        for (int f = 1; f <= 10; ++f)
            reels.Add(QStringLiteral("r%1 f%2 = %3").arg(r).arg(f).arg(ReelDigit(f, r)), ReelFrame(r, f));
        reels.Break();
    }
    save(reels, QStringLiteral("artsheet-reels.png"));

    Sheet backgrounds(QStringLiteral("Backgrounds"), 1340);
    backgrounds.Add(QStringLiteral("MenuBackground"), MenuBackground());
    backgrounds.Add(QStringLiteral("ScreenBackground"), ScreenBackground());
    backgrounds.Break();
    backgrounds.Add(QStringLiteral("EntryBackground"), EntryBackground());
    backgrounds.Add(QStringLiteral("DialogBackground(386×233)"), DialogBackground(QSize(386, 233)));
    save(backgrounds, QStringLiteral("artsheet-backgrounds.png"));
    // Exits with 0 only if every sheet was written.
    return ok ? 0 : 1;
}
