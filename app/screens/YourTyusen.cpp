/*
 * Runs a digit slot machine. Timer1 calls AdvanceFrame, which cycles Ridx from 1 to 10 and
 * repaints every reel whose flag is -1. The start button sets the flags and starts the timer. Each
 * stop button freezes one reel, reads its digit from ReelDigitTable at the current Ridx, and shows
 * the matching result picture above it. GamenInit lays the reels out for the current game kind; in
 * NUMBERS3 the thousands reel and its stop button are hidden and never turn. After every state
 * change NameReels refreshes what screen readers report.
 */
#include "YourTyusen.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "Bitmap.h"
#include "Dialogs.h"
#include "PictureButton.h"
#include "ShellContext.h"
#include "art/Artwork.h"

namespace digitrove {
namespace {

// Vertical positions shared by GamenInit for the reels, the result pictures and the stop buttons.
constexpr int kReelTop = 112;
constexpr int kResultTop = 160;
constexpr int kStopTop = 280;

// The digit place of reel 0 to 3.
QString PlaceName(int reel) {
    // Indexed directly, so reel must be 0 to 3.
    static const char* const names[4] = {"千の位", "百の位", "十の位", "一の位"};
    return QString::fromUtf8(names[reel]);
}

}  // namespace

YourTyusen::YourTyusen(QWidget* parent) : MainScreen(parent) {
    setObjectName(QStringLiteral("YourTyusen"));
    // Frame k of each reel: reel 0 advances by 7, reel 1 counts down, reel 2
    // advances by 3, reel 3 counts up.
    for (int k = 1; k <= 10; ++k) {
        // Row 0 stays zero; rows 1 to 10 match the values Ridx takes.
        for (int r = 0; r < 4; ++r) ReelDigitTable[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] = art::ReelDigit(k, r);
    }

    title_ = PlacePicture(this, QStringLiteral("Image1"), QPixmap::fromImage(art::ScreenTitle(1)), 20, 15);
    title_->setAccessibleName(QStringLiteral("マイ抽選"));
    switch_ = new PictureButton(this);
    switch_->setObjectName(QStringLiteral("NumbersKindChange"));
    connect(switch_, &PictureButton::clicked, this, &YourTyusen::NumbersKindChange_Click);
    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("numbersLogo"));

    for (int r = 0; r < 4; ++r) {
        auto* reel = new QLabel(this);
        reel->setObjectName(QStringLiteral("ImageR%1").arg(r));
        reels_[static_cast<std::size_t>(r)] = reel;
        auto* stop = new PictureButton(this);
        stop->setObjectName(QStringLiteral("StopButton%1").arg(r));
        stop->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Stop)));
        // r is captured by value, so each button stops its own reel.
        connect(stop, &PictureButton::clicked, this, [this, r] { StopButton_Click(r); });
        stop->Describe(QStringLiteral("ストップ（%1）").arg(PlaceName(r)), QStringLiteral("%1のリールを止めます").arg(PlaceName(r)));
        stops_[static_cast<std::size_t>(r)] = stop;
    }
    // Result pictures lie above the reels.
    for (int r = 0; r < 4; ++r) {
        auto* result = new QLabel(this);
        result->setObjectName(QStringLiteral("NumberR%1").arg(r));
        result->setScaledContents(true);
        result->setFrameShape(QFrame::Box);
        result->setGeometry(0, 72, 129, 105);
        result->hide();
        results_[static_cast<std::size_t>(r)] = result;
    }
    start_ = new PictureButton(this);
    start_->setObjectName(QStringLiteral("Image2"));
    start_->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Start)));
    start_->setGeometry(32, 360, 339, 75);
    connect(start_, &PictureButton::clicked, this, &YourTyusen::Image2_Click);
    return_ = new PictureButton(this);
    return_->setObjectName(QStringLiteral("ReturnButton"));
    return_->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Return)));
    return_->setGeometry(496, 366, 116, 69);
    connect(return_, &PictureButton::clicked, this, &YourTyusen::ReturnButton_Click);
    start_->Describe(QStringLiteral("スタート"), QStringLiteral("リールを回します"));
    return_->Describe(QStringLiteral("戻る"), QStringLiteral("メニューに戻ります"));
    focus_ = new QLineEdit(this);
    focus_->setObjectName(QStringLiteral("Text1"));
    focus_->setFocusPolicy(Qt::ClickFocus);  // holds the focus, but Tab passes it by
    focus_->setGeometry(-200, -200, 20, 20);  // outside the visible area: holds the keyboard focus

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A precise timer keeps the frame interval close to the requested milliseconds.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &YourTyusen::AdvanceFrame);
    SetTabChain({focus_, switch_, start_, stops_[0], stops_[1], stops_[2], stops_[3], return_});
}

