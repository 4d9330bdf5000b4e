/*
 * Builds the prediction screen (ten rows of four digit labels, the target-draw arrows, the
 * buttons) and runs the predict button's show. The prediction itself is computed at once in
 * RunMethod; what follows is a chain of steps in AdvanceRun, woken by the one-shot RunTimer.
 * HumanTimer animates the figure and moves YosoState from thinking to reveal to dropping. DspTimer
 * drops one digit at a time and calls NextDigit when it lands. YosoState is the shared signal: the
 * arrows and the game switch set it to 0, and the next step of a running show sees that and calls
 * FinishRun. RenderStates drives the same code with 1 ms ticks and a fast clock, handing each
 * state to the shooter.
 */
#include "YosoDsp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "CalendarAhead.h"
#include "BackTest.h"
#include "BackTestWindow.h"
#include "Bitmap.h"
#include "Dialogs.h"
#include "GeneratorWindow.h"
#include "TicketBookWindow.h"
#include "HistoryTools.h"
#include "Digits.h"
#include "MainForm.h"
#include "OleDate.h"
#include "PictureButton.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "YosoSelectDialog.h"
#include "art/Artwork.h"

namespace digitrove {
namespace {

constexpr int kHiddenTop = -47;  // 700 twips above the row: out of sight

}  // namespace

// Any method other than 2 or 3, including 0 or an unset method, gets the straight-and-mini suffix.
QString MethodTitleSuffix(int method) {
    switch (method) {
        case 2: return QStringLiteral(" （ボックス ゾロ目以外）");
        case 3: return QStringLiteral(" （ボックス ゾロ目のみ）");
        default: return QStringLiteral(" （ストレート＆ミニ）");
    }
}

YosoDsp::YosoDsp(QWidget* parent) : MainScreen(parent) {
    setObjectName(QStringLiteral("YosoDsp"));
    PlacePicture(this, QStringLiteral("Image1"), QPixmap::fromImage(art::ScreenTitle(0)), 16, 12)
        ->setAccessibleName(QStringLiteral("数字予想"));
    switch_ = new PictureButton(this);
    switch_->setObjectName(QStringLiteral("NumbersKindChange"));
    connect(switch_, &PictureButton::clicked, this, &YosoDsp::NumbersKindChange_Click);
    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("numbersLogo"));
    notrk_ = PlacePicture(this, QStringLiteral("ImageNotrk"), QPixmap::fromImage(art::NoticePicture(art::Notice::NotRegistered)), 262, 28);
    msgYoso_ = PlacePicture(this, QStringLiteral("ImageMsgYoso"), QPixmap::fromImage(art::NoticePicture(art::Notice::PressPredict)), 168, 104);
    msgYosoT_ = PlacePicture(this, QStringLiteral("ImageMsgYosoT"), QPixmap::fromImage(art::NoticePicture(art::Notice::Thinking)), 224, 104);
    notrk_->setAccessibleName(QStringLiteral("未登録の回があります"));
    notrk_->setAccessibleDescription(QStringLiteral("予想する回より前に、当選結果の登録されていない回があります"));
    msgYoso_->setAccessibleName(QStringLiteral("「予想」ボタンを押してください"));
    msgYosoT_->setAccessibleName(QStringLiteral("ただいま予想中…"));
    human_ = new QLabel(this);
    human_->setObjectName(QStringLiteral("ImageHuman"));
    human_->setGeometry(112, 152, 386, 210);

