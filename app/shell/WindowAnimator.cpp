#include "WindowAnimator.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "Activity.h"
#include "Bitmap.h"
#include "ScreenFitting.h"
#include "ShellContext.h"

namespace digitrove {
namespace {

// A curtain asked for: the frame it changes (owned when made for a widget).
struct CurtainRequest {
    bool opening = false;
    std::shared_ptr<WindowFrame> ownedFrame;
    WindowFrame* frame = nullptr;
    QPointer<QWidget> window;
    CurtainDone done;
};

// The one curtain that runs. Its steps: a timer tick changes the height and
// starts the click (`clicking`); ticks that come while the click plays wait
// for it; the curtain ends once its timer is off and no click plays.
struct Animation {
    bool running = false;
    bool clicking = false;
    int generation = 0;  // tells the click of an ended curtain from the current one
    CurtainRequest request;
    int width = 0;
    int fullHeight = 0;
    std::optional<BusyToken> busy;
};

Animation& Current() {
    static Animation animation;
    return animation;
}

std::deque<CurtainRequest>& Waiting() {
    static std::deque<CurtainRequest> waiting;
    return waiting;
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

QTimer* TimerOf(bool opening) { return opening ? Shell().bitmap->OpenTimer : Shell().bitmap->CloseTimer; }

void Begin(CurtainRequest request);

void Finish() {
    Animation& a = Current();
    TimerOf(a.request.opening)->stop();
    if (a.request.opening) ClearTopmost(a.request.window);
    CurtainDone done = std::move(a.request.done);
    a.request = {};
    a.running = false;
    a.clicking = false;
    ++a.generation;
    CloseHeldWindows();
    if (done) done();
    // A curtain asked for meanwhile starts now; the token goes only when none is left.
    if (!Current().running && !Waiting().empty()) {
        CurtainRequest next = std::move(Waiting().front());
        Waiting().pop_front();
        Begin(std::move(next));
    }
    if (!Current().running) Current().busy.reset();
}

// The step's click has played: the curtain ends when its timer is off.
void ClickEnded(int generation) {
    Animation& a = Current();
    if (!a.running || a.generation != generation) return;
    a.clicking = false;
    if (!TimerOf(a.request.opening)->isActive()) Finish();
}

void Click() {
    Animation& a = Current();
    a.clicking = true;
    const int generation = a.generation;
    PlaySoundThen(10, [generation] { ClickEnded(generation); });
}

void OpenTick() {
    Animation& a = Current();
    if (!a.running || !a.request.opening || a.clicking) return;
    if (a.request.frame->Gone()) {
        Finish();
        return;
    }
    int height = a.request.frame->OuterHeightTwips() + kCurtainStepTwips;
    if (height >= a.fullHeight) {
        height = a.fullHeight;
        Shell().bitmap->OpenTimer->stop();
    }
    a.request.frame->SetOuterSizeTwips(a.width, height);
    Click();
}

void CloseTick() {
    Animation& a = Current();
    if (!a.running || a.request.opening || a.clicking) return;
    if (a.request.frame->Gone()) {
        Finish();
        return;
    }
    WindowFrame* frame = a.request.frame;
    const int height = frame->OuterHeightTwips();
    frame->SetOuterSizeTwips(a.width, height > kCurtainStepTwips ? height - kCurtainStepTwips : 0);
    if (frame->OuterHeightTwips() == height) {
        Finish();  // at its minimum: no click
    } else {
        Click();
    }
}

// The picture store's timers drive the steps; connected once per store.
void Connect() {
    Bitmap* bitmap = Shell().bitmap;
    if (bitmap->property("curtainConnected").toBool()) return;
    QObject::connect(bitmap->OpenTimer, &QTimer::timeout, bitmap, &OpenTick);
    QObject::connect(bitmap->CloseTimer, &QTimer::timeout, bitmap, &CloseTick);
    bitmap->setProperty("curtainConnected", true);
}

void Begin(CurtainRequest request) {
    Animation& a = Current();
    if (a.running) {
        Waiting().push_back(std::move(request));
        return;
    }
    Connect();
    a.running = true;
    a.clicking = false;
    if (!a.busy) a.busy.emplace();
    a.request = std::move(request);
    WindowFrame& frame = *a.request.frame;
    a.width = frame.OuterWidthTwips();
    a.fullHeight = frame.OuterHeightTwips();
    if (a.request.opening) {
        frame.SetOuterSizeTwips(a.width, 0);
        if (a.request.window) a.request.window->show();
        SetTopmost(a.request.window);
    }
    TimerOf(a.request.opening)->start(Shell().timing.curtainStepMs);
}

CurtainRequest Request(bool opening, std::shared_ptr<WindowFrame> owned, WindowFrame* frame, QWidget* window,
                       CurtainDone done) {
    CurtainRequest request;
    request.opening = opening;
    request.ownedFrame = std::move(owned);
    request.frame = frame;
    request.window = window;
    request.done = std::move(done);
    return request;
}

}  // namespace

bool IsAnimating() { return Current().running; }

bool HoldCloseWhileAnimating(QWidget* window) {
    if (!IsAnimating() || !window) return false;
    for (const QPointer<QWidget>& held : HeldCloses()) {
        if (held == window) return true;
    }
    HeldCloses().emplace_back(window);
    return true;
}

void OpenFormAnimated(WindowFrame& frame, QWidget* window, CurtainDone done) {
    Begin(Request(true, nullptr, &frame, window, std::move(done)));
}

void CloseFormAnimated(WindowFrame& frame, CurtainDone done) {
    Begin(Request(false, nullptr, &frame, nullptr, std::move(done)));
}

void OpenFormAnimated(QWidget* window, CurtainDone done) {
    auto frame = std::make_shared<WidgetFrame>(window);
    WindowFrame* raw = frame.get();
    Begin(Request(true, std::move(frame), raw, window, std::move(done)));
}

void CloseFormAnimated(QWidget* window, CurtainDone done) {
    auto frame = std::make_shared<WidgetFrame>(window);
    WindowFrame* raw = frame.get();
    Begin(Request(false, std::move(frame), raw, window, std::move(done)));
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
