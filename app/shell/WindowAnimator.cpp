#include "WindowAnimator.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "Bitmap.h"
#include "ScreenFitting.h"
#include "ShellContext.h"

namespace digitrove {
namespace {

// The one window that animates.
struct Animation {
    WindowFrame* frame = nullptr;
    int width = 0;
    int fullHeight = 0;
    bool inTick = false;
};

Animation& Current() {
    static Animation animation;
    return animation;
}

// Windows whose close was asked for while a curtain ran.
std::vector<QPointer<QWidget>>& HeldCloses() {
    static std::vector<QPointer<QWidget>> held;
    return held;
}

// Acts on the close requests held during the curtain that just ended.
void CloseHeldWindows() {
    std::vector<QPointer<QWidget>> held;
    held.swap(HeldCloses());
    for (const QPointer<QWidget>& window : held) {
        if (window) window->close();
    }
}

void WaitUntilStopped(QTimer* timer) {
    while (timer->isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void OpenTick() {
    Animation& a = Current();
    if (!a.frame || a.inTick) return;  // a nested tick waits for the running one
    if (a.frame->Gone()) {
        Shell().bitmap->OpenTimer->stop();
        return;
    }
    a.inTick = true;
    int height = a.frame->OuterHeightTwips() + kCurtainStepTwips;
    if (height >= a.fullHeight) {
        height = a.fullHeight;
        Shell().bitmap->OpenTimer->stop();
    }
    a.frame->SetOuterSizeTwips(a.width, height);
    QCoreApplication::processEvents();
    PlaySoundSync(10);
    a.inTick = false;
}

void CloseTick() {
    Animation& a = Current();
    if (!a.frame || a.inTick) return;
    if (a.frame->Gone()) {
        Shell().bitmap->CloseTimer->stop();
        return;
    }
    a.inTick = true;
    const int height = a.frame->OuterHeightTwips();
    a.frame->SetOuterSizeTwips(a.width, height > kCurtainStepTwips ? height - kCurtainStepTwips : 0);
    if (a.frame->OuterHeightTwips() == height) {
        Shell().bitmap->CloseTimer->stop();
    } else {
        QCoreApplication::processEvents();
        PlaySoundSync(10);
    }
    a.inTick = false;
}

// The picture store's timers drive the steps; connected once per store.
void Connect() {
    Bitmap* bitmap = Shell().bitmap;
    if (bitmap->property("curtainConnected").toBool()) return;
    QObject::connect(bitmap->OpenTimer, &QTimer::timeout, bitmap, &OpenTick);
    QObject::connect(bitmap->CloseTimer, &QTimer::timeout, bitmap, &CloseTick);
    bitmap->setProperty("curtainConnected", true);
}

}  // namespace

bool IsAnimating() {
    const Bitmap* b = Shell().bitmap;
    return b && (b->OpenTimer->isActive() || b->CloseTimer->isActive());
}

bool HoldCloseWhileAnimating(QWidget* window) {
    if (!IsAnimating() || !window) return false;
    for (const QPointer<QWidget>& held : HeldCloses()) {
        if (held == window) return true;
    }
    HeldCloses().emplace_back(window);
    return true;
}

void OpenFormAnimated(WindowFrame& frame, QWidget* window) {
    Connect();
    Animation& a = Current();
    a.frame = &frame;
    a.width = frame.OuterWidthTwips();
    a.fullHeight = frame.OuterHeightTwips();
    frame.SetOuterSizeTwips(a.width, 0);
    const QPointer<QWidget> guarded(window);
    if (window) window->show();
    SetTopmost(window);
    Shell().bitmap->OpenTimer->start(Shell().timing.curtainStepMs);
    WaitUntilStopped(Shell().bitmap->OpenTimer);
    ClearTopmost(guarded);
    a.frame = nullptr;
    CloseHeldWindows();
}

void CloseFormAnimated(WindowFrame& frame) {
    Connect();
    Animation& a = Current();
    a.frame = &frame;
    a.width = frame.OuterWidthTwips();
    a.fullHeight = frame.OuterHeightTwips();
    Shell().bitmap->CloseTimer->start(Shell().timing.curtainStepMs);
    WaitUntilStopped(Shell().bitmap->CloseTimer);
    a.frame = nullptr;
    CloseHeldWindows();
}

void OpenFormAnimated(QWidget* window) {
    WidgetFrame frame(window);
    OpenFormAnimated(frame, window);
}

void CloseFormAnimated(QWidget* window) {
    WidgetFrame frame(window);
    CloseFormAnimated(frame);
}

void SetTopmost(QWidget* window) {
    if (!window) return;
    window->setProperty("topmost", true);
    window->raise();
    window->activateWindow();
}

void ClearTopmost(QWidget* window) {
    if (!window) return;
    window->setProperty("topmost", false);
}

}  // namespace digitrove