    // There are ten rows: rows 0-4 sit at x 20 and rows 5-9 at x 328, each 48 px below the last.
    // Row 7, for example, lands at (328, 120 + 48·2 = 216). Each row owns four digit labels 72 px
    // apart, and label 4·i + j is row i, place j, so row 2, place 3 is label 11.
    for (int i = 0; i < 10; ++i) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("waku%1").arg(i));
        row->setAutoFillBackground(true);
        row->setPalette(QPalette(Qt::white));
        row->setGeometry(i < 5 ? 20 : 328, 120 + 48 * (i % 5), 289, 41);
        waku_[static_cast<std::size_t>(i)] = row;
        for (int j = 0; j < 4; ++j) {
            auto* digit = new QLabel(row);
            digit->setObjectName(QStringLiteral("NumberD%1").arg(4 * i + j));
            digit->setScaledContents(true);
            digit->setFrameShape(QFrame::Box);
            // The digits start above their row, where the row clips them out of sight.
            // DspTimer_Timer moves them down to y 0, and y 0 is also how ShownDigit tells that a
            // digit has landed.
            digit->setGeometry(72 * j, kHiddenTop, 73, 41);
            numberD_[static_cast<std::size_t>(4 * i + j)] = digit;
        }
    }

    auto* left = MakePictureButton(this, "ImageLeft", art::ButtonPicture(art::Button::ArrowLeft), 16, 376);
    connect(left, &PictureButton::clicked, this, &YosoDsp::ImageLeft_Click);
    left->Describe(QStringLiteral("前の回"), QStringLiteral("予想する抽選回をひとつ前にします"));
    auto* right = MakePictureButton(this, "ImageRight", art::ButtonPicture(art::Button::ArrowRight), 200, 376);
    connect(right, &PictureButton::clicked, this, &YosoDsp::ImageRight_Click);
    right->Describe(QStringLiteral("次の回"), QStringLiteral("予想する抽選回をひとつ後にします"));
    // Digits half an em wide, which the labels are laid out for: a date fills the label's width.
    QFont labelFont(QStringLiteral("IPAGothic"));
    labelFont.setPixelSize(PointPixels(18));
    tyusenKaisu_ = new QLabel(this);
    tyusenKaisu_->setObjectName(QStringLiteral("TyusenKaisu"));
    tyusenDate_ = new QLabel(this);
    tyusenDate_->setObjectName(QStringLiteral("TyusenDate"));
    for (QLabel* label : {tyusenKaisu_, tyusenDate_}) {
        label->setFont(labelFont);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: #2b2f6b; background: transparent;"));
    }
    tyusenKaisu_->setGeometry(80, 376, 121, 25);
    tyusenDate_->setGeometry(80, 400, 121, 25);

    print_ = MakePictureButton(this, "PrintButton", art::ButtonPicture(art::Button::Print), 264, 366);
    // Shown again only by FinishRun, when a finished run's numbers still match the current game.
    print_->hide();
    connect(print_, &PictureButton::clicked, this, &YosoDsp::PrintButton_Click);
    yoso_ = MakePictureButton(this, "YosoButton", art::ButtonPicture(art::Button::Predict), 384, 366);
    connect(yoso_, &PictureButton::clicked, this, &YosoDsp::YosoButton_Click);
    auto* back = MakePictureButton(this, "ReturnButton", art::ButtonPicture(art::Button::Return), 504, 366);
    connect(back, &PictureButton::clicked, this, &YosoDsp::ReturnButton_Click);
    print_->Describe(QStringLiteral("印刷"), QStringLiteral("予想した数字を印刷します"));
    yoso_->Describe(QStringLiteral("予想"), QStringLiteral("表示中の抽選回の数字を予想します"));
    back->Describe(QStringLiteral("戻る"), QStringLiteral("メニューに戻ります"));

    auto* past = new QPushButton(QStringLiteral("過去の予想と結果"), this);
    past->setObjectName(QStringLiteral("PastButton"));
    past->setGeometry(462, 72, 158, 26);
    past->setAutoDefault(true);  // Enter presses it, as Space does
    past->setToolTip(DeterminismStatement());
    // Refusing while a run is going keeps the modal dialog from blocking the timers that drive the
    // show.
    connect(past, &QPushButton::clicked, this, [this] {
        if (running_) {
            Shell().dialogs->Beep();
            return;
        }
        PastPredictionsDialog dialog(Shell().gameKind, this);
        dialog.exec();
    });
    auto* generator = new QPushButton(QStringLiteral("数字の絞り込み"), this);
    generator->setObjectName(QStringLiteral("GeneratorButton"));
    generator->setGeometry(462, 100, 158, 26);
    generator->setAutoDefault(true);  // Enter presses it, as Space does
    generator->setToolTip(QStringLiteral("すべての数字か予想10口から、条件に合う数字を選び出します"));
    connect(generator, &QPushButton::clicked, this, [this] {
        if (running_) {
            Shell().dialogs->Beep();
            return;
        }
        GeneratorWindow window(Shell().gameKind, Shell().tables.NextDrawIndex, this);
        const GameKind game = Shell().gameKind;
        // The connection's context is the stack window itself, so the connection goes away with
        // the window when this lambda returns. The captured reference is therefore never used
        // after the window is gone.
        connect(&window, &GeneratorWindow::AddToBookRequested, &window,
                [&window, game](const std::vector<int>& numbers) { AddTicketsDialog(&window, game, numbers); });
        window.exec();
    });

    // The back-test window: its button, and the maintainers' key.
    auto* backTestButton = new QPushButton(QStringLiteral("予想の検証"), this);
    backTestButton->setObjectName(QStringLiteral("BackTestButton"));
    backTestButton->setGeometry(462, 128, 158, 26);
    backTestButton->setAutoDefault(true);  // Enter presses it, as Space does
    backTestButton->setToolTip(QStringLiteral("予想方式を過去の回で試し、当たり方を偶然と比べます"));
    connect(backTestButton, &QPushButton::clicked, this, &YosoDsp::Command1_Click);
    // Ctrl+Shift+B reaches the same slot as the button, including the beep during a run.
    auto* backTest = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), this);
    backTest->setObjectName(QStringLiteral("Command1"));
    connect(backTest, &QShortcut::activated, this, &YosoDsp::Command1_Click);
    SetTabChain({switch_, past, generator, backTestButton, left, right, print_, yoso_, back});

    HumanTimer = new QTimer(this);
    HumanTimer->setObjectName(QStringLiteral("HumanTimer"));
    connect(HumanTimer, &QTimer::timeout, this, &YosoDsp::HumanTimer_Timer);
    NotrkTimer = new QTimer(this);
    NotrkTimer->setObjectName(QStringLiteral("NotrkTimer"));
    connect(NotrkTimer, &QTimer::timeout, this, &YosoDsp::NotrkTimer_Timer);
    DspTimer = new QTimer(this);
    DspTimer->setObjectName(QStringLiteral("DspTimer"));
    connect(DspTimer, &QTimer::timeout, this, &YosoDsp::DspTimer_Timer);
    RunTimer = new QTimer(this);
    RunTimer->setObjectName(QStringLiteral("RunTimer"));
    // A run restarts this timer for each wait it needs, with a computed delay or 0 to yield to the
    // event loop once.
    RunTimer->setSingleShot(true);
    RunTimer->setTimerType(Qt::PreciseTimer);
    connect(RunTimer, &QTimer::timeout, this, &YosoDsp::AdvanceRun);
    // In shown_, -1 means that no digit has been set on that label.
    shown_.fill(-1);
}

