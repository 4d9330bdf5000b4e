#pragma once

#include <array>

#include "MainScreen.h"

class QLabel;
class QLineEdit;
class QTimer;

namespace digitrove {

class PictureButton;

// The slot machine: three reels for NUMBERS3, four for NUMBERS4, started
// together and stopped one by one; each stopped reel shows its digit.
class YourTyusen : public MainScreen {
    Q_OBJECT
public:
    explicit YourTyusen(QWidget* parent = nullptr);

    // The digit frame k of reel r stands for (frames 1 to 10, reels 0 to 3).
    std::array<std::array<int, 4>, 11> ReelDigitTable{};

    // Reel flags: -1 turning, 0 stopped or not in use (reel 0 thousands .. 3 ones).
    int st1000_flag = 0;
    int st100_flag = 0;
    int st10_flag = 0;
    int st1_flag = 0;
    int Ridx = 1;  // the frame on view

    void Image2_Click();            // start
    void StopButton_Click(int reel);
    void NumbersKindChange_Click(); // game switch
    void ReturnButton_Click();

    // One frame of the reel loop: the next frame on every turning reel.
    void AdvanceFrame();

    bool AnyTurning() const;

    void RenderStates(const Shooter& shoot) override;
    // The digit shown under reel r, or -1 while hidden.
    int ShownDigit(int reel) const;

protected:
    void Layout() override;
    void Closing() override;
    void changeEvent(QEvent* event) override;

private:
    void GamenInit();
    int& Flag(int reel);
    void ShowFrames();
    void StopAll();
    // What screen readers say for the reels and their digits as they are now.
    void NameReels();

    QLabel* title_ = nullptr;
    PictureButton* switch_ = nullptr;
    QLabel* logo_ = nullptr;
    std::array<QLabel*, 4> reels_{};
    std::array<QLabel*, 4> results_{};
    std::array<int, 4> shown_{-1, -1, -1, -1};
    std::array<PictureButton*, 4> stops_{};
    PictureButton* start_ = nullptr;
    PictureButton* return_ = nullptr;
    QLineEdit* focus_ = nullptr;
    QTimer* Timer1 = nullptr;
};

}  // namespace digitrove
