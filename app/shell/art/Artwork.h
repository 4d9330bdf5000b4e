#pragma once

// The program's pictures, drawn in code with QPainter.
//
// Every function is deterministic: it paints a new image
// (QImage::Format_ARGB32_Premultiplied, transparent outside the drawn shape
// unless noted) and returns the same pixels on every call. Sizes are pixels
// of the screens' layout (a 640 × 458 client area).
//
// Every picture is drawn at PixelRatio(): an image of ratio × its logical size
// in pixels with that device pixel ratio set, so that a window on a screen of
// that ratio shows it pixel for pixel (at QT_SCALE_FACTOR=2 as sharp as text).
// Its deviceIndependentSize() is the logical size given below.
//
// Text is drawn with the IPA Gothic fonts (Japanese) and DejaVu Sans (Latin
// letters and digits); both come from Debian packages (fonts-ipafont-gothic,
// fonts-dejavu-core). A QGuiApplication must exist before any call, as for all
// text drawing with Qt.

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>

namespace digitrove::art {

// The device pixel ratio pictures are drawn at: the one set on this thread,
// or else the highest ratio of the application's screens (1 without one).
double PixelRatio();
// 0 (the screens' own) or the ratio set.
double PixelRatioSetting();
// A ratio of 0 goes back to the screens' own.
void SetPixelRatio(double ratio);

// Draws at `ratio` while it lives, then goes back to the setting before.
class PixelRatioScope {
public:
    explicit PixelRatioScope(double ratio) : before_(PixelRatioSetting()) { SetPixelRatio(ratio); }
    ~PixelRatioScope() { SetPixelRatio(before_); }
    PixelRatioScope(const PixelRatioScope&) = delete;
    PixelRatioScope& operator=(const PixelRatioScope&) = delete;

private:
    double before_;
};

// ---- start-up and main menu -----------------------------------------------------

QImage Splash();                 // splash window background, 300 × 200, opaque
QImage MenuBackground();         // main menu background with the four area cards, 640 × 458, opaque
QImage Banner();                 // main menu title banner, 477 × 57
QImage MenuArea(int area);       // menu area picture: 0 prediction 180 × 148, 1 personal drawing 180 × 140,
                                 // 2 graphs 200 × 120, 3 results table 180 × 158
QImage AppIcon();                // window icon, 64 × 64
void PaintAppIcon(QPainter& p);  // the same icon on any device, in a 64 × 64 box (scale the painter)

// ---- shared by the screens -----------------------------------------------------------

QImage ScreenBackground();       // background of the four main screens, 640 × 458, opaque
QImage DialogBackground(QSize size);   // soft background for the entry screens and dialogs, opaque
QImage EntryBackground();        // result entry screens' background, 541 × 363, opaque
QImage ScreenTitle(int screen);  // screen title: 0 prediction 248 × 56, 1 personal drawing 300 × 56,
                                 // 2 graphs 245 × 50, 3 results table 294 × 54
// A window's title in the look of the screen titles: `screen` (0–3) gives the
// badge's colour and icon (−1: the brand's, for the whole program); `height` pixels high, as wide as the texts need.
QImage WindowTitle(const QString& text, const QString& sub, int screen, int height = 44);
QImage Numbers3Logo();           // NUMBERS3 game logo, 157 × 40
QImage Numbers4Logo();           // NUMBERS4 game logo, 157 × 40
QImage Switch1();                // game switch in its NUMBERS4 position, 31 × 58
QImage Switch2();                // game switch in its NUMBERS3 position, 31 × 58

// ---- digits and reels -------------------------------------------------------------------

QImage ResultDigit(int digit);                 // digit tile 0–9 (ImageListResult), 108 × 76, opaque
QImage ResultDigit(int digit, QSize size);     // the same tile drawn crisp at any size (e.g. 129 × 105, 73 × 41)
int ReelDigit(int frame, int reel);            // digit shown by reel 0–3 at frame 1–10; −1 outside the table
QImage ReelFrame(int reel, int frame);         // reel r (0–3) at frame k (1–10), 158 × 168; strip rolls downwards frame to frame

// ---- prediction screen ------------------------------------------------------------------

QImage HumanFrame(int frame);    // the fortune-teller figure, frames 0–11 (ImageListHuman pictures 1–12), 386 × 210

enum class Notice {
    NotRegistered,   // blinking warning: a draw before the target has no registered result, 164 × 23
    PressPredict,    // idle message (ImageMsgYoso), 294 × 33
    Thinking,        // message while the method runs (ImageMsgYosoT), 162 × 33
};
QImage NoticePicture(Notice n);  // the prediction screen's warning and messages

// ---- graph screen ------------------------------------------------------------------------

QImage GraphTitle(int page);     // page title 0–5 (ImageListTitle), 438 × 31
QImage RangePicture(int mode);   // range mode 0–5 (ImageListKaisu): last 10…50 draws, all draws; 140 × 31

// ---- results table ------------------------------------------------------------------------

QImage TablePanel(int game);     // background of the results panel (3 or 4), 577 × 249, opaque

// ---- buttons ----------------------------------------------------------------------------------

enum class Button {
    Predict,      // 予想 116 × 69
    Print,        // 印刷 116 × 69
    Return,       // 戻る 116 × 69
    Add,          // 追加 116 × 69
    Update,       // 修正 116 × 69
    Delete,       // 削除 116 × 69
    Start,        // スタート 339 × 75
    Stop,         // ストップ 114 × 64 (under each reel)
    ArrowLeft,    // 65 × 45
    ArrowRight,   // 65 × 45
    ArrowUp,      // 65 × 45
    ArrowDown,    // 65 × 45
    Register,     // 登録 116 × 69 (result entry screens)
    Cancel,       // 中止 116 × 69 (download and printing windows)
    Close,        // 閉じる 116 × 69 (news notice)
};
QImage ButtonPicture(Button b);  // a picture button in its resting look
QSize ButtonSize(Button b);      // the size ButtonPicture(b) returns

}  // namespace digitrove::art