void YosoDsp::Layout() {
    ShellContext& shell = Shell();
    const double sx = shell.ScaleX, sy = shell.ScaleY;
    // At a fitted scale of exactly 1 in both directions, nothing moves. Otherwise the positions of
    // the named controls are scaled, and the rows, digit labels and draw labels have both their
    // positions and their sizes scaled.
    if (sy != 1.0 || sx != 1.0) {
        // Controls follow the fitted scale; rows, digits and labels change size too.
        for (const char* name : {"Image1", "ImageNotrk", "NumbersKindChange", "numbersLogo", "ImageMsgYoso", "ImageMsgYosoT",
                                 "ImageHuman", "ImageLeft", "ImageRight", "PrintButton", "YosoButton", "ReturnButton"}) {
            // Each name must match an objectName set in the constructor, because a missing child
            // would be dereferenced as null here.
            QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
            w->move(ScalePixels(w->x(), sx), ScalePixels(w->y(), sy));
        }
        std::vector<QWidget*> sized(waku_.begin(), waku_.end());
        sized.insert(sized.end(), numberD_.begin(), numberD_.end());
        sized.push_back(tyusenKaisu_);
        sized.push_back(tyusenDate_);
        for (QWidget* w : sized) {
            w->setGeometry(ScalePixels(w->x(), sx), ScalePixels(w->y(), sy), ScalePixels(w->width(), sx),
                           ScalePixels(w->height(), sy));
        }
        // Only vertical scaling lifts the predict and return buttons by 5 px and shrinks the draw
        // labels to a 14-point size.
        if (sy != 1.0) {
            for (const char* name : {"YosoButton", "ReturnButton"}) {
                QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
                w->move(w->x(), w->y() - 5);
            }
            for (QLabel* label : {tyusenKaisu_, tyusenDate_}) {
                QFont font = label->font();
                font.setPixelSize(PointPixels(14));
                label->setFont(font);
            }
        }
    }
    // The screen always opens on NUMBERS3 with the figure idle, whatever game was shown before.
    shell.gameKind = kNumbers3;
    YosoState = 0;
    HumanReverse = 0;
    HumanFrame = 0;
    WarnIfUnreadable(this, {LoadCalendarAhead(shell),
                            shell.tables.LoadResults(shell.folder, kNumbers3, TableSizing::FullSize)});
    ShowGame();
    DspYosoNumberInit();
    DspHumanInit();
    // A zero from FindTargetDraw means no draw from today on. The fallback takes the larger of the
    // two counts plus one: with TyusenCount 6500 and TousenCount 6498 it targets 6501, capped at
    // kMaxDrawNumber.
    shell.tables.NextDrawIndex = FindTargetDraw(shell.tables, shell.today);
    if (shell.tables.NextDrawIndex == 0) {
        // No draw from today on: the draw after everything known, without a date.
        shell.tables.NextDrawIndex =
            std::min(std::max(shell.tables.TyusenCount, shell.tables.TousenCount) + 1, kMaxDrawNumber);
    }
    // Remembered so that UpperTarget always lets the right arrow come back to the opening target.
    openTarget_ = shell.tables.NextDrawIndex;
    SetDrawLabels();
    CheckNotRegistered(true);
    NotrkTimer->start(shell.timing.blinkMs);
}

void YosoDsp::ShowGame() {
    ShowGamePictures(switch_, logo_);
}

void YosoDsp::SetDrawLabels() {
    const int n = Shell().tables.NextDrawIndex;
    tyusenKaisu_->setText(QStringLiteral("第%1回").arg(n));
    const double date = Shell().tables.DrawDate(n);
    tyusenDate_->setText(IsValidOleDate(date) ? QString::fromStdString(FormatOleDate(date))
                                              : QStringLiteral("抽選日未定"));
}

// This scans draws 1 to n-1 and stops at the first dated draw that has no record or has a negative
// Number. With firstForm false, only draws up to TousenCount are looked up. For example, with n
// 101, TousenCount 99 and draw 100 dated, draw 100 counts as missing even if a record exists.
void YosoDsp::CheckNotRegistered(bool firstForm) {
    const LotteryTables& t = Shell().tables;
    NotrkOn = false;
    // The label is hidden first, so the blinking of a new result always starts from hidden, and a
    // false result leaves it hidden.
    notrk_->hide();
    const int n = t.NextDrawIndex;
    bool missing = false;
    for (int draw = 1; !missing && draw <= n - 1; ++draw) {
        if (!IsValidOleDate(t.DrawDate(draw))) continue;  // a draw without a date is not past
        const TousenRecord* record = firstForm || draw <= t.TousenCount ? t.Record(draw) : nullptr;
        missing = !record || record->Number < 0;
    }
    NotrkOn = missing;
}

