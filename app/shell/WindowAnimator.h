#pragma once

class QWidget;

namespace digitrove {

class WindowFrame;

// Height added or taken per step of the curtain animation.
inline constexpr int kCurtainStepTwips = 1830;

// Shows the window growing down from its title bar, a click per step, and
// returns when it stands at full height. Handles window events meanwhile.
void OpenFormAnimated(QWidget* window);
// Shrinks the window to its title bar, a click per step; does not hide it.
void CloseFormAnimated(QWidget* window);

// The same on any window frame; `show` runs once the frame is at its minimum.
void OpenFormAnimated(WindowFrame& frame, QWidget* window);
void CloseFormAnimated(WindowFrame& frame);

// True while a window opens or closes.
bool IsAnimating();

// While a window opens or closes, a request to close `window` (the window
// manager's close button) is held instead of destroying a window that the
// curtain still uses: it returns true and the window is closed once the
// curtain has ended. Returns false when no curtain runs.
bool HoldCloseWhileAnimating(QWidget* window);

// Keeps the window above the program's other windows (and activates it), or
// lets it take part in the normal stacking again.
void SetTopmost(QWidget* window);
void ClearTopmost(QWidget* window);

}  // namespace digitrove
