#include "Activity.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include "WindowAnimator.h"

namespace digitrove {
namespace {
int& Count() {
    static int count = 0;
    return count;
}
}  // namespace

BusyToken::BusyToken() { ++Count(); }

BusyToken::~BusyToken() {
    if (--Count() == 0) emit ActivityMonitor::Instance()->idle();
}

int BusyCount() { return Count(); }

ActivityMonitor* ActivityMonitor::Instance() {
    static ActivityMonitor* monitor = new ActivityMonitor;
    return monitor;
}

bool RunUntilIdle(int timeoutMs) {
    // Called again from inside the wait (a test's timer that clicks): the
    // outer wait goes on, this one returns at once.
    static bool waiting = false;
    if (waiting || (BusyCount() == 0 && !IsAnimating())) return BusyCount() == 0 && !IsAnimating();
    waiting = true;
    struct Reset {
        ~Reset() { waiting = false; }
    } reset;
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake;  // the wait below returns at least this often to look at the deadline
    wake.start(20);
    while (BusyCount() > 0 || IsAnimating()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
    return true;
}

}  // namespace digitrove