// When NotrkOn is false, the label is not touched and stays as CheckNotRegistered left it.
void YosoDsp::NotrkTimer_Timer() {
    if (NotrkOn) notrk_->setVisible(!notrk_->isVisible());
}

void YosoDsp::DspYosoNumberInit() {
    const bool three = Shell().gameKind == kNumbers3;
    // Moving the digits back above their rows makes ShownDigit return -1, so the row names set
    // next read only "n番目".
    for (QLabel* digit : numberD_) digit->move(digit->x(), kHiddenTop);
    shown_.fill(-1);
    for (int i = 0; i < 10; ++i) waku_[static_cast<std::size_t>(i)]->setAccessibleName(RowName(i));
    for (int i = 0; i < 10; ++i) {
        // NUMBERS3 rows are narrower (225 px) and inset. The fourth label, at x 216 and 73 wide,
        // ends at 289, past the row's width, so it is clipped and ShownDigit ignores it. A
        // NUMBERS4 row is 293 px wide, which holds all four labels (216 + 73 = 289).
        const int left = three ? (i < 5 ? 56 : 363) : (i < 5 ? 20 : 327);
        waku_[static_cast<std::size_t>(i)]->setGeometry(left, 120 + 48 * (i % 5), three ? 225 : 293, 41);
    }
}

// This is the idle look: rows hidden, the "press predict" prompt shown, and the figure animating
// in state 0 from frame 0.
void YosoDsp::DspHumanInit() {
    for (QWidget* row : waku_) row->hide();
    msgYoso_->show();
    msgYosoT_->hide();
    human_->show();
    HumanTimer->start(Shell().timing.figureTickMs);
    YosoState = 0;
    HumanReverse = 0;
    HumanFrame = 0;
}

// Frames bounce back and forth: 0, 1, 2, 1, 0, 1, 2, and so on. Stepping past 2 turns back to 1
// and reverses, and stepping below 0 turns to 1 and goes forward again.
void YosoDsp::StepFrame() {
    HumanFrame += HumanReverse == 0 ? 1 : -1;
    if (HumanFrame > 2 && HumanReverse == 0) {
        HumanFrame = 1;
        HumanReverse = 1;
    }
    if (HumanFrame < 0 && HumanReverse == 1) {
        HumanFrame = 1;
        HumanReverse = 0;
    }
}

void YosoDsp::HumanTimer_Timer() {
    const auto& pictures = Shell().bitmap->ImageListHuman;
    // Pictures are numbered 1-12 and clamped to that range before the list is indexed from 0.
    auto show = [&](int picture) { human_->setPixmap(pictures[std::clamp(picture, 1, 12) - 1]); };
    switch (YosoState) {
        // In the idle state, pictures 1-3 follow the frame. Once frame 1 has reset the count,
        // frame 0 holds for 21 ticks and frame 2 for 11, while frame 1 passes in a single tick.
        case 0: {
            show(HumanFrame + 1);
            ++HumanTicks;
            bool waiting = false;
            if (HumanFrame == 0) {
                waiting = HumanTicks <= 20;
            } else if (HumanFrame == 2) {
                waiting = HumanTicks <= 10;
            } else {
                HumanTicks = 0;
            }
            if (!waiting) StepFrame();
            break;
        }
        // While thinking, pictures 4-6 are shown, and each frame holds for 21 ticks.
        case 1:
            show(HumanFrame + 4);
            if (++HumanTicks > 20) {
                HumanTicks = 0;
                StepFrame();
            }
            break;
        // During the reveal, frames 0-5 show pictures 7-12, one per tick. Frame 6 keeps picture 12
        // for six more ticks, then moves to state 3, stops the figure and nudges the run so
        // AdvanceRun starts the rows without waiting.
        case 2:
            if (HumanFrame != 6) show(HumanFrame + 7);
            ++HumanTicks;
            if (HumanFrame == 6) {
                if (HumanTicks > 5) {
                    YosoState = 3;
                    HumanTimer->stop();
                    ++HumanFrame;
                    NudgeRun();
                }
            } else {
                HumanTicks = 0;
                ++HumanFrame;
            }
            break;
        default:
            break;
    }
}

void YosoDsp::EnterThinkingLook() {
    for (QWidget* row : waku_) row->hide();
    msgYoso_->hide();
    msgYosoT_->show();
    human_->show();
    HumanTimer->start(Shell().timing.figureTickMs);
    YosoState = 1;
    HumanReverse = 0;
    HumanFrame = 0;
    // Entry 4 is shown at once, until the first tick replaces it with the frame-0 thinking
    // picture.
    human_->setPixmap(Shell().bitmap->ImageListHuman[4]);
    HumanTimer->setInterval(Shell().timing.thinkingTickMs);
}