void YourTyusen::NameReels() {
    for (int r = 0; r < 4; ++r) {
        const auto i = static_cast<std::size_t>(r);
        reels_[i]->setAccessibleName(QStringLiteral("%1のリール").arg(PlaceName(r)));
        // The reel is described as turning while its flag is -1, as stopped on a digit while its
        // result picture is visible, and otherwise simply as stopped.
        const int digit = ShownDigit(r);
        reels_[i]->setAccessibleDescription(Flag(r) == -1 ? QStringLiteral("回転中")
                                            : digit >= 0  ? QStringLiteral("%1で止まりました").arg(digit)
                                                          : QStringLiteral("止まっています"));
        results_[i]->setAccessibleName(digit >= 0 ? QStringLiteral("%1 %2").arg(PlaceName(r)).arg(digit) : PlaceName(r));
    }
}

// Returns a reference so callers can write the flag; any reel number other than 0, 1 or 2 maps to
// the ones flag.
int& YourTyusen::Flag(int reel) {
    switch (reel) {
        case 0: return st1000_flag;
        case 1: return st100_flag;
        case 2: return st10_flag;
        default: return st1_flag;
    }
}

bool YourTyusen::AnyTurning() const {
    return st1000_flag == -1 || st100_flag == -1 || st10_flag == -1 || st1_flag == -1;
}

int YourTyusen::ShownDigit(int reel) const {
    // A hidden result reports -1 whatever shown_ still holds.
    return results_[static_cast<std::size_t>(reel)]->isHidden() ? -1 : shown_[static_cast<std::size_t>(reel)];
}

void YourTyusen::Layout() {
    // Entering the screen always resets the game to NUMBERS3 before laying it out.
    Shell().gameKind = kNumbers3;
    GamenInit();
}

void YourTyusen::GamenInit() {
    const bool three = Shell().gameKind == kNumbers3;
    const Bitmap* bitmap = Shell().bitmap;
    ShowGamePictures(switch_, logo_);

    // In the three-reel layout reel 0 is hidden, so its left of 0 is never seen; the four-reel
    // lefts are spaced about 152 pixels apart.
    const int lefts3[4] = {0, 32, 236, 440};
    const int lefts4[4] = {13, 165, 317, 468};
    // Every reel takes its height from the first frame of reel 1, the one reel that is visible in
    // both games.
    const int reelHeight = qRound(bitmap->ImageListR[1].front().deviceIndependentSize().height());
    for (int r = 0; r < 4; ++r) {
        const auto i = static_cast<std::size_t>(r);
        QLabel* reel = reels_[i];
        reel->setPixmap(bitmap->ImageListR[i].front());
        // Only reel 0 (thousands) goes unused, and only in NUMBERS3.
        const bool used = !three || r > 0;
        const int left = three ? lefts3[r] : lefts4[r];
        reel->setScaledContents(!three);
        reel->setGeometry(left, kReelTop, three ? 158 : 153, reelHeight);
        reel->setVisible(used);
        // Stop buttons are inset 22 or 19 pixels from their reel and sized to their own picture.
        stops_[i]->setGeometry(QRect(QPoint(left + (three ? 22 : 19), kStopTop),
                                     stops_[i]->pixmap().deviceIndependentSize().toSize()));
        stops_[i]->setVisible(used);
        results_[i]->move(left + (three ? 15 : 12), kResultTop);
        results_[i]->hide();
        // Hiding the results and resetting shown_ together keeps ShownDigit at -1 until the next
        // stop.
        shown_[i] = -1;
    }
    NameReels();
}

void YourTyusen::ShowFrames() {
    const Bitmap* bitmap = Shell().bitmap;
    for (int r = 0; r < 4; ++r) {
        if (Flag(r) == -1) {
            // Ridx runs from 1 to 10 and the frame lists are indexed from 0, hence Ridx - 1;
            // stopped reels are skipped, so they keep their last frame.
            reels_[static_cast<std::size_t>(r)]->setPixmap(bitmap->ImageListR[static_cast<std::size_t>(r)][Ridx - 1]);
        }
    }
}

