#pragma once

#include <functional>

class QWidget;

namespace digitrove {

class WindowFrame;

// Height added or taken per step of the curtain animation.
inline constexpr int kCurtainStepTwips = 1830;

// What runs once a curtain has ended.
using CurtainDone = std::function<void()>;

// The curtains run on the picture store's timers and return to the event
// loop between their steps: each call starts one and returns at once, and
// `done` runs once it has ended. A step changes the height, plays a click, and
// the next step waits for the click to end. One window animates at a time: a
// curtain asked for while another runs starts when that one has ended.

// Shows the window growing down from its title bar, a click per step; `done`
// runs when it stands at full height.
void OpenFormAnimated(QWidget* window, CurtainDone done = {});
// Shrinks the window to its title bar, a click per step; does not hide it.
void CloseFormAnimated(QWidget* window, CurtainDone done = {});

// The same on any window frame, which must outlive the curtain; `window`,
// when given, is shown once the frame is at its minimum. A frame that is
// gone ends its curtain at the next step.
void OpenFormAnimated(WindowFrame& frame, QWidget* window, CurtainDone done = {});
void CloseFormAnimated(WindowFrame& frame, CurtainDone done = {});

// True while a window opens or closes (from the start of its curtain until
// the click of its last step has ended).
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