int YosoDsp::WholeSeconds(qint64 ms) {
    // The time is rounded to the nearest second, with halves going up: 1499 ms gives 1 and 1500 ms
    // gives 2.
    return static_cast<int>(std::llround(static_cast<double>(ms) / 1000.0));
}

// The results are reloaded for the current game before the engines are built, and the numbers are
// computed synchronously for the target draw. runKind_ records the game so that FinishRun can
// discard the numbers if the game is switched before the show ends.
void YosoDsp::RunMethod() {
    ShellContext& shell = Shell();
    const GameKind kind = shell.gameKind;
    shell.tables.LoadResults(shell.folder, kind, TableSizing::FileSize);
    // The engine runs to its end at once (milliseconds even on a long history).
    StatsEngine stats(shell.tables);
    PredictionEngine engine(shell.tables, stats);
    const int target = shell.tables.NextDrawIndex;
    const QString title = shell.mainForm ? shell.mainForm->windowTitle() : AppTitle();
    YosoNumbers numbers{};
    if (kind == kNumbers3) {
        if (YosoMethod == 1) {
            engine.PredictStraightMini(target, numbers);
        } else {
            // Methods 2 and 3 both use the box prediction; the flag is true only for method 3.
            engine.PredictBox(target, YosoMethod == 3, numbers);
        }
        setWindowTitle(title + MethodTitleSuffix(YosoMethod));
    } else {
        engine.PredictNumbers4(target, numbers);
    }
    numbersValid = true;
    yosoNumbers = numbers;
    runKind_ = kind;
}

bool YosoDsp::HasResults() const {
    const LotteryTables& t = Shell().tables;
    // The count is clamped to between 0 and the table's size, so a negative or oversized
    // TousenCount cannot index past the table.
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(t.TousenCount, 0)), t.TousenTable.size());
    return std::any_of(t.TousenTable.begin(), t.TousenTable.begin() + static_cast<std::ptrdiff_t>(n),
                       [](const TousenRecord& r) { return r.IsRegistered(); });
}

int YosoDsp::UpperTarget() const {
    const LotteryTables& t = Shell().tables;
    int afterLast = 0;
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(t.TousenCount, 0)), t.TousenTable.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (t.TousenTable[i].IsRegistered()) afterLast = std::max(afterLast, t.TousenTable[i].Kaisu + 1);
    }
    // The limit is the highest registered Kaisu plus one, at least 1000 and at least the opening
    // target, and at most kMaxDrawNumber. For example, a last registered draw of 6400 and an
    // opening target of 6402 give 6402.
    return std::min(std::max({1000, openTarget_, afterLast}), kMaxDrawNumber);
}

static QString NoResultsText(GameKind kind) {
    return QStringLiteral("%1の当選結果がまだありません。\n"
                          "当選結果一覧の「追加」で結果を登録するか、「CSV取り込み」で取り込むか、"
                          "起動時のダウンロードで最新のデータを入れてから予想してください。")
        .arg(kind == kNumbers3 ? QStringLiteral("NUMBERS3") : QStringLiteral("NUMBERS4"));
}

void YosoDsp::YosoButton_Click() {
    // A second press during a run is ignored silently, unlike the other buttons, which beep.
    if (running_) return;
    ShellContext& shell = Shell();
    if (!HasResults()) {
        // Nothing to predict from: proposals for draw 1 would be 000, 001, ...
        shell.dialogs->Beep();
        shell.dialogs->Warn(this, NoResultsText(shell.gameKind));
        return;
    }
    print_->hide();
    if (shell.gameKind == kNumbers3) {
        PlaySoundAsync(13);
        YosoSelectDialog dialog(this);
        dialog.exec();
        const int method = dialog.ChosenMethod();
        // A non-zero Tag or a method of 0 is taken as a cancelled dialog. The screen is then left
        // idle, with the print button hidden.
        if (dialog.Tag.toInt() != 0 || method == 0) return;
        YosoMethod = method;
    }
    running_ = true;
    busy_.emplace();
    PlaySoundLoop(20);
    EnterThinkingLook();
    // The start is read before RunMethod, so the engine's own time counts toward the thinking
    // wait.
    thinkStart_ = WholeSeconds(shell.clock());
    RunMethod();
    // The thinking wait counts seconds elapsed, so it also ends across midnight.
    step_ = RunStep::Thinking;
    AdvanceRun();
}