void YourTyusen::Image2_Click() {
    // A start while any reel still turns is refused with a beep, and no state changes.
    if (AnyTurning()) {
        Shell().dialogs->Beep();
        return;
    }
    PlaySoundAsync(14);
    for (QLabel* result : results_) result->hide();
    for (int& shown : shown_) shown = -1;
    // The thousands reel turns only in NUMBERS4; in NUMBERS3 its flag stays 0, so AnyTurning
    // ignores it.
    st1000_flag = Shell().gameKind == kNumbers4 ? -1 : 0;
    st100_flag = st10_flag = st1_flag = -1;
    // The reels turn a frame per display refresh or so: far quicker than a
    // hand, each frame one that was really on view, and no core kept busy.
    Ridx = 1;
    ShowFrames();
    Timer1->start(Shell().timing.reelFrameMs);
    NameReels();
}

void YourTyusen::AdvanceFrame() {
    // Once nothing turns, the next tick stops the timer and leaves Ridx unchanged.
    if (!AnyTurning()) {
        Timer1->stop();
        return;
    }
    // Cycles 1..10: 3 becomes 4 and 10 wraps to 1.
    Ridx = Ridx % 10 + 1;
    ShowFrames();
}

void YourTyusen::StopButton_Click(int reel) {
    // With no reel turning the click is silent; a click on a reel that is already stopped still
    // plays the sound before returning.
    if (!AnyTurning()) return;
    PlaySoundAsync(14);
    if (Flag(reel) != -1) return;
    Flag(reel) = 0;
    // The digit belongs to the frame on view at the moment of the click; for example, Ridx 4 on
    // reel 2 reads ReelDigitTable[4][2], which then indexes the result pictures.
    const int digit = ReelDigitTable[static_cast<std::size_t>(Ridx)][static_cast<std::size_t>(reel)];
    QLabel* result = results_[static_cast<std::size_t>(reel)];
    result->setPixmap(Shell().bitmap->ImageListResult[digit]);
    shown_[static_cast<std::size_t>(reel)] = digit;
    result->show();
    // Raised so the result stays above the reel picture it overlaps.
    result->raise();
    // Stopping the last turning reel also stops the timer.
    if (!AnyTurning()) Timer1->stop();
    NameReels();
}

void YourTyusen::StopAll() {
    // Stops every reel without showing any result digit.
    st1000_flag = st100_flag = st10_flag = st1_flag = 0;
    Timer1->stop();
    NameReels();
}

void YourTyusen::NumbersKindChange_Click() {
    PlaySoundAsync(11);
    // GamenInit hides the results for the new layout before StopAll clears the flags, so no reel
    // keeps turning in the old kind's layout.
    Shell().gameKind = Shell().gameKind == kNumbers3 ? kNumbers4 : kNumbers3;
    GamenInit();
    StopAll();
}

void YourTyusen::ReturnButton_Click() { ReturnToMenu(); }

// For each game this switches kind if needed, shoots the idle screen, starts the reels, and halts
// the timer so frames advance only by the calls below. Three frames pass between stops, from the
// ones reel down: reel 3 stops at frame 4, reel 2 at 7 and reel 1 at 10. In NUMBERS3 nothing turns
// after reel 1, so the last round of advances and the stop for reel 0 do nothing.
void YourTyusen::RenderStates(const Shooter& shoot) {
    // Each game idle, then with reels stopped at a few frames.
    for (const GameKind game : {kNumbers3, kNumbers4}) {
        if (Shell().gameKind != game) NumbersKindChange_Click();
        const QString name = game == kNumbers3 ? QStringLiteral("numbers3") : QStringLiteral("numbers4");
        shoot(name, nullptr);
        Image2_Click();
        Timer1->stop();
        for (int r = 3; r >= 0; --r) {
            AdvanceFrame();
            AdvanceFrame();
            AdvanceFrame();
            StopButton_Click(r);
        }
        shoot(name + QStringLiteral("-drawn"), nullptr);
    }
}

// Leaving the screen stops the reels and the timer.
void YourTyusen::Closing() { StopAll(); }

void YourTyusen::changeEvent(QEvent* event) {
    // Each activation gives the keyboard focus back to the off-screen line edit.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) focus_->setFocus();
    MainScreen::changeEvent(event);
}

}  // namespace digitrove
