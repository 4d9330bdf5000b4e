#pragma once

#include <QPointer>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "Activity.h"
#include "GameKind.h"
#include "MainScreen.h"
#include "PredictionEngine.h"

class QLabel;
class QTimer;

namespace digitrove {

class BackTestWindow;
class PictureButton;

// The prediction screen: a target draw, the game switch, and the predict
// button's show: the figure thinks, then ten proposed numbers drop into ten
// rows one digit at a time. The show is a sequence of steps driven by the
// screen's timers; between steps control is back in the event loop, so the
// arrows, the game switch and the close box act on a run in progress.
class YosoDsp : public MainScreen {
    Q_OBJECT
public:
    explicit YosoDsp(QWidget* parent = nullptr);

    int YosoState = 0;   // 0 idle, 1 thinking, 2 reveal, 3 dropping, 4 done
    int YosoMethod = 0;  // NUMBERS3: 1 straight and mini, 2 box, 3 box with a repeated digit
    int HumanFrame = 0;
    int HumanReverse = 0;
    int HumanTicks = 0;
    bool NotrkOn = false;
    YosoNumbers yosoNumbers{};
    bool numbersValid = false;  // the last run finished on data that stayed the same

    void YosoButton_Click();
    void PrintButton_Click();
    void ReturnButton_Click();
    void ImageLeft_Click();
    void ImageRight_Click();
    void NumbersKindChange_Click();
    void Command1_Click();  // opens the back-test window
    // The back-test window while it is open.
    BackTestWindow* BackTestWindowOpen() const;

    // The digit shown in row r (0-9), place j (0-3), or -1.
    int ShownDigit(int row, int place) const;
    bool RowsVisible() const;
    // What a screen reader reads for row r (0-9): "1番目 8 9 1" once its digits are in place.
    QString RowName(int row) const;
    bool IsRunning() const { return running_; }

    void RenderStates(const Shooter& shoot) override;

protected:
    void Layout() override;
    void Closing() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void DspYosoNumberInit();
    void DspYosoNumber(const YosoNumbers& numbers);
    // False when the digit is not shown (the run was interrupted).
    bool DspYosoNumber1Keta(int index, int digit);
    void DspHumanInit();
    void SetDrawLabels();
    void CheckNotRegistered(bool firstForm);
    void HumanTimer_Timer();
    void NotrkTimer_Timer();
    void DspTimer_Timer();
    void StepFrame();
    void ShowGame();
    void EnterThinkingLook();
    static int WholeSeconds(qint64 ms);
    void RunMethod();

    // The steps of a run after the engine has computed its numbers.
    enum class RunStep { Idle, Thinking, Reveal, StartClip, Dropping };
    void AdvanceRun();        // RunTimer's tick: the step looks at YosoState and the clock
    void NudgeRun();          // YosoState changed: the run looks at it at once
    void BeginReveal();
    void NextDigit();         // drops the next digit, or ends the run after the last
    void FinishRun();         // the predict button's ending: clip 23 or 30, the print button
    void StopRun();           // the window closes in the middle of a run

    QLabel* notrk_ = nullptr;
    QLabel* msgYoso_ = nullptr;
    QLabel* msgYosoT_ = nullptr;
    QLabel* human_ = nullptr;
    std::array<QWidget*, 10> waku_{};
    std::array<QLabel*, 40> numberD_{};
    std::array<int, 40> shown_{};
    QLabel* tyusenKaisu_ = nullptr;
    QLabel* tyusenDate_ = nullptr;
    PictureButton* switch_ = nullptr;
    QLabel* logo_ = nullptr;
    PictureButton* print_ = nullptr;
    PictureButton* yoso_ = nullptr;
    QTimer* HumanTimer = nullptr;
    QTimer* NotrkTimer = nullptr;
    QTimer* DspTimer = nullptr;
    QTimer* RunTimer = nullptr;  // one-shot: the next step of a run
    RunStep step_ = RunStep::Idle;
    int thinkStart_ = 0;         // whole seconds when the thinking began
    int clipAttempts_ = 0;
    bool clipAccepted_ = false;
    std::vector<std::pair<int, int>> drops_;  // (picture, digit) still to drop
    std::size_t nextDrop_ = 0;
    std::optional<BusyToken> busy_;  // held while a run goes on
    QLabel* DropImage = nullptr;
    bool running_ = false;      // the predict button's run is under way
    QPointer<BackTestWindow> backTestWindow_;
    GameKind runKind_ = kNumbers3;
    int openTarget_ = 0;        // the target the screen opened on
    // The highest draw the right arrow reaches: 1000, or further when the
    // history or the calendar already goes further.
    int UpperTarget() const;
    // True when the results now loaded hold at least one registered draw.
    bool HasResults() const;
};

// The window-title suffix of a NUMBERS3 method.
QString MethodTitleSuffix(int method);

}  // namespace digitrove