void YosoDsp::AdvanceRun() {
    if (!running_) return;
    switch (step_) {
        case RunStep::Thinking: {
            // A YosoState of 0 here means that an arrow or the game switch reset the screen during
            // the run, so the run ends without the reveal.
            if (YosoState == 0) {
                FinishRun();
                return;
            }
            const qint64 now = Shell().clock();
            // The thinking ends once the rounded seconds exceed the start by more than 6. For
            // example, a start at 100.4 s rounds to 100, so the reveal begins at 106.5 s or later.
            if (WholeSeconds(now) > thinkStart_ + 6) {
                BeginReveal();
                return;
            }
            // Wakes when the clock should have got there, and at least once a
            // figure tick, for a clock that does not follow real time.
            const qint64 due = (static_cast<qint64>(thinkStart_) + 6) * 1000 + 500 - now;
            RunTimer->start(static_cast<int>(std::clamp<qint64>(due, 1, std::max(1, Shell().timing.thinkingTickMs))));
            return;
        }
        // During state 2 this step only waits: HumanTimer's NudgeRun brings it back when state 3
        // is reached.
        case RunStep::Reveal:
            if (YosoState == 0) {
                FinishRun();
            } else if (YosoState == 3) {
                // The reveal has ended: rows in place of the figure, then the music.
                DspYosoNumberInit();
                for (QWidget* row : waku_) row->show();
                human_->hide();
                human_->clear();
                msgYoso_->hide();
                msgYosoT_->hide();
                step_ = RunStep::StartClip;
                clipAttempts_ = 0;
                clipAccepted_ = false;
                // This calls the next step directly, rather than through the timer, so the first
                // clip request follows the rows at once.
                AdvanceRun();
            }
            return;
        case RunStep::StartClip:
            if (YosoState == 0) {
                FinishRun();
            } else if (clipAccepted_ || clipAttempts_ >= 5) {
                DspYosoNumber(yosoNumbers);
            } else {
                // A refused clip is asked for again after pending events, five times at most.
                clipAccepted_ = PlaySoundLoop(22);
                ++clipAttempts_;
                RunTimer->start(0);
            }
            return;
        case RunStep::Dropping:
        case RunStep::Idle:
            return;
    }
}

void YosoDsp::NudgeRun() {
    // Dropping is driven by DspTimer, and Idle has nothing to run, so only the three waiting steps
    // are woken.
    if (running_ && step_ != RunStep::Idle && step_ != RunStep::Dropping) RunTimer->start(0);
}

void YosoDsp::BeginReveal() {
    PlaySoundAsync(21);
    // The thinking interval is replaced by the figure tick, and the timer keeps running into the
    // reveal frames.
    HumanTimer->setInterval(Shell().timing.figureTickMs);
    YosoState = 2;
    HumanReverse = 0;
    HumanFrame = 0;
    step_ = RunStep::Reveal;
}

void YosoDsp::FinishRun() {
    ShellContext& shell = Shell();
    RunTimer->stop();
    step_ = RunStep::Idle;
    // Clip 23 plays only after the last digit has been queued (state 4). Every other ending plays
    // clip 30.
    PlaySoundAsync(YosoState == 4 ? 23 : 30);
    update();
    // Numbers of a game switched away from are not printed.
    numbersValid = numbersValid && shell.gameKind == runKind_;
    print_->setVisible(numbersValid);
    running_ = false;
    busy_.reset();
}

// Unlike FinishRun, this leaves numbersValid and the print button as they were.
void YosoDsp::StopRun() {
    if (!running_) return;
    RunTimer->stop();
    DspTimer->stop();
    HumanTimer->stop();
    step_ = RunStep::Idle;
    YosoState = 0;
    running_ = false;
    PlaySoundAsync(30);  // an interrupted run's clip, which also ends the looping music
    busy_.reset();
}

void YosoDsp::DspYosoNumber(const YosoNumbers& numbers) {
    const bool three = Shell().gameKind == kNumbers3;
    drops_.clear();
    nextDrop_ = 0;
    // Row r (1-10) uses labels 4r−4 onward. In NUMBERS3 only three digits are queued, so with 891
    // in row 2 the queue gets (4,8), (5,9) and (6,1).
    for (int r = 1; r <= 10; ++r) {
        std::int16_t d[4] = {};
        if (three) {
            SplitDigits3(numbers[static_cast<std::size_t>(r - 1)], d[0], d[1], d[2]);
        } else {
            SplitDigits4(numbers[static_cast<std::size_t>(r - 1)], d[0], d[1], d[2], d[3]);
        }
        for (int j = 0; j < (three ? 3 : 4); ++j) drops_.emplace_back(4 * r - 4 + j, d[j]);
    }
    step_ = RunStep::Dropping;
    NextDigit();
}

void YosoDsp::NextDigit() {
    // Digits that DspYosoNumber1Keta refuses are passed over in the same loop, so an interrupted
    // run empties the queue at once. Whether the queue ends by landings or by refusals, the run
    // then moves to state 4 and finishes.
    while (nextDrop_ < drops_.size()) {
        const auto [index, digit] = drops_[nextDrop_++];
        if (DspYosoNumber1Keta(index, digit)) return;  // DspTimer comes back here when it has landed
    }
    drops_.clear();
    nextDrop_ = 0;
    YosoState = 4;
    FinishRun();
}

bool YosoDsp::DspYosoNumber1Keta(int index, int digit) {
    // DropImage is set before the state check, so it names the last label taken from the queue
    // even when that digit is refused.
    DropImage = numberD_[static_cast<std::size_t>(index)];
    if (YosoState != 3) return false;
    DropImage->setPixmap(Shell().bitmap->ImageListResult[std::clamp(digit, 0, 9)]);
    // The digit is recorded here, before it lands, but ShownDigit reports it only once the label
    // reaches y 0.
    shown_[static_cast<std::size_t>(index)] = digit;
    DspTimer->start(Shell().timing.dropTickMs);
    return true;
}

void YosoDsp::DspTimer_Timer() {
    if (!DropImage) {
        DspTimer->stop();
        return;
    }
    // Moving 80 px per tick and stopping at 0, a label starting at −47 lands on the first tick:
    // −47 + 80 = 33, which is cut to 0.
    int top = DropImage->y() + 80;  // 1200 twips
    if (top > 0) top = 0;
    DropImage->move(DropImage->x(), top);
    if (top == 0) {
        DspTimer->stop();
        // If the label is not found, find returns the end (index 40), which the guard skips.
        const auto landed = std::find(numberD_.begin(), numberD_.end(), DropImage) - numberD_.begin();
        if (landed < 40) waku_[static_cast<std::size_t>(landed / 4)]->setAccessibleName(RowName(static_cast<int>(landed / 4)));
        // The next digit is started only while the run is still dropping, so a landing after
        // StopRun does not restart the queue.
        if (running_ && step_ == RunStep::Dropping) NextDigit();
    }
}

int YosoDsp::ShownDigit(int row, int place) const {
    const QLabel* digit = numberD_[static_cast<std::size_t>(4 * row + place)];
    // A label counts as shown only when it has landed and lies fully inside its row, which
    // excludes the fourth place of a NUMBERS3 row.
    if (digit->y() != 0 || digit->x() + digit->width() > digit->parentWidget()->width()) return -1;
    return shown_[static_cast<std::size_t>(4 * row + place)];
}

QString YosoDsp::RowName(int row) const {
    // For example, row 2 with 8, 9 and 1 landed reads "3番目 8 9 1".
    QString name = QStringLiteral("%1番目").arg(row + 1);
    for (int place = 0; place < 4; ++place) {
        const int digit = ShownDigit(row, place);
        if (digit >= 0) name += QStringLiteral(" %1").arg(digit);
    }
    return name;
}

// Row 0 stands for all ten, which this file always shows and hides together.
bool YosoDsp::RowsVisible() const { return !waku_[0]->isHidden(); }

void YosoDsp::ImageLeft_Click() {
    ShellContext& shell = Shell();
    print_->hide();
    // Resetting the state makes a running show end at its next step: the NudgeRun below wakes it,
    // and AdvanceRun calls FinishRun.
    YosoState = 0;
    HumanTimer->setInterval(shell.timing.figureTickMs);
    // The left arrow never goes below draw 100; at 100 it only replays the clip and refreshes the
    // labels.
    if (shell.tables.NextDrawIndex > 100) --shell.tables.NextDrawIndex;
    SetDrawLabels();
    CheckNotRegistered(false);
    // A hidden prompt means that the thinking look or the rows are up, so the idle look is
    // restored.
    if (msgYoso_->isHidden()) DspHumanInit();
    PlaySoundAsync(11);
    NudgeRun();
}

void YosoDsp::ImageRight_Click() {
    ShellContext& shell = Shell();
    print_->hide();
    YosoState = 0;
    HumanTimer->setInterval(shell.timing.figureTickMs);
    // The right arrow is capped by UpperTarget, which is computed fresh on each press.
    if (shell.tables.NextDrawIndex < UpperTarget()) ++shell.tables.NextDrawIndex;
    SetDrawLabels();
    CheckNotRegistered(false);
    if (msgYoso_->isHidden()) DspHumanInit();
    PlaySoundAsync(11);
    NudgeRun();
}

void YosoDsp::NumbersKindChange_Click() {
    ShellContext& shell = Shell();
    // The switch is refused only while digits are dropping (state 3). During the thinking or the
    // reveal it is allowed and ends the run.
    if (YosoState == 3) {
        shell.dialogs->Beep();
        return;
    }
    print_->hide();
    YosoState = 0;
    PlaySoundAsync(11);
    HumanTimer->stop();
    // The title goes back to the main form's title, which drops any NUMBERS3 method suffix.
    setWindowTitle(shell.mainForm ? shell.mainForm->windowTitle() : AppTitle());
    shell.gameKind = shell.gameKind == kNumbers3 ? kNumbers4 : kNumbers3;
    ShowGame();
    WarnIfUnreadable(this, {shell.tables.LoadResults(shell.folder, shell.gameKind, TableSizing::FullSize)});
    DspYosoNumberInit();
    DspHumanInit();
    CheckNotRegistered(true);
    // A run cut short here reaches FinishRun, which sees the changed game against runKind_ and
    // keeps the print button hidden.
    NudgeRun();
}

void YosoDsp::PrintButton_Click() {
    PlaySoundAsync(13);
    // The code is 1, 2 or 3 for the NUMBERS3 methods, with any other method printed as 1, and 4
    // for NUMBERS4.
    const int code = Shell().gameKind == kNumbers3 ? (YosoMethod == 2 || YosoMethod == 3 ? YosoMethod : 1) : 4;
    // When no print callback is set, the press only plays its clip.
    if (Shell().runPredictionPrint) Shell().runPredictionPrint(this, Shell().tables.NextDrawIndex, code, yosoNumbers);
}

void YosoDsp::ReturnButton_Click() {
    // During a run the return button only beeps; the close box stops the run.
    if ((YosoState != 0 && YosoState != 4) || running_) {
        Shell().dialogs->Beep();
        return;
    }
    YosoState = 0;
    HumanTimer->stop();
    NotrkTimer->stop();
    ReturnToMenu();
}

void YosoDsp::Closing() { StopRun(); }

void YosoDsp::closeEvent(QCloseEvent* event) {
    // A close held until a curtain ends leaves a run going; the real close stops it (Closing).
    MainScreen::closeEvent(event);
    // The screen's timers are stopped only when the base class accepted the close.
    if (event->isAccepted()) {
        HumanTimer->stop();
        NotrkTimer->stop();
    }
}

BackTestWindow* YosoDsp::BackTestWindowOpen() const {
    return backTestWindow_;
}

void YosoDsp::Command1_Click() {
    ShellContext& shell = Shell();
    if (running_) {
        shell.dialogs->Beep();
        return;
    }
    // backTestWindow_ becomes null when WA_DeleteOnClose deletes the window, so after it closes a
    // fresh one is built.
    if (backTestWindow_) {
        backTestWindow_->raise();
        backTestWindow_->activateWindow();
        return;
    }
    // Window-modal: the screen's game and draw stay as they are while it is open.
    auto* window = new BackTestWindow(shell.gameKind, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    backTestWindow_ = window;
    window->open();
}

void YosoDsp::RenderStates(const Shooter& shoot) {
    ShellContext& shell = Shell();
    const ShellTiming saved = shell.timing;
    // With every tick at 1 ms, the figure, the reveal and the drops run through in a few
    // milliseconds.
    shell.timing.figureTickMs = shell.timing.thinkingTickMs = shell.timing.dropTickMs = 1;
    // A clock that runs a second per reading, so the thinking wait passes at once.
    const auto savedClock = shell.clock;
    qint64 fake = 0;
    // The clock gains one second per reading, so the thinking wait ends after seven more readings
    // than the start.
    shell.clock = [&fake] { return fake += 1000; };
    for (const GameKind game : {kNumbers3, kNumbers4}) {
        if (shell.gameKind != game) NumbersKindChange_Click();
        const QString name = game == kNumbers3 ? QStringLiteral("numbers3") : QStringLiteral("numbers4");
        HumanTimer->stop();
        human_->setPixmap(shell.bitmap->ImageListHuman[0]);
        shoot(name, nullptr);
        EnterThinkingLook();
        HumanTimer->stop();
        shoot(name + QStringLiteral("-thinking"), nullptr);
        YosoState = 0;
        DspHumanInit();
        YosoMethod = 1;
        if (game == kNumbers3) {
            // The method dialog, then a run of the straight method.
            YosoSelectDialog dialog(this);
            dialog.show();
            shoot(name + QStringLiteral("-method"), &dialog);
        }
        // Queued before YosoButton_Click so that it runs inside the method dialog's exec loop and
        // presses the dialog's own button. For NUMBERS4 no dialog opens, and the check finds no
        // modal widget.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<YosoSelectDialog*>(QApplication::activeModalWidget())) {
                dialog->YosoButton_Click();
            }
        });
        YosoButton_Click();
        RunUntilIdle();
        shoot(name + QStringLiteral("-numbers"), nullptr);
    }
    // Real timing and the real clock come back only after both games' runs, before the other
    // windows are shot.
    shell.timing = saved;
    shell.clock = savedClock;
    PastPredictionsDialog past(shell.gameKind, this);
    past.show();
    past.Run();
    shoot(QStringLiteral("past"), &past);
    // The generator on both games: filters on, a few numbers chosen.
    for (const GameKind game : {kNumbers3, kNumbers4}) {
        GeneratorWindow window(game, shell.tables.NextDrawIndex, this);
        window.SumMin->setValue(10);
        window.SumMax->setValue(game == kNumbers3 ? 14 : 20);
        window.OddEven[0]->setCurrentIndex(1);
        window.HighLow[1]->setCurrentIndex(2);
        window.NoRepeat->setChecked(true);
        window.NotLast->setValue(20);
        for (int row = 0; row < 3 && row < window.Numbers->count(); ++row) window.Numbers->item(row)->setSelected(true);
        window.show();
        shoot(game == kNumbers3 ? QStringLiteral("generator-numbers3") : QStringLiteral("generator-numbers4"), &window);
    }

    // The back-test window before and after a run over the last 200 draws; the
    // report goes to a folder of its own.
    QTemporaryDir reports;
    BackTestWindow backTest(shell.gameKind, this);
    backTest.reportFile = reports.filePath(QStringLiteral("report.dat")).toStdString();
    backTest.show();
    shoot(QStringLiteral("backtest"), &backTest);
    // This covers the last 200 draws: a LastDraw of 6400 gives a FirstDraw of 6201, and the value
    // never goes below 1.
    backTest.FirstDraw->setValue(std::max(1, backTest.LastDraw->value() - 199));
    backTest.Start();
    while (backTest.IsRunning() || !backTest.Result()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    shoot(QStringLiteral("backtest-finished"), &backTest);
}

}  // namespace digitrove
